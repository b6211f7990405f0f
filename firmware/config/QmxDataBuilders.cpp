// The two direct builders of one new virtual drive: one array over drives
// named by enclosure and slot (addVd), and a spanned drive over several drive
// lists (CreateSvd). Each builds a configuration record holding only the new
// arrays and the one new LD configuration and sends it with the add command.
#include <cstring>
#include <new>

#include "base/ByteOrder.h"
#include "base/RaidLevel.h"
#include "firmware/config/ConfigRecord.h"
#include "firmware/config/ElementIds.h"
#include "firmware/config/QmxData.h"
#include "firmware/records/HxConfigData.h"
#include "firmware/records/HxLists.h"
#include "model/AddVdRequest.h"
#include "model/PhysicalDevice.h"
#include "model/RaidElement.h"
#include "model/VirtualDisk.h"
#include "output/CtPrint.h"
#include "output/DebugScope.h"
#include "transport/Controller.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"

namespace {

// The kPdInfo and kCtrlInfo positions are byte offsets into raw information buffers, which are
// read without a record type.
enum : uint32_t {
    kCtrlInfoSize = 2384,
    kPdInfoSize = 512,
    kPdInfoSeqNum = 2,
    kPdInfoFwState = 184,
    kPdInfoCoercedSize = 248,
    kStateOnline = 24,
    kCtrlInfoUnevenSpan = 1958,
    kMaxSpans = 8,
};

// A bufferSize of 0 leaves the parameter block's own setting alone. Reads that pass a length of 0
// state the real size of their buffer here.
int32_t send(Controller* controller, uint32_t opcode, uint32_t mbox0, void* buffer, uint32_t length,
             uint32_t bufferSize) {
    if (!controller)
        return -1;
    DcmdQmxDpParams params(opcode, mbox0, 0, 0, buffer, length);
    if (bufferSize)
        params.setBufferSize(bufferSize);
    return controller->execute(&params);
}

// info must hold kPdInfoSize bytes. It is cleared first, so callers that reuse one buffer in a
// loop never see the previous drive's values.
int32_t readPdInfo(Controller* controller, uint16_t deviceId, uint8_t* info) {
    memset(info, 0, kPdInfoSize);
    return send(controller, HX_DCMD_PD_GET_INFO, deviceId, info, 0, kPdInfoSize);
}

// The levels a span of a new virtual drive can be written with.
bool isSpanLevel(uint8_t level) {
    switch (level) {
    case kRaid0:
    case kRaid1:
    case kRaid5:
    case kRaid6:
    case kRaid1E:
    case kRaid10:
    case kRaid50:
    case kRaid60:
    case kRaid00:
        return true;
    default:
        return false;
    }
}

// Per-drive share of a requested size: -1 when the level has no such rule or
// the drives cannot carry its parity.
int32_t shareOf(uint8_t level, uint64_t size, uint64_t drives, uint64_t* share) {
    // The drive test also rules out a zero divisor: 0 drives are refused at a level without
    // parity, and so is RAID 5 on one drive, which would leave 1 - 1 = 0 data drives.
    if (!isSpanLevel(level) || drives <= raidParityDrives(level))
        return -1;
    // The share is the number of blocks the virtual drive takes on each member. For 1200 blocks,
    // striping over 4 drives gives 300, mirroring over 4 gives 600 and single parity over 5 gives
    // 1200 / 4 = 300. Division rounds down.
    switch (raidRedundancy(level)) {
    case kStriped:
        *share = size / drives;
        return 0;
    case kMirrored:
        *share = size * 2 / drives;
        return 0;
    case kSingleParity:
    case kDoubleParity:
        *share = size / (drives - raidParityDrives(level));
        return 0;
    default:
        return -1;
    }
}

// Writes one drive reference of array record `array` (either form).
void putDrive(uint8_t* array, bool extended, uint16_t position, uint16_t deviceId, uint16_t seqNum,
              uint16_t fwState) {
    // References follow the 32-byte array head, at a stride that depends on the form. Just the
    // first six bytes are written; the rest stay zero because the builders allocate cleared
    // buffers.
    uint8_t* at = array + 32 + position * (extended ? sizeof(HX_ARRAY_EXT_DRIVE) : sizeof(HX_ARRAY_DRIVE));
    storeLe16(at, deviceId);
    storeLe16(at + 2, seqNum);
    storeLe16(at + 4, fwState);
}

// Both forms begin with the 64-bit size. The extended one has a 16-bit drive count at 8 and the
// array reference at 12, the standard one an 8-bit count at 8 and the reference at 10.
void putArrayHead(uint8_t* array, bool extended, uint64_t size, uint16_t drives, uint16_t arrayRef) {
    storeLe64(array, size);
    if (extended) {
        storeLe16(array + 8, drives);
        storeLe16(array + 12, arrayRef);
    } else {
        array[8] = static_cast<uint8_t>(drives);
        storeLe16(array + 10, arrayRef);
    }
}

} // namespace

