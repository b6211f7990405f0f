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

int32_t RmDataQmx::createAutoConfig(void* out, uint8_t mode, uint8_t security, uint8_t protection) {
    DebugScope scope("RmDataQmx::createAutoConfig");
    RaidManager* manager = RaidManager::getInstance(controller);
    Adapter* adapter = nullptr;
    if (!out || !manager || manager->getAdapter(&adapter) != 0 || !adapter)
        return -1;
    bool extended = adapter->isSupportHxArrayExt() != 0;
    std::vector<uint8_t> info(kCtrlInfoSize, 0);
    DcmdQmxDpParams params(HX_DCMD_CTRL_GET_INFO, 0, 0, 0, info.data(), kCtrlInfoSize);
    int32_t status = controller->execute(&params);
    if (status != 0)
        return status;
    uint8_t* record = static_cast<uint8_t*>(out);
    HX_CONFIG_DATA* header = reinterpret_cast<HX_CONFIG_DATA*>(record);
    uint32_t arraySize = extended ? sizeof(HX_ARRAY_EXT) : sizeof(HX_ARRAY);
    memset(record, 0, sizeof(HX_CONFIG_DATA));
    uint8_t arraySecure[kSettingsTable] = {}, arrayProtection[kSettingsTable] = {};

    if (!pdListPtr_ && (getPdList(&pdListPtr_) != 0 || !pdListPtr_))
        return -1;
    uint8_t table[256];
    uint64_t sizes[256] = {};
    memset(table, kUnusable, sizeof(table));
    std::vector<Drive> drives;
    for (uint16_t i = 0; i < pdListPtr_->getCount(); ++i) {
        PhysicalDevice* pd = pdListPtr_->get(i);
        uint16_t id = 0xFFFF, encl = 0xFFFF, state = 0xFFFF;
        if (!pd || pd->getDeviceId(&id) != 0 || id > 255)
            continue;
        pd->getEnclDeviceId(&encl);
        pd->getFwState(&state);
        pd->getCoercedSize(&sizes[id]);
        drives.push_back({pd, id});
        if (encl == id || (state != kFree && state != kOnline))
            table[id] = kUnusable;
        else
            table[id] = static_cast<uint8_t>(state);
    }
    bool raid5 = (info[kRaidLevels] >> 2) & 1, raid6 = (info[kRaidLevels] >> 4) & 1;
    bool securityRule = (info[kSecurityRule] >> 3) & 1;
    bool unequal = false;

    bool incomplete = true;
    while (incomplete && header->arrayCount < info[kMaxArrays]) {
        incomplete = false;
        Group group;
        for (const Drive& drive : drives) {
            uint8_t holdsForeign = 0;
            drive.pd->doesPdContainFrnCfg(&holdsForeign);
            if (holdsForeign || table[drive.deviceId] != kFree)
                continue;
            uint8_t p = 0, i = 0;
            uint16_t fde = 0, pi = 0;
            drive.pd->getPhyDeviceType(&p);
            drive.pd->getDeviceInterface(&i);
            drive.pd->getPDfdeState(&fde);
            drive.pd->getPDPIType(&pi);
            if (group.ids.empty()) {
                group.size = sizes[drive.deviceId];
                group.phyType = p;
                group.interface = i;
                group.protection = pi ? protection : 0;
                if (securityRule)
                    group.secure = (security == 1 && fde) ? 1 : 0;
                else
                    group.secure = (security == 1 && !fde) ? 0 : security;
            } else {
                bool mixed = false;
                bool fits = sizes[drive.deviceId] == group.size && mixFits(info.data(), group, p, i, &mixed);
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
        size_t need = mode == 1 ? 2 : 1;
        if (group.ids.empty())
            break;
        if (group.ids.size() < need) {
            table[group.ids[0]] = kUnusable; // a lone drive under mode 1
            continue;
        }
        int32_t taken =
            addToArray(this, record, info.data(), table, sizes, group.ids, extended, drives, &unequal);
        if (taken < 0)
            return taken;
        if (taken == 0)
            break; // nothing more fits: a further pass would find the same drives
        if (header->arrayCount < kSettingsTable) {
            arraySecure[header->arrayCount] = group.secure;
            arrayProtection[header->arrayCount] = group.protection;
        }
        ++header->arrayCount;
    }

    if (info[kMaxVds] == 0)
        return -1;
    uint8_t stripe = 0, readPolicy = 0, writePolicy = 0, badBbu = 0;
    adapter->getDefaultStrpSz(&stripe);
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
    uint8_t cachePolicy = static_cast<uint8_t>((writeBits & 0x13) | (readBits & 0x0C));

    uint32_t ldAt = sizeof(HX_CONFIG_DATA) + header->arrayCount * arraySize;
    for (uint16_t a = 0; a < header->arrayCount && header->logDrvCount < info[kMaxVds]; ++a) {
        const uint8_t* array = record + sizeof(HX_CONFIG_DATA) + a * arraySize;
        uint16_t n = extended ? loadLe16(array + 8) : array[8];
        uint64_t arrayBlocks = loadLe64(array);
        // The next free target id.
        int32_t targetId = -1;
        for (uint32_t t = 0; t < info[kMaxVds] && targetId < 0; ++t) {
            bool used = isTargetIdAlreadyUsed(static_cast<uint8_t>(t), 0) ||
                        isTargetIdPinned(static_cast<uint8_t>(t));
            for (uint16_t l = 0; l < header->logDrvCount && !used; ++l)
                used = record[ldAt + l * sizeof(HX_LD_CONFIG)] == t;
            if (!used)
                targetId = static_cast<int32_t>(t);
        }
        if (targetId < 0)
            continue;
        uint8_t level = 0;
        uint64_t plain = arrayBlocks * n, redundant = 0;
        if (n == 2) {
            level = 1;
            redundant = arrayBlocks;
        } else if (n > 2 && raid6) {
            level = 6;
            redundant = arrayBlocks * (n - 2);
        } else if (n > 2 && raid5) {
            level = 5;
            redundant = arrayBlocks * (n - 1);
        }
        if (plain == 0 && redundant == 0)
            break;
        if (mode == 1 && level == 0)
            continue;
        uint8_t prl = mode ? level : 0;
        uint64_t size = (mode && prl) ? redundant : plain;
        bool anyNotType1 = false;
        for (uint16_t d = 0; d < n; ++d) {
            uint16_t id =
                loadLe16(array + 32 + d * (extended ? sizeof(HX_ARRAY_EXT_DRIVE) : sizeof(HX_ARRAY_DRIVE)));
            for (const Drive& drive : drives) {
                uint8_t p = 0;
                if (drive.deviceId == id && drive.pd->getPhyDeviceType(&p) == 0 && p != 1)
                    anyNotType1 = true;
            }
        }
        // The LD configuration at position logDrvCount.
        HX_LD_CONFIG* ld =
            reinterpret_cast<HX_LD_CONFIG*>(record + ldAt + header->logDrvCount * sizeof(HX_LD_CONFIG));
        memset(ld, 0, sizeof(HX_LD_CONFIG));
        uint64_t perDrive = 0;
        switch (prl) {
        case 0:
            perDrive = n ? size / n : 0;
            break;
        case 5:
            perDrive = n > 1 ? size / (n - 1) : 0;
            break;
        case 6:
            perDrive = n > 2 ? size / (n - 2) : 0;
            break;
        default:
            perDrive = size;
            break;
        }
        uint64_t mask = 0;
        QmxData::getPdBlkSzMask(stripe, &mask);
        perDrive &= mask;
        ld->targetId = static_cast<uint8_t>(targetId);
        ld->primaryRaidLevel = prl;
        ld->raidLevelQualifier = (prl == 5 || prl == 6) ? 3 : 0;
        ld->numDrives = static_cast<uint8_t>(n);
        ld->state = 3;
        ld->stripeSize = stripe;
        ld->defaultCachePolicy = cachePolicy;
        ld->currentCachePolicy = cachePolicy;
        ld->diskCachePolicy = 2;
        ld->powerSavings = anyNotType1 ? info[kPowerSavings] : 254;
        ld->spanDepth = 1;
        ld->encryptionType = a < kSettingsTable ? arraySecure[a] : 0;
        ld->protectionInfo = a < kSettingsTable ? arrayProtection[a] : 0;
        ld->span[0].startBlock = 0;
        ld->span[0].numBlocks = perDrive;
        ld->span[0].arrayRef = extended ? loadLe16(array + 12) : loadLe16(array + 10);
        ++header->logDrvCount;
    }

    uint8_t first[kHxConfigReadDefaultLength] = {};
    DcmdQmxDpParams read(HX_DCMD_CFG_READ, extended ? 2 : 0, 0, 0, first, 0);
    read.setBufferSize(sizeof(first));
    status = controller->execute(&read);
    if (status != 0)
        return status;
    const HX_CONFIG_DATA* own = reinterpret_cast<const HX_CONFIG_DATA*>(first);
    // The arrays were written in the controller's own array form.
    header->arraySize = static_cast<uint16_t>(arraySize);
    header->logDrvSize = sizeof(HX_LD_CONFIG);
    header->sparesSize = sizeof(HX_SPARE);
    header->size =
        static_cast<uint32_t>(header->arrayCount * header->arraySize +
                              header->logDrvCount * (own->logDrvSize ? own->logDrvSize : 256u) + 32 +
                              header->sparesCount * (own->sparesSize ? own->sparesSize : 40u));
    (void)unequal;
    return header->logDrvCount > 0 ? 0 : -1;
}
