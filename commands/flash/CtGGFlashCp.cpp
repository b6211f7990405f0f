#include "commands/flash/CtGGFlashCp.h"
#include "commands/flash/CtrlInfoView.h"
#include "commands/flash/FlashProcessor.h"

#include <cstring>
#include <new>

#include "base/ByteOrder.h"
#include "base/ControllerCodes.h"
#include "base/ParseResults.h"
#include "dispatch/CpController.h"
#include "firmware/image/ComponentWalk.h"
#include "firmware/records/HxCtrlInfo.h"
#include "firmware/records/HxEnergyPack.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/RaidManager.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "transport/Controller.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"

namespace {

const uint32_t kInfoSize = sizeof(HX_CTRL_INFO);
const uint32_t kDesignSize = sizeof(HX_BBU_DESIGN_INFO);
const uint32_t kVpdHead = 7;
const uint16_t kLargeMemoryMb = 1024;
// Pack module models that a module of another model replaces on controllers
// with more than 1 GiB of memory, and the models that may replace them.
const char* const kReplaceableModels[2] = {"BQ27541", "BQ27542"};
const char* const kReplacementModels[2] = {"BQ34Z100", "BQ34Z110"};

bool oneOf(const std::string& text, const char* const (&list)[2]) {
    return text == list[0] || text == list[1];
}

} // namespace

CtGGFlashCp::CtGGFlashCp() : ctrl(nullptr) {
    memset(packVersion, 0, sizeof(packVersion));
    memset(packModel, 0, sizeof(packModel));
    memset(packRevision, 0, sizeof(packRevision));
}

void CtGGFlashCp::extractModuleVersion(const char* source, char* model, char* revision) {
    DebugScope scope("CtGGFlashCp::extractModuleVersion");
    size_t separator = 8;
    for (size_t i = 0; i < 8; ++i) {
        char c = source[i];
        if (c == 0 || c == '.' || c == '-' || c == '_') {
            separator = i;
            break;
        }
    }
    memset(model, 0, 10);
    memset(revision, 0, 10);
    memcpy(model, source, separator);
    if (separator < 8)
        memcpy(revision, source + separator + 1, 8 - separator - 1);
    revision[2] = 0;
}

void CtGGFlashCp::fillFlashRow(const std::string& status, int errCd, const std::string& image,
                               const std::string& module) {
    DebugScope scope("CtGGFlashCp::fillFlashRow");
    json::Object row;
    row["Image_Name"] = json::String(name);
    row["Status"] = json::String(status);
    row["ImageVersion"] = json::String(image);
    row["ModuleVersion"] = json::String(module);
    row["ErrCd"] = json::Number(errCd);
    rows.Insert(row);
}

int CtGGFlashCp::getGGDesign() {
    DebugScope scope("CtGGFlashCp::getGGDesign");
    uint8_t design[kDesignSize] = {};
    int status = images.SendFlashCmd(HX_DCMD_BBU_GET_DESIGN_INFO, 0, design, ctrl, 0);
    if (status == 0) {
        memcpy(packVersion, design + offsetof(HX_BBU_DESIGN_INFO, moduleVersion), 8);
        extractModuleVersion(packVersion, packModel, packRevision);
    }
    return scope.exit(status);
}

int CtGGFlashCp::updateGGvpd(const uint8_t* data, uint32_t length) {
    DebugScope scope("CtGGFlashCp::updateGGvpd", " length=%u", length);
    std::vector<uint8_t> block;
    if (length > 0xFFFFFFFFu - kVpdHead)
        return scope.exit(-1);
    block.assign(static_cast<size_t>(length) + kVpdHead, 0);
    const uint32_t total = length + kVpdHead;
    memcpy(block.data(), &total, 4);
    memcpy(block.data() + kVpdHead, data, length);
    HX_DCMD_MBOX mbox;
    memset(&mbox, 0, sizeof(mbox));
    mbox.b[0] = 5;
    mbox.b[1] = 0x52;
    mbox.b[2] = 1;
    mbox.w[2] = length;
    DcmdQmxDpParams params(HX_DCMD_CTRL_GG_VPD_UPDATE, mbox, block.data(), total);
    return scope.exit(ctrl ? static_cast<int>(ctrl->execute(&params)) : -1);
}

