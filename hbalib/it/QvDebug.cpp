#include "hbalib/it/QvDebug.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "hbalib/it/QvStatus.h"
#include "hbalib/it/QvSystem.h"
#include "hbalib/port/HbaPort.h"

CQvDebug gQVDebugIT;
uint8_t gMaxManPage = 11;

const char* const kQvSettingsFileName = "vureridorore.ini";
const char* const kQvDebugFileName = "pellixdebugit.txt";

namespace {

const char* const kOtherSettingsFolder = "/var/log";
const uint16_t kMakerVendorId = 0x1D4B;
const uint64_t kOverflow = UINT64_MAX;

// An unsigned number in any base (0x hex, 0 octal, decimal), 32 bits wide on
// every build; kOverflow when it does not fit (the conversion's overflow).
uint64_t unsignedValue(const char* text) {
    errno = 0;
    unsigned long long value = strtoull(text, nullptr, 0);
    if (errno == ERANGE || value > UINT32_MAX)
        return kOverflow;
    return value;
}

// A signed decimal number as the C library reads it.
long signedValue(const char* text) {
    return strtol(text, nullptr, 10);
}

void copyText(char* target, size_t size, const char* text) {
    std::snprintf(target, size, "%s", text ? text : "");
}

// Applies one key of the settings file. next continues the tokenizer of the
// line (DEVICEIDS reads every number of the line).
void applyKey(CQvDebug* debug, const char* key, const char* value, char** next) {
    QV_LIB_PARAMS& params = gQVSystemIT.params;
    if (!strcmp(key, "DEBUGLEVEL")) {
        if (value) {
            uint8_t level = static_cast<uint8_t>(unsignedValue(value));
            debug->debugLevel = level > 2 ? 0 : level;
        }
    } else if (!strcmp(key, "DEBUGLEVEL2MASK")) {
        if (value)
            debug->level2Mask = static_cast<uint32_t>(unsignedValue(value));
    } else if (!strcmp(key, "SCSICOMMANDFILTER")) {
        if (value)
            debug->scsiCommandFilter = static_cast<uint32_t>(unsignedValue(value));
    } else if (!strcmp(key, "OVERWRITE")) {
        if (value)
            debug->appendFlag = static_cast<uint8_t>(unsignedValue(value)) == 1 ? 0 : 1;
    } else if (!strcmp(key, "SIMULATION") || !strcmp(key, "DEBUGDIR")) {
        // read and dropped
    } else if (!strcmp(key, "LIBPATH")) {
        if (value)
            copyText(gQVSystemIT.libPath, sizeof(gQVSystemIT.libPath), value);
    } else if (!strcmp(key, "MAXDRVRBUFSIZE")) {
        if (value) {
            uint64_t number = unsignedValue(value);
            params.maxDrvrBufSize = number == kOverflow ? 0 : static_cast<uint16_t>(number);
        }
    } else if (!strcmp(key, "VENDORID")) {
        if (value) {
            uint64_t number = unsignedValue(value);
            if (number == kOverflow) {
                QvDebugLog(QV_DBG_ERROR, "%s Invalid VendorID:\"%s\"\n", "CQvDebug_ReadIniFile", value);
                params.vendorId = kMakerVendorId;
            } else {
                params.vendorId = static_cast<uint16_t>(number);
            }
        }
    } else if (!strcmp(key, "DEVICEIDS")) {
        uint32_t count = 0;
        for (const char* item = value; item && count < 10; item = strtok_r(nullptr, " \r\n", next)) {
            uint64_t number = unsignedValue(item);
            if (number == kOverflow) {
                QvDebugLog(QV_DBG_ERROR, "%s Invalid DeviceID:\"%s\"\n", "CQvDebug_ReadIniFile", item);
                break;
            }
            params.deviceIds[count++] = static_cast<uint16_t>(number);
        }
        if (value)
            params.deviceIdCount = count;
    } else if (!strcmp(key, "ENCLOSUREPOLLING")) {
        uint64_t number = value ? unsignedValue(value) : kOverflow;
        if (value && number == kOverflow)
            QvDebugLog(QV_DBG_ERROR, "%s Invalid EnclosurePolling:\"%s\"\n", "CQvDebug_ReadIniFile", value);
        if (number == kOverflow)
            number = 300;
        else if (number >= 1 && number <= 9)
            number = 10;
        params.enclPolling = static_cast<uint16_t>(number);
    } else if (!strcmp(key, "UPLOADSIZE")) {
        uint64_t number = value ? unsignedValue(value) : kOverflow;
        params.uploadSize = number == kOverflow ? 0 : static_cast<uint16_t>(number);
    } else if (!strcmp(key, "I2CMAXWRITESIZE")) {
        if (value)
            debug->i2cMaxWriteSize = static_cast<uint16_t>(signedValue(value));
    } else if (!strcmp(key, "I2CMAXREADSIZE")) {
        if (value)
            debug->i2cMaxReadSize = static_cast<uint16_t>(signedValue(value));
    } else if (!strcmp(key, "I2CMAXREADWRITESIZE")) {
        if (value)
            debug->i2cMaxReadWriteSize = static_cast<uint16_t>(signedValue(value));
    } else if (!strcmp(key, "I2C_RETRY_COUNT")) {
        if (value)
            debug->i2cRetryCount = static_cast<uint16_t>(signedValue(value));
    } else if (!strcmp(key, "I2CBMCI2CADDRESS")) {
        if (value)
            debug->bmcI2cAddress = static_cast<uint16_t>(signedValue(value));
    } else if (!strcmp(key, "I2C_DELAY_BTWN_PACKET")) {
        if (value)
            debug->i2cDelayBetweenPackets = static_cast<uint16_t>(signedValue(value));
    } else if (!strcmp(key, "I2C_DELAY_FOR_CONFIG")) {
        if (value)
            debug->i2cDelayForConfig = static_cast<uint16_t>(signedValue(value));
    } else if (!strcmp(key, "I2C_DELAY_FOR_DRIVE")) {
        if (value)
            debug->i2cDelayForDrive = static_cast<uint16_t>(signedValue(value));
    } else if (!strcmp(key, "I2C_FW_EVENTS_POLL_INTERVAL")) {
        if (value)
            debug->i2cFwEventsPollInterval = static_cast<uint16_t>(signedValue(value));
    } else if (!strcmp(key, "I2C_DRIVER_NAME")) {
        if (value)
            copyText(debug->i2cDriverName, sizeof(debug->i2cDriverName), value);
    } else if (!strcmp(key, "SCSI_COMMAND_RETRY_COUNT")) {
        if (value)
            debug->scsiCommandRetryCount = static_cast<uint8_t>(signedValue(value));
    } else if (!strcmp(key, "ROTATELOGSIZE")) {
        if (value)
            debug->rotateSize = static_cast<uint32_t>(signedValue(value));
    } else if (!strcmp(key, "FWDOWNLOADSIZE")) {
        if (value)
            debug->fwDownloadSize = static_cast<uint16_t>(signedValue(value));
    } else if (!strcmp(key, "FWDOWNLOADTIMEOUT")) {
        if (value)
            debug->fwDownloadTimeout = static_cast<uint8_t>(signedValue(value));
    } else if (!strcmp(key, "MAXMANPAGECOUNT")) {
        if (value) {
            uint8_t count = static_cast<uint8_t>(signedValue(value));
            gMaxManPage = count > 64 ? 64 : count;
        }
    }
}

} // namespace

