// Drive firmware that reaches a drive behind a simulated adapter: WRITE
// BUFFER modes 05h, 07h, 0Eh and 0Fh, and ATA DOWNLOAD MICROCODE inside ATA
// PASS-THROUGH (12). The drive keeps each piece it took (mode or subcommand,
// offset, length, FNV-1a 64 digest of the bytes) in its "firmwareDownload"
// member, with the deferred-image flag that 0Eh sets and 0Fh clears.
#include <cstdio>
#include <cstring>

#include "sim/LittleEndian.h"
#include "sim/hba/HbaSim.h"

namespace sim {
namespace hba {

namespace {

const size_t kAtaCdbSize = 12; // ATA PASS-THROUGH (12)

uint64_t fnv(const uint8_t* data, size_t size) {
    uint64_t digest = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < size; ++i) {
        digest ^= data[i];
        digest *= 0x100000001b3ull;
    }
    return digest;
}

std::string hex64(uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof(text), "0x%016llx", static_cast<unsigned long long>(value));
    return text;
}

uint32_t be24(const uint8_t* p) {
    return static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
}

Json& downloadOf(Json& device) {
    Json& download = device["firmwareDownload"];
    if (!download.is_object())
        download = Json::object();
    if (!download.contains("pieces") || !download["pieces"].is_array())
        download["pieces"] = Json::array();
    return download;
}

} // namespace

bool answerDriveFirmware(Json& device, const uint8_t* cdb, const uint8_t* data, uint32_t size, Json& line,
                         bool* changed) {
    const bool writeBuffer = cdb[0] == 0x3B;
    const bool ataDownload = cdb[0] == 0xA1 && cdb[9] == 0x92;
    if (!writeBuffer && !ataDownload)
        return false;
    Json piece = Json::object();
    if (writeBuffer) {
        const uint8_t mode = cdb[1] & 0x1F;
        if (mode != 0x05 && mode != 0x07 && mode != 0x0E && mode != 0x0F)
            return false;
        uint32_t length = be24(cdb + 6);
        // Mode 05h may carry padding after the image; the CDB's length is the image.
        uint32_t taken = length < size ? length : size;
        piece["command"] = "WRITE BUFFER";
        piece["mode"] = mode;
        piece["offset"] = be24(cdb + 3);
        piece["length"] = taken;
        piece["digest"] = hex64(fnv(data, taken));
        Json& download = downloadOf(device);
        if (mode == 0x0E)
            download["deferred"] = true;
        if (mode == 0x0F) {
            download["deferred"] = false;
            download["activations"] = number(download, "activations") + 1;
        }
        download["pieces"].push_back(piece);
    } else {
        ByteReader ata(cdb, kAtaCdbSize);
        const uint32_t blocks = static_cast<uint32_t>(ata.u16(4));
        const uint32_t blockOffset = static_cast<uint32_t>(ata.u16(6));
        uint32_t taken = blocks * 512u < size ? blocks * 512u : size;
        piece["command"] = "DOWNLOAD MICROCODE";
        piece["subcommand"] = cdb[3];
        piece["blocks"] = blocks;
        piece["blockOffset"] = blockOffset;
        piece["length"] = taken;
        piece["digest"] = hex64(fnv(data, taken));
        downloadOf(device)["pieces"].push_back(piece);
    }
    line["firmwarePiece"] = piece;
    *changed = true;
    return true;
}

} // namespace hba
} // namespace sim
