// The controller firmware flash: options and capabilities, the image's
// components, check word and versions, then the transfer (close, open, the
// pieces, flash) with its retries and the close after every failure.
#include "commands/flash/CtFlshCp.h"
#include "commands/flash/CtrlInfoView.h"
#include "commands/flash/FlashProcessor.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "base/ControllerCodes.h"
#include "base/ParseResults.h"
#include "dispatch/CpController.h"
#include "firmware/image/ImageHandler.h"
#include "firmware/records/HxCtrlInfo.h"
#include "firmware/records/HxEnergyPack.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/RaidManager.h"
#include "output/CtMessage.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/FileIO.h"
#include "output/Json.h"
#include "output/Resource.h"
#include "transport/Controller.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"
#include "transport/System.h"

namespace {

const uint32_t kPiece = 32768;
const uint32_t kInfoSize = sizeof(HX_CTRL_INFO);
const uint32_t kDesignSize = 64;
const uint32_t kDesignModuleVersion = 49;
const uint32_t kOpenAttempts = 3;
const uint32_t kOpenWaitSeconds = 30;
const int kSizeRefused = 17;
const char* const kNotNewer =
    "The image file has older version than or same as that on the controller. The controller is not flashed";

// Base part and revision of "base-revision"; false without both.
bool splitCpld(const std::string& text, std::string* base, std::string* revision) {
    size_t dash = text.find('-');
    if (dash == std::string::npos || dash == 0 || dash + 1 >= text.size())
        return false;
    *base = text.substr(0, dash);
    *revision = text.substr(dash + 1);
    return true;
}

// Closes the image file when it goes out of scope.
struct FileCloser {
    FileHandle*& file;
    ~FileCloser() {
        if (file)
            FileIO::getInstance()->close(file);
        file = nullptr;
    }
};

} // namespace

CtFlshCp::CtFlshCp() : ctrl(nullptr) {}

int CtFlshCp::reply(int status, const std::string& text) {
    DebugScope scope("CtFlshCp::reply");
    handleOuput(status, text);
    return scope.exit(status);
}

int CtFlshCp::sendFlashCmd(uint32_t opcode, uint32_t mbox0, void* buffer, uint32_t length) {
    DebugScope scope("CtFlshCp::sendFlashCmd", " opcode=0x%x", opcode);
    if (!ctrl)
        return scope.exit(-1);
    if (length)
        debugLog(3, "CtFlshCp::SendFlashCmd - Executing command - Data length=%ld",
                 static_cast<long>(length));
    else
        debugLog(3, "CtFlshCp::SendFlashCmd - Executing command - Data length is zero");
    DcmdQmxDpParams params(opcode, mbox0, 0, 0, buffer, length);
    return scope.exit(static_cast<int>(ctrl->execute(&params)));
}

int CtFlshCp::readInfo(std::vector<uint8_t>& info) {
    DebugScope scope("CtFlshCp::readInfo");
    info.assign(kInfoSize, 0);
    return scope.exit(sendFlashCmd(HX_DCMD_CTRL_GET_INFO, 0, info.data(), kInfoSize));
}

int CtFlshCp::closeTransfer() {
    DebugScope scope("CtFlshCp::closeTransfer");
    int status = sendFlashCmd(HX_DCMD_CTRL_FLASH_FW_CLOSE, 0, nullptr, 0);
    debugLog(4, "CtFlshCp::process - HX_DCMD_CTRL_FLASH_FW_CLOSE DCMD call retCode=%d", status);
    return scope.exit(status);
}

int CtFlshCp::process(CommandContext& context) {
    DebugScope scope("CtFlshCp::process");
    Run run;
    FileCloser closer{run.file};
    int status = checkRequest(context, run);
    if (status != 0 || gReplyPrinted)
        return scope.exit(status);
    if (!run.noSigChk || !run.noVerChk) {
        status = checkImage(run);
        if (status != 0)
            return scope.exit(status);
    }
    status = transfer(run);
    if (status != 0)
        return scope.exit(status);
    return scope.exit(flash(run));
}