// Each setting adds its own bits, and values not tested for add none. Write policy 0, read policy
// 1 and I/O policy 0 give 0x01 | 0x0C | 0x60 = 0x6D.
int32_t QmxData::fillPolicies(AddVdRequest* request, uint8_t* cachePolicy, uint8_t* stripeSize) {
    DebugScope scope("QmxData::fillPolicies");
    uint8_t policy = 0;
    if (request->writePolicy == 0)
        policy |= 0x01;
    if (request->readPolicy == 0)
        policy |= 0x04;
    else if (request->readPolicy == 1)
        policy |= 0x0C;
    if (request->ioPolicy == 0)
        policy |= 0x60;
    if (request->writeCacheBadBbu == 1)
        policy |= 0x10;
    *cachePolicy = policy;
    *stripeSize = request->stripeSize;
    return 0;
}

// Looks at the drives first to decide between a new array and one that already exists, then has
// fillWrConfigStruct build the record and sends it. The decision travels in the members
// pdAlreadyConfigured, foundArrayIndex and smallestPdSize, so they are set again for each request.
int32_t QmxData::addVd(AddVdRequest* request) {
    DebugScope scope("QmxData::addVd");
    if (!request || !request->drives || request->drives->getCount() == 0)
        return -1;
    // These two reads are made for their side effect: they fill pdList and cfgData, which the slot
    // lookups below use but do not load.
    HX_PD_LIST* drives = nullptr;
    int32_t status = getHxPdList(&drives);
    if (status != 0)
        return status;
    HX_CONFIG_DATA* config = nullptr;
    status = getHxCfgData(&config, 0);
    if (status != 0)
        return status;
    pdAlreadyConfigured = 0;
    smallestPdSize = 0;
    bool first = true;
    uint8_t info[kPdInfoSize];
    for (uint16_t i = 0; i < request->drives->getCount(); ++i) {
        EnclSlotId* slot = request->drives->get(i);
        if (!slot)
            return -1;
        // One drive that already belongs to an array settles the matter: the new virtual drive
        // goes on that array, and the remaining drives need no look.
        if (isDeviceAlreadyConfigured(slot->getEnclId(), slot->getSlot())) {
            pdAlreadyConfigured = 1;
            break;
        }
        int32_t deviceId = getDeviceIdFromEnclSlotId(slot->getEnclId(), slot->getSlot());
        // Drives without an id or readable information are passed over here; fillWrConfigStruct
        // looks them up again and decides whether the request fails.
        if (deviceId < 0 || readPdInfo(controller, static_cast<uint16_t>(deviceId), info) != 0)
            continue;
        uint64_t size = loadLe64(info + kPdInfoCoercedSize);
        if (first || size < smallestPdSize)
            smallestPdSize = size;
        first = false;
    }
    if (pdAlreadyConfigured) {
        // An existing array keeps the size in its own record, which replaces any minimum gathered
        // from the drives so far.
        ConfigRecord record(cfgData, cfgDataSize);
        if (foundArrayIndex >= record.arrayCount())
            return -1;
        smallestPdSize = record.isExtended() ? record.arrayExt(foundArrayIndex)->size
                                             : record.array(foundArrayIndex)->size;
    }
    status = fillWrConfigStruct(request, request->diskCachePolicy);
    if (status == 0) {
        uint32_t size = loadLe32(writeCfgBuffer);
        status = send(controller, HX_DCMD_CFG_ADD, 0, writeCfgBuffer, size, 0);
    }
    // The builder can return early with a partly filled buffer, so it is freed on success and
    // failure alike.
    delete[] writeCfgBuffer;
    writeCfgBuffer = nullptr;
    return status;
}

