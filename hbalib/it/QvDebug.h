// The IT library's settings and debug log: the settings file
// "vureridorore.ini" (read once at initialisation) and the debug-settings
// object gQVDebugIT. The debug log writes no line; the only output is the
// system-log line of a hex dump at level 2.
#pragma once
#include <cstdint>
#include <pthread.h>

#include "hbalib/it/QvVmware.h"
#include "hbalib/port/HbaScope.h"

struct CQvDebug {
    void* debugFile; // the IT library never opens a debug file
    pthread_mutex_t lock;
    uint8_t debugLevel;
    uint8_t appendFlag;
    uint8_t fwDownloadTimeout;
    uint16_t fwDownloadSize;
    uint32_t level2Mask;
    uint32_t scsiCommandFilter;
    uint32_t rotateSize;
    char debugDir[1024];
    char debugFilePath[1024];
    uint16_t i2cMaxWriteSize, i2cMaxReadSize, i2cMaxReadWriteSize;
    uint16_t i2cRetryCount;
    uint8_t scsiCommandRetryCount;
    uint16_t i2cDelayBetweenPackets, i2cDelayForConfig, i2cDelayForDrive;
    uint16_t i2cFwEventsPollInterval;
    uint16_t bmcI2cAddress;
    char i2cDriverName[1024];
};

extern CQvDebug gQVDebugIT;
extern uint8_t gMaxManPage;

extern const char* const kQvSettingsFileName; // "vureridorore.ini"
extern const char* const kQvDebugFileName;    // "pellixdebugit.txt"

void CQvDebug_Reset(CQvDebug* debug);
void CQvDebug_SetDefaults(CQvDebug* debug);
void CQvDebug_ReadIniFile(CQvDebug* debug);
uint32_t CQvDebug_SetDebugDir(CQvDebug* debug, const char* directory, size_t maxLength);
uint32_t CQvDebug_SetDebugLevel(CQvDebug* debug, uint8_t level);
uint32_t CQvDebug_SetOverwrite(CQvDebug* debug, uint8_t overwrite);
uint8_t CQvDebug_GetDebugLevel(const CQvDebug* debug);
uint8_t CQvDebug_GetAppendFlag(const CQvDebug* debug);
uint32_t CQvDebug_GetLevel2Mask(const CQvDebug* debug);
uint8_t CQvDebug_GetScsiCommandRetryCount(const CQvDebug* debug);
uint8_t CQvDebug_GetFwDownloadTimeout(const CQvDebug* debug);
void CQvDebug_HexDump(CQvDebug* debug, uint32_t category, const char* name, const void* buffer, int length);
void CQvDebug_CleanUp(CQvDebug* debug);

// One debug-log line (category mask, printf format).
void QvDebugLog(uint32_t category, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Whether the debug log takes lines now: the debug level is not 0.
bool QvDebugWriting();

// Entry and exit lines of one operation in the debug log.
class QvTrace : public HbaScope {
public:
    explicit QvTrace(const char* name, HbaScopeLines lines = HbaScopeLines::EntryAndExit)
        : HbaScope(gItKind, name, lines) {}
};

enum : uint32_t { QV_DBG_ENTRY = 0x1, QV_DBG_ERROR = 0x2, QV_DBG_IOCTL = 0x800, QV_DBG_CACHE = 0x4000 };
