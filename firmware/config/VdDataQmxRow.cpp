// The list row of a virtual drive (configured and foreign), the shared cells
// (RAID level, drive-group number, SSD-cache column, scheduled consistency
// check), the legend and the overall health.
#include <cstdio>
#include <cstring>
#include <new>

#include "base/ByteOrder.h"
#include "base/Globals.h"
#include "firmware/config/ElementIds.h"
#include "firmware/config/VdDataQmx.h"
#include "firmware/records/HxLdInfo.h"
#include "model/Adapter.h"
#include "model/Array.h"
#include "model/DiskGroup.h"
#include "model/RaidManager.h"
#include "model/Span.h"
#include "model/VirtualDisk.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "output/SizeFormat.h"
#include "transport/Controller.h"
#include "transport/DpParams.h"

namespace {

const uint32_t kCtrlInfoSize = 2384;
const uint32_t kCtrlInfoOpcode = 0x01010000;
const uint32_t kCurrentSscSizeOffset = 1938;
const uint32_t kFailure = static_cast<uint32_t>(-1);

void setCell(json::Object* row, const char* name, const char* text) {
    (*row)[name] = json::String(text);
}

// States 0 to 2 have their own text; every other value is shown as optimal.
const char* stateText(uint8_t state) {
    switch (state) {
    case 0:
        return "OfLn";
    case 1:
        return "Pdgd";
    case 2:
        return "Dgrd";
    default:
        return "Optl";
    }
}

// Values without a case of their own, 0 included, are shown as read-write. getForeignVdInfo and
// getVdInfo read the value into a variable preset to 0, so a value that was not filled in also
// appears as "RW".
const char* accessText(uint8_t access) {
    switch (access) {
    case 2:
        return "RO";
    case 3:
        return "B";
    case 14:
        return "TRANS";
    case 15:
        return "HD";
    default:
        return "RW";
    }
}

// Joins three parts. Bit 0x04 decides read-ahead, since 4 and 12 both contain it; 0x10 matters
// only together with the write-back bit 0x01; cached IO needs both bits of 0x60. Policy 0x15 gives
// R, AWB and D, so "RAWBD", or "RFWBD" for oem 2.
void cacheText(uint8_t policy, uint32_t oem, char* out, size_t size) {
    uint8_t readAhead = policy & 0x0C;
    const char* read = (readAhead == 4 || readAhead == 12) ? "R" : "NR";
    const char* write = "WT";
    if (policy & 0x01)
        write = (policy & 0x10) ? (oem == 2 ? "FWB" : "AWB") : "WB";
    const char* io = (policy & 0x60) == 0x60 ? "C" : "D";
    snprintf(out, size, "%s%s%s", read, write, io);
}

} // namespace

// The buffer must hold 20 bytes and should be zeroed by the caller: a single-span volume with a
// level other than 0, 1, 5 or 6 returns success without writing to it.
uint32_t VdDataQmx::getRAIDLvl(char* out) {
    DebugScope scope("VdDataQmx::getRAIDLvl");
    uint8_t prl = 0, spanDepth = 0;
    uint32_t status = getPrl(&prl);
    if (status != 0)
        return status;
    status = getSpanDepth(&spanDepth);
    if (status != 0)
        return status;
    debugLog(4, "VdDataQmx::getRAIDLvl ID=%d prl=%d, spanDepth=%d", targetId(), prl, spanDepth);
    // Two or more spans turn the level into its nested form, so level 5 becomes "50". Levels
    // without such a form give an empty text.
    if (spanDepth >= 2) {
        const char* text = prl == 0 ? "00" : prl == 1 ? "10" : prl == 5 ? "50" : prl == 6 ? "60" : "";
        strcpy(out, text);
        return 0;
    }
    if (prl == 0 || prl == 5 || prl == 6) {
        snprintf(out, 20, "%d", prl);
    } else if (prl == 1) {
        strcpy(out, "1");
        RaidManager* manager = RaidManager::getInstance(controller);
        Adapter* adapter = nullptr;
        uint8_t treat = 0;
        // A single-span RAID 1 is shown as "10" if the adapter asks for that treatment and the
        // first array has more than two drives. "1" is written beforehand, so any query that fails
        // on the way leaves a usable answer.
        if (manager && manager->getAdapter(&adapter) == 0 && adapter &&
            adapter->isTreatR1EAsR10(&treat) == 0 && treat) {
            ArrayList<Span*>* spanList = nullptr;
            ArrayList<PhysicalDevice*>* drives = nullptr;
            Array* first = nullptr;
            // The order of the conditions matters: each one obtains or tests the pointer that the
            // next one dereferences.
            if (getSpanList(&spanList) == 0 && spanList && spanList->getCount() > 0 && spanList->get(0) &&
                spanList->get(0)->getArray(&first) == 0 && first && first->getPdList(&drives) == 0 &&
                drives && drives->getCount() > 2)
                strcpy(out, "10");
        }
    }
    return 0;
}

