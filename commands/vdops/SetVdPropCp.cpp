// The frame of the set verb on virtual drives: the checks before any object,
// the objects, the options of each object handed to their handlers, the rows
// and the reply.
#include "commands/vdops/SetVdPropCp.h"

#include <cstdio>
#include <cstring>

#include "base/ControllerCodes.h"
#include "base/ParseResults.h"
#include "commands/vdops/VdPick.h"
#include "dispatch/CpController.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/RaidManager.h"
#include "model/VirtualDisk.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Resource.h"
#include "transport/Controller.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"

namespace {
typedef json::TrivialType_T<std::string> JString;
typedef json::TrivialType_T<long> JLong;

const uint32_t kRebootRequired = 116; // "Status ok and reboot is required to take effect"
const char kSetFailed[] = "Set Properties failed";
} // namespace

SetVdPropCp::SetVdPropCp()
    : view(nullptr), manager(nullptr), adapter(nullptr), oem(0), isUserReqisVD(0), isEPD(0), isAllTkn(false),
      lastStatus(0), failed(false), writeThroughNotice(false), endResult(0), objectName(), controllerType(0),
      sscdTargetId(0xFF), mfcDefaults(), objectNumber(0), volume(nullptr), cachePolicy(0) {}

void SetVdPropCp::crtDtldStatusForProp(uint8_t number, const std::string& property, const std::string& value,
                                       uint32_t errorCode, const std::string& errorMessage,
                                       json::Object& out) {
    DebugScope scope("SetVdPropCp::crtDtldStatusForProp", " ld=%d", number);
    out[isUserReqisVD ? "VD" : (isEPD ? "EPD" : "JBOD")] = JLong(number);
    out["Property"] = JString(property.empty() ? "-" : property);
    out["Value"] = JString(value.empty() ? "-" : value);
    out["Status"] = JString(errorCode == 0 || errorCode == kRebootRequired ? "Success" : "Failed");
    out["ErrCd"] = JLong(static_cast<int32_t>(errorCode));
    out["ErrMsg"] = JString(errorCode != 0 ? errorMessage : "-");
}

int SetVdPropCp::validateIsVDorEPD(VirtualDisk* vd, uint8_t askedVd, const char* property, uint8_t allTkn,
                                   uint16_t number, uint8_t epd) {
    DebugScope scope("SetVdPropCp::validateIsVDorEPD", " validating ldno=%d", number);
    const bool epdVolume = vd && vd->isVolumeEPD();
    if (vd && (askedVd ? !epdVolume : epdVolume))
        return scope.exit(0);
    if (allTkn)
        return scope.exit(-1);
    Resource* resource = Resource::getInstance();
    char text[80];
    snprintf(text, sizeof(text), "Invalid %s number",
             epdVolume ? resource->vdTerm : (epd ? resource->epdTerm : resource->jbodTerm));
    json::Object own;
    crtDtldStatusForProp(static_cast<uint8_t>(number), property ? property : "", "",
                         static_cast<uint32_t>(-1), text, own);
    detailedStatus->Insert(own);
    return scope.exit(-1);
}

std::string SetVdPropCp::withObjectName(const char* format) {
    DebugScope scope("SetVdPropCp::withObjectName");
    snprintf(message, sizeof(message), "%s", format ? format : "");
    char text[80];
    snprintf(text, sizeof(text), message, objectName);
    return text;
}

std::string SetVdPropCp::fallback(uint32_t status, const std::string& text) {
    DebugScope scope("SetVdPropCp::fallback");
    std::string described = getfwerrordescription(static_cast<int>(status));
    return described.empty() ? text : described;
}

void SetVdPropCp::addRow(const std::string& property, const std::string& value, uint32_t code,
                         const std::string& text) {
    DebugScope scope("SetVdPropCp::addRow");
    crtDtldStatusForProp(static_cast<uint8_t>(objectNumber), property, value, code, text, row);
    detailedStatus->Insert(row);
}

SetVdPropCp::OptionEnd SetVdPropCp::successRow(const std::string& property, const std::string& value) {
    DebugScope scope("SetVdPropCp::successRow");
    addRow(property, value, lastStatus, "");
    return kNextOption;
}

SetVdPropCp::OptionEnd SetVdPropCp::ownCheckRow(const std::string& property, const std::string& value,
                                                const std::string& text) {
    DebugScope scope("SetVdPropCp::ownCheckRow");
    addRow(property, value, static_cast<uint32_t>(-1), text);
    failed = true;
    return kNextOption;
}

