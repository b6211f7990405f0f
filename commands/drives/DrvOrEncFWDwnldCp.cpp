// Drive and enclosure firmware download: the options and their checks, and
// the three ways an image goes out: drive after drive, to a set of drives in
// one download the firmware runs, or to enclosures.
#include "commands/drives/DrvOrEncFWDwnldCp.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/ControllerCodes.h"
#include "base/ParseResults.h"
#include "dispatch/CpController.h"
#include "dispatch/DriveLoopCp.h"
#include "dispatch/NamedDrives.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/PhysicalDevice.h"
#include "model/RaidManager.h"
#include "output/CtMessage.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "transport/System.h"
#include "transport/abi/HxLibRecords.h"

namespace {
const uint32_t kRuleFailure = static_cast<uint32_t>(-1);
const uint8_t kIntfSata = 3;
const uint32_t kBusyQueries = 10;
const uint32_t kBusyWaitSeconds = 30;

void console(const char* text) {
    CtMessage::print(1, text);
}

// The four characters from the first '.' of the name are ".dlp" or ".DLP".
bool deprecatedImage(const std::string& path) {
    size_t dot = path.find('.');
    if (dot == std::string::npos)
        return false;
    std::string tail = path.substr(dot, 4);
    return tail == ".dlp" || tail == ".DLP";
}
} // namespace

DrvOrEncFWDwnldCp::DrvOrEncFWDwnldCp()
    : cpController(nullptr), ctrl(nullptr), manager(nullptr), overall(0), statusRequested(0) {
    *operationName = "Firmware Download";
}

int DrvOrEncFWDwnldCp::process(CommandContext& context) {
    DebugScope scope("DrvOrEncFWDwnldCp::process");
    CpController* controller = context.wrapper;
    statusRequested = 0;
    overall = 0;
    request = Request();
    // The wrapper, controller and manager serve this command only: forgotten
    // when it ends.
    struct Forget {
        DrvOrEncFWDwnldCp& cp;
        ~Forget() {
            cp.cpController = nullptr;
            cp.ctrl = nullptr;
            cp.manager = nullptr;
        }
    } forget{*this};
    cpController = controller;
    ctrl = context.controller;
    manager = context.manager;
    if (!manager)
        return scope.exit(handleOuput(-1, "Memory Allocation Failed"));
    manager->refresh();
    Adapter* adapter = context.adapterOrReply(*this, "Failed to communicate with the Controller.");
    if (!adapter)
        return scope.exit(-1);
    KeyValueView& options = context.options;
    const bool slots = options.count(TOKEN_OBJ_SLOT) > 0;
    ArrayList<PhysicalDevice*>* drives = nullptr;
    if (slots) {
        drives = new ArrayList<PhysicalDevice*>(4);
        if (!drives)
            return scope.exit(handleOuput(-1, "getting PD list failed"));
        int expanded = extractDriveList(controller, &context.command, drives, nullptr);
        if (expanded != 0) {
            delete drives;
            return scope.exit(expanded);
        }
        if (detailedStatus->Size() > 0)
            overall = 0xFF;
    }
    int status = 0;
    if (options.count(TOKEN_STATUS)) {
        statusRequested = 1;
        int shown = DisplayFWDwnloadStatus(drives, adapter);
        delete drives;
        return scope.exit(handleOuput(shown == 0 ? overall : shown, "None"));
    }
    if (!readRequest(options, &status)) {
        delete drives;
        return scope.exit(status);
    }
    if (slots && options.count(TOKEN_PARALLEL))
        status = parallelPath(drives, adapter);
    else if (slots)
        status = serialPath(drives);
    else
        status = enclosurePath(options);
    delete drives;
    return scope.exit(status);
}

