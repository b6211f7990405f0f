/*
 * Writes and checks the fixed header of a saved configuration, and turns a saved record into one
 * that can be sent for a restore. A reader goes through checkSavedHeader with the file's length,
 * then checkSavedConfig with the size and checksum held in that header, then buildRestoreRecord,
 * which relies on the earlier checks and repeats few of them. No state is kept between calls.
 * Building and checking share savedConfigChecksum, so a change to it makes existing files fail the
 * check.
 */
#include "firmware/config/SavedConfig.h"

#include <cstring>

#include "base/ByteOrder.h"
#include "firmware/config/ConfigRecord.h"
#include "firmware/records/HxConfigData.h"

const char kSavedVersion[] = "1.00.00";
const char kSavedSignature[] = "VEKSASCONFIGSTRUCT";

namespace {

enum : uint32_t { kSignatureWidth = 32, kMaxSpanDepth = 8, kEpdFlag = 0x04 };

bool isEpd(const HX_LD_CONFIG* ld) {
    return (ld->paramFlags & kEpdFlag) != 0;
}

} // namespace

// Negating the sum makes the words plus the checksum wrap to zero: words 1 and 2 give 0xFFFFFFFD.
// One to three bytes left over at the end are not summed.
uint32_t savedConfigChecksum(const uint8_t* config, uint32_t size) {
    uint32_t sum = 0;
    for (uint32_t i = 0; i + 4 <= size; i += 4)
        sum += loadLe32(config + i);
    return 0u - sum;
}

void buildSavedHeader(const uint8_t* config, uint32_t configSize, uint32_t blockLength, uint8_t* header) {
    memset(header, 0, kSavedHeaderSize);
    // Both copies include the NUL. The version fills its 8 bytes exactly, ending where the
    // signature starts, so a longer version string would need a new layout.
    memcpy(header + kSavedVersionAt, kSavedVersion, sizeof(kSavedVersion));
    memcpy(header + kSavedSignatureAt, kSavedSignature, sizeof(kSavedSignature));
    storeLe32(header + kSavedConfigSizeAt, configSize);
    storeLe32(header + kSavedChecksumAt, savedConfigChecksum(config, configSize));
    // Widened before adding, so the sum cannot wrap at 32 bits. A 1000-byte configuration with a
    // 20-byte block gives 1172.
    storeLe64(header + kSavedTotalLengthAt, uint64_t(configSize) + blockLength + kSavedFixedSize);
}

int32_t checkSavedHeader(const uint8_t* header, uint64_t fileLength) {
    if (loadLe64(header + kSavedTotalLengthAt) != fileLength)
        return -1;
    // The signature up to its NUL, within its field.
    if (memcmp(header + kSavedSignatureAt, kSavedSignature, sizeof(kSavedSignature)) != 0)
        return -1;
    uint32_t configSize = loadLe32(header + kSavedConfigSizeAt);
    // The last test also keeps the subtraction below from wrapping: once configSize plus 152 fits
    // in the file, the remainder is the block's length, which may be 0.
    if (configSize < sizeof(HX_CONFIG_DATA) || configSize > kSavedMaxConfigSize ||
        uint64_t(configSize) + kSavedFixedSize > fileLength)
        return -1;
    // The block is a target-id list: its head and at most 256 ids.
    if (fileLength - configSize - kSavedFixedSize > kSavedMaxBlock)
        return -1;
    return 0;
}

int32_t checkSavedConfig(const uint8_t* config, uint32_t size, uint32_t checksum) {
    if (!config || size < sizeof(HX_CONFIG_DATA))
        return -1;
    if (savedConfigChecksum(config, size) != checksum)
        return -1;
    // The header can be read only now that the part is known to be large enough. Its own size and
    // element sizes are tested before the record is walked through them.
    const HX_CONFIG_DATA* header = reinterpret_cast<const HX_CONFIG_DATA*>(config);
    if (header->size != size || !ConfigRecord::hasUsableSizes(header) ||
        ConfigRecord::requiredSize(header) > size)
        return -1;
    // The restore writes LD configurations and spares in their standard sizes.
    if ((header->logDrvCount && header->logDrvSize != sizeof(HX_LD_CONFIG)) ||
        (header->sparesCount && header->sparesSize != sizeof(HX_SPARE)))
        return -1;
    ConfigRecord record(header, size);
    if (!record.isValid())
        return -1;
    for (uint16_t l = 0; l < record.ldCount(); ++l) {
        const HX_LD_CONFIG* ld = record.ld(l);
        // The depth is bounded before it serves as an index into span. A depth of 0 passes and
        // skips the span loop.
        if (ld->spanDepth > kMaxSpanDepth || ld->spanDepth > record.arrayCount())
            return -1;
        for (uint8_t s = 0; s < ld->spanDepth; ++s) {
            if (record.findArray(ld->span[s].arrayRef) < 0)
                return -1;
        }
    }
    for (uint16_t a = 0; a < record.arrayCount(); ++a) {
        uint16_t drives = record.isExtended() ? record.arrayExt(a)->numDrives : record.array(a)->numDrives;
        if (drives > 32)
            return -1;
    }
    return 0;
}