void CQvDebug_Reset(CQvDebug* debug) {
    QvTrace trace("CQvDebug_Reset", HbaScopeLines::EntryOnly);
    debug->debugFile = nullptr;
    debug->debugLevel = 0;
    debug->appendFlag = 1;
    debug->debugDir[0] = '\0';
    debug->debugFilePath[0] = '\0';
    debug->i2cDriverName[0] = '\0';
}

void CQvDebug_SetDefaults(CQvDebug* debug) {
    QvTrace trace("CQvDebug_SetDefaults", HbaScopeLines::EntryOnly);
    debug->debugLevel = 0;
    debug->appendFlag = 1;
    debug->fwDownloadTimeout = 10;
    debug->fwDownloadSize = 512;
    debug->level2Mask = 0;
    debug->scsiCommandFilter = 0;
    debug->rotateSize = 0;
    debug->i2cMaxWriteSize = debug->i2cMaxReadSize = debug->i2cMaxReadWriteSize = 0;
    debug->i2cRetryCount = 5;
    debug->scsiCommandRetryCount = 20;
    debug->i2cDelayBetweenPackets = 25;
    debug->i2cDelayForConfig = 25;
    debug->i2cDelayForDrive = 250;
    debug->i2cFwEventsPollInterval = 10;
    debug->bmcI2cAddress = 6;
}