bool DrvOrEncFWDwnldCp::readRequest(KeyValueView& options, int* status) {
    DebugScope scope("DrvOrEncFWDwnldCp::readRequest");
    if (options.count(TOKEN_SOURCE_PATH)) {
        request.path = options.get(TOKEN_SOURCE_PATH, 0)->getValue();
        if (deprecatedImage(request.path)) {
            *status = handleOuput(-1, "This command is deprecated.");
            return false;
        }
    }
    if (options.count(TOKEN_DELAY)) {
        int delay = options.intValue(TOKEN_DELAY, 0);
        if (delay < 1 || delay > 300) {
            *status = handleOuput(-1, "Please enter a delay range between 1 and 300.");
            return false;
        }
        request.delay = static_cast<uint32_t>(delay);
    }
    if (options.count(TOKEN_MODE)) {
        request.mode = static_cast<uint8_t>(options.intValue(TOKEN_MODE, 0, 0));
        if (request.mode == 0 && options.count(TOKEN_MODE_E)) {
            request.modeE = true;
        } else if (request.mode == 0 && options.count(TOKEN_MODE_F)) {
            request.modeF = true;
        } else if (request.mode != 5 && request.mode != 7) {
            *status = handleOuput(-1, "Unsupported mode.");
            return false;
        }
        request.modeNotGiven = false;
    }
    request.activateNow = options.count(TOKEN_ACTIVATENOW) > 0;
    request.force = options.count(TOKEN_FORCE) > 0;
    request.forceActivate = options.count(TOKEN_FORCEACTIVATE) > 0;
    return true;
}

void DrvOrEncFWDwnldCp::driveName(PhysicalDevice* pd, char* name, size_t size) {
    DebugScope scope("DrvOrEncFWDwnldCp::driveName");
    uint16_t encl = 0xFFFF;
    uint8_t slot = 0;
    // A drive whose record cannot be read is named as the command line named it.
    if (pd->getEnclDeviceId(&encl) != 0 || pd->getSlotNumber(&slot) != 0)
        namedDriveSlot(pd, &encl, &slot);
    formatDriveName(name, size, getCtrlIndex(), encl, slot);
}

bool DrvOrEncFWDwnldCp::downloadAllowed(PhysicalDevice* pd) {
    DebugScope scope("DrvOrEncFWDwnldCp::downloadAllowed");
    uint8_t notAllowed = 1;
    for (uint32_t query = 0; query < kBusyQueries && notAllowed; ++query) {
        uint8_t answer = notAllowed;
        if (pd->isPdFwDownloadNotAllowed(&answer) == 0)
            notAllowed = answer;
        if (notAllowed) {
            console("MicroCode Update Operation not allowed. Retrying...\n");
            System::getInstance()->sleep(kBusyWaitSeconds);
        }
    }
    return !notAllowed;
}

void DrvOrEncFWDwnldCp::transferFailureText(int status, const std::string& error, bool hardware, char* text,
                                            size_t size) {
    DebugScope scope("DrvOrEncFWDwnldCp::transferFailureText");
    memset(text, 0, size);
    if (hardware && status == 61)
        snprintf(text, size, "Unsupported Hardware");
    else if (!error.empty())
        snprintf(text, size, "%s", error.c_str());
    else
        getFWErrorMsg(static_cast<uint32_t>(status), text);
}

int DrvOrEncFWDwnldCp::failureStatus(int status) {
    DebugScope scope("DrvOrEncFWDwnldCp::failureStatus");
    return status == 0 ? static_cast<int>(kRuleFailure) : status;
}

int DrvOrEncFWDwnldCp::serialPath(ArrayList<PhysicalDevice*>* drives) {
    DebugScope scope("DrvOrEncFWDwnldCp::serialPath");
    for (uint16_t i = 0; i < drives->getCount(); ++i)
        serialDrive(drives->get(i));
    debugLog(3, "Exiting DrvOrEncFWDwnldCp::process");
    return scope.exit(handleOuput(overall, ""));
}