// Works in two passes, first the arrays and then the LDs and spares, because the LDs' offset
// depends on how many arrays were kept. The saved bytes must not lie inside *out, which is
// overwritten before they are read.
int32_t buildRestoreRecord(const uint8_t* saved, uint32_t size, std::vector<uint8_t>* out) {
    const HX_CONFIG_DATA* header = reinterpret_cast<const HX_CONFIG_DATA*>(saved);
    ConfigRecord record(header, size);
    if (!out || !record.isValid())
        return -1;
    uint16_t arraySize = header->arraySize;
    uint16_t epds = 0;
    for (uint16_t l = 0; l < record.ldCount(); ++l) {
        if (isEpd(record.ld(l)))
            ++epds;
    }
    out->assign(size, 0);
    uint8_t* to = out->data();
    uint8_t* arrays = to + sizeof(HX_CONFIG_DATA);
    const uint8_t* from = saved + sizeof(HX_CONFIG_DATA); // array records of either form

    // Arrays named by a virtual drive other than an EPD volume; the arrays of a
    // spanned drive go together, in file order.
    uint16_t written = 0;
    // Each array is decided by the LDs whose first span names it. With arrays A, B, C, one LD
    // spanning A and B and an EPD on C, A takes 2, i moves to 2, C takes 0, and written ends at 2.
    for (uint16_t i = 0; i < record.arrayCount();) {
        uint16_t ref = record.arrayRefAt(i);
        uint16_t take = 0;
        for (uint16_t l = 0; l < record.ldCount(); ++l) {
            const HX_LD_CONFIG* ld = record.ld(l);
            if (ld->span[0].arrayRef != ref)
                continue;
            // A single-span EPD does not end the search, since a later LD on the same array may
            // still require it.
            if (ld->spanDepth < 2 && !isEpd(ld)) {
                take = 1;
                break;
            }
            // Takes the whole run from here, so the remaining arrays of the span must directly
            // follow the first one in the record.
            if (ld->spanDepth >= 2) {
                take = ld->spanDepth;
                break;
            }
        }
        if (take == 0) {
            ++i;
            continue;
        }
        // Stops a run that would read past the last saved array. After this or a later failure
        // *out holds a partial record that must not be used.
        if (take > record.arrayCount() - i)
            return -1;
        memcpy(arrays + size_t(written) * arraySize, from + size_t(i) * arraySize, size_t(take) * arraySize);
        written = static_cast<uint16_t>(written + take);
        i = static_cast<uint16_t>(i + take);
    }

    uint16_t lds = static_cast<uint16_t>(record.ldCount() - epds);
    // The count of the arrays actually copied: the same as the saved count
    // less the EPD volumes' arrays, unless an array no virtual drive names was
    // left out too (which would otherwise go as a zeroed record).
    uint16_t arrayCount = written;
    // Summed in 64 bits so the comparison with the buffer size below is made on the true total.
    uint64_t newSize = uint64_t(arrayCount) * arraySize + uint64_t(lds) * sizeof(HX_LD_CONFIG) +
                       uint64_t(header->sparesCount) * sizeof(HX_SPARE) + sizeof(HX_CONFIG_DATA);
    uint64_t ldAt = sizeof(HX_CONFIG_DATA) + uint64_t(arrayCount) * arraySize;
    if (newSize > size)
        return -1;
    HX_CONFIG_DATA* newHeader = reinterpret_cast<HX_CONFIG_DATA*>(to);
    // The header gives the packed length, while the vector keeps the saved size with zeros after
    // the record.
    newHeader->size = static_cast<uint32_t>(newSize);
    newHeader->arrayCount = arrayCount;
    newHeader->arraySize = arraySize;
    newHeader->logDrvCount = lds;
    newHeader->logDrvSize = sizeof(HX_LD_CONFIG);
    newHeader->sparesCount = header->sparesCount;
    newHeader->sparesSize = sizeof(HX_SPARE);

    uint16_t w = 0;
    for (uint16_t l = 0; l < record.ldCount(); ++l) {
        const HX_LD_CONFIG* ld = record.ld(l);
        // The same test that counted epds, so w ends equal to lds and the spares start right
        // behind the last LD.
        if (isEpd(ld))
            continue;
        memcpy(to + ldAt + uint64_t(w) * sizeof(HX_LD_CONFIG), ld, sizeof(HX_LD_CONFIG));
        ++w;
    }
    uint64_t spareAt = ldAt + uint64_t(lds) * sizeof(HX_LD_CONFIG);
    for (uint16_t k = 0; k < record.spareCount(); ++k)
        memcpy(to + spareAt + uint64_t(k) * sizeof(HX_SPARE), record.spare(k), sizeof(HX_SPARE));
    return 0;
}