SetVdPropCp::OptionEnd SetVdPropCp::firmwareRow(const std::string& property, const std::string& value,
                                                uint32_t status, const std::string& text) {
    DebugScope scope("SetVdPropCp::firmwareRow", " status=%d", status);
    lastStatus = status;
    addRow(property, value, status, fallback(status, text));
    failed = true;
    return kNextOption;
}

SetVdPropCp::OptionEnd SetVdPropCp::commit(const std::string& property, const std::string& value,
                                           const std::string& text) {
    DebugScope scope("SetVdPropCp::commit");
    return finish(property, value, volume->endUpdate(), text);
}

SetVdPropCp::OptionEnd SetVdPropCp::finish(const std::string& property, const std::string& value,
                                           uint32_t status, const std::string& text) {
    DebugScope scope("SetVdPropCp::finish", " status=%d", status);
    if (status != 0)
        return firmwareRow(property, value, status, text);
    lastStatus = 0;
    return successRow(property, value);
}

SetVdPropCp::Handler SetVdPropCp::handlerOf(uint16_t key) const {
    DebugScope scope("SetVdPropCp::handlerOf", " key=%d", key);
    static const struct {
        uint16_t key;
        Handler handler;
    } kByKey[] = {
        {TOKEN_WRITE_CACHE, &SetVdPropCp::setWriteCache},
        {TOKEN_HOSTACCESS, &SetVdPropCp::setHostAccess},
        {TOKEN_RC, &SetVdPropCp::setReadCache},
        {TOKEN_IOPOLICY, &SetVdPropCp::setIoPolicy},
        {TOKEN_ACCPOLICY, &SetVdPropCp::setAccessPolicy},
        {TOKEN_PDCACHE, &SetVdPropCp::setDriveCache},
        {TOKEN_NAME, &SetVdPropCp::setName},
        {TOKEN_VQ, &SetVdPropCp::setPowerSaving},
        {TOKEN_AUTOBGI, &SetVdPropCp::setAutoBgi},
        {TOKEN_SSDCACHING, &SetVdPropCp::setSsdCaching},
        {TOKEN_SECURITY, &SetVdPropCp::setSecurity},
        {TOKEN_HIDE, &SetVdPropCp::setHidden},
        {TOKEN_UNMAP, &SetVdPropCp::setUnmap},
    };
    for (const auto& entry : kByKey)
        if (entry.key == key)
            return entry.handler;
    // Any other key goes to the boot drive, else protection information, when
    // the command holds such an option anywhere.
    if (view.count(TOKEN_BOOTDRIVE))
        return &SetVdPropCp::setBootDrive;
    if (view.count(TOKEN_PI))
        return &SetVdPropCp::setProtection;
    if (key == TOKEN_CACHEBYPASSSIZE)
        return &SetVdPropCp::setCacheBypass;
    if (key == TOKEN_EMULATION_TYPE)
        return &SetVdPropCp::setEmulationType;
    return nullptr;
}

bool SetVdPropCp::prepare(CommandContext& context, int* result) {
    DebugScope scope("SetVdPropCp::prepare");
    CpController* controller = context.wrapper;
    KeyValueView& options = context.options;
    *result = -1;
    if (!manager) {
        handleOuput(-1, kSetFailed);
        return false;
    }
    uint32_t status = static_cast<uint32_t>(context.getAdapter(&adapter));
    if (status != 0 || !adapter) {
        handleOuput(static_cast<int>(status), fallback(status, kSetFailed));
        return false;
    }
    adapter->getOem(&oem);
    const int writeCache = options.intValue(TOKEN_WRITE_CACHE, 0);
    if ((oem == 2 && writeCache == TOKEN_AWB) || (oem != 2 && writeCache == TOKEN_FWB)) {
        handleOuput(-1, "Unsupported writecache option");
        return false;
    }
    uint8_t vdCount = 0;
    if ((status = static_cast<uint32_t>(manager->getVdCount(&vdCount))) != 0) {
        handleOuput(static_cast<int>(status), fallback(status, kSetFailed));
        return false;
    }
    isEPD = options.count(TOKEN_OBJ_JBOD) == 0;
    bool namesVds = false;
    if (validateVDorEPDList(controller, &options, "Start", &namesVds, &isAllTkn) == -1)
        return false;
    isUserReqisVD = namesVds ? 1 : 0;
    Resource* resource = Resource::getInstance();
    snprintf(objectName, sizeof(objectName), "%s",
             isUserReqisVD ? resource->vdTerm : (isEPD ? resource->epdTerm : resource->jbodTerm));
    const int objects = isAllTkn ? vdCount : options.count(isUserReqisVD ? TOKEN_OBJ_VD : TOKEN_OBJ_EPD);
    if (options.intValue(TOKEN_BOOTDRIVE, 0) == TOKEN_ON && (isAllTkn || objects > 1)) {
        handleOuput(-1, withObjectName(resource->getString(67)));
        return false;
    }
    if (options.count(TOKEN_EMULATION_TYPE)) {
        // Not tested: a failed read leaves the defaults zeroed.
        DcmdQmxDpParams params(HX_DCMD_CTRL_MFC_DEFAULTS_GET, 0, 0, 0, mfcDefaults, 0);
        params.setBufferSize(sizeof(mfcDefaults));
        lastStatus = static_cast<uint32_t>(controller->getController()->execute(&params));
    }
    *result = objects;
    return true;
}

