// show file=<image>: reads a firmware image file and lists what it holds,
// without touching any controller: the components of a controller image with
// the PnP ID of its SBR and the firmware package version, or what an adapter
// image is (firmware with or without NVDATA, a complete flash image with its
// option ROMs).
#include <cstdio>
#include <cstring>
#include <new>

#include "base/ParseResults.h"
#include "commands/system/FirmwareImage.h"
#include "commands/system/FirmwareImageFormat.h"
#include "commands/system/ShowSystemCp.h"
#include "grammar/TokenCodes.h"
#include "output/CtError.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/FileIO.h"
#include "output/Json.h"

namespace {
// Whether the tag word names the tag, on its first n characters.
bool tagIs(uint32_t word, const char (&tag)[5], unsigned n) {
    uint32_t mask = n >= 4 ? 0xFFFFFFFFu : (1u << (8 * n)) - 1;
    return (word & mask) == (fwimage::tagWord(tag) & mask);
}
} // namespace

int ShowSystemCp::ShowFirmwareImage(KeyValueView& options) {
    DebugScope scope("ShowSystemCp::ShowFirmwareImage");
    json::Object status, objectInfo;
    getHeadline(status);
    KeyValue* file = options.get(TOKEN_FILEPATH, 0);
    std::string name = file ? file->getValue() : std::string();
    responseObject->Clear();
    if (name.empty()) {
        CtError::getInstance()->fillStatus(static_cast<uint32_t>(-1), "source file name is missing",
                                           objectInfo, status);
        printCommandResponse(status, *responseObject);
        return scope.exit(-1);
    }
    if (!readImageFile(name)) {
        CtError::getInstance()->fillStatus(static_cast<uint32_t>(-1), "Reading File failed", objectInfo,
                                           status);
        printCommandResponse(status, *responseObject);
        return scope.exit(-1);
    }
    const uint8_t* data = imageBuffer;
    const size_t size = imageSize;
    std::vector<size_t> headers = fwimage::findComponentHeaders(data, size);
    debugLog(4, "function getFlashHeadersInMem returned with HX-imagecount as %d",
             static_cast<int>(headers.size()));
    if (fwimage::isAdapterImage(data, size, headers)) {
        debugLog(4, "No HX FW header components found, verifying it whether its an ITImage=%d", 1);
        return scope.exit(readITImageContents(data, size));
    }

    json::Array rows;
    for (size_t header : headers) {
        json::Object row;
        uint32_t tag = fwimage::componentTagWord(data, size, header);
        std::string version = fwimage::componentVersion(data, size, header);
        debugLog(4, "ShowSystemCp::ShowFirmwareImage name=%s ver=%s",
                 fwimage::componentTag(data, size, header).c_str(), version.c_str());
        row["Component"] = json::String(fwimage::componentTag(data, size, header));
        if (tagIs(tag, fwimage::kComponentTags[0], 3)) { // SBR: its row, then the PnP ID row
            row["Version"] = json::String(version);
            rows.Insert(row);
            row["Component"] = json::String("PnP ID");
            row["Version"] = json::String(fwimage::sbrPnpId(data, size, header));
        } else if (tagIs(tag, fwimage::kComponentTags[4], 4)) { // BIOS
            row["Version"] = json::String(fwimage::trimTrailingSpaces(version));
        } else if (tagIs(tag, fwimage::kComponentTags[11], 3) || tagIs(tag, fwimage::kComponentTags[5], 4) ||
                   tagIs(tag, fwimage::kComponentTags[1], 4) || tagIs(tag, fwimage::kComponentTags[8], 4) ||
                   tagIs(tag, fwimage::kComponentTags[2], 4) || tagIs(tag, fwimage::kComponentTags[6], 4) ||
                   tagIs(tag, fwimage::kComponentTags[9], 4)) {
            row["Version"] = json::String(version);
        }
        if (tagIs(tag, fwimage::kComponentTags[1], 4) && headers.size() > 1) { // APP of a whole image
            std::string package;
            json::Object packageRow;
            packageRow["Version"] =
                json::String(fwimage::componentPackage(data, size, header, &package) ? package : "NA");
            (*responseObject)["Firmware Package Version"] = packageRow;
        }
        rows.Insert(row);
    }
    if (!rows.Empty())
        (*responseObject)["Image Overview"] = rows;
    CtError::getInstance()->fillStatus(0, "", objectInfo, status);
    printCommandResponse(status, *responseObject);
    return scope.exit(0);
}