// Relies on addVd having loaded both caches and set the array members. The buffer holds a 32-byte
// header, one array record and one LD configuration, in that order, and is left in writeCfgBuffer
// for the caller to send and free.
int32_t QmxData::fillWrConfigStruct(AddVdRequest* request, uint8_t diskCachePolicy) {
    DebugScope scope("QmxData::fillWrConfigStruct");
    bool extended = usesExtendedArrays();
    uint8_t current[kHxConfigReadDefaultLength] = {};
    int32_t status = send(controller, HX_DCMD_CFG_READ, extended ? 2 : 0, current, 0, sizeof(current));
    if (status != 0)
        return status;
    const HX_CONFIG_DATA* now = reinterpret_cast<const HX_CONFIG_DATA*>(current);
    // A reported size of 0 is replaced by the struct size. Any other value must equal it, because
    // the drive references are placed by the struct's layout.
    uint16_t arraySize =
        now->arraySize ? now->arraySize : (extended ? sizeof(HX_ARRAY_EXT) : sizeof(HX_ARRAY));
    if (arraySize != (extended ? sizeof(HX_ARRAY_EXT) : sizeof(HX_ARRAY)))
        return -1;
    uint16_t ldSize = now->logDrvSize ? now->logDrvSize : sizeof(HX_LD_CONFIG);
    // A smaller LD record would make the buffer too short for the HX_LD_CONFIG fields written at
    // its end.
    if (ldSize < sizeof(HX_LD_CONFIG))
        return -1;
    uint16_t n = request->drives->getCount();
    if (n == 0 || n > 32)
        return -1;
    uint64_t mask = 0, share = 0;
    getPdBlkSzMask(request->stripeSize, &mask);
    // shareOf also accepts spanned levels, but this builder writes a single span, so they are
    // refused beforehand.
    if (request->raidLevel != kRaid0 && request->raidLevel != kRaid1 && request->raidLevel != kRaid5 &&
        request->raidLevel != kRaid6)
        return -1;
    if (shareOf(request->raidLevel, request->size, n, &share) != 0)
        return -1;
    // Rounds down to a whole number of stripe units: 1000 blocks over 3 striped drives give 333,
    // which stripe value 7 turns into 256.
    share &= mask;

    uint32_t size = uint32_t(arraySize) + ldSize + 32;
    delete[] writeCfgBuffer;
    writeCfgBuffer = new (std::nothrow) uint8_t[size]();
    if (!writeCfgBuffer)
        return -1;
    storeLe32(writeCfgBuffer, size);
    storeLe16(writeCfgBuffer + 4, 1);
    storeLe16(writeCfgBuffer + 6, arraySize);
    storeLe16(writeCfgBuffer + 8, 1);
    storeLe16(writeCfgBuffer + 10, sizeof(HX_LD_CONFIG));
    storeLe16(writeCfgBuffer + 12, 0);
    storeLe16(writeCfgBuffer + 14, sizeof(HX_SPARE));

    ConfigRecord cached(cfgData, cfgDataSize);
    // A new array takes the next index after the cached ones: with arrays 0 to 2 present it
    // becomes 3. The span below must carry the same reference.
    uint16_t arrayRef = pdAlreadyConfigured ? foundArrayIndex : cached.arrayCount();
    uint8_t* array = writeCfgBuffer + 32;
    putArrayHead(array, extended, smallestPdSize, n, arrayRef);
    uint8_t info[kPdInfoSize];
    for (uint16_t i = 0; i < n; ++i) {
        EnclSlotId* slot = request->drives->get(i);
        int32_t deviceId = slot ? getDeviceIdFromEnclSlotId(slot->getEnclId(), slot->getSlot()) : -1;
        if (deviceId < 0) {
            // Not a known disk: the reference of the same position in the array
            // where a configured drive was found, when there is one.
            uint16_t id = 0, seq = 0, state = 0;
            if (!pdAlreadyConfigured || foundArrayIndex >= cached.arrayCount() ||
                i >= cached.driveCountAt(foundArrayIndex) ||
                !cached.driveAt(foundArrayIndex, i, &id, &seq, &state))
                return -1;
            putDrive(array, extended, i, id, seq, 0);
            continue;
        }
        status = readPdInfo(controller, static_cast<uint16_t>(deviceId), info);
        if (status != 0)
            return status;
        // Drives of a new array are written as online, while those of an existing array keep the
        // state the firmware reports now.
        uint16_t fwState = pdAlreadyConfigured ? loadLe16(info + kPdInfoFwState) : uint16_t(kStateOnline);
        putDrive(array, extended, i, static_cast<uint16_t>(deviceId), loadLe16(info + kPdInfoSeqNum),
                 fwState);
    }

    uint8_t targetId = 0;
    if (getAvailableTargetId(&targetId) != 0)
        return -1;
    VdIdQmx* id = new (std::nothrow) VdIdQmx(255, targetId, 0xFFFF);
    if (!id)
        return -1;
    // The id is stored before the command is sent, so the request carries it even if the add
    // command then fails.
    request->result = id;
    uint8_t policy = 0, stripe = 0;
    fillPolicies(request, &policy, &stripe);
    HX_LD_CONFIG* ld = reinterpret_cast<HX_LD_CONFIG*>(writeCfgBuffer + 32 + arraySize);
    uint8_t* raw = reinterpret_cast<uint8_t*>(ld);
    ld->targetId = targetId;
    ld->seqNum = 0;
    ld->defaultCachePolicy = policy;
    ld->accessPolicy = 0;
    ld->diskCachePolicy = diskCachePolicy;
    ld->currentCachePolicy = policy;
    raw[24] = request->propByte24;
    // Exclusive access goes to bit 2 and emulation 0 or 1 to bit 3, while emulation 2 sets bit 5.
    // Exclusive access with emulation 1 gives 0x04 | 0x08 = 0x0C.
    uint8_t flags = static_cast<uint8_t>((request->exclusiveAccess & 1) << 2);
    if (request->emulation <= 1)
        flags = static_cast<uint8_t>(flags | (request->emulation << 3));
    else if (request->emulation == 2)
        flags |= 0x20;
    raw[25] = flags;
    raw[26] = request->powerSavings;
    raw[27] = request->powerSavings;
    uint8_t level = request->raidLevel;
    if (level == kRaid1 && n >= 3)
        level = kRaid1E;
    ld->primaryRaidLevel = level;
    ld->raidLevelQualifier = (level == kRaid5 || level == kRaid6) ? 3 : 0;
    ld->secondaryRaidLevel = 0;
    ld->stripeSize = stripe;
    ld->numDrives = static_cast<uint8_t>(n);
    ld->spanDepth = 1;
    ld->state = 3;
    ld->encryptionType = request->encryptionType;
    raw[32 + 15] = request->paramByte15;
    ld->protectionInfo = static_cast<uint8_t>(request->protectionInfo);
    ld->span[0].startBlock = request->startBlock;
    ld->span[0].numBlocks = share;
    ld->span[0].arrayRef = arrayRef;
    debugLog(3, "vd PRL = %d, Target ID = %d", level, targetId);
    return 0;
}