int SetVdPropCp::process(CommandContext& context) {
    CpController* controller = context.wrapper;
    DebugScope scope("SetVdPropCp::process");
    view = context.options;
    manager = context.manager;
    lastStatus = 0;
    failed = writeThroughNotice = false;
    memset(mfcDefaults, 0, sizeof(mfcDefaults));
    controllerType = controller ? controller->getType() : 0;
    gShowDetailedStatus = 1;
    int objects = 0;
    if (!prepare(context, &objects))
        return scope.exit(-1);
    ArrayList<VirtualDisk*>* list = nullptr;
    if (manager->getVdList(&list) != 0 || !list) {
        handleOuput(-1, withObjectName(Resource::getInstance()->getString(68)));
        return scope.exit(-1);
    }
    manager->sortVdList(list);
    sscdTargetId = 0xFF;
    for (uint16_t i = 0; i < list->getCount() && sscdTargetId == 0xFF; ++i)
        if (list->get(i)->isVdSSCD())
            sscdTargetId = vdpick::targetIdOf(list->get(i));

    const uint16_t key = isUserReqisVD ? TOKEN_OBJ_VD : TOKEN_OBJ_EPD;
    for (int i = 0; i < objects; ++i) {
        row.Clear();
        uint8_t targetId = 0;
        vdpick::Pick picked =
            vdpick::pick(manager, context.options, list, key, isAllTkn, i, &targetId, &volume);
        objectNumber = targetId;
        if (picked == vdpick::kNotFound && isAllTkn)
            break;
        if (picked != vdpick::kPicked) {
            addRow("", "", static_cast<uint32_t>(-1), withObjectName(Resource::getInstance()->getString(69)));
            failed = true;
            continue;
        }
        debugLog(4, "SetVdPropCp::process processing ld=%d", objectNumber);
        if (validateIsVDorEPD(volume, isUserReqisVD, "", isAllTkn ? 1 : 0,
                              static_cast<uint16_t>(objectNumber), isEPD) == -1) {
            if (!isAllTkn)
                failed = true;
            continue;
        }
        if (setObject() == kEndCommand)
            return scope.exit(endResult);
    }
    if (oem == 3)
        (*responseObject)["Legacy Message"] = JString(getLegend());
    std::string closing;
    if (writeThroughNotice) {
        char text[80];
        snprintf(text, sizeof(text), "%s is currently operating in WT mode.\n",
                 Resource::getInstance()->vdTerm);
        closing = text;
    }
    handleOuput(failed ? 1 : 0, closing);
    return scope.exit(static_cast<int>(lastStatus));
}

SetVdPropCp::OptionEnd SetVdPropCp::setObject() {
    DebugScope scope("SetVdPropCp::setObject");
    const int first = view.count(TOKEN_OBJ_CONTROLLER) + view.count(TOKEN_OBJ_VD) +
                      view.count(TOKEN_OBJ_EPD) + view.count(TOKEN_OBJ_JBOD);
    for (int index = first; index < view.size(); ++index) {
        KeyValue* option = view.at(static_cast<uint32_t>(index));
        if (!option)
            continue;
        uint32_t status = volume->beginUpdate();
        if (status != 0) {
            firmwareRow("", "", status, withObjectName(Resource::getInstance()->getString(70)));
            continue;
        }
        cachePolicy = 0;
        if ((status = volume->getDefaultCachePolicy(&cachePolicy)) != 0) {
            firmwareRow("", "", status, "Failed to get Cache Policy");
            continue;
        }
        debugLog(4, "SetVdPropCp::process processing key=%d", option->getKeyId());
        Handler handler = handlerOf(option->getKeyId());
        if (!handler)
            continue;
        OptionEnd end = (this->*handler)(option);
        if (end != kNextOption)
            return end;
    }
    return kNextOption;
}