// The whole file into imageBuffer; false when it cannot be read (an empty file
// cannot be read as one item). Its texts go to handleOuput, which stays silent
// for this processor: the reply says "Reading File failed".
bool ShowSystemCp::readImageFile(const std::string& name) {
    DebugScope scope("ShowSystemCp::readImageFile");
    FileIO* io = FileIO::getInstance();
    FileHandle* file = io->open(name.c_str(), "rb");
    if (!file) {
        handleOuput(-1, "Could not open image file");
        return false;
    }
    int64_t size = io->seek(file, 0, kSeekEnd) == 0 ? io->tell(file) : -1;
    bool ok = size > 0 && size <= 0x7FFFFFFF && io->seek(file, 0, kSeekStart) == 0;
    if (ok) {
        delete[] imageBuffer;
        imageSize = 0;
        imageBuffer = new (std::nothrow) uint8_t[static_cast<size_t>(size)];
        if (!imageBuffer) {
            handleOuput(-1, "Could not allocate enough buffer");
            ok = false;
        } else if (io->read(imageBuffer, static_cast<uint32_t>(size), 1, file) != 1) {
            handleOuput(-1, "Could not read file into buffer");
            delete[] imageBuffer;
            imageBuffer = nullptr;
            ok = false;
        } else {
            imageSize = static_cast<size_t>(size);
        }
    }
    io->close(file);
    return scope.exit(ok);
}

int ShowSystemCp::readITImageContents(const uint8_t* data, size_t size) {
    DebugScope scope("ShowSystemCp::readITImageContents");
    json::Object status;
    fwimage::AdapterImage image = fwimage::readAdapterImage(data, size);
    debugLog(4, "ShowSystemCp::readITImageContents CheckSignatureFields returned with=%d",
             image.result == fwimage::AdapterImage::kBadSignature ? -1 : 0);
    if (image.result != fwimage::AdapterImage::kRead) {
        fillImageStatus(-1,
                        image.result == fwimage::AdapterImage::kBadSignature ? "Invalid header signature"
                                                                             : "Invalid CBB signature",
                        status);
        printCommandResponse(status, *responseObject);
        return scope.exit(-1);
    }
    json::Array rows;
    auto add = [&rows](const char* component, const std::string& version) {
        json::Object row;
        row["Component"] = json::String(component);
        row["Version"] = json::String(version);
        rows.Insert(row);
    };
    if (image.isFWPresent)
        add("Firmware", image.fwVersion);
    if (image.isFWPresent && !image.packageVersion.empty())
        add("FW Package", image.packageVersion);
    if (image.nvdataPresent)
        add("NVDATA", image.nvdataVersion);
    if (image.nvdataPresent && !image.pnpId.empty())
        add("PnP ID", image.pnpId);
    if (!rows.Empty())
        (*responseObject)["Image Overview"] = rows;
    if (image.completeFlashImage) {
        json::Array roms;
        for (const fwimage::OpRom& rom : image.opRoms) {
            json::Object row;
            row["OpROM"] = json::String(rom.name);
            row["Present"] = json::String(rom.present ? "Yes" : "No");
            row["Version"] = json::String(rom.present ? rom.version : "-");
            roms.Insert(row);
        }
        (*responseObject)["OpROM Overview"] = roms;
    }
    // The reply says Success for every image read, and so does the result.
    fillImageStatus(0, image.description(), status);
    printCommandResponse(status, *responseObject);
    return scope.exit(0);
}

void ShowSystemCp::fillImageStatus(int code, const std::string& description, json::Object& status) {
    DebugScope scope("ShowSystemCp::fillImageStatus");
    status["Status Code"] = json::Number(code);
    status["Status"] = json::String(code != 0 ? "Failure" : "Success");
    status["Description"] = json::String(description);
}
