#include "commands/hba/ITDrEnFwCp.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <sys/stat.h>

#include "base/ParseResults.h"
#include "commands/hba/HbaLibCommands.h"
#include "commands/hba/HbaProcessor.h"
#include "grammar/TokenCodes.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "output/OutputMode.h"
#include "transport/System.h"
#include "transport/abi/HxDriveRecords.h"

namespace {

const int kDefaultDelay = 15, kMinDelay = 1, kMaxDelay = 300;
const int kPermissionReads = 10;
const uint32_t kPermissionByte = 1528;
const uint8_t kDefaultMode = 7;

// Progress lines go straight to the terminal, not through the console
// printer; with JSON output standard output holds the document alone.
void progress(const char* text) {
    FILE* stream = getOutputMode() == 1 ? stderr : stdout;
    std::fputs(text, stream);
    std::fflush(stream);
}

// A delay value: decimal digits only, 1 to 300.
bool parseDelay(const std::string& text, int* delay) {
    if (text.empty() || text.size() > 3)
        return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    if (value < kMinDelay || value > kMaxDelay)
        return false;
    *delay = value;
    return true;
}

// Whether a source holds nothing a drive could take: empty, or no regular file
// (a device, a FIFO, a folder; a link counts as what it names). A name that
// cannot be examined is left to the open, which reports it.
bool isEmptySource(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && (!S_ISREG(info.st_mode) || info.st_size == 0);
}

} // namespace

// The state of one run over the drives.
struct ITDrEnFwCp::Run {
    hba::Adapter adapter;
    uint8_t mode = kDefaultMode;
    bool defaultMode = true;
    bool modeE = false, modeF = false, activateNow = false;
    int delay = kDefaultDelay;
    std::string source;
    uint8_t overall = 0;
    HX_PD_FW_DOWNLOAD param;
    uint8_t info[hba::kCtrlInfoSize];
};

bool ITDrEnFwCp::readOptions(KeyValueView& view, Run& run) {
    DebugScope scope("ITDrEnFwCp::readOptions");
    if (view.count(TOKEN_OBJ_SLOT) == 0) {
        handleOuput(-1, "Un-supported command");
        return false;
    }
    if (view.count(TOKEN_SOURCE_PATH) > 0) {
        run.source = view.get(TOKEN_SOURCE_PATH, 0)->getValue();
        if (run.source.empty()) {
            handleOuput(-1, "source file name is missing");
            return false;
        }
    } else if (view.count(TOKEN_MODE_F) == 0) {
        handleOuput(-1, "File option is missing");
        return false;
    }
    if (view.count(TOKEN_DELAY) > 0 && !parseDelay(view.get(TOKEN_DELAY, 0)->getValue(), &run.delay)) {
        handleOuput(-1, "Please enter a delay range between 1 and 300.");
        return false;
    }
    if (view.count(TOKEN_SATA_BRIDGE) > 0 || view.count(TOKEN_PARALLEL) > 0 || view.count(TOKEN_FORCE) > 0) {
        handleOuput(-1, "Unsupported command for IT controller");
        return false;
    }
    if (view.count(TOKEN_MODE) > 0) {
        run.defaultMode = false;
        run.mode = static_cast<uint8_t>(view.get(TOKEN_MODE, 0)->getIntValue() & 0xFF);
        if (run.mode == 0) {
            if (view.count(TOKEN_MODE_E) > 0)
                run.modeE = true;
            else if (view.count(TOKEN_MODE_F) > 0)
                run.modeF = true;
        }
        if (run.mode != 5 && run.mode != 7 && !run.modeE && !run.modeF) {
            handleOuput(-1, "Unsupported mode.");
            return false;
        }
    }
    run.activateNow = view.count(TOKEN_ACTIVATENOW) > 0;
    // What the source's bytes hold is the drive's to judge; a source without
    // any is refused before a drive is touched.
    if (!run.source.empty() && isEmptySource(run.source)) {
        handleOuput(-1, "Empty File provided.");
        return false;
    }
    return true;
}

bool ITDrEnFwCp::downloadAllowed(Run& run) {
    DebugScope scope("ITDrEnFwCp::downloadAllowed");
    uint8_t read[hba::kCtrlInfoSize];
    for (int i = 0; i < kPermissionReads; ++i) {
        if (hba::getQvCtrlInfo(run.adapter.libType, run.adapter.libCtrlId, read) != 0)
            continue; // the next read at once
        std::memcpy(run.info, read, sizeof(read));
        if (run.info[kPermissionByte] & 0x01)
            break;
        progress("MicroCode Update Operation not allowed. Retrying...\n");
        System::getInstance()->sleep(static_cast<uint32_t>(run.delay));
    }
    // The last successful read of the run decides, or zeros when none succeeded.
    return (run.info[kPermissionByte] & 0x01) != 0;
}