// Takes drive objects rather than slots, so it needs no drive list. It finds the smallest coerced
// size in each span for the builder; one missing drive or unreadable size ends the request before
// anything is sent.
int32_t QmxData::CreateSvd(VirtualDisk* planned, ArrayList<ArrayList<PhysicalDevice*>*>* spans,
                           AddVdRequest* request) {
    DebugScope scope("QmxData::CreateSvd");
    if (!planned || !spans || !request || spans->getCount() == 0 || spans->getCount() > kMaxSpans)
        return -1;
    for (uint16_t s = 0; s < spans->getCount(); ++s) {
        ArrayList<PhysicalDevice*>* list = spans->get(s);
        if (!list || list->getCount() == 0)
            return -1;
        smallestPdSizePerSpan[s] = 0;
        for (uint16_t d = 0; d < list->getCount(); ++d) {
            uint64_t size = 0;
            PhysicalDevice* drive = list->get(d);
            if (!drive)
                return -1;
            uint32_t status = drive->getCoercedSize(&size);
            if (status != 0)
                return static_cast<int32_t>(status);
            if (d == 0 || size < smallestPdSizePerSpan[s])
                smallestPdSizePerSpan[s] = size;
        }
    }
    int32_t status = fillWrConfigStructForSpan(planned, spans, request, request->diskCachePolicy);
    if (status == 0)
        status = send(controller, HX_DCMD_CFG_ADD, 0, writeCfgBuffer, loadLe32(writeCfgBuffer), 0);
    delete[] writeCfgBuffer;
    writeCfgBuffer = nullptr;
    return status;
}