// The version tests of a module image; 0 when it may be flashed.
int CtGGFlashCp::checkModule(const Module& module, std::string* description) {
    DebugScope scope("CtGGFlashCp::checkModule");
    char imageModel[10], imageRevision[10];
    extractModuleVersion(module.version, imageModel, imageRevision);
    if (getGGDesign() != 0) {
        *description = getfwerrordescription(-1);
        fillFlashRow(*description, -1, "-", "-");
        return scope.exit(-1);
    }
    const std::string pack(packModel);
    if (pack.size() < 4) {
        fillFlashRow("Empty ModuleVersion", -1, module.version, "-");
        *description = "Update adapter firmware (or) try fwtype=0";
        return scope.exit(-1);
    }
    const std::string model(imageModel);
    const std::string tail = model.size() > pack.size() ? model.substr(model.size() - pack.size()) : model;
    const uint16_t memory = static_cast<uint16_t>(flashinfo::word(info, offsetof(HX_CTRL_INFO, memorySize)));
    if (memory > kLargeMemoryMb && oneOf(pack, kReplaceableModels)) {
        if (oneOf(tail, kReplacementModels))
            return scope.exit(0);
        fillFlashRow("Module version mismatch", -1, module.version, packVersion);
        return scope.exit(-1);
    }
    if (tail != pack) {
        fillFlashRow("Module version doesn't match", -1, module.version, packVersion);
        return scope.exit(-1);
    }
    if (strcmp(imageRevision, packRevision) <= 0) {
        fillFlashRow("Doesn't need update", -1, module.version, packVersion);
        return scope.exit(-1);
    }
    return scope.exit(0);
}

int CtGGFlashCp::flashModule(Module& module, bool resetNow, std::string* description) {
    DebugScope scope("CtGGFlashCp::flashModule");
    FlashHeaderSlot& slot = images.slots[0];
    uint8_t* header = images.imageBuffer + slot.position;
    if (module.flashLength != 0) {
        // Only the module firmware is flashed, under a check word of its size.
        memcpy(header + fwimage::kCompSize, &module.flashLength, 4);
        memcpy(slot.header + fwimage::kCompSize, &module.flashLength, 4);
        uint32_t word = 0;
        if (!fwimage::moduleCheckWord(header, images.imageSize - slot.position, module.flashLength, &word)) {
            fillFlashRow("Invalid Image", -1, "-", "-");
            return scope.exit(-1);
        }
        memcpy(header + fwimage::kModuleCheckWord, &word, 4);
    }
    const std::string imageVersion = module.isModule ? module.version : "";
    const std::string packText = module.isModule ? packVersion : "";
    int status = images.FlashImage(slot, ctrl);
    if (status == ImageHandler::kMalformed) {
        fillFlashRow("Invalid Image", -1, "-", "-");
        return scope.exit(-1);
    }
    if (status != 0) {
        *description = getfwerrordescription(status);
        fillFlashRow("Firmware update failed", status, imageVersion, packText);
        return scope.exit(status);
    }
    fillFlashRow(resetNow ? "Firmware updated" : "Firmware updated, reboot required", 0, imageVersion,
                 packText);
    if (!module.isModule)
        return scope.exit(0);
    // The VPD follows the module firmware; both must lie inside the file.
    const uint64_t end = static_cast<uint64_t>(slot.position) + module.flashLength + module.vpdLength;
    if (module.flashLength != 0 && module.flashLength < images.imageSize && end <= images.imageSize) {
        status = updateGGvpd(header + module.flashLength, module.vpdLength);
        if (status != 0) {
            *description = getfwerrordescription(status);
            fillFlashRow("VPD update failed", status, "-", "-");
            return scope.exit(status);
        }
        fillFlashRow("VPD updated", 0, "-", "-");
    }
    return scope.exit(0);
}