void ITDrEnFwCp::downloadNow(Run& run, uint16_t deviceId, uint8_t interfaceType, const char* name) {
    DebugScope scope("ITDrEnFwCp::downloadNow");
    const hba::Adapter& a = run.adapter;
    uint32_t status = PrepareForPDFirmwareDownload(a.libType, a.libCtrlId, deviceId, run.mode, &run.param,
                                                   run.source.c_str());
    if (status != 0) {
        crtDtldStatusForPdOp(name, "Prepare for download failed.", status);
        run.overall = 255;
        return;
    }
    if (!downloadAllowed(run)) {
        crtDtldStatusForPdOp(name, "Operation not allowed.", 255);
        run.overall = 255;
        return;
    }
    if (run.mode == 7)
        status = DoPDFirmwareDownload(deviceId, a.libCtrlId, interfaceType, 7, run.param, run.source.c_str());
    if (run.mode == 5 || (status != 0 && run.defaultMode)) {
        // Mode 5 from here on, for this drive and every later one.
        run.mode = 5;
        status = PrepareForPDFirmwareDownload(a.libType, a.libCtrlId, deviceId, run.mode, &run.param,
                                              run.source.c_str());
        if (status != 0) {
            crtDtldStatusForPdOp(name, "Prepare for download failed.", status);
            run.overall = 255;
            return;
        }
        status = DoPDFirmwareDownload(deviceId, a.libCtrlId, interfaceType, 5, run.param, run.source.c_str());
    }
    if (status != 0) {
        crtDtldStatusForPdOp(name, "PD firmware download failed.", status);
        run.overall = 255;
    }
}

void ITDrEnFwCp::downloadDrive(Run& run, uint16_t deviceId) {
    DebugScope scope("ITDrEnFwCp::downloadDrive", " deviceId=%d", deviceId);
    HX_PD_INFO info;
    std::memset(&info, 0, sizeof(info));
    if (hba::getPdInfo(run.adapter.libType, run.adapter.libCtrlId, deviceId, &info) != 0) {
        crtDtldStatusForPdOp("", "Failed to get PD Info", static_cast<uint32_t>(-1));
        run.overall = 255;
        return;
    }
    char name[64];
    hba::drivePath(name, sizeof(name), run.adapter.number, info);
    const uint8_t interfaceType = info.intf.deviceInterface;
    const uint32_t failed = static_cast<uint32_t>(-1);
    if (interfaceType != 2 && interfaceType != 3 && interfaceType != 5) {
        crtDtldStatusForPdOp(name, "Device type should be either SAS or SATA or NVMe\n", failed);
        run.overall = 255;
        return;
    }
    const hba::Adapter& a = run.adapter;
    if (!run.modeE && !run.modeF) {
        downloadNow(run, deviceId, interfaceType, name);
        return;
    }
    if (interfaceType == 3) {
        const char* text = run.modeE ? "ModeE PD FW Flash is not supported on SATA Drives."
                                     : "ModeF PD FW Flash is not supported on SATA Drives.";
        debugLog(3, "%s type=%d", text, interfaceType);
        crtDtldStatusForPdOp(name, text, failed);
        run.overall = 255;
        return;
    }
    if (run.modeE) {
        uint32_t status =
            ModeEPdFwdownLoad(deviceId, a.libCtrlId, interfaceType, run.param, run.source.c_str());
        if (status != 0) {
            crtDtldStatusForPdOp(name, "Mode E download failed.", status);
            run.overall = 255;
            return;
        }
        if (!run.activateNow)
            return;
    }
    uint32_t status = ModeFPdFwdownLoad(deviceId, a.libCtrlId, interfaceType);
    if (status != 0) {
        crtDtldStatusForPdOp(name, "Mode F activate failed.", status);
        run.overall = 255;
    }
}

int ITDrEnFwCp::process(CommandContext& context) {
    CpController* controller = context.wrapper;
    DebugScope scope("ITDrEnFwCp::process");
    std::unique_ptr<Run> run(new (std::nothrow) Run());
    if (!run || !hba::adapterOf(context, &run->adapter)) {
        handleOuput(-1, "");
        return scope.exit(-1);
    }
    std::memset(&run->param, 0, sizeof(run->param));
    std::memset(run->info, 0, sizeof(run->info));
    if (!readOptions(context.options, *run))
        return scope.exit(-1);
    setCtrlType(run->adapter.libType);

    std::unique_ptr<ArrayList<unsigned short>> drives(new (std::nothrow) ArrayList<unsigned short>(4));
    if (!drives) {
        handleOuput(-1, "Memory allocation failed");
        return scope.exit(-1);
    }
    int expansion = qvExtractDriveList(controller, &context.command, drives.get());
    if (expansion != 0 && drives->getCount() == 0) {
        handleOuput(-1, "No drive found!");
        return scope.exit(-1);
    }
    // Rows of drives named but not found already count as a failure.
    run->overall = detailedStatus->Empty() ? 0 : 255;
    progress("Starting microcode update.please wait...\n");
    for (uint16_t i = 0; i < drives->getCount(); ++i)
        downloadDrive(*run, drives->get(i));
    return scope.exit(handleOuput(run->overall, ""));
}