// Numbers the drive groups in list order, leaving out those that hold an EPD volume. The result is
// 0 even if no volume matches, and dgNumber then keeps the caller's value, so it has to be
// initialized.
uint32_t VdDataQmx::getDgIndex(uint16_t wantedTargetId, uint8_t& dgNumber) {
    DebugScope scope("VdDataQmx::getDgIndex");
    RaidManager* manager = RaidManager::getInstance(controller);
    if (!manager)
        return kFailure;
    ArrayList<DiskGroup*>* groups = nullptr;
    int32_t status = manager->getDiskGroupList(&groups);
    if (status != 0)
        return static_cast<uint32_t>(status);
    uint8_t counter = 0;
    uint8_t groupCount = groups ? static_cast<uint8_t>(groups->getCount()) : 0;
    // The counter advances with the index, also past a null group; an EPD volume is what makes the
    // two drift apart.
    for (uint8_t g = 0; g < groupCount; ++g, ++counter) {
        DiskGroup* group = groups->get(g);
        if (!group)
            continue;
        ArrayList<Array*>* arrays = nullptr;
        uint32_t result = group->getArrayList(&arrays);
        if (result != 0)
            return result;
        uint8_t arrayCount = arrays ? static_cast<uint8_t>(arrays->getCount()) : 0;
        for (uint8_t a = 0; a < arrayCount; ++a) {
            Array* array = arrays->get(a);
            if (!array)
                return kFailure;
            ArrayList<VirtualDisk*>* vds = nullptr;
            result = array->getVdList(&vds);
            if (result != 0)
                return result;
            uint8_t vdCount = vds ? static_cast<uint8_t>(vds->getCount()) : 0;
            for (uint8_t v = 0; v < vdCount; ++v) {
                VirtualDisk* vd = vds->get(v);
                if (!vd)
                    continue;
                if (vd->isVolumeEPD()) {
                    // Cancels the increment at the end of this group. If group 0 has one array
                    // with an EPD volume, the counter wraps from 0 to 255 and the increment brings
                    // it back to 0, so group 1 is shown as 0.
                    --counter;
                    break;
                }
                VdId* id = dynamic_cast<VdId*>(vd->getId());
                if (id && id->getTargetId() == wantedTargetId) {
                    dgNumber = counter;
                    // Leaves just the loop over this array's volumes; the remaining arrays and
                    // groups are still visited.
                    break;
                }
            }
        }
    }
    debugLog(4, "VdDataQmx::getDgIndex targetId=%d, dgNum =%d", wantedTargetId, dgNumber);
    return 0;
}

// Writes at most two characters and the terminator. A dash means the volume is not cached, or the
// cache state is neither 1 nor 2.
uint32_t VdDataQmx::getCacheDetails(uint8_t wantedTargetId, char* out) {
    DebugScope scope("VdDataQmx::getCacheDetails");
    RaidManager* manager = RaidManager::getInstance(controller);
    if (!manager)
        return kFailure;
    uint8_t cached = 0;
    int32_t status = manager->getSSDCachingStatus(wantedTargetId, &cached);
    if (status != 0)
        return static_cast<uint32_t>(status);
    debugLog(4, "VdDataQmx::getCacheDetails SSDCachingStatus=%s", cached ? "Yes" : "No");
    if (!cached) {
        strcpy(out, "-");
        return 0;
    }
    uint8_t state = 0;
    status = manager->getCindrelState(&state);
    if (status != 0)
        return static_cast<uint32_t>(status);
    strcpy(out, state == 2 ? "RW" : state == 1 ? "R" : "-");
    return 0;
}

// Changes on only after the mode was read, so callers must test the status first; the rows show a
// dash if it is nonzero.
uint32_t VdDataQmx::getCcSchedStatus(bool& on) {
    DebugScope scope("VdDataQmx::getCcSchedStatus");
    RaidManager* manager = RaidManager::getInstance(controller);
    Adapter* adapter = nullptr;
    if (!manager || manager->getAdapter(&adapter) != 0 || !adapter)
        return kFailure;
    uint8_t mode = 0;
    uint32_t status = adapter->getCcSchedMode(&mode);
    if (status == 0)
        on = mode != 0;
    return status;
}

