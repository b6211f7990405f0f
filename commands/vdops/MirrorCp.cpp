// Split and join of drive-group mirrors, drive group by drive group.
#include "commands/vdops/MirrorCp.h"

#include <cstdio>

#include "base/ControllerCodes.h"
#include "base/Globals.h"
#include "base/ParseResults.h"
#include "dispatch/CpController.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/Array.h"
#include "model/DiskGroup.h"
#include "model/RaidManager.h"
#include "model/VirtualDisk.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "output/Resource.h"

namespace {
const int32_t kRowFailed = -1;
const uint8_t kMaxSource = 2;
const uint8_t kSourceFromDrives = 1; // the drives' data overwrites the virtual drive
} // namespace

int MirrorCp::setCmdStatus(int status, std::string text) {
    DebugScope scope("MirrorCp::setCmdStatus");
    return scope.exit(recordStatus(status, text, "Split mirror Succeeded", "Split Mirror Failed"));
}

void MirrorCp::fillDgRow(uint8_t group, int32_t code, const std::string& text) {
    DebugScope scope("MirrorCp::fillDgRow");
    json::Object row;
    row["DG"] = json::Number(group);
    row["Status"] = json::String(code != 0 ? "Failed" : "Success");
    row["Description"] = json::String(text);
    detailedStatus->Insert(row);
    lastText = text;
    if (code != 0)
        failed = true;
}

int32_t MirrorCp::joinMirror(uint8_t group, VirtualDisk* vd, uint8_t source) {
    DebugScope scope("MirrorCp::joinMirror");
    if (!vd || vd->isJoinMirrorSet() == 0) {
        fillDgRow(group, kRowFailed, "DG does not have mirror or join mirror is not supported");
        return scope.exit(0);
    }
    int32_t status = static_cast<int32_t>(vd->VdJoinMirror(source));
    if (status == 0) {
        fillDgRow(group, 0, "Join mirror Succeeded");
    } else {
        std::string text = getfwerrordescription(status);
        fillDgRow(group, status, text.empty() ? "Failed to Join the mirror" : text);
    }
    return scope.exit(status);
}

int MirrorCp::process(CommandContext& context) {
    CpController* cpc = context.wrapper;
    DebugScope scope("MirrorCp::process");
    RaidManager* manager = context.manager;
    if (!manager)
        return scope.exit(setCmdStatus(-1, ""));
    gCpController = cpc;
    KeyValueView& options = context.options;
    const uint16_t verb = context.command.getTokenId();

    Adapter* adapter = nullptr;
    uint8_t breakSupported = 0;
    if (context.getAdapter(&adapter) == 0 && adapter)
        adapter->isBreakMirrorSupported(&breakSupported);
    debugLog(4, "MirrorCp::process isBreakMirrorSupported=%d tokenId=%d", breakSupported, verb);
    if (breakSupported != 1)
        return scope.exit(setCmdStatus(-1, "Break Mirror feature is not supported"));

    // Numbered as the drive-group display numbers them: EPD groups left out.
    ArrayList<DiskGroup*>* groups = getShownDgList(manager);
    const uint8_t groupCount = groups ? static_cast<uint8_t>(groups->getCount()) : 0;
    uint8_t source = 0;
    if (verb == TOKEN_ADD) {
        source = static_cast<uint8_t>(options.intValue(TOKEN_SOURCE_PATH, 0, 0));
        const char* refusal = nullptr;
        if (source > kMaxSource)
            refusal = "Invalid SRC Value Specified";
        else if (source == kSourceFromDrives && options.count(TOKEN_FORCE) == 0)
            refusal = "This will change Data on Source VD. Use Force.\n";
        if (refusal) {
            delete groups;
            return scope.exit(setCmdStatus(-1, refusal));
        }
    }

    const bool all = options.intValue(TOKEN_OBJ_DG, 0) == TOKEN_OBJ_ALL;
    const uint8_t count = all ? groupCount : static_cast<uint8_t>(options.count(TOKEN_OBJ_DG));
    int32_t last = -1;
    for (uint8_t i = 0; i < count; ++i) {
        const uint8_t n = all ? i : static_cast<uint8_t>(options.intValue(TOKEN_OBJ_DG, i));
        if (n >= groupCount) {
            snprintf(message, sizeof(message), "%s not Found", Resource::getInstance()->dgTerm);
            fillDgRow(n, kRowFailed, message);
            continue;
        }
        ArrayList<::Array*>* arrays = nullptr;
        DiskGroup* group = groups->get(n);
        if (!group || group->getArrayList(&arrays) != 0 || !arrays || arrays->getCount() == 0 ||
            !arrays->get(0)) {
            delete groups;
            return scope.exit(setCmdStatus(-1, ""));
        }
        ArrayList<VirtualDisk*>* vds = nullptr;
        arrays->get(0)->getVdList(&vds);
        VirtualDisk* vd = vds && vds->getCount() ? vds->get(0) : nullptr;
        if (verb == TOKEN_SPLIT)
            fillDgRow(n, kRowFailed, "Invalid Operation. Break mirror is an offline operation.");
        else if (verb == TOKEN_ADD)
            last = joinMirror(n, vd, source);
    }
    delete groups;
    debugLog(4, "MirrorCp::process FW return retcode=%d", last);
    if (failed && gOemWording)
        (*responseObject)["Legacy Message"] =
            json::String("DG=Arrays|VD=Virtual Drive/Logical Drive|EID=Enclosure Device ID");
    handleOuput(failed ? 1 : 0, lastText);
    return scope.exit(setCmdStatus(failed ? -1 : 0, ""));
}
