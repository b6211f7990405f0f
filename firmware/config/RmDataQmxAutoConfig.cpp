// RmDataQmx: the automatic configuration. Usable unconfigured drives are
// grouped greedily, pass after pass, into arrays of like drives, and one
// virtual drive is planned on each array; the caller commits the record.
// The caller's record must hold 32 bytes, byte 1342 of the controller
// information arrays of the controller's array form and byte 1343 LD
// configurations (256 bytes each).
#include <cstring>
#include <new>
#include <vector>

#include "base/ByteOrder.h"
#include "base/RaidLevel.h"
#include "firmware/config/ConfigRecord.h"
#include "firmware/config/QmxData.h"
#include "firmware/config/RmDataQmx.h"
#include "firmware/records/HxConfigData.h"
#include "model/Adapter.h"
#include "model/PhysicalDevice.h"
#include "model/RaidManager.h"
#include "output/DebugScope.h"
#include "transport/Controller.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"

namespace {

enum : uint32_t {
    kCtrlInfoSize = 2384,
    kMaxDrivesPerArray = 1340,
    kMaxArrays = 1342,
    kMaxVds = 1343,
    kWriteBackRule = 1456,
    kRaidLevels = 1500,
    kMixRules = 1520,
    kSecurityRule = 1568,
    kPowerSavings = 1576,
    kMaxConfigDrives = 1920,
    kSettingsTable = 30,
    kFree = 0,
    kOnline = 24,
    kUnusable = 0xFF,
};

struct Drive {
    PhysicalDevice* pd;
    uint16_t deviceId;
};

struct Group {
    std::vector<uint16_t> ids;
    uint64_t size = 0;
    uint8_t phyType = 0, interface = 0;
    uint8_t secure = 0, protection = 0;
    std::vector<std::pair<uint8_t, uint8_t>> members; // phy type, interface
};

// Whether a drive of phy type P and interface I may join the group (the
// drive-mix rules of byte 1520); mixed marks a pass incomplete without refusing.
bool mixFits(const uint8_t* info, const Group& group, uint8_t p, uint8_t i, bool* mixed) {
    bool a = (info[kMixRules] >> 3) & 1, b = (info[kMixRules] >> 5) & 1, c = (info[kMixRules] >> 6) & 1;
    if (!c) {
        if (p != group.phyType)
            return false;
        return (group.phyType == 0 && a) || (group.phyType != 0 && b) || i == group.interface;
    }
    if (!a && !b) {
        for (const auto& member : group.members) {
            if (member.first == p && member.second != i)
                *mixed = true;
        }
        return true;
    }
    if (b && !a)
        return p != 0 || i == group.interface;
    if (a && !b)
        return p != 1 || i == group.interface;
    return true;
}

} // namespace