void DrvOrEncFWDwnldCp::serialDrive(PhysicalDevice* pd) {
    DebugScope scope("DrvOrEncFWDwnldCp::serialDrive");
    char name[64];
    driveName(pd, name, sizeof(name));
    console("Starting microcode update .....please wait...\n");
    if (!downloadAllowed(pd)) {
        overall = 0xFF;
        crtDtldStatusForPdOp(name, "Operation not allowed.", kRuleFailure);
        return;
    }
    uint16_t deviceId = 0;
    uint32_t status = pd->getDeviceId(&deviceId);
    if (status != 0) {
        overall = 0xFF;
        crtDtldStatusForPdOp(name, "Failed to get device ID.", status);
        return;
    }
    uint8_t intf = 0;
    status = pd->getDeviceInterface(&intf);
    if (status != 0) {
        overall = 0xFF;
        crtDtldStatusForPdOp(name, "Failed to get device type.", status);
        return;
    }
    if (request.modeE) {
        if (!deferredDownload(name, deviceId, intf))
            return;
    } else if (request.modeF) {
        if (!activateDeferred(name, deviceId, true))
            return;
    } else {
        if (request.mode == 5 && request.forceActivate) {
            // A one-piece download has no activation to force.
            overall = 0xFF;
            crtDtldStatusForPdOp(name, "forceactivate is not supported with mode 5.", kRuleFailure);
            return;
        }
        std::string error;
        const bool activation = request.mode == 7 && request.forceActivate && intf != kIntfSata;
        int prepared = prepareForDownload(deviceId, request.path, request.mode, activation, error);
        if (prepared != 0) {
            overall = 0xFF;
            crtDtldStatusForPdOp(name, error.empty() ? "Prepare for download failed." : error.c_str(),
                                 static_cast<uint32_t>(prepared));
            return;
        }
        int ready = isAdapterReady();
        if (ready != 0) {
            overall = 0xFF;
            crtDtldStatusForPdOp(name, "Adapter not yet ready for download.", static_cast<uint32_t>(ready));
            return;
        }
    }
    flashDrive(name, deviceId, intf);
}

void DrvOrEncFWDwnldCp::flashDrive(const char* name, uint16_t deviceId, uint8_t intf) {
    DebugScope scope("DrvOrEncFWDwnldCp::flashDrive");
    console("Flashing PD image .....please wait...\n");
    std::string error;
    int result = 0;
    if (request.mode == 7)
        result = Mode7PdFwDownload(deviceId, request.path, intf, request.forceActivate, error);
    // Without a mode a failed chunked download falls back to the one-piece one,
    // but not when an activation was asked for: that download has none.
    const bool fallback = result != 0 && request.modeNotGiven && !request.forceActivate;
    if (fallback) {
        request.mode = 5;
        error.clear();
        int prepared = prepareForDownload(deviceId, request.path, 5, false, error);
        if (prepared != 0) {
            overall = 0xFF;
            crtDtldStatusForPdOp(name, error.empty() ? "Prepare for download failed." : error.c_str(),
                                 static_cast<uint32_t>(prepared));
            return;
        }
        if (isAdapterReady() != 0) {
            overall = 0xFF;
            crtDtldStatusForPdOp(name, "Controller not yet ready for download.", kRuleFailure);
            return;
        }
        result = 0;
    }
    if (fallback || (request.mode == 5 && result == 0))
        result = Mode5PdFwDownload(deviceId, request.path, intf, error);
    if (result == 0) {
        crtDtldStatusForPdOp(name, "-", 0);
        return;
    }
    overall = static_cast<uint8_t>(result);
    char text[256];
    transferFailureText(result, error, true, text, sizeof(text));
    crtDtldStatusForPdOp(name, text, static_cast<uint32_t>(result));
}

bool DrvOrEncFWDwnldCp::switchOffline(const char* name, bool enable) {
    DebugScope scope("DrvOrEncFWDwnldCp::switchOffline");
    int status = sendEnableOfflineCmd(enable);
    if (status == 0)
        return true;
    overall = 0xFF;
    std::string text = getfwerrordescription(status);
    if (text.empty())
        text = enable ? "Enable Offline failed." : "Disable Offline failed.";
    crtDtldStatusForPdOp(name, text.c_str(), static_cast<uint32_t>(status));
    return false;
}