// Shared by the configured and the foreign row. It returns at the first failing query, and the
// cells set up to then stay in the row. Statuses are narrowed to one byte, so a failure of -1
// arrives at the callers as 255.
uint8_t VdDataQmx::addTypeToCacheCells(json::Object* row, Adapter* adapter, const char* level,
                                       uint8_t sscdType, uint8_t flags, uint32_t oem, const char* caller) {
    DebugScope scope("VdDataQmx::addTypeToCacheCells");
    char cell[20];
    memset(cell, 0, sizeof(cell));
    // For a cache volume of type 2 the fixed text "R1-EC" replaces the level; other types put the
    // level after a prefix, such as "Cnd1". The longest prefix has 11 characters, which leaves
    // enough of the 20 bytes for a level of two digits.
    if (isVdSSCD()) {
        if (sscdType == 2)
            strcpy(cell, "R1-EC");
        else
            snprintf(cell, sizeof(cell), adapter->isCtrlOmbrelHalvorn() ? "OmbrelCache%s" : "Cnd%s", level);
    } else {
        // Needs both bit 0 of the flags and a matching type on all drives. The flag is tested
        // first, so the drives are not queried when it is clear.
        snprintf(cell, sizeof(cell), (flags & 1) && allDrivesHavePhyType2() ? "Ombrel%s" : "RAID%s", level);
    }
    setCell(row, "TYPE", cell);
    uint8_t status = 0;
    uint8_t state = 0;
    if ((status = static_cast<uint8_t>(getState(&state))) != 0)
        return status;
    setCell(row, "State", stateText(state));
    uint8_t access = 0;
    readParameter(kLdParCurrentAccess, &access, caller);
    setCell(row, "Access", accessText(access));
    uint8_t consistent = 0;
    if ((status = static_cast<uint8_t>(getConsistentState(&consistent))) != 0)
        return status;
    setCell(row, "Consist", consistent ? "Yes" : "No");
    uint8_t policy = 0;
    if ((status = static_cast<uint8_t>(getCurrentCachePolicy(&policy))) != 0)
        return status;
    if ((status = static_cast<uint8_t>(getHxLdProperties())) != 0)
        return status;
    memset(cell, 0, sizeof(cell));
    cacheText(policy, oem, cell, sizeof(cell));
    setCell(row, "Cache", cell);
    return 0;
}

// The list row scales the blocks by the drive's block size; the foreign row
// counts 512-byte blocks.
uint8_t VdDataQmx::addSizeAndNameCells(json::Object* row, uint8_t sscdType, bool byBlockSize) {
    DebugScope scope("VdDataQmx::addSizeAndNameCells");
    uint8_t status = 0;
    uint64_t blocks = 0;
    // The size source depends on the volume: a nonzero type takes it from the volume's info
    // record, whose read can fail the row, while type 0 uses getVdSize, whose result is not
    // tested.
    if (sscdType != 0) {
        if ((status = static_cast<uint8_t>(getHxLdInfo())) != 0)
            return status;
        blocks = ldInfo ? ldInfo->size : 0;
    } else {
        getVdSize(&blocks);
    }
    // Half the block count is the size in KB for 512-byte blocks. For the list row a block size of
    // 4096 replaces it by blocks * 4, so 1000 blocks give 4000 KB instead of 500.
    uint64_t kb = blocks >> 1;
    if (byBlockSize) {
        uint16_t blockSize = 0;
        getBlockSizeOfVd(&blockSize);
        if (blockSize != 0 && blockSize != 512)
            kb = blocks * (blockSize / 1024);
    }
    char size[64];
    memset(size, 0, sizeof(size));
    int formatted = gOemWording ? formatSizeIec(kb, size) : formatSize(kb, size);
    if (formatted != 0)
        return static_cast<uint8_t>(formatted);
    setCell(row, "Size", size);
    if ((status = static_cast<uint8_t>(loadProperties())) != 0)
        return status;
    // One byte more than the firmware's field, so a name that fills the whole field is still
    // terminated.
    char name[kLdPropNameLength + 1];
    memset(name, 0, sizeof(name));
    if (ldProperties)
        memcpy(name, ldProperties + kLdPropName, kLdPropNameLength);
    setCell(row, "Name", name);
    return 0;
}