// The image's component, check word and versions, then the flash and the VPD.
int CtGGFlashCp::runFlash(KeyValueView& options, bool resetNow, Module& module, std::string* description) {
    DebugScope scope("CtGGFlashCp::runFlash");
    const FlashHeaderSlot& first = images.slots[0];
    ByteReader header(first.header, sizeof(first.header));
    if (images.headerCount != 1 ||
        header.u32(fwimage::kCompTag) != fwimage::tagWord(fwimage::kModuleTags[0])) {
        fillFlashRow("Invalid Image", -1, "-", "-");
        return scope.exit(-1);
    }
    if (memcmp(first.header + fwimage::kModuleSubType, "FEXP", 4) == 0) {
        module.isModule = true;
        memcpy(module.version, first.header + fwimage::kModuleVersion, fwimage::kModuleVersionSize);
        module.flashLength = header.u32(fwimage::kModuleFlashLength);
        module.vpdLength = header.u32(fwimage::kModuleVpdLength);
        // The module firmware and the VPD after it must lie inside the file.
        const uint64_t held = images.imageSize - first.position;
        if (module.flashLength > held ||
            static_cast<uint64_t>(module.flashLength) + module.vpdLength > held ||
            (module.flashLength != 0 && module.flashLength < fwimage::kCompHeaderSize)) {
            fillFlashRow("Invalid Image", -1, "-", "-");
            return scope.exit(-1);
        }
        uint8_t* inBuffer = images.imageBuffer + first.position;
        memset(inBuffer + fwimage::kModuleFlashLength, 0, 4);
        memset(inBuffer + fwimage::kModuleVpdLength, 0, 4);
    }
    if (!options.count(TOKEN_NOSIGCHK) && header.u32(fwimage::kCompSignature) != flashinfo::checkWord(info)) {
        fillFlashRow("Invalid Check Word", -1, "-", "-");
        return scope.exit(-1);
    }
    if (module.isModule && !options.count(TOKEN_NOVERCHK)) {
        int status = checkModule(module, description);
        if (status != 0)
            return scope.exit(status);
    } else if (module.isModule && getGGDesign() != 0) {
        *description = getfwerrordescription(-1);
        fillFlashRow(*description, -1, "-", "-");
        return scope.exit(-1);
    }
    return scope.exit(flashModule(module, resetNow, description));
}

int CtGGFlashCp::process(CommandContext& context) {
    DebugScope scope("CtGGFlashCp::process");
    ctrl = context.controller;
    if (!context.manager)
        return scope.exit(handleOuput(-1, "Failed to get RAID Manager Instance."));
    int refreshed = context.manager->refresh();
    if (refreshed != 0)
        return scope.exit(refreshed);
    int replied = 0;
    Adapter* adapter = context.adapterOrReply(*this, "Failed to communicate with the adapter.", &replied);
    if (!adapter)
        return scope.exit(replied);
    KeyValueView& options = context.options;
    const bool resetNow = options.count(TOKEN_RESETNOW) > 0;
    if (!options.count(TOKEN_FILEPATH))
        return scope.exit(handleOuput(-1, "File option is missing"));
    const std::string path = options.get(TOKEN_FILEPATH, 0)->getValue();
    if (path.empty())
        return scope.exit(handleOuput(-1, "source file name is missing"));
    if (!images.readFile2Buffer(path.c_str()))
        return scope.exit(handleOuput(-1, "Read File failed"));
    if (images.getFlashHeadersInMem() == 0)
        return scope.exit(handleOuput(-1, "Invalid file"));
    name.assign(reinterpret_cast<const char*>(images.slots[0].header + fwimage::kCompTag),
                strnlen(reinterpret_cast<const char*>(images.slots[0].header + fwimage::kCompTag), 8));
    std::string description;
    int status = 0;
    Module module;
    info.assign(kInfoSize, 0);
    status = images.SendFlashCmd(HX_DCMD_CTRL_GET_INFO, 0, info.data(), ctrl, 0);
    if (status != 0) {
        description = getfwerrordescription(status);
        fillFlashRow(description, status, "-", "-");
    } else if (resetNow && !flashinfo::has(info, hxinfo::adapterOperations2_supportResetNow)) {
        return scope.exit(handleOuput(-1, "Reset now is not supported\n"));
    } else {
        status = runFlash(options, resetNow, module, &description);
        if (status == 0 && resetNow && module.isModule)
            adapter->adpRestart(1);
    }
    if (rows.Size() > 0)
        (*responseObject)["Flash Details"] = rows;
    return scope.exit(handleOuput(status, status == 0 ? std::string() : description));
}
