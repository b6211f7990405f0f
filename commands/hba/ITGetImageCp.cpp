#include "commands/hba/ITGetImageCp.h"

#include <memory>
#include <string>

#include "base/ParseResults.h"
#include "commands/hba/HbaLibCommands.h"
#include "commands/hba/HbaProcessor.h"
#include "grammar/TokenCodes.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/FileIO.h"
#include "output/UserFile.h"

namespace {

struct ImageKindRow {
    uint16_t token;
    uint8_t kind;
    const char* debugLine;
    const char* success;
};

// In the order the options are tested: the first present one is uploaded.
const ImageKindRow kKinds[] = {
    {TOKEN_BIOS, 2, "ITGetImageCp::process - Uploading BIOS image", "Upload BIOS Success "},
    {TOKEN_FIRMWARE, 0, "ITGetImageCp::process - Uploading firmware image", "Upload firmware Success"},
    {TOKEN_FWBACKUP, 5, "ITGetImageCp::process - Uploading FWBACKUP image",
     "Upload firmware Back Up Success"},
    {TOKEN_NVDATA, 3, "ITGetImageCp::process - Uploading NVDATA image", "Upload NVDATA Success"},
    {TOKEN_MPB, 6, "ITGetImageCp::process - Uploading MPB image", "Upload MPB Success"},
    {TOKEN_FLASH, 10, "ITGetImageCp::process - Uploading flash image", "Upload Flash Success"},
};

// The reply to a target that cannot be written: the writer's refusal, or the
// failure to create the file.
std::string unwritable(const UserFile& file, const std::string& name) {
    return file.refused() ? file.refusal() : "Unable to create temporary file '" + name + "'\n";
}

} // namespace

int ITGetImageCp::uploadImage(uint8_t libType, uint32_t libCtrlId, uint8_t kind, uint8_t** image,
                              uint32_t* length) {
    DebugScope scope("ITGetImageCp::uploadImage");
    bool lengthFailed = false;
    int status = hba::uploadImage(libType, libCtrlId, kind, image, length, &lengthFailed);
    if (status == 0)
        return scope.exit(0);
    handleOuput(-1, hba::uploadFailureText(status, lengthFailed));
    return scope.exit(status);
}

int ITGetImageCp::process(CommandContext& context) {
    DebugScope scope("ITGetImageCp::process");
    hba::Adapter adapter;
    if (!hba::adapterOf(context, &adapter))
        return scope.exit(handleOuput(-1, ""));
    KeyValueView& view = context.options;
    std::string name;
    if (view.count(TOKEN_FILEPATH) > 0)
        name = view.get(TOKEN_FILEPATH, 0)->getValue();
    if (name.empty())
        return scope.exit(handleOuput(-1, "Unable to create temporary file ''\n"));
    const ImageKindRow* row = nullptr;
    for (const ImageKindRow& candidate : kKinds) {
        if (view.count(candidate.token) > 0) {
            row = &candidate;
            break;
        }
    }
    // The target is refused, or its temporary made, before any request to the adapter.
    UserFile file;
    if (file.open(name, UserFile::kReplace) != 0)
        return scope.exit(handleOuput(-1, unwritable(file, name)));
    uint8_t* bytes = nullptr;
    uint32_t length = 0;
    if (row) {
        debugLog(4, "%s", row->debugLine);
        int status = uploadImage(adapter.libType, adapter.libCtrlId, row->kind, &bytes, &length);
        if (status != 0)
            return scope.exit(status);
    }
    std::unique_ptr<uint8_t[]> image(bytes);
    // Without a kind the file is created empty, as the command always did.
    const bool written =
        length == 0 || FileIO::getInstance()->write(image.get(), length, 1, file.handle()) == 1;
    if (!written || file.commit() != 0)
        return scope.exit(handleOuput(-1, unwritable(file, name)));
    if (!row)
        return scope.exit(0);
    return scope.exit(handleOuput(0, row->success));
}