// Builds the row from the shared helpers and gives up at the first required value that fails,
// which can leave a partly filled row. The null checks return kFailure, but statuses from the
// queries are narrowed to a byte, so callers should compare with 0 and not with one failure value.
uint32_t VdDataQmx::getVdInfo(json::Object* row) {
    DebugScope scope("VdDataQmx::getVdInfo");
    if (!row)
        return kFailure;
    uint16_t target = targetId();
    RaidManager* manager = RaidManager::getInstance(controller);
    Adapter* adapter = nullptr;
    if (!manager)
        return kFailure;
    uint8_t status = static_cast<uint8_t>(manager->getAdapter(&adapter));
    if (status != 0 || !adapter)
        return status ? status : 0xFF;
    uint32_t oem = 0;
    if ((status = static_cast<uint8_t>(adapter->getOem(&oem))) != 0)
        return status;
    // Preset because getDgIndex succeeds without writing it when no group contains the volume; the
    // cell then shows group 0.
    uint8_t dg = 0;
    if ((status = static_cast<uint8_t>(getDgIndex(target, dg))) != 0)
        return status;
    char cell[20];
    snprintf(cell, sizeof(cell), "%u/%u", dg, target);
    setCell(row, "DG/VD", cell);
    debugLog(3, "VdDataQmx::getVdInfo displaying VD ID=%s ", cell);

    char level[20];
    memset(level, 0, sizeof(level));
    if ((status = static_cast<uint8_t>(getRAIDLvl(level))) != 0)
        return status;
    uint8_t sscdType = 0;
    getSSCDType(&sscdType);
    uint8_t flags = 0;
    readParameter(kLdParFlags, &flags, "getVdInfo");
    if ((status = addTypeToCacheCells(row, adapter, level, sscdType, flags, oem, "getVdInfo")) != 0)
        return status;

    uint8_t ssc = 0;
    if ((status = static_cast<uint8_t>(adapter->isSSCSupported(&ssc))) != 0)
        return status;
    memset(cell, 0, sizeof(cell));
    // Without adapter support for the SSD cache neither the caching status nor the controller's
    // information is queried.
    if (!ssc) {
        strcpy(cell, "-");
    } else {
        if ((status = static_cast<uint8_t>(getCacheDetails(static_cast<uint8_t>(target), cell))) != 0)
            return status;
        uint8_t* info = new (std::nothrow) uint8_t[kCtrlInfoSize];
        if (!info)
            return 0xFF;
        memset(info, 0, kCtrlInfoSize);
        DcmdQmxDpParams params(kCtrlInfoOpcode, 0, 0, 0, info, kCtrlInfoSize, 0, 0);
        params.setBufferSize(kCtrlInfoSize);
        status = static_cast<uint8_t>(controller ? controller->execute(&params) : -1);
        // The value is taken out before the buffer is freed, and the status is tested after that,
        // so the buffer is released on success and failure alike.
        uint16_t currentSsc = ByteReader(info, kCtrlInfoSize).u16(kCurrentSscSizeOffset);
        delete[] info;
        if (status != 0)
            return status;
        // A current cache size of 0 overrides what getCacheDetails found: a volume marked "RW" is
        // still shown with a dash.
        if (currentSsc == 0)
            strcpy(cell, "-");
    }
    setCell(row, "Cnd", cell);

    bool on = false;
    setCell(row, "sCC", getCcSchedStatus(on) != 0 ? "-" : on ? "ON" : "OFF");

    return addSizeAndNameCells(row, sscdType, true);
}