// Writes one array record per span, then one LD configuration that refers to them all.
// smallestPdSizePerSpan must have been filled by CreateSvd, which also frees the buffer after an
// early return.
int32_t QmxData::fillWrConfigStructForSpan(VirtualDisk* planned,
                                           ArrayList<ArrayList<PhysicalDevice*>*>* spans,
                                           AddVdRequest* request, uint8_t diskCachePolicy) {
    DebugScope scope("QmxData::fillWrConfigStructForSpan");
    uint8_t* ctrlInfo = new (std::nothrow) uint8_t[kCtrlInfoSize]();
    if (!ctrlInfo)
        return -1;
    int32_t status = send(controller, HX_DCMD_CTRL_GET_INFO, 0, ctrlInfo, kCtrlInfoSize, 0);
    bool uneven = (ctrlInfo[kCtrlInfoUnevenSpan] >> 4) & 1;
    delete[] ctrlInfo;
    if (status != 0)
        return status;
    HX_CONFIG_DATA* config = nullptr;
    // Loads the cached configuration, from which both the first new array index and the used
    // target ids are taken.
    status = getHxCfgData(&config, 0);
    if (status != 0)
        return status;
    bool extended = usesExtendedArrays();
    uint16_t arraySize = extended ? sizeof(HX_ARRAY_EXT) : sizeof(HX_ARRAY);
    uint16_t spanCount = spans->getCount();
    ConfigRecord cached(cfgData, cfgDataSize);
    uint16_t baseRef = cached.arrayCount();

    uint32_t size = uint32_t(arraySize) * spanCount + sizeof(HX_LD_CONFIG) + 32;
    delete[] writeCfgBuffer;
    writeCfgBuffer = new (std::nothrow) uint8_t[size]();
    if (!writeCfgBuffer)
        return -1;
    storeLe32(writeCfgBuffer, size);
    storeLe16(writeCfgBuffer + 4, spanCount);
    storeLe16(writeCfgBuffer + 6, arraySize);
    storeLe16(writeCfgBuffer + 8, 1);
    storeLe16(writeCfgBuffer + 10, sizeof(HX_LD_CONFIG));
    storeLe16(writeCfgBuffer + 14, sizeof(HX_SPARE));

    // All spans are held to the smallest drive of the whole set, so that they contribute equally:
    // minimums of 900 and 700 blocks make both arrays use 700.
    uint64_t smallest = smallestPdSizePerSpan[0];
    for (uint16_t s = 1; s < spanCount; ++s) {
        if (smallestPdSizePerSpan[s] < smallest)
            smallest = smallestPdSizePerSpan[s];
    }
    // A size of 0, or one that reaches maxSize, means full capacity: the spans then take the
    // smallest drive size, rounded down to the stripe unit.
    bool sized = request->size != 0 && request->size < request->maxSize;
    uint64_t perSpan = sized ? request->size / spanCount : 0;
    uint8_t stripe = 0;
    planned->getStripeSize(&stripe);
    uint64_t mask = 0;
    getPdBlkSzMask(stripe, &mask);

    uint32_t totalDrives = 0;
    uint16_t span0Drives = spans->get(0)->getCount();
    uint16_t largestSpan = 0;
    bool differ = false;
    uint8_t info[kPdInfoSize];
    for (uint16_t s = 0; s < spanCount; ++s) {
        ArrayList<PhysicalDevice*>* list = spans->get(s);
        uint16_t drives = list->getCount();
        if (drives > 32)
            return -1;
        if (drives != span0Drives)
            differ = true;
        if (drives > largestSpan)
            largestSpan = drives;
        totalDrives += drives;
        uint8_t* array = writeCfgBuffer + 32 + uint32_t(s) * arraySize;
        putArrayHead(array, extended, smallest & mask, drives, static_cast<uint16_t>(baseRef + s));
        for (uint16_t d = 0; d < drives; ++d) {
            uint16_t deviceId = 0;
            uint32_t result = list->get(d)->getDeviceId(&deviceId);
            if (result != 0)
                return static_cast<int32_t>(result);
            status = readPdInfo(controller, deviceId, info);
            if (status != 0)
                return status;
            putDrive(array, extended, d, deviceId, loadLe16(info + kPdInfoSeqNum), kStateOnline);
        }
    }

    uint8_t targetId = 0;
    if (getAvailableTargetId(&targetId) != 0)
        return -1;
    // The planned object learns its target id here, before the command is sent; an id of another
    // type is left alone.
    VdIdQmx* id = dynamic_cast<VdIdQmx*>(planned->getId());
    if (id)
        id->setTargetId(targetId);
    HX_LD_CONFIG* ld = reinterpret_cast<HX_LD_CONFIG*>(writeCfgBuffer + 32 + uint32_t(spanCount) * arraySize);
    uint8_t* raw = reinterpret_cast<uint8_t*>(ld);
    uint8_t currentPolicy = 0, defaultPolicy = 0;
    planned->getCurrentCachePolicy(&currentPolicy);
    planned->getDefaultCachePolicy(&defaultPolicy);
    // An I/O policy of 0 adds its bits to the default policy and then replaces the current policy
    // with the result.
    if (request->ioPolicy == 0) {
        defaultPolicy |= 0x60;
        currentPolicy = defaultPolicy;
    }
    ld->targetId = targetId;
    ld->defaultCachePolicy = defaultPolicy;
    ld->currentCachePolicy = currentPolicy;
    ld->diskCachePolicy = diskCachePolicy;
    raw[24] = request->propByte24;
    uint8_t flags = static_cast<uint8_t>((request->exclusiveAccess & 1) << 2);
    if (request->emulation <= 1)
        flags = static_cast<uint8_t>(flags | (request->emulation << 3));
    else if (request->emulation == 2)
        flags |= 0x20;
    raw[25] = flags;
    raw[32 + 15] = request->paramByte15;
    ld->protectionInfo = static_cast<uint8_t>(request->protectionInfo);
    planned->getStripeSize(&ld->stripeSize);
    planned->getEncryptionType(&ld->encryptionType);
    ld->state = 3;
    ld->numDrives = static_cast<uint8_t>(span0Drives);
    uint8_t level = 0;
    planned->getPrl(&level);
    // One span of three or more drives is enough to change the level for the whole virtual drive,
    // as a single level covers all spans.
    if (level == kRaid1 && largestSpan > 2)
        level = kRaid1E;
    ld->primaryRaidLevel = level;
    ld->raidLevelQualifier = (level == kRaid5 || level == kRaid6) ? 3 : 0;
    ld->spanDepth = static_cast<uint8_t>(spanCount);
    ld->secondaryRaidLevel = 0;
    for (uint16_t k = 0; k < spanCount; ++k) {
        uint64_t blocks = smallest & mask;
        // A requested size is split evenly over the spans, then over the drives of the first one:
        // 1200 blocks in two RAID 5 spans of 4 drives give 600 per span and 600 / 3 = 200 per
        // drive.
        if (sized) {
            // With uneven spans supported, the mirrored size is shared over all drives instead:
            // 1200 blocks on spans of 2 and 4 drives give 2400 / 6 = 400 each. A drive count of 0
            // is written when the spans differ.
            if (level == kRaid1E && uneven && totalDrives >= 3) {
                blocks = request->size * 2 / totalDrives;
                if (differ)
                    ld->numDrives = 0;
            } else if (shareOf(level, perSpan, span0Drives, &blocks) != 0) {
                if (!isSpanLevel(level))
                    CtPrint::printText("\nRaid level not of span type");
                debugLog(1, "QmxData::fillWrConfigStructForSpan: level %d over %d drives per span", level,
                         span0Drives);
                return -1;
            }
        }
        ld->span[k].startBlock = 0;
        ld->span[k].numBlocks = blocks;
        // Must match the reference written into the array record of the same span above.
        ld->span[k].arrayRef = static_cast<uint16_t>(baseRef + k);
    }
    debugLog(3, "vd PRL = %d, Target ID = %d", level, targetId);
    return 0;
}