void CQvDebug_ReadIniFile(CQvDebug* debug) {
    QvTrace trace("CQvDebug_ReadIniFile");
    debug->debugLevel = 0;
    debug->appendFlag = 1;
    HbaPort& port = hbaPort();
    FILE* file = nullptr;
    HbaFileOpen found = port.openSettingsFile(kQvSettingsFileName, &file);
    if (found == HbaFileOpen::Refused) {
        QvDebugLog(QV_DBG_ERROR, "ReadIniFile : can't open [%s] file from current dir\n",
                   kQvSettingsFileName);
        return;
    }
    if (found == HbaFileOpen::NotFound) {
        char other[256];
        std::snprintf(other, sizeof(other), "%s/%s", kOtherSettingsFolder, kQvSettingsFileName);
        if (port.openSettingsFile(other, &file) != HbaFileOpen::Opened) {
            QvDebugLog(QV_DBG_ERROR, "ReadIniFile : can't open [%s] file\n", other);
            return;
        }
    }
    char line[100];
    while (fgets(line, sizeof(line), file)) {
        if (line[0] == '#')
            continue;
        char* next = nullptr;
        char* key = strtok_r(line, "=", &next);
        if (!key)
            break;
        char* value = strtok_r(nullptr, " \r\n", &next);
        applyKey(debug, key, value, &next);
    }
    fclose(file);
}

// The directory must exist and leave room for the file name in the 1024-byte
// path; a longer or unterminated text is refused.
uint32_t CQvDebug_SetDebugDir(CQvDebug* debug, const char* directory, size_t maxLength) {
    QvTrace trace("CQvDebug_SetDebugDir", HbaScopeLines::EntryOnly);
    size_t length = strnlen(directory, maxLength);
    if (length == maxLength || length + 1 + strlen(kQvDebugFileName) >= sizeof(debug->debugFilePath))
        return QV_ERR_INVALID_PARAM;
    if (!hbaPort().pathExists(directory))
        return QV_ERR_INVALID_PARAM;
    std::memcpy(debug->debugDir, directory, length);
    debug->debugDir[length] = '\0';
    bool slash = length > 0 && directory[length - 1] == '/';
    char path[sizeof(debug->debugDir) + 64];
    std::snprintf(path, sizeof(path), "%s%s%s", debug->debugDir, slash ? "" : "/", kQvDebugFileName);
    std::memcpy(debug->debugFilePath, path, sizeof(debug->debugFilePath) - 1);
    debug->debugFilePath[sizeof(debug->debugFilePath) - 1] = '\0';
    return 0;
}

uint32_t CQvDebug_SetDebugLevel(CQvDebug* debug, uint8_t level) {
    if (level > 2)
        return QV_ERR_INVALID_PARAM;
    debug->debugLevel = level;
    return 0;
}

uint32_t CQvDebug_SetOverwrite(CQvDebug* debug, uint8_t overwrite) {
    if (overwrite > 1)
        return QV_ERR_INVALID_PARAM;
    debug->appendFlag = overwrite ? 0 : 1;
    return 0;
}

uint8_t CQvDebug_GetDebugLevel(const CQvDebug* debug) {
    return debug->debugLevel;
}
uint8_t CQvDebug_GetAppendFlag(const CQvDebug* debug) {
    return debug->appendFlag;
}
uint32_t CQvDebug_GetLevel2Mask(const CQvDebug* debug) {
    return debug->level2Mask;
}
uint8_t CQvDebug_GetScsiCommandRetryCount(const CQvDebug* debug) {
    return debug->scsiCommandRetryCount;
}
uint8_t CQvDebug_GetFwDownloadTimeout(const CQvDebug* debug) {
    return debug->fwDownloadTimeout;
}

void CQvDebug_HexDump(CQvDebug* debug, uint32_t category, const char* name, const void* buffer, int length) {
    if (debug->debugLevel < 2 || (category & debug->level2Mask))
        return;
    const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
    for (int i = 0; bytes && i < length; ++i)
        QvDebugLog(category, "%s%x ", (i > 0 && i % 16 == 0) ? "\n" : "", bytes[i]);
    char line[1100];
    std::snprintf(line, sizeof(line), "Name: %s; Length: %d\n", name ? name : "", length);
    hbaPort().syslog(7, line);
}

void CQvDebug_CleanUp(CQvDebug* debug) {
    debug->debugFile = nullptr;
    pthread_mutex_destroy(&debug->lock);
}

bool QvDebugWriting() {
    return gQVDebugIT.debugLevel != 0;
}

// The IT library's log sink discards every line; the message is still
// formatted (bounded) so that a wrong format shows in the sanitizer builds.
void QvDebugLog(uint32_t category, const char* format, ...) {
    (void)category;
    if (gQVDebugIT.debugLevel == 0)
        return;
    char line[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof(line), format, arguments);
    va_end(arguments);
}