// Writes the array of the chosen drives at position arrayCount of the record;
// answers the number of drives taken (0: none, the record's slot zeroed).
static int32_t addToArray(RmDataQmx* self, uint8_t* record, const uint8_t* info, uint8_t* table,
                          const uint64_t* sizes, std::vector<uint16_t>& chosen, bool extended,
                          const std::vector<Drive>& drives, bool* unequal) {
    HX_CONFIG_DATA* current = nullptr;
    int32_t status = self->getHxCfgData(&current);
    if (status != 0)
        return status;
    HX_CONFIG_DATA* header = reinterpret_cast<HX_CONFIG_DATA*>(record);
    uint32_t arraySize = extended ? sizeof(HX_ARRAY_EXT) : sizeof(HX_ARRAY);
    // A full record refuses the array instead of writing over array 0.
    if (header->arrayCount >= info[kMaxArrays])
        return 0;
    uint8_t* array = record + sizeof(HX_CONFIG_DATA) + header->arrayCount * arraySize;
    uint32_t inRecord = 0;
    for (uint16_t a = 0; a < header->arrayCount; ++a) {
        const uint8_t* other = record + sizeof(HX_CONFIG_DATA) + a * arraySize;
        inRecord += extended ? loadLe16(other + 8) : other[8];
    }
    if (inRecord + chosen.size() > loadLe16(info + kMaxConfigDrives)) {
        for (uint16_t& id : chosen)
            id = 0xFF;
        return 0;
    }
    memset(array, 0, arraySize);
    std::vector<uint16_t> taken;
    uint64_t smallest = 0;
    auto undo = [&]() {
        memset(array, 0, arraySize);
        for (uint16_t id : taken)
            table[id] = kFree;
        return 0;
    };
    for (uint16_t id : chosen) {
        PhysicalDevice* pd = nullptr;
        for (const Drive& drive : drives) {
            if (drive.deviceId == id)
                pd = drive.pd;
        }
        uint8_t type = 0xFF;
        if (!pd || pd->getDeviceType(&type) != 0 || type != 0 || table[id] != kFree)
            return undo();
        uint16_t seqNum = 0;
        pd->getSeqNum(&seqNum);
        uint8_t* entry =
            array + 32 + taken.size() * (extended ? sizeof(HX_ARRAY_EXT_DRIVE) : sizeof(HX_ARRAY_DRIVE));
        storeLe16(entry, id);
        storeLe16(entry + 2, seqNum);
        storeLe16(entry + 4, kOnline);
        table[id] = kOnline;
        if (!taken.empty() && sizes[id] != smallest)
            *unequal = true;
        if (taken.empty() || sizes[id] < smallest)
            smallest = sizes[id];
        taken.push_back(id);
    }
    if (taken.size() > info[kMaxDrivesPerArray])
        return undo();
    storeLe64(array, smallest);
    uint16_t arrayRef = static_cast<uint16_t>(header->arrayCount + (current ? current->arrayCount : 0));
    if (extended) {
        storeLe16(array + 8, static_cast<uint16_t>(taken.size()));
        storeLe16(array + 12, arrayRef);
    } else {
        array[8] = static_cast<uint8_t>(taken.size());
        storeLe16(array + 10, arrayRef);
    }
    return static_cast<int32_t>(taken.size());
}

namespace {

// The record being built and the drives the passes pick from.
struct AutoConfigDraft {
    uint8_t* record = nullptr;
    HX_CONFIG_DATA* header = nullptr;
    const uint8_t* info = nullptr;
    bool extended = false;
    uint32_t arraySize = 0;
    uint8_t table[256];
    uint64_t sizes[256] = {};
    std::vector<Drive> drives;
    uint8_t arraySecure[kSettingsTable] = {}, arrayProtection[kSettingsTable] = {};
    bool unequal = false;