bool DrvOrEncFWDwnldCp::deferredDownload(const char* name, uint16_t deviceId, uint8_t intf) {
    DebugScope scope("DrvOrEncFWDwnldCp::deferredDownload");
    if (intf == kIntfSata) {
        overall = 0xFF;
        crtDtldStatusForPdOp(name, "ModeE PD FW Flash is not supported on SATA Drives.", kRuleFailure);
        return false;
    }
    // An image that cannot be sent is refused before offline mode is entered.
    uint32_t size = 0;
    std::string error;
    if (imageSize(request.path, size, error) != 0) {
        overall = 0xFF;
        crtDtldStatusForPdOp(name, error.c_str(), kRuleFailure);
        return false;
    }
    if (!switchOffline(name, true))
        return false;
    int status = ModeEPdFwDownload(deviceId, request.path, intf, error);
    if (status != 0) {
        overall = 0xFF;
        crtDtldStatusForPdOp(name, error.empty() ? "Mode E download failed." : error.c_str(),
                             static_cast<uint32_t>(status));
        switchOffline(name, false);
        return false;
    }
    if (request.activateNow)
        return activateDeferred(name, deviceId, false);
    return switchOffline(name, false);
}

bool DrvOrEncFWDwnldCp::activateDeferred(const char* name, uint16_t deviceId, bool enable) {
    DebugScope scope("DrvOrEncFWDwnldCp::activateDeferred");
    if (enable && !switchOffline(name, true))
        return false;
    std::string error;
    int status = ModeFPdFwdownLoad(deviceId, error);
    if (status != 0) {
        overall = static_cast<uint8_t>(status);
        crtDtldStatusForPdOp(name, error.empty() ? "Mode F activate failed." : error.c_str(),
                             static_cast<uint32_t>(status));
        switchOffline(name, false);
        return false;
    }
    System::getInstance()->sleep(request.delay);
    status = standardInquiry(deviceId);
    if (status != 0) {
        // The drive may not have come back with the new image: the command fails.
        overall = 0xFF;
        crtDtldStatusForPdOp(name, "Failed in standard Inquiry.", static_cast<uint32_t>(status));
        switchOffline(name, false);
        return false;
    }
    return switchOffline(name, false);
}

int DrvOrEncFWDwnldCp::parallelPath(ArrayList<PhysicalDevice*>* drives, Adapter* adapter) {
    DebugScope scope("DrvOrEncFWDwnldCp::parallelPath");
    if (!adapter->isParallelPDFwUpdateSupported())
        return scope.exit(handleOuput(-1, "FW doesnot support Parallel Drive FW Update."));
    // Modes E and F have no parallel form: refused before any firmware command.
    if (request.modeE || request.modeF)
        return scope.exit(handleOuput(-1, "Invalid mode."));
    HX_PD_FW_DOWNLOAD record;
    memset(&record, 0, sizeof(record));
    console("Starting microcode update .....please wait...\n");
    uint8_t reference = 0;
    for (uint16_t i = 0; i < drives->getCount(); ++i) {
        uint8_t intf = 0;
        drives->get(i)->getDeviceInterface(&intf);
        if (i == 0)
            reference = intf;
        else if (intf != reference)
            return scope.exit(handleOuput(-1, "Mix of SAS and SATA drives in FW download is not allowed"));
    }
    bool marked = false;
    uint16_t target = 0;
    for (uint16_t i = 0; i < drives->getCount(); ++i) {
        PhysicalDevice* pd = drives->get(i);
        char name[64];
        driveName(pd, name, sizeof(name));
        if (!downloadAllowed(pd)) {
            overall = 0xFF;
            crtDtldStatusForPdOp(name, "Operation not allowed.", 0xFF);
            continue;
        }
        uint16_t deviceId = 0;
        uint32_t status = pd->getDeviceId(&deviceId);
        if (status != 0 || deviceId >= 8 * HX_PD_FW_MAP_BYTES) {
            overall = 0xFF;
            crtDtldStatusForPdOp(name, "Failed to get device ID.", failureStatus(static_cast<int>(status)));
            continue;
        }
        if (overall != 0)
            crtDtldStatusForPdOp(name, "-", 0);
        record.pdFwDownloadMap[deviceId / 8] |= static_cast<uint8_t>(1u << (deviceId % 8));
        target = deviceId; // the transfer goes to a drive of the map
        marked = true;
    }
    if (!marked)
        return scope.exit(handleOuput(-1, "No drive is ready for the firmware download."));
    uint32_t size = 0;
    uint32_t chunks = 0;
    std::string error;
    if (imageSize(request.path, size, error) != 0)
        return scope.exit(handleOuput(-1, error));
    // The transfer of a parallel download sends no activation.
    getImageInfo(request.path, size, chunks, request.mode, false);
    if (chunks > 0xFF)
        return scope.exit(handleOuput(-1, "The image file is too large for a firmware download."));
    if (request.mode == 5)
        size = (size + 511u) & ~511u;
    record.chunkCount = static_cast<uint8_t>(chunks);
    record.imageSize = size;
    int status = prepareParallelDownload(record, request.force, error);
    if (status != 0) {
        overall = 0xFF;
        DisplayFWDwnloadStatus(drives, adapter);
        return scope.exit(handleOuput(status, error.empty() ? "Prepare for download failed." : error));
    }
    status = isAdapterReady();
    if (status != 0)
        return scope.exit(handleOuput(status, "Controller not yet ready for download."));
    console("Flashing PD image .....please wait...\n");
    error.clear();
    if (request.mode == 7)
        status = Mode7PdFwDownload(target, request.path, reference, false, error);
    else
        status = Mode5PdFwDownload(target, request.path, reference, error);
    if (status == 0)
        return scope.exit(handleOuput(overall, "Drive Firmware Download Initiated"));
    DisplayFWDwnloadStatus(drives, adapter);
    char text[256];
    transferFailureText(status, error, true, text, sizeof(text));
    return scope.exit(handleOuput(status, text));
}