// Steps up to the listing of the image's components; 0 when the image may be checked.
int CtFlshCp::checkRequest(CommandContext& context, Run& run) {
    DebugScope scope("CtFlshCp::checkRequest");
    KeyValueView& options = context.options;
    if (options.count(TOKEN_BIOS) || options.count(TOKEN_EFIBIOS) || options.count(TOKEN_FCODE)) {
        debugLog(4, "CtFlshCp::process - TOKEN_BIOS/TOKEN_EFIBIOS/TOKEN_FCODE - options are not supported");
        return scope.exit(reply(-1, "Un-supported command"));
    }
    ctrl = context.controller;
    if (!context.manager)
        return scope.exit(reply(-1, "Failed to get RAID Manager Instance."));
    int refreshed = context.manager->refresh();
    if (refreshed != 0)
        return scope.exit(refreshed);
    Adapter* adapter = context.adapter();
    if (!adapter) {
        snprintf(message, sizeof(message), "Failed to communicate with the %s.",
                 Resource::getInstance()->ctrlTerm);
        return scope.exit(reply(-1, message));
    }
    if (!options.count(TOKEN_FILEPATH))
        return scope.exit(reply(-1, "File option is missing"));
    run.path = options.get(TOKEN_FILEPATH, 0)->getValue();
    if (run.path.empty())
        return scope.exit(reply(-1, "source file name is missing"));
    run.noSigChk = options.count(TOKEN_NOSIGCHK) > 0;
    run.noVerChk = options.count(TOKEN_NOVERCHK) > 0;
    run.resetNow = options.count(TOKEN_RESETNOW) > 0;
    run.force = options.count(TOKEN_FORCE) > 0;
    run.locale = options.count(TOKEN_DUAL) || options.count(TOKEN_ACTIVE) || options.count(TOKEN_BACKUP);
    run.size = flashimage::fileSize(run.path);
    debugLog(4, "CtFlshCp::process - FileSize=%d", run.size);
    if (options.count(TOKEN_FWTYPE)) {
        long type = strtol(options.get(TOKEN_FWTYPE, 0)->getValue().c_str(), nullptr, 10);
        run.fwType = type == 0 || type == 1 || type == 3 ? static_cast<uint8_t>(type) : 4;
    }
    debugLog(4, "CtFlshCp::process - FW Type=%d", run.fwType);
    if (run.fwType == 4)
        return scope.exit(reply(-1, "Invalid FW Type"));
    if (run.fwType == 0 && (run.size < 0 || run.size % flashimage::kBlockSize != 0)) {
        snprintf(message, sizeof(message), "Failed to validate Image file %s", run.path.c_str());
        return scope.exit(reply(kSizeRefused, message));
    }
    if (run.fwType == 3)
        return scope.exit(reply(-1, "Unsupported Command."));
    debugLog(4, "CtFlshCp::process - Sending Flash command");
    int status = readInfo(run.info);
    if (status != 0)
        return scope.exit(reply(status, "Failed to get controller information"));
    const bool dualImage = flashinfo::has(run.info, hxinfo::adapterOperations4_supportDualFwImage);
    if (run.locale && dualImage)
        return scope.exit(reply(-1, "Unsupported Command."));
    run.file = FileIO::getInstance()->open(run.path.c_str(), "rb");
    if (!run.file || run.size < 0) {
        snprintf(message, sizeof(message), "Image file %s open failed", run.path.c_str());
        return scope.exit(reply(-1, message));
    }
    if (run.locale)
        return scope.exit(reply(-1, "Dual FW update not supported"));
    if (run.resetNow && !flashinfo::has(run.info, hxinfo::adapterOperations2_supportResetNow))
        return scope.exit(reply(-1, "Online FW update not supported"));
    status = static_cast<int>(adapter->getOem(&run.oem));
    if (status != 0)
        return scope.exit(reply(status, "Failed to get controller information"));
    debugLog(4, "CtFlshCp::process - Finding flash headers");
    headers.clear();
    if (!flashimage::findHeaderList(run.file, static_cast<uint32_t>(run.size), run.fwType == 1, &headers))
        return scope.exit(reply(-1, "The image file is invalid!!!"));
    return scope.exit(0);
}