    const uint8_t* arrayAt(uint16_t a) const { return record + sizeof(HX_CONFIG_DATA) + a * arraySize; }
    uint32_t driveEntrySize() const { return extended ? sizeof(HX_ARRAY_EXT_DRIVE) : sizeof(HX_ARRAY_DRIVE); }
};

// Marks each listed drive free, online or unusable (an enclosure, another
// state) and keeps its coerced size.
void collectAutoConfigDrives(ArrayList<PhysicalDevice*>* list, AutoConfigDraft& draft) {
    memset(draft.table, kUnusable, sizeof(draft.table));
    for (uint16_t i = 0; i < list->getCount(); ++i) {
        PhysicalDevice* pd = list->get(i);
        uint16_t id = 0xFFFF, encl = 0xFFFF, state = 0xFFFF;
        if (!pd || pd->getDeviceId(&id) != 0 || id > 255)
            continue;
        pd->getEnclDeviceId(&encl);
        pd->getFwState(&state);
        pd->getCoercedSize(&draft.sizes[id]);
        draft.drives.push_back({pd, id});
        if (encl == id || (state != kFree && state != kOnline))
            draft.table[id] = kUnusable;
        else
            draft.table[id] = static_cast<uint8_t>(state);
    }
}

// One pass: the free drives like the first one taken (size, mix rules,
// security and protection). Answers whether the pass left a drive out.
bool pickAutoConfigGroup(const AutoConfigDraft& draft, uint8_t mode, uint8_t security, uint8_t protection,
                         Group& group) {
    const uint8_t* info = draft.info;
    bool raid5 = (info[kRaidLevels] >> 2) & 1, raid6 = (info[kRaidLevels] >> 4) & 1;
    bool securityRule = (info[kSecurityRule] >> 3) & 1;
    bool incomplete = false;
    for (const Drive& drive : draft.drives) {
        uint8_t holdsForeign = 0;
        drive.pd->doesPdContainFrnCfg(&holdsForeign);
        if (holdsForeign || draft.table[drive.deviceId] != kFree)
            continue;
        uint8_t p = 0, i = 0;
        uint16_t fde = 0, pi = 0;
        drive.pd->getPhyDeviceType(&p);
        drive.pd->getDeviceInterface(&i);
        drive.pd->getPDfdeState(&fde);
        drive.pd->getPDPIType(&pi);
        if (group.ids.empty()) {
            group.size = draft.sizes[drive.deviceId];
            group.phyType = p;
            group.interface = i;
            group.protection = pi ? protection : 0;
            if (securityRule)
                group.secure = (security == 1 && fde) ? 1 : 0;
            else
                group.secure = (security == 1 && !fde) ? 0 : security;
        } else {
            bool mixed = false;
            bool fits = draft.sizes[drive.deviceId] == group.size && mixFits(info, group, p, i, &mixed);
            if (fits)
                fits = group.secure ? fde != 0 : !(security == 1 && fde);
            if (fits)
                fits = group.protection ? pi != 0 : !(protection && pi);
            if (mixed)
                incomplete = true;
            if (!fits) {
                incomplete = true;
                continue;
            }
        }
        group.ids.push_back(drive.deviceId);
        group.members.push_back({p, i});
        if (group.ids.size() >= info[kMaxDrivesPerArray])
            break;
        if (mode && group.ids.size() == 2 && !raid5 && !raid6) {
            incomplete = true;
            break;
        }
    }
    return incomplete;
}

// Writes one array per pass until the drives or the record's arrays run out.
int32_t buildAutoConfigArrays(RmDataQmx* self, AutoConfigDraft& draft, uint8_t mode, uint8_t security,
                              uint8_t protection) {
    HX_CONFIG_DATA* header = draft.header;
    bool incomplete = true;
    while (incomplete && header->arrayCount < draft.info[kMaxArrays]) {
        Group group;
        incomplete = pickAutoConfigGroup(draft, mode, security, protection, group);
        size_t need = mode == 1 ? 2 : 1;
        if (group.ids.empty())
            break;
        if (group.ids.size() < need) {
            draft.table[group.ids[0]] = kUnusable; // a lone drive under mode 1
            continue;
        }
        int32_t taken = addToArray(self, draft.record, draft.info, draft.table, draft.sizes, group.ids,
                                   draft.extended, draft.drives, &draft.unequal);
        if (taken < 0)
            return taken;
        if (taken == 0)
            break; // nothing more fits: a further pass would find the same drives
        if (header->arrayCount < kSettingsTable) {
            draft.arraySecure[header->arrayCount] = group.secure;
            draft.arrayProtection[header->arrayCount] = group.protection;
        }
        ++header->arrayCount;
    }
    return 0;
}

// The cache policy byte of the planned drives, from the adapter's defaults.
uint8_t autoConfigCachePolicy(Adapter* adapter, const uint8_t* info, uint8_t* stripe) {
    uint8_t readPolicy = 0, writePolicy = 0, badBbu = 0;
    adapter->getDefaultStrpSz(stripe);
    adapter->getDefaultRdPolicy(&readPolicy);
    adapter->getDefaultWrPolicy(&writePolicy);
    adapter->getDefaultWriteCacheBadBBU(&badBbu);
    uint8_t readBits = (readPolicy == 1 || readPolicy == 2) ? 0x04 : 0;
    uint8_t writeBits = 0;
    if (writePolicy == 2)
        writeBits = 2;
    else if (writePolicy == 1)
        writeBits = ((info[kWriteBackRule] & 1) || badBbu) ? 1 : 0;
    if (writeBits == 1 && badBbu)
        writeBits = 0x11;
    return static_cast<uint8_t>((writeBits & 0x13) | (readBits & 0x0C));
}

// Whether a drive of the array has a phy type other than 1.
bool autoArrayHasOtherPhy(const AutoConfigDraft& draft, const uint8_t* array, uint16_t n) {
    bool anyNotType1 = false;
    for (uint16_t d = 0; d < n; ++d) {
        uint16_t id = loadLe16(array + 32 + d * draft.driveEntrySize());
        for (const Drive& drive : draft.drives) {
            uint8_t p = 0;
            if (drive.deviceId == id && drive.pd->getPhyDeviceType(&p) == 0 && p != 1)
                anyNotType1 = true;
        }
    }
    return anyNotType1;
}

// Blocks per drive of a virtual drive of `size` blocks at level prl.
uint64_t autoBlocksPerDrive(uint8_t prl, uint64_t size, uint16_t n) {
    switch (prl) {
    case kRaid0:
        return n ? size / n : 0;
    case kRaid5:
        return n > 1 ? size / (n - 1) : 0;
    case kRaid6:
        return n > 2 ? size / (n - 2) : 0;
    default:
        return size;
    }
}

// The first target id neither the controller nor the record uses (-1: none).
int32_t autoConfigTargetId(RmDataQmx* self, const AutoConfigDraft& draft, uint32_t ldAt) {
    for (uint32_t t = 0; t < draft.info[kMaxVds]; ++t) {
        bool used = self->isTargetIdAlreadyUsed(static_cast<uint8_t>(t), 0) ||
                    self->isTargetIdPinned(static_cast<uint8_t>(t));
        for (uint16_t l = 0; l < draft.header->logDrvCount && !used; ++l)
            used = draft.record[ldAt + l * sizeof(HX_LD_CONFIG)] == t;
        if (!used)
            return static_cast<int32_t>(t);
    }
    return -1;
}

// Plans one virtual drive on each array written, after the arrays.
void planAutoConfigVds(RmDataQmx* self, AutoConfigDraft& draft, uint8_t mode, uint8_t stripe,
                       uint8_t cachePolicy) {
    HX_CONFIG_DATA* header = draft.header;
    const uint8_t* info = draft.info;
    bool raid5 = (info[kRaidLevels] >> 2) & 1, raid6 = (info[kRaidLevels] >> 4) & 1;
    uint32_t ldAt = sizeof(HX_CONFIG_DATA) + header->arrayCount * draft.arraySize;
    for (uint16_t a = 0; a < header->arrayCount && header->logDrvCount < info[kMaxVds]; ++a) {
        const uint8_t* array = draft.arrayAt(a);
        uint16_t n = draft.extended ? loadLe16(array + 8) : array[8];
        uint64_t arrayBlocks = loadLe64(array);
        int32_t targetId = autoConfigTargetId(self, draft, ldAt);
        if (targetId < 0)
            continue;
        uint8_t level = kRaid0;
        uint64_t plain = arrayBlocks * n, redundant = 0;
        if (n == 2) {
            level = kRaid1;
            redundant = arrayBlocks;
        } else if (n > 2 && raid6) {
            level = kRaid6;
            redundant = arrayBlocks * (n - 2);
        } else if (n > 2 && raid5) {
            level = kRaid5;
            redundant = arrayBlocks * (n - 1);
        }
        if (plain == 0 && redundant == 0)
            break;
        if (mode == 1 && level == kRaid0)
            continue;
        uint8_t prl = mode ? level : static_cast<uint8_t>(kRaid0);
        uint64_t size = (mode && prl) ? redundant : plain;
        bool anyNotType1 = autoArrayHasOtherPhy(draft, array, n);
        // The LD configuration at position logDrvCount.
        HX_LD_CONFIG* ld =
            reinterpret_cast<HX_LD_CONFIG*>(draft.record + ldAt + header->logDrvCount * sizeof(HX_LD_CONFIG));
        memset(ld, 0, sizeof(HX_LD_CONFIG));
        uint64_t mask = 0;
        QmxData::getPdBlkSzMask(stripe, &mask);
        ld->targetId = static_cast<uint8_t>(targetId);
        ld->primaryRaidLevel = prl;
        ld->raidLevelQualifier = (prl == kRaid5 || prl == kRaid6) ? 3 : 0;
        ld->numDrives = static_cast<uint8_t>(n);
        ld->state = 3;
        ld->stripeSize = stripe;
        ld->defaultCachePolicy = cachePolicy;
        ld->currentCachePolicy = cachePolicy;
        ld->diskCachePolicy = 2;
        ld->powerSavings = anyNotType1 ? info[kPowerSavings] : 254;
        ld->spanDepth = 1;
        ld->encryptionType = a < kSettingsTable ? draft.arraySecure[a] : 0;
        ld->protectionInfo = a < kSettingsTable ? draft.arrayProtection[a] : 0;
        ld->span[0].startBlock = 0;
        ld->span[0].numBlocks = autoBlocksPerDrive(prl, size, n) & mask;
        ld->span[0].arrayRef = draft.extended ? loadLe16(array + 12) : loadLe16(array + 10);
        ++header->logDrvCount;
    }
}

} // namespace