int DrvOrEncFWDwnldCp::enclosurePath(KeyValueView& options) {
    DebugScope scope("DrvOrEncFWDwnldCp::enclosurePath");
    HX_ENCL_LIST list;
    memset(&list, 0, sizeof(list));
    if (manager->getEnclListInfo(&list) != 0)
        memset(&list, 0, sizeof(list));
    const uint32_t listed = list.count < HX_ENCL_LIST_MAX_ENTRIES ? list.count : HX_ENCL_LIST_MAX_ENTRIES;
    const uint8_t ctrlIndex = getCtrlIndex();
    for (int n = 0; n < options.count(TOKEN_OBJ_ENCLOSURE); ++n) {
        const int wanted = options.intValue(TOKEN_OBJ_ENCLOSURE, static_cast<uint32_t>(n));
        char name[64];
        snprintf(name, sizeof(name), "/c%d/e%d", ctrlIndex, wanted);
        bool found = false;
        for (uint32_t i = 0; i < listed && !found; ++i)
            found = list.encl[i].deviceId == wanted;
        if (!found) {
            overall = 0xFF;
            crtDtldStatusForPdOp(name, "Invalid Enclosure Device ID.", kRuleFailure);
            continue;
        }
        const uint16_t deviceId = static_cast<uint16_t>(wanted);
        std::string error;
        int status = prepareForDownload(deviceId, request.path, 7, request.forceActivate, error);
        if (status != 0) {
            overall = 0xFF;
            crtDtldStatusForPdOp(name, error.empty() ? "Prepare for download failed." : error.c_str(),
                                 static_cast<uint32_t>(status));
            continue;
        }
        status = Mode7PdFwDownload(deviceId, request.path, 0, request.forceActivate, error);
        if (status == 0) {
            crtDtldStatusForPdOp(name, "-", 0);
            continue;
        }
        overall = static_cast<uint8_t>(status);
        char text[256];
        transferFailureText(status, error, false, text, sizeof(text));
        crtDtldStatusForPdOp(name, text, static_cast<uint32_t>(status));
    }
    debugLog(3, "Exiting DrvOrEncFWDwnldCp::process");
    // One reply after every enclosure, so that a failure is never hidden.
    if (overall == 0)
        return scope.exit(
            handleOuput(0, "Expander FW update is in progress. It takes several minutes to complete"));
    return scope.exit(handleOuput(overall, ""));
}