// The check word and the versions; 0 when the image may be sent.
int CtFlshCp::checkImage(Run& run) {
    DebugScope scope("CtFlshCp::checkImage");
    if (!run.noSigChk) {
        const uint32_t mine = flashinfo::checkWord(run.info);
        debugLog(4, "CtFlshCp::process - Current firmware Image's Checkword=0x%x", mine);
        debugLog(4, "CtFlshCp::process - New firmware Image's Checkword=0x%x", headers[0].signature());
        if (mine != headers[0].signature())
            return scope.exit(reply(-1, "checkword not matched. Image file is invalid!!!"));
    }
    if (run.noVerChk)
        return scope.exit(0);
    const flashimage::Header* app = nullptr;
    const flashimage::Header* module = nullptr;
    const flashimage::Header* cpld = nullptr;
    bool cpldPresent = false;
    for (const flashimage::Header& header : headers) {
        if (header.tagIs("APP ")) {
            app = &header;
            break;
        }
        if (header.tagIs("ZVMC")) {
            module = &header;
            break;
        }
        if (header.tagIs("CPLD")) {
            cpldPresent = true;
            cpld = &header;
        } else {
            cpld = nullptr;
        }
    }
    if (run.oem == kCpldSkippedOem)
        cpld = nullptr;
    const bool upgradable = flashinfo::has(run.info, hxinfo::hwPresent_upgradableCpld);
    const bool cpldSupported = flashinfo::has(run.info, hxinfo::adapterOperations3_supportCpldUpdate);
    if (cpldPresent && cpldSupported && !upgradable)
        return scope.exit(reply(-1, "UpgradableCPLD is not supported on this controller"));
    if (app) {
        compareApp(run, *app);
    } else {
        int status = compareWithoutApp(run, cpldSupported ? cpld : nullptr, module);
        if (status != 0)
            return scope.exit(status);
    }
    if (run.tooOld)
        return scope.exit(reply(-1, kNotNewer));
    return scope.exit(0);
}

int CtFlshCp::compareWithoutApp(Run& run, const flashimage::Header* cpld, const flashimage::Header* module) {
    DebugScope scope("CtFlshCp::compareWithoutApp");
    const uint32_t size = static_cast<uint32_t>(run.size);
    if (cpld && !flashinfo::has(run.info, hxinfo::adapterOperations3_noCpldVersionCheck) && !run.force) {
        std::string mineBase, mineRevision, newBase, newRevision;
        const std::string mine =
            flashinfo::text(run.info, offsetof(HX_CTRL_INFO, cpldVersion), sizeof(HX_CTRL_INFO::cpldVersion));
        const std::string image = flashimage::versionText(run.file, size, *cpld);
        splitCpld(mine, &mineBase, &mineRevision);
        if (!splitCpld(image, &newBase, &newRevision))
            return scope.exit(reply(-1, "The Image doesnot have basePart number revision number"));
        if (mineBase != newBase)
            return scope.exit(reply(-1, "The Image basePart number and controller basePart are different"));
        run.current = mine;
        run.next = image;
        run.firmwareCompared = true;
        if (flashimage::compareVersion(mineRevision.c_str(), newRevision.c_str()) >= 0) {
            debugLog(4, "CtFlshCp::process - New CPLD version is old");
            run.tooOld = true;
        }
    } else if (module) {
        uint8_t design[kDesignSize] = {};
        int status = sendFlashCmd(HX_DCMD_BBU_GET_DESIGN_INFO, 0, design, kDesignSize);
        if (status != 0)
            return scope.exit(reply(status, "Get BBU Design Information Failed"));
        run.current = std::string(reinterpret_cast<const char*>(design + kDesignModuleVersion),
                                  strnlen(reinterpret_cast<const char*>(design + kDesignModuleVersion),
                                          kDesignSize - kDesignModuleVersion));
        run.next = flashimage::versionText(run.file, size, *module);
        run.firmwareCompared = true;
        if (strncmp(run.next.c_str(), run.current.c_str(), 6) < 0) {
            debugLog(4, "CtFlshCp::process - BBU module version is old");
            run.tooOld = true;
        }
    }
    return scope.exit(0);
}

