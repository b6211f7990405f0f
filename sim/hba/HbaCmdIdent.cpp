// What the adapter commands ask of drives and pages beyond the libraries' own
// requests: ATA IDENTIFY DEVICE of a SATA drive, through the SATA
// pass-through or as SCSI ATA PASS-THROUGH (12) and (16), and IOC page 8.
#include <string>

#include "sim/LittleEndian.h"
#include "sim/hba/HbaPages.h"
#include "sim/hba/HbaSim.h"

namespace sim {
namespace hba {
namespace {

const uint8_t kIdentifyDevice = 0xEC;
const size_t kIdentifySize = 512;
const size_t kIocPage8Size = 24;

// Blank-padded ATA string with each pair of bytes swapped.
void ataText(std::vector<uint8_t>& out, size_t offset, size_t width, const std::string& value) {
    for (size_t i = 0; i < width; ++i) {
        char c = i < value.size() ? value[i] : ' ';
        out[offset + (i ^ 1)] = static_cast<uint8_t>(c);
    }
}

} // namespace

std::vector<uint8_t> ataIdentify(const Json& device) {
    std::vector<uint8_t> data(kIdentifySize, 0);
    ataText(data, 20, 20, text(device, "serial"));
    ataText(data, 46, 8, text(device, "firmware"));
    ataText(data, 54, 40, text(device, "model"));
    uint64_t sectors = number(device, "sectors");
    ByteWriter w(data);
    w.u32(120, sectors > 0x0FFFFFFF ? 0x0FFFFFFF : sectors);
    w.u64(200, sectors);
    return data;
}

bool answerAtaPassThrough(const Json& device, const uint8_t* cdb, std::vector<uint8_t>* data) {
    if (text(device, "interface") != "SATA")
        return false;
    const bool identify12 = cdb[0] == 0xA1 && cdb[9] == kIdentifyDevice;
    const bool identify16 = cdb[0] == 0x85 && cdb[14] == kIdentifyDevice;
    if (!identify12 && !identify16)
        return false;
    *data = ataIdentify(device);
    return true;
}

bool iocPage8(const Json& adapter, Page* page) {
    const Json& settings = adapter.contains("iocPage8") ? adapter["iocPage8"] : Json::object();
    page->bytes.assign(kIocPage8Size, 0);
    page->version = 0;
    ByteWriter w(page->bytes);
    w.u8(4, number(settings, "numDevsPerEnclosure"));
    w.u16(8, number(settings, "maxPersistentEntries", 128));
    w.u16(10, number(settings, "maxPhysicalMappedIds"));
    w.u16(12, number(settings, "flags"));
    w.u16(16, number(settings, "irVolumeMappingFlags"));
    return true;
}

} // namespace hba
} // namespace sim
