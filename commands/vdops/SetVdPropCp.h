// The set verb on virtual drives, EPDs and JBODs: each property option of the
// command applied to each object in turn, one row per object and option.
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"
#include "output/Json.h"

class Adapter;
class KeyValue;
class KeyValueView;
class VirtualDisk;

class SetVdPropCp : public JqCliRootCp {
public:
    SetVdPropCp();
    int process(CommandContext& context) override;

    // The six members of a property row; a reused row keeps its member order.
    void crtDtldStatusForProp(uint8_t objectNumber, const std::string& property, const std::string& value,
                              uint32_t errorCode, const std::string& errorMessage, json::Object& row);
    // 0 when the volume is of the kind asked for; else -1, with a row of its
    // own unless isAllTkn.
    int validateIsVDorEPD(VirtualDisk* volume, uint8_t isUserReqisVD, const char* property, uint8_t isAllTkn,
                          uint16_t objectNumber, uint8_t isEPD);

private:
    enum OptionEnd { kNextOption, kNextObject, kEndCommand };
    typedef OptionEnd (SetVdPropCp::*Handler)(KeyValue* option);

    // The preparation before the objects; false when the reply is out.
    bool prepare(CommandContext& context, int* result);
    // The options of the current object.
    OptionEnd setObject();
    Handler handlerOf(uint16_t key) const;

    // Rows of the current object and option (the frame's reporting rule).
    void addRow(const std::string& property, const std::string& value, uint32_t code,
                const std::string& text);
    OptionEnd successRow(const std::string& property, const std::string& value);
    OptionEnd ownCheckRow(const std::string& property, const std::string& value, const std::string& text);
    // A failed firmware operation: status kept as the last status, the
    // description of it or the fallback.
    OptionEnd firmwareRow(const std::string& property, const std::string& value, uint32_t status,
                          const std::string& text);
    // The row of a firmware operation's status: success, or the firmware row.
    OptionEnd finish(const std::string& property, const std::string& value, uint32_t status,
                     const std::string& text);
    // The commit of the option's changes: a success row, or the firmware row.
    OptionEnd commit(const std::string& property, const std::string& value, const std::string& text);
    // A Resource row or text with "%s" filled with the object name.
    std::string withObjectName(const char* format);
    std::string fallback(uint32_t status, const std::string& text);

    // SetVdPropCpCache.cpp
    OptionEnd setWriteCache(KeyValue* option);
    OptionEnd setReadCache(KeyValue* option);
    OptionEnd setIoPolicy(KeyValue* option);
    OptionEnd setCachePolicy(const char* property, const char* value, uint8_t policy,
                             const std::string& failed);
    OptionEnd setDriveCache(KeyValue* option);
    // SetVdPropCpAccess.cpp
    OptionEnd setAccessPolicy(KeyValue* option);
    OptionEnd setHostAccess(KeyValue* option);
    OptionEnd setName(KeyValue* option);
    // SetVdPropCpPower.cpp
    OptionEnd setPowerSaving(KeyValue* option);
    OptionEnd setAutoBgi(KeyValue* option);
    OptionEnd setSsdCaching(KeyValue* option);
    // SetVdPropCpSecurity.cpp
    OptionEnd setSecurity(KeyValue* option);
    OptionEnd setHidden(KeyValue* option);
    OptionEnd setBootDrive(KeyValue* option);
    OptionEnd setProtection(KeyValue* option);
    // SetVdPropCpUnmap.cpp
    OptionEnd setUnmap(KeyValue* option);
    OptionEnd setCacheBypass(KeyValue* option);
    OptionEnd setEmulationType(KeyValue* option);

    // The working state of one command.
    KeyValueView view;    // the options of the command in progress (over its option list)
    RaidManager* manager; // the controller's, from the command's context
    Adapter* adapter;
    uint32_t oem;
    uint8_t isUserReqisVD;
    uint8_t isEPD;
    bool isAllTkn;
    uint32_t lastStatus;
    bool failed;
    bool writeThroughNotice;
    int endResult; // the result when an option ends the command
    char objectName[31];
    uint16_t controllerType;
    uint8_t sscdTargetId; // the first SSD-cache drive, 0xFF without
    uint8_t mfcDefaults[76];
    uint32_t objectNumber;
    VirtualDisk* volume;
    json::Object row;
    uint8_t cachePolicy; // the default cache policy byte loaded for the option
};