void CtFlshCp::compareApp(Run& run, const flashimage::Header& app) {
    DebugScope scope("CtFlshCp::compareApp");
    const uint32_t size = static_cast<uint32_t>(run.size);
    uint32_t count = flashinfo::word(run.info, offsetof(HX_CTRL_INFO, imageComponentCount));
    debugLog(4, "CtFlshCp::process - Image component count=%d", count);
    if (count > 8)
        count = 8;
    const HX_CTRL_INFO* info = reinterpret_cast<const HX_CTRL_INFO*>(run.info.data());
    const HX_FLASH_COMPONENT* entry = nullptr;
    for (uint32_t i = 0; i < count && !entry; ++i)
        if (strncmp(info->imageComponent[i].name, "APP", 3) == 0)
            entry = &info->imageComponent[i];
    if (entry)
        debugLog(4, "CtFlshCp::process - APP image found");
    const std::string currentPackage = flashinfo::text(run.info, offsetof(HX_CTRL_INFO, packageVersion),
                                                       sizeof(HX_CTRL_INFO::packageVersion));
    std::string newPackage;
    if (!currentPackage.empty() && flashimage::packageVersion(run.file, size, app, &newPackage)) {
        debugLog(4, "CtFlshCp::process - PACKAGE string found in the firmware environment variable");
        run.current = currentPackage;
        run.next = newPackage;
        run.packageCompared = true;
        if (flashimage::compareVersion(newPackage.c_str(), currentPackage.c_str()) <= 0) {
            debugLog(4, "CtFlshCp::process - New firmware package version is old");
            run.tooOld = true;
        }
        return;
    }
    if (!entry)
        return;
    run.current = std::string(entry->version, strnlen(entry->version, sizeof(entry->version)));
    run.next = flashimage::versionText(run.file, size, app);
    run.firmwareCompared = true;
    if (flashimage::compareVersion(run.next.c_str(), run.current.c_str()) <= 0) {
        debugLog(4, "CtFlshCp::process - New firmware version is old");
        run.tooOld = true;
    }
}

// Close, open with its retries, and every piece of the file in order.
int CtFlshCp::transfer(Run& run) {
    DebugScope scope("CtFlshCp::transfer");
    const uint32_t size = static_cast<uint32_t>(run.size);
    debugLog(4, "CtFlshCp::process - Issuing HX_DCMD_CTRL_FLASH_FW_CLOSE DCMD");
    closeTransfer();
    int status = 0;
    for (uint32_t attempt = 0; attempt < kOpenAttempts; ++attempt) {
        debugLog(4, "CtFlshCp::process - Issuing HX_DCMD_CTRL_FLASH_FW_OPEN DCMD - retryCount=%d", attempt);
        status = sendFlashCmd(HX_DCMD_CTRL_FLASH_FW_OPEN, size, nullptr, 0);
        debugLog(4, "CtFlshCp::process - HX_DCMD_CTRL_FLASH_FW_OPEN DCMD call retCode=%d", status);
        if (status == 0)
            break;
        printf("Controller FLASH Open Failed. Retrying...\n");
        fflush(stdout);
        System::getInstance()->sleep(kOpenWaitSeconds);
    }
    if (status != 0) {
        if (status == 15)
            return scope.exit(reply(status, "Flash download is already in progress. Stop!!!"));
        if (status == 84) {
            snprintf(message, sizeof(message), "Controller has preserved cache for offline or missing %s's.",
                     Resource::getInstance()->vdTerm);
            return scope.exit(reply(status, message));
        }
        if (status == 14)
            return scope.exit(reply(status, "Firmware Failed to Allocate Memory for Flash. Stop!!!"));
        return scope.exit(reply(status, getfwerrordescription(status)));
    }
    std::unique_ptr<uint8_t[]> piece(new (std::nothrow) uint8_t[kPiece]);
    FileIO* io = FileIO::getInstance();
    bool readError = !piece || io->seek(run.file, 0, kSeekStart) != 0;
    uint32_t sent = 0, shown = 0;
    while (!readError && status == 0 && sent < size) {
        const uint32_t want = size - sent < kPiece ? size - sent : kPiece;
        const uint32_t got = io->read(piece.get(), 1, want, run.file);
        // Exactly the piece's length, or the file changed under the transfer.
        if (got != want || io->error(run.file)) {
            readError = true;
            break;
        }
        debugLog(4, "CtFlshCp::process - Issuing HX_DCMD_CTRL_FLASH_FW_DOWNLOAD DCMD");
        status = sendFlashCmd(HX_DCMD_CTRL_FLASH_FW_DOWNLOAD, sent, piece.get(), got);
        debugLog(4, "CtFlshCp::process - HX_DCMD_CTRL_FLASH_FW_DOWNLOAD DCMD call retCode=%d", status);
        if (status != 0) {
            reply(status, "Failed to Download Flash. Stop!!!");
            break;
        }
        sent += got;
        if ((static_cast<uint64_t>(shown) + 5) * size / 100 < sent) {
            shown += 5;
            snprintf(message, sizeof(message), "\r%d %%  Download Completed", shown);
            CtMessage::print(1, message);
        }
    }
    // A file that grew since it was measured is not the file that was checked.
    uint8_t extra = 0;
    if (!readError && status == 0 && io->read(&extra, 1, 1, run.file) != 0)
        readError = true;
    if (readError) {
        printf("\nFile Read Error!!!!!!\n");
        CtMessage::print(0x3180C);
        status = -1;
    } else if (status == 0) {
        CtMessage::print(1, "\rDownload Completed.     \n");
    }
    io->close(run.file);
    run.file = nullptr;
    if (status == 0)
        return scope.exit(0);
    int closed = closeTransfer();
    if (closed != 0)
        return scope.exit(reply(closed, "CTRL_FLASH_FW_CLOSE failed"));
    return scope.exit(-1);
}

