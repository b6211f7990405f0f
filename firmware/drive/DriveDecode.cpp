#include "firmware/drive/DriveDecode.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "base/ByteOrder.h"
#include "firmware/records/HxLinkSpeed.h"
#include "output/Json.h"

namespace drivedecode {

namespace {

enum : uint32_t {
    kMbrEntries = 446,
    kMbrEntrySize = 16,
    kGptSignatureSize = 8,
    kSmartEntries = 30,
    kSmartEntrySize = 12,
    kFailureRecordSize = 256,
};

const uint8_t kEfiSystemType[16] = {0x28, 0x73, 0x2A, 0xC1, 0x1F, 0xF8, 0xD2, 0x11,
                                    0xBA, 0x4B, 0x00, 0xA0, 0xC9, 0x3E, 0xC9, 0x3B};

uint16_t loadBe16(const uint8_t* at) {
    return static_cast<uint16_t>((at[0] << 8) | at[1]);
}

} // namespace

bool scanPartitions(const BlockReader& read, uint32_t blockSize, uint64_t coercedSize,
                    PartitionFindings* findings) {
    PartitionFindings local;
    PartitionFindings& f = findings ? *findings : local;
    f = PartitionFindings();
    if (blockSize == 0)
        blockSize = 512;
    if (blockSize < 512 || blockSize > kMaxScanBlockSize)
        return false;
    std::vector<uint8_t> sector;
    try {
        sector.assign(blockSize, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    ++f.reads;
    if (read(0, 1, sector.data()) != 0)
        return false;
    if (sector[510] == 0x55 && sector[511] == 0xAA) {
        for (uint32_t i = 0; i < 4; ++i) {
            const uint8_t* entry = sector.data() + kMbrEntries + kMbrEntrySize * i;
            uint8_t boot = entry[0];
            uint8_t type = entry[4];
            uint32_t start = loadLe32(entry + 8);
            uint32_t count = loadLe32(entry + 12);
            if (boot == 0 && type == 0xEE) {
                f.hasGpt = true;
                break;
            }
            if (start < coercedSize && count != 0)
                f.hasUser = true;
            if (boot == 0x80) {
                f.hasBoot = true;
                break;
            }
        }
    }
    if (f.hasGpt) {
        std::fill(sector.begin(), sector.end(), 0);
        ++f.reads;
        if (read(1, 1, sector.data()) != 0 || std::memcmp(sector.data(), "EFI PART", kGptSignatureSize) != 0)
            return false;
        uint32_t entryLba = loadLe32(sector.data() + 72);
        uint64_t entries = loadLe32(sector.data() + 80);
        // Only the entries that the header's count and the cap allow are read.
        if (entries > kMaxGptEntries)
            entries = kMaxGptEntries;
        uint64_t bytes = entries * kGptEntrySize;
        uint64_t sectors = (bytes + blockSize - 1) / blockSize;
        if (sectors != 0) {
            std::vector<uint8_t> area;
            try {
                area.assign(static_cast<size_t>(sectors * blockSize), 0);
            } catch (const std::bad_alloc&) {
                return false;
            }
            ++f.reads;
            if (read(entryLba, static_cast<uint32_t>(sectors), area.data()) != 0)
                return false;
            for (uint64_t i = 0; i < entries; ++i) {
                const uint8_t* entry = area.data() + i * kGptEntrySize;
                if (std::memcmp(entry, kEfiSystemType, sizeof(kEfiSystemType)) == 0) {
                    f.hasBoot = true;
                    break;
                }
                uint64_t first = loadLe64(entry + 32);
                uint64_t last = loadLe64(entry + 40);
                if (last > first && first < coercedSize && last < coercedSize)
                    f.hasUser = true;
            }
        }
    }
    return f.hasBoot || f.hasUser;
}

bool sataPowerOnHours(const uint8_t* smart, size_t size, uint64_t* hours) {
    if (!smart)
        return false;
    bool found = false;
    ByteReader in(smart, size);
    for (uint32_t i = 0; i < kSmartEntries; ++i) {
        size_t at = 2 + static_cast<size_t>(i) * kSmartEntrySize;
        if (at + kSmartEntrySize > size)
            break;
        if (in.u8(at) != 9)
            continue;
        uint32_t low = in.u32(at + 5);
        uint32_t milliseconds = in.u16(at + 9) | (static_cast<uint32_t>(in.u8(at + 11)) << 16);
        float value = static_cast<float>(static_cast<double>(low) + milliseconds / 3600000.0);
        if (hours)
            *hours = static_cast<uint64_t>(value);
        found = true;
    }
    return found;
}

bool sasPowerOnHours(const uint8_t* page, size_t size, uint64_t* hours) {
    if (!page || size < 12)
        return false;
    // The first parameter must lie inside the page the drive described.
    uint32_t pageEnd = 4u + loadBe16(page + 2);
    if (pageEnd < 12 || page[7] < 4)
        return false;
    if (page[10] != 0 || page[11] != 0) {
        if (hours)
            *hours = loadBe16(page + 10);
        return true;
    }
    if (page[8] == 0x20) {
        if (hours)
            *hours = 0;
        return true;
    }
    return false;
}

void senseFields(const uint8_t* sense, size_t size, uint32_t* key, uint32_t* asc, uint32_t* ascq) {
    ByteReader in(sense, size);
    if (key)
        *key = in.u8(2);
    if (asc)
        *asc = in.u8(12);
    if (ascq)
        *ascq = in.u8(13);
}

uint8_t logPageTemperature(const uint8_t* page, size_t size) {
    if (!page || size < 10)
        return 0;
    uint32_t pageEnd = 4u + loadBe16(page + 2);
    // Parameter 0000 at byte 4 with at least its two value bytes inside the page.
    if ((page[0] & 0x3F) != 0x0D || pageEnd < 10 || page[4] != 0 || page[5] != 0 || page[7] < 2)
        return 0;
    return page[9];
}

bool vpdPageListed(const uint8_t* answer, size_t size, uint8_t page) {
    if (!answer || size < 4)
        return false;
    size_t end = 4u + answer[3];
    if (end > size)
        end = size;
    for (size_t i = 4; i < end; ++i) {
        if (answer[i] == page)
            return true;
    }
    return false;
}

void unitSerialText(const uint8_t* answer, size_t size, char* out, size_t outSize) {
    if (!out || outSize == 0)
        return;
    size_t used = 0;
    if (answer && size >= 4) {
        size_t pageLength = (static_cast<size_t>(answer[2]) << 8) | answer[3];
        for (size_t i = 4; i < 4 + pageLength && i < size && used + 1 < outSize; ++i) {
            if (std::isprint(answer[i]))
                out[used++] = static_cast<char>(answer[i]);
        }
    }
    out[used] = '\0';
}

uint8_t wwnText(const uint8_t* page, size_t pageSize, uint8_t type, char* text, size_t textSize) {
    if (!page || !text || textSize < 17 || pageSize < 8)
        return 0;
    uint32_t current = 4;
    if (type == 2 || type == 5) {
        uint8_t remaining = page[3];
        // Descriptors are walked only while they lie inside the bytes held; the
        // text stays within the caller's buffer.
        size_t used = strnlen(text, textSize - 1);
        while (remaining != 0 && current + 4 <= pageSize) {
            uint8_t length = page[current + 3];
            remaining = static_cast<uint8_t>(remaining - (length + 4));
            uint8_t designator = page[current + 1] & 0x0F;
            if (designator == 8 && type == 2) {
                for (uint32_t i = 0; i < length && current + 8 + i < pageSize && used + 1 < textSize; ++i)
                    text[used++] = static_cast<char>(page[current + 8 + i]);
                text[used] = '\0';
            } else if (designator == 3 && type == 5) {
                for (uint32_t i = 0; i < length && current + 4 + i < pageSize && used + 3 < textSize; ++i) {
                    used += static_cast<size_t>(std::snprintf(text + used, textSize - used, "%X%X",
                                                              page[current + 4 + i] >> 4,
                                                              page[current + 4 + i] & 0x0F));
                }
            }
            if (remaining == 0 || current + length + 4 + 4 > pageSize)
                break;
            current += length + 4u;
        }
    } else if (type == 3 && pageSize >= 16) {
        for (int i = 0; i < 8; ++i)
            std::snprintf(text + 2 * i, 3, "%02X", page[8 + i]);
    }
    return page[current + 3];
}

bool ataIdentifyStrings(const uint8_t* identify, size_t size, char* out) {
    if (!identify || !out || size < 94)
        return false;
    auto swap = [&](size_t from, size_t count, char* to) {
        for (size_t i = 0; i < count; i += 2) {
            to[i] = static_cast<char>(identify[from + i + 1]);
            to[i + 1] = static_cast<char>(identify[from + i]);
        }
    };
    swap(20, 20, out);      // serial number
    swap(54, 40, out + 20); // model number
    swap(46, 8, out + 60);  // firmware revision
    return true;
}

std::string printableCopy(const void* bytes, size_t count) {
    const uint8_t* in = static_cast<const uint8_t*>(bytes);
    std::string out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i)
        out += std::isprint(in[i]) ? static_cast<char>(in[i]) : ' ';
    return out;
}

std::string rawCopy(const void* bytes, size_t count) {
    const uint8_t* in = static_cast<const uint8_t*>(bytes);
    std::string out;
    for (size_t i = 0; i < count; ++i) {
        if (in[i] != 0)
            out += static_cast<char>(in[i]);
    }
    return out;
}

std::string fieldText(const void* bytes, size_t count) {
    const char* in = static_cast<const char*>(bytes);
    size_t n = 0;
    while (n < count && in[n] != '\0')
        ++n;
    return std::string(in, n);
}

const char* speedName(uint8_t code) {
    return hxLinkSpeedText(code);
}

std::string hexDump(const uint8_t* bytes, size_t size) {
    std::string out;
    char cell[4];
    for (size_t i = 0; i < 128; ++i) {
        std::snprintf(cell, sizeof(cell), "%02x ", i < size ? bytes[i] : 0);
        out += cell;
    }
    return out;
}

std::string temperatureText(uint8_t celsius) {
    float fahrenheit = static_cast<float>(celsius * 1.8f) + 32.0f;
    char text[40];
    std::snprintf(text, sizeof(text), " %dC (%.2f F)", celsius, static_cast<double>(fahrenheit));
    return text;
}

std::string sanitizeText(uint8_t field) {
    field &= 0x1F;
    if (field == 0)
        return "Not supported";
    std::string out;
    if (field & 0x01)
        out += "CryptoErase";
    if (field & 0x02)
        out += out.empty() ? "OverWrite" : ", OverWrite";
    if (field & 0x04)
        out += out.empty() ? "BlockErase" : ", BlockErase";
    return out;
}

namespace {

json::Number hexNumber(long value) {
    return json::Number(value, 1);
}

json::String textField(const uint8_t* record, size_t offset, size_t width) {
    std::string value = fieldText(record + offset, width);
    return json::String(value.empty() ? std::string("N/A") : value);
}

std::string dotted(const uint8_t* bytes) {
    char text[24];
    std::snprintf(text, sizeof(text), "%x.%x.%x.%x", bytes[0], bytes[1], bytes[2], bytes[3]);
    return text;
}

} // namespace

void failureSections(const uint8_t* given, size_t size, json::Object* out) {
    if (!out)
        return;
    // A short record reads as zeros beyond what was delivered.
    uint8_t record[kFailureRecordSize];
    std::memset(record, 0, sizeof(record));
    if (given)
        std::memcpy(record, given, size < sizeof(record) ? size : sizeof(record));
    json::Object basic;
    basic["Record Version"] = hexNumber(record[0]);
    basic["Quadrel FW version"] = hexNumber(record[1]);

    json::Object ctrl;
    ctrl["Ctrl Type"] = hexNumber(record[2]);
    ctrl["Drive Failure"] = hexNumber(record[3] & 1);
    ctrl["Drive Predictive Failure"] = hexNumber((record[3] >> 1) & 1);
    ctrl["Drive Install"] = hexNumber((record[3] >> 2) & 1);
    ctrl["Controller Firmware Version"] = json::String(dotted(record + 10));
    ctrl["NVDATA Version"] = json::String(dotted(record + 14));
    ctrl["PCI Revision ID"] = hexNumber(loadLe16(record + 4));
    ctrl["PCI Subsystem ID"] = hexNumber(loadLe16(record + 6));
    ctrl["PCI Subsystem Vendor ID"] = hexNumber(loadLe16(record + 8));
    ctrl["Board Name"] = textField(record, 18, 16);
    ctrl["Board Assembly"] = textField(record, 34, 16);
    ctrl["Board Trace Number"] = textField(record, 50, 16);
    char sas[20];
    for (int i = 0; i < 8; ++i)
        std::snprintf(sas + 2 * i, 3, "%02X", record[66 + i]);
    ctrl["SASAddress"] = json::String(std::string(sas));
    ctrl["Drive Failure Reason Code"] = hexNumber(record[74]);
    ctrl["Device Discovery Status"] = hexNumber(record[75]);

    json::Object encl;
    encl["Enclosure Info Type"] = hexNumber(record[121]);
    encl["BackPlane ID"] = hexNumber(loadLe16(record + 122));

    json::Object target;
    target["Target Info Type"] = hexNumber(record[153]);
    target["Device Model Number"] = textField(record, 154, 12);
    target["Device Firmware Revision"] = textField(record, 166, 4);
    target["Device Serial Number"] = textField(record, 170, 36);
    target["Controller Port Number"] = textField(record, 206, 2);
    target["Box Number"] = hexNumber(record[208]);
    target["Bay Number"] = hexNumber(record[209]);
    target["Device Power On Minutes"] = hexNumber(static_cast<long>(loadLe32(record + 221)));
    char when[32];
    std::snprintf(when, sizeof(when), "%d:%d:%d:%d:%d", record[225], record[226], record[227], record[228],
                  record[229]);
    target["Time of Device Failure"] = json::String(std::string(when));
    target["Smart Trip ASCQ"] = hexNumber(record[231]);
    target["Check Condition ASC"] = hexNumber(record[233]);
    target["Check Condition SenseKey"] = hexNumber(record[232]);
    target["Check Condition ASCQ"] = hexNumber(record[234]);

    (*out)["Quadrel Basic Info:"] = basic;
    (*out)["Controller Info:"] = ctrl;
    (*out)["Enclosure Info:"] = encl;
    (*out)["Target Info:"] = target;
}

} // namespace drivedecode