int32_t RmDataQmx::createAutoConfig(void* out, uint8_t mode, uint8_t security, uint8_t protection) {
    DebugScope scope("RmDataQmx::createAutoConfig");
    RaidManager* manager = RaidManager::getInstance(controller);
    Adapter* adapter = nullptr;
    if (!out || !manager || manager->getAdapter(&adapter) != 0 || !adapter)
        return -1;
    AutoConfigDraft draft;
    draft.extended = adapter->isSupportHxArrayExt() != 0;
    std::vector<uint8_t> info(kCtrlInfoSize, 0);
    DcmdQmxDpParams params(HX_DCMD_CTRL_GET_INFO, 0, 0, 0, info.data(), kCtrlInfoSize);
    int32_t status = controller->execute(&params);
    if (status != 0)
        return status;
    draft.info = info.data();
    draft.record = static_cast<uint8_t*>(out);
    draft.header = reinterpret_cast<HX_CONFIG_DATA*>(draft.record);
    draft.arraySize = draft.extended ? sizeof(HX_ARRAY_EXT) : sizeof(HX_ARRAY);
    HX_CONFIG_DATA* header = draft.header;
    memset(draft.record, 0, sizeof(HX_CONFIG_DATA));

    if (!pdListPtr_ && (getPdList(&pdListPtr_) != 0 || !pdListPtr_))
        return -1;
    collectAutoConfigDrives(pdListPtr_, draft);
    status = buildAutoConfigArrays(this, draft, mode, security, protection);
    if (status != 0)
        return status;

    if (info[kMaxVds] == 0)
        return -1;
    uint8_t stripe = 0;
    uint8_t cachePolicy = autoConfigCachePolicy(adapter, draft.info, &stripe);
    planAutoConfigVds(this, draft, mode, stripe, cachePolicy);

    uint8_t first[kHxConfigReadDefaultLength] = {};
    DcmdQmxDpParams read(HX_DCMD_CFG_READ, draft.extended ? 2 : 0, 0, 0, first, 0);
    read.setBufferSize(sizeof(first));
    status = controller->execute(&read);
    if (status != 0)
        return status;
    const HX_CONFIG_DATA* own = reinterpret_cast<const HX_CONFIG_DATA*>(first);
    // The arrays were written in the controller's own array form.
    header->arraySize = static_cast<uint16_t>(draft.arraySize);
    header->logDrvSize = sizeof(HX_LD_CONFIG);
    header->sparesSize = sizeof(HX_SPARE);
    header->size =
        static_cast<uint32_t>(header->arrayCount * header->arraySize +
                              header->logDrvCount * (own->logDrvSize ? own->logDrvSize : 256u) + 32 +
                              header->sparesCount * (own->sparesSize ? own->sparesSize : 40u));
    return header->logDrvCount > 0 ? 0 : -1;
}