int CtFlshCp::flash(Run& run) {
    DebugScope scope("CtFlshCp::flash");
    std::vector<uint8_t> info;
    debugLog(4, "CtFlshCp::process - Issuing HX_DCMD_CTRL_GET_INFO DCMD");
    int status = readInfo(info);
    debugLog(4, "CtFlshCp::process - HX_DCMD_CTRL_GET_INFO DCMD call retCode=%d", status);
    if (status != 0) {
        // The transfer is open: close it before answering.
        closeTransfer();
        return scope.exit(reply(status, "Failed to get controller information"));
    }
    CtMessage::print(0x3180D);
    uint8_t mbox[4] = {0, 0, 0, 0};
    if (run.force) {
        if (!flashinfo::has(info, hxinfo::adapterOperations3_supportForceFlash)) {
            closeTransfer();
            return scope.exit(reply(-1, "FW force flash is not supported"));
        }
        mbox[1] = 1;
    }
    if (run.resetNow) {
        if (!flashinfo::has(info, hxinfo::adapterOperations2_supportResetNow)) {
            closeTransfer();
            return scope.exit(reply(-1, "Online FW update not supported"));
        }
        mbox[0] = 1;
    }
    const uint32_t word = mbox[0] | (static_cast<uint32_t>(mbox[1]) << 8);
    uint8_t result[4] = {0, 0, 0, 0};
    debugLog(4, "CtFlshCp::process - Issuing HX_DCMD_CTRL_FLASH_FW_FLASH DCMD");
    status = sendFlashCmd(HX_DCMD_CTRL_FLASH_FW_FLASH, word, result, 0);
    debugLog(4, "CtFlshCp::process - HX_DCMD_CTRL_FLASH_FW_FLASH DCMD call retCode=%d", status);
    bool shutdown = false;
    if (status == 153) {
        shutdown = true;
        status = 0;
    }
    if (status != 0) {
        std::string text = getfwerrordescription(status);
        if (status == 158 || (status == 104 && !run.resetNow))
            text += run.force ? "." : ", Try force.";
        else if (run.resetNow && status == 105)
            text =
                "Online FW update is not possible.Please reboot the system for the changes to take effect\n";
        else if (run.resetNow && status == 104)
            text = "flash image is not supported\n";
        // The flash was refused with the transfer open: close it.
        closeTransfer();
        return scope.exit(reply(status, text));
    }
    const char* done =
        shutdown       ? "F/W Flash Completed. Please shutdown the system for the changes to take effect"
        : run.resetNow ? "F/W Flash Completed."
                       : "F/W Flash Completed. Please reboot the system for the changes to take effect";
    if (!run.noVerChk && (run.packageCompared || run.firmwareCompared)) {
        const char* what = run.packageCompared ? "package" : "FW";
        (*responseObject)[std::string("Current ") + what + " version"] = json::String(run.current);
        (*responseObject)[std::string("New ") + what + " version"] = json::String(run.next);
    }
    debugLog(3, "Exiting CtFlshCp::process with retCode=%d", 0);
    return scope.exit(reply(0, done));
}