// Follows getVdInfo with three differences: the cache column is not checked against the
// controller's current cache size, the size is counted in 512-byte blocks, and an EPD column is
// added at the end.
uint32_t VdDataQmx::getForeignVdInfo(json::Object* row) {
    DebugScope scope("VdDataQmx::getForeignVdInfo");
    if (!row)
        return kFailure;
    uint16_t target = targetId();
    RaidManager* manager = RaidManager::getInstance(controller);
    Adapter* adapter = nullptr;
    if (!manager)
        return kFailure;
    uint8_t status = static_cast<uint8_t>(manager->getAdapter(&adapter));
    if (status != 0 || !adapter)
        return status ? status : 0xFF;
    uint8_t dg = 0;
    if ((status = static_cast<uint8_t>(getDgIndex(target, dg))) != 0)
        return status;
    char cell[20];
    snprintf(cell, sizeof(cell), "%u/%u", dg, target);
    setCell(row, "DG/VD", cell);
    debugLog(3, "VdDataQmx::getForeignVdInfo displaying VD ID=%s ", cell);
    char level[20];
    memset(level, 0, sizeof(level));
    if ((status = static_cast<uint8_t>(getRAIDLvl(level))) != 0)
        return status;
    uint32_t oem = 0;
    // Not tested here, while getVdInfo fails on it. If oem stays 0, the cache cell uses the "AWB"
    // wording.
    adapter->getOem(&oem);
    uint8_t sscdType = 0;
    getSSCDType(&sscdType);
    uint8_t flags = 0;
    readParameter(kLdParFlags, &flags, "getForeignVdInfo");
    if ((status = addTypeToCacheCells(row, adapter, level, sscdType, flags, oem, "getForeignVdInfo")) != 0)
        return status;
    uint8_t ssc = 0;
    if ((status = static_cast<uint8_t>(adapter->isSSCSupported(&ssc))) != 0)
        return status;
    memset(cell, 0, sizeof(cell));
    if (!ssc)
        strcpy(cell, "-");
    else if ((status = static_cast<uint8_t>(getCacheDetails(static_cast<uint8_t>(target), cell))) != 0)
        return status;
    setCell(row, "Cnd", cell);
    bool on = false;
    setCell(row, "sCC", getCcSchedStatus(on) != 0 ? "-" : on ? "ON" : "OFF");
    if ((status = addSizeAndNameCells(row, sscdType, false)) != 0)
        return status;
    // Bit 2 of the same flags byte whose bit 0 takes part in choosing the TYPE text.
    setCell(row, "EPD", (flags & 4) ? "Y" : "N");
    return 0;
}

// Maps the state to a pair: 0 gives health 3 with reason 4, states 1 and 2 give health 1 with
// reason 5, and anything else gives health 0. Either pointer may be null. In the last case reason
// is not written, so the caller has to preset it.
uint32_t VdDataQmx::getVDOverAllHealth(uint32_t* health, uint32_t* reason) {
    DebugScope scope("VdDataQmx::getVDOverAllHealth");
    // Loads the properties first, so that a failed read is returned as a status and not reported
    // as a volume in state 0.
    uint32_t status = getHxLdProperties();
    if (status != 0)
        return status;
    uint8_t state = 0;
    readParameter(kLdParState, &state, "getVDOverAllHealth");
    if (health)
        *health = 0;
    if (state == 0) {
        if (health)
            *health = 3;
        if (reason)
            *reason = 4;
    } else if (state == 1 || state == 2) {
        if (health)
            *health = 1;
        if (reason)
            *reason = 5;
    }
    debugLog(4, "VdDataQmx::getVDOverAllHealth ID=%d vdHealth=%d reasonCode=%d", targetId(),
             health ? *health : 0, reason ? *reason : 0);
    return 0;
}

// gOemWording takes precedence over oemCode. Code 2 explains "FWB" where the other texts explain
// "AWB", in step with cacheText, so a new abbreviation there needs an entry in each variant here.
std::string VdDataQmx::getVdLegend(uint32_t oemCode) {
    DebugScope scope("VdDataQmx::getVdLegend");
    static const char kTail[] =
        "Optl=Optimal|RO=Read Only|RW=Read Write|HD=Hidden|TRANS=TransportReady|B=Blocked|\n"
        "Consist=Consistent|R=Read Ahead Always|NR=No Read Ahead|WB=WriteBack|\n";
    if (gOemWording)
        return std::string("DG=Arrays|VD=Virtual Drive/Logical Drive|EID=Enclosure Device ID|Rec=Recovery\n"
                           "Cnd=Cindrel|OfLn=OffLine|Pdgd=Partially Degraded|Dgrd=Degraded\n") +
               kTail +
               "AWB=Always WriteBack|WT=WriteThrough|C=Cached IO|D=Direct IO|sCC=Scheduled\nCheck "
               "Consistency\n";
    if (oemCode == 2)
        return std::string("Cnd=Cindrel|Rec=Recovery|OfLn=OffLine|Pdgd=Partially Degraded|Dgrd=Degraded\n") +
               kTail +
               "FWB=Force WriteBack|WT=WriteThrough|C=Cached IO|D=Direct IO|sCC=Scheduled\nCheck "
               "Consistency\n";
    return std::string("EID=Enclosure Device ID| VD=Virtual Drive| DG=Drive Group|Rec=Recovery\n"
                       "Cnd=Cindrel|OfLn=OffLine|Pdgd=Partially Degraded|Dgrd=Degraded\n") +
           kTail +
           "AWB=Always WriteBack|WT=WriteThrough|C=Cached IO|D=Direct IO|sCC=Scheduled\nCheck Consistency\n";
}
