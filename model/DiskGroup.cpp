/*
 * Models a drive group as an owned list of borrowed arrays, derives its capacity, free space and
 * health from them, and builds the topology table. The list appears with the first addArray; until
 * then the array-based methods report failure or zero. Capacity runs from the smallest array size
 * through the RAID formula for one span to the group total. showTopology gathers shared column
 * texts from the first virtual drive of the first array, then adds the group row, the arrays with
 * their drives, and the spares. One JSON row object is reused throughout, so a column left unset
 * keeps its previous value.
 */
#include "model/DiskGroup.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "base/Globals.h"
#include "base/RaidLevel.h"
#include "model/Adapter.h"
#include "model/Array.h"
#include "model/PhysicalDevice.h"
#include "model/RaidManager.h"
#include "model/Spare.h"
#include "model/VirtualDisk.h"
#include "output/Json.h"
#include "output/SizeFormat.h"

namespace {

// Methods that return a size pass this value on widened to 64 bits, which gives 4294967295 and not
// UINT64_MAX.
const uint32_t kFailure = static_cast<uint32_t>(-1);

const char* yesNo(uint64_t value) {
    return value ? "Y" : "N";
}

// Data capacity of n drives of one span of the given size, by RAID level; 0 for a
// level without a formula or a drive count that leaves no data drive.
uint64_t spanCapacity(uint8_t level, uint64_t n, uint64_t size) {
    // With drives of 1000 blocks, four in RAID 5 give 3000 and four in RAID 6 give 2000. Five in
    // RAID 1 also give 2000, because the integer division drops the odd drive. The guards for RAID
    // 5 and 6 keep the unsigned subtraction from wrapping when there are too few drives.
    switch (level) {
    case kRaid0:
        return n * size;
    case kRaid1:
        return (n / 2) * size;
    case kRaid5:
        return n >= 1 ? (n - 1) * size : 0;
    case kRaid6:
        return n >= 2 ? (n - 2) * size : 0;
    default:
        return 0;
    }
}

// Column texts worked out once per table by showTopology and repeated on many rows. The plain char
// pointers refer to string literals, so nothing here has to be freed.
struct TopologyTexts {
    std::string groupSize;
    std::string missingSize;
    std::string type;
    const char* tr;
    const char* pdc;
    const char* pi;
    const char* sed;
    std::string vq3;
    const char* bt;
};

std::string sizeText(uint64_t kib, bool iec) {
    char text[80];
    // Makes the result an empty string should the formatter write nothing.
    text[0] = '\0';
    if (iec)
        formatSizeIec(kib, text);
    else
        formatSize(kib, text);
    return text;
}

// The member of a display row, Null when the row lacks it.
json::UnknownElement member(const json::Object& row, const char* name) {
    return row[name];
}

} // namespace

// The same data object is held twice: the base's pointer owns and deletes it, while dgData is only
// a typed view and must not be deleted here.
DiskGroup::DiskGroup(DgData* data, Controller* controller)
    : RaidElement(data, controller), dgData(data), arrays(nullptr) {}

DiskGroup::~DiskGroup() {
    delete arrays;
}

RaidElement* DiskGroup::create(RaidElementData* data, Controller* controller) {
    DgData* dgData = dynamic_cast<DgData*>(data);
    if (!dgData)
        return nullptr;
    // Null as well when memory runs out. Whenever null comes back, the data object has not been
    // deleted and remains the caller's to release.
    return new (std::nothrow) DiskGroup(dgData, controller);
}

uint32_t DiskGroup::addArray(::Array* array) {
    // The list is created on the first call, so a null list is how the other methods recognise a
    // group without arrays.
    if (!arrays) {
        arrays = new (std::nothrow) ArrayList<::Array*>(4);
        if (!arrays)
            return kFailure;
    }
    arrays->add(array);
    return 0;
}

uint32_t DiskGroup::getArrayList(ArrayList<::Array*>** list) {
    if (!arrays)
        return kFailure;
    *list = arrays;
    // The caller receives the group's own list, not a copy, and must not delete it.
    return 0;
}

uint16_t DiskGroup::getArrayCount() {
    return arrays ? arrays->getCount() : 0;
}

uint64_t DiskGroup::getMinArraySize() {
    ArrayList<::Array*>* list = nullptr;
    uint32_t status = getArrayList(&list);
    if (status != 0)
        return status;
    // Starts above any real size so that the first array replaces it; a list with no entries would
    // return this start value.
    uint64_t smallest = UINT64_MAX;
    for (uint16_t i = 0; i < list->getCount(); ++i) {
        ::Array* array = list->get(i);
        uint64_t size = 0;
        // A null entry counts as a failure, and a single unreadable array ends the search with its
        // status instead of a size.
        status = array ? array->getSize(&size) : kFailure;
        if (status != 0)
            return status;
        if (size < smallest)
            smallest = size;
    }
    return smallest;
}

uint64_t DiskGroup::getArrayCapacity(uint16_t arrayIndex) {
    ArrayList<::Array*>* list = nullptr;
    uint32_t status = getArrayList(&list);
    if (status != 0)
        return status;
    // Checked before the entries are fetched, because the index comes from the caller.
    if (arrayIndex >= list->getCount() || list->getCount() == 0)
        return 0;
    ::Array* first = list->get(0);
    ::Array* array = list->get(arrayIndex);
    ArrayList<VirtualDisk*>* vds = nullptr;
    // The RAID level comes from the first virtual drive of the first array and is applied to
    // whichever array is asked for. The conditions below run in order, so the list is only touched
    // after getVdList has succeeded.
    uint8_t level = 0xFF;
    if (!first || first->getVdList(&vds) != 0 || vds->getCount() == 0 || !vds->get(0) ||
        vds->get(0)->getPrl(&level) != 0)
        return 0;
    // This read only tests that the array can report its size; the value used in the formula is
    // the smallest size in the group.
    uint64_t size = 0;
    if (!array || array->getSize(&size) != 0)
        return 0;
    ArrayList<PhysicalDevice*>* drives = nullptr;
    // If the drive list cannot be read the count is 0, which makes the capacity 0 at every level.
    uint64_t n = array->getPdList(&drives) == 0 ? drives->getCount() : 0;
    // Each span contributes only as much per drive as the smallest array offers. With arrays of
    // 1000 and 1200 blocks, a three-drive RAID 5 span gives (3 - 1) * 1000 = 2000 for either one.
    return spanCapacity(level, n, getMinArraySize());
}

uint64_t DiskGroup::getCapacity() {
    uint16_t count = getArrayCount();
    if (count == 0)
        return 0;
    uint64_t smallest = UINT64_MAX;
    for (uint16_t i = 0; i < count; ++i) {
        uint64_t capacity = getArrayCapacity(i);
        if (capacity < smallest)
            smallest = capacity;
    }
    // Spans are counted as equal to the smallest one: two spans of 2000 blocks give 4000. One span
    // that yields 0 therefore makes the whole group 0.
    return smallest * count;
}

uint64_t DiskGroup::getArrayFreeSpace(uint16_t arrayIndex) {
    if (!arrays || arrayIndex >= arrays->getCount() || !arrays->get(arrayIndex))
        return 0;
    ::Array* array = arrays->get(arrayIndex);
    // The list and its segments belong to this method once the call succeeds, hence the deletes
    // below.
    SpaceList* segments = nullptr;
    if (array->getFreeSpaceList(&segments) != 0 || !segments)
        return 0;
    uint64_t total = 0;
    for (uint16_t i = 0; i < segments->getCount(); ++i) {
        uint64_t usable = 0;
        // Adds what the array reports as usable, not the raw segment size. A segment that cannot
        // be evaluated adds nothing, but is still deleted.
        if (array->getUsableFreeSpace(segments->get(i), &usable) == 0)
            total += usable;
        delete segments->get(i);
    }
    delete segments;
    return total;
}

uint64_t DiskGroup::getFreeSpace() {
    uint64_t total = 0;
    // Unreadable arrays add 0, so the total may cover only part of the group.
    for (uint16_t i = 0; i < getArrayCount(); ++i)
        total += getArrayFreeSpace(i);
    return total;
}

uint32_t DiskGroup::isOptimal(uint8_t* optimal) {
    if (!arrays)
        return kFailure;
    // The first array that is not optimal settles the answer, and later arrays are not queried. On
    // a failure status the output is left unwritten, so callers must check the status first.
    for (uint16_t i = 0; i < arrays->getCount(); ++i) {
        ::Array* array = arrays->get(i);
        if (!array)
            return kFailure;
        uint8_t arrayOptimal = 0;
        uint32_t status = array->isOptimal(&arrayOptimal);
        if (status != 0)
            return status;
        if (arrayOptimal != 1) {
            *optimal = 0;
            return 0;
        }
    }
    *optimal = 1;
    return 0;
}

uint32_t DiskGroup::doesAnyPdContainFrnCfg(uint8_t* found) {
    if (!arrays)
        return kFailure;
    for (uint16_t i = 0; i < arrays->getCount(); ++i) {
        ::Array* array = arrays->get(i);
        if (!array)
            return kFailure;
        uint8_t missing = 0;
        uint32_t status = array->isMissing(&missing);
        if (status != 0)
            return status;
        // A missing array is passed over without asking its drives, so it neither counts as
        // foreign nor makes the call fail.
        if (missing)
            continue;
        uint8_t foreign = 0;
        status = array->doesAnyPdContainFrnCfg(&foreign);
        if (status != 0)
            return status;
        // One array with a foreign configuration is enough; the rest are not queried.
        if (foreign == 1) {
            *found = 1;
            return 0;
        }
    }
    *found = 0;
    return 0;
}

std::string DiskGroup::getPowerPolicyName(uint8_t level) {
    // Supplies the VQ3 column of the topology. Any level not listed, including 0, reads as the
    // default.
    switch (level) {
    case 1:
        return "auto";
    case 2:
        return "max";
    case 6:
        return "maxnchc";
    case 254:
        return "none";
    default:
        return "dflt";
    }
}

std::string DiskGroup::getTopologyLegend() {
    // The same flag also selects the size format in showTopology. The abbreviations must stay in
    // step with the texts that the row functions write, such as Frgn, Msng and dflt.
    if (gOemWording)
        return "DG=Array|VD=Logical Drive|Slot=Drive Bay No|Span=Span Index|Row=Row Index|EID=Enclosure "
               "Device ID\n"
               "DID=Device ID|Type=Physical Drive Type|Onln=Online|Rbld=Rebuild|Dgrd=Degraded\n"
               "Pdgd=Partially degraded|Offln=Offline|BT=Background Task Active\n"
               "PDC=Drive Cache|PI=Data Integrity Info|SED=Self Encrypting Drive|Frgn=Foreign\n"
               "VQ3=Somnal 3|dflt=Default|Msng=Missing|FSpace=Free Space Present\n"
               "TR=Transport Ready\n";
    return "DG=Disk Group Index|Arr=Array Index|Row=Row Index|EID=Enclosure Device ID\n"
           "DID=Device ID|Type=Drive Type|Onln=Online|Rbld=Rebuild|Dgrd=Degraded\n"
           "Pdgd=Partially degraded|Offln=Offline|BT=Background Task Active\n"
           "PDC=PD Cache|PI=Protection Info|SED=Self Encrypting Drive|Frgn=Foreign\n"
           "VQ3=Somnal 3|dflt=Default|Msng=Missing|FSpace=Free Space Present\n"
           "TR=Transport Ready\n";
}

std::string DiskGroup::getSpanCountText() {
    if (!arrays)
        return std::string();
    char text[40];
    snprintf(text, sizeof(text), "Number of Spans: %d\n", arrays->getCount());
    return text;
}

namespace {

// What every row of one group's topology shares.
struct TopologyView {
    TopologyTexts texts;
    uint16_t blockSize = 0; // of the first present drive of the first array
    bool iec = false;
    bool oneArrayView = false; // an enhanced RAID-1E group shows as one array
    uint8_t foreign = 0;

    // 100 blocks of 4096 bytes become 100 * 4 = 400 KiB. With 512-byte blocks, or a size of 0
    // because no present drive supplied one, they become 50 KiB.
    uint64_t toKib(uint64_t blocks) const {
        if (blockSize && blockSize != 512)
            return blocks * (blockSize / 1024);
        return blocks / 2;
    }
};

uint16_t firstPresentBlockSize(::Array* array) {
    uint16_t blockSize = 0;
    ArrayList<PhysicalDevice*>* drives = nullptr;
    if (array->getPdList(&drives) != 0)
        return 0;
    for (uint16_t i = 0; i < drives->getCount(); ++i) {
        PhysicalDevice* drive = drives->get(i);
        // Starts as missing, so a drive is used only when the query succeeds and clears the flag.
        uint8_t missing = 1;
        if (drive && drive->isPdMissing(&missing) == 0 && missing == 0) {
            drive->getBlockSize(&blockSize);
            // Only the first present drive is asked; if it gives no block size the result stays 0
            // and toKib falls back to 512-byte blocks.
            break;
        }
    }
    return blockSize;
}

// The group's row; it sets every column, so it also fixes their order.
void groupTopologyRow(json::Object& row, const json::Object& vdRow, uint8_t groupIndex,
                      const TopologyView& view, uint64_t freeSpace) {
    const TopologyTexts& texts = view.texts;
    row["DG"] = json::Number(groupIndex);
    row["Arr"] = json::String("-");
    row["Row"] = json::String("-");
    row["EID:Slot"] = json::String("-");
    row["DID"] = json::String("-");
    // The virtual drive's row spells this key in capitals, unlike the topology column.
    row["Type"] = member(vdRow, "TYPE");
    // A foreign group shows Frgn in place of the virtual drive's own state.
    if (view.foreign)
        row["State"] = json::String("Frgn");
    else
        row["State"] = member(vdRow, "State");
    row["BT"] = json::String(texts.bt);
    row["Size"] = json::String(texts.groupSize);
    row["PDC"] = json::String(texts.pdc);
    row["PI"] = json::String(texts.pi);
    row["SED"] = json::String(texts.sed);
    row["VQ3"] = json::String(texts.vq3);
    // Any nonzero number of free blocks shows as Y; the amount itself is not displayed.
    row["FSpace"] = json::String(yesNo(freeSpace));
    row["TR"] = json::String(texts.tr);
}

// The row of a drive of an array; false when the drive's data cannot be read.
bool driveTopologyRow(json::Object& row, PhysicalDevice* drive, long rowNumber, const TopologyView& view) {
    const TopologyTexts& texts = view.texts;
    // The status of the query is not looked at. If the flag stays 0 the drive is treated as
    // present, and a failing PdInfo then drops its row.
    uint8_t driveMissing = 0;
    drive->isPdMissing(&driveMissing);
    if (driveMissing != 1) {
        json::Object pdRow;
        // Returns before the shared row is changed, so the caller can skip this drive and go on
        // with the next.
        if (drive->PdInfo(&pdRow) != 0)
            return false;
        uint32_t driveProgress[16];
        // Zeroed first so that the BT column reads N if getProgress fills in nothing; only the
        // first word is examined.
        memset(driveProgress, 0, sizeof(driveProgress));
        drive->getProgress(driveProgress);
        // The drive's own row uses a shorter key than the topology column.
        row["EID:Slot"] = member(pdRow, "EID:Slt");
        row["Type"] = json::String("DRIVE");
        row["Row"] = json::Number(rowNumber);
        row["DID"] = member(pdRow, "DID");
        row["FSpace"] = json::String("-");
        if (view.foreign)
            row["State"] = json::String("Frgn");
        else
            row["State"] = member(pdRow, "State");
        row["Size"] = member(pdRow, "Size");
        // These four columns repeat the group's settings, not values read from the drive.
        row["PDC"] = json::String(texts.pdc);
        row["PI"] = json::String(texts.pi);
        row["SED"] = json::String(texts.sed);
        row["VQ3"] = json::String(texts.vq3);
        row["BT"] = json::String(yesNo(driveProgress[0]));
    } else {
        row["EID:Slot"] = json::String("-");
        row["Type"] = json::String("DRIVE");
        row["Row"] = json::Number(rowNumber);
        row["DID"] = json::String("-");
        row["FSpace"] = json::String("-");
        row["State"] = json::String("Msng");
        // A missing drive cannot report a size, so the smallest array size of the group stands in.
        row["Size"] = json::String(texts.missingSize);
        row["PDC"] = json::String("-");
        row["PI"] = json::String("-");
        row["SED"] = json::String("-");
        row["VQ3"] = json::String("-");
        row["BT"] = json::String("-");
    }
    row["TR"] = json::String(texts.tr);
    return true;
}

// The row of array i and the rows of its drives; false when the array's
// state cannot be read (the display stops there).
bool arrayTopologyRows(json::Array* rows, json::Object& row, DiskGroup& group, ::Array* array, uint16_t i,
                       const TopologyView& view, uint32_t& driveCounter) {
    const TopologyTexts& texts = view.texts;
    row["Type"] = json::String(texts.type);
    // In the one-array view only the first array gets a row, and its Size is not set here: it
    // keeps the group size left in the shared row by groupTopologyRow.
    row["Arr"] = json::Number(view.oneArrayView ? 0 : i);
    if (!view.oneArrayView)
        row["Size"] = json::String(sizeText(view.toKib(group.getArrayCapacity(i)), view.iec));
    row["EID:Slot"] = json::String("-");
    row["DID"] = json::String("-");
    row["Row"] = json::String("-");
    row["FSpace"] = json::String(yesNo(group.getArrayFreeSpace(i)));
    uint8_t missing = 0;
    // Fails before the row is inserted, so no half-filled array row reaches the table.
    if (array->isMissing(&missing) != 0)
        return false;
    uint8_t optimal = 0;
    // The order sets the priority: missing wins over foreign, and foreign over the health check.
    // An array whose health cannot be read shows as Dgrd.
    if (missing == 1)
        row["State"] = json::String("Misng");
    else if (view.foreign)
        row["State"] = json::String("Frgn");
    else if (array->isOptimal(&optimal) == 0 && optimal == 1)
        row["State"] = json::String("Optl");
    else
        row["State"] = json::String("Dgrd");
    // Array rows carry the group's columns, whatever the drive rows before set.
    row["BT"] = json::String(texts.bt);
    row["PDC"] = json::String(texts.pdc);
    row["PI"] = json::String(texts.pi);
    row["SED"] = json::String(texts.sed);
    row["VQ3"] = json::String(texts.vq3);
    row["TR"] = json::String(texts.tr);
    // In the one-array view later arrays add no row of their own, and their drives follow directly
    // under the first array's row.
    if (!(i > 0 && view.oneArrayView))
        rows->Insert(row);
    // A missing array has no drive rows, but returning true lets the display go on with the next
    // array.
    if (missing == 1)
        return true;

    ArrayList<PhysicalDevice*>* drives = nullptr;
    if (array->getPdList(&drives) != 0)
        return true;
    // The counter advances in the loop header, so skipped drives still use up a number. In the
    // one-array view, with two drives per array, the second array's drives are numbered 2 and 3;
    // otherwise each array starts again at 0.
    for (uint16_t j = 0; j < drives->getCount(); ++j, ++driveCounter) {
        PhysicalDevice* drive = drives->get(j);
        if (!drive)
            continue;
        long rowNumber = view.oneArrayView ? static_cast<long>(driveCounter) : j;
        if (driveTopologyRow(row, drive, rowNumber, view))
            rows->Insert(row);
    }
    return true;
}

// The rows of the spares of the group's first array.
void spareTopologyRows(json::Array* rows, json::Object& row, ::Array* firstArray) {
    ArrayList<Spare*>* spares = nullptr;
    // The status is ignored because the pointer decides: it stays null unless a list is supplied.
    firstArray->getSpareList(&spares);
    if (!spares)
        return;
    // Clears what the last array or drive row left behind. Arr and BT are not set again in the
    // loop, so this is the only place that resets them; DG keeps the group number.
    row["PI"] = json::String("-");
    row["SED"] = json::String("-");
    row["VQ3"] = json::String("-");
    row["Arr"] = json::String("-");
    row["BT"] = json::String("-");
    for (uint16_t k = 0; k < spares->getCount(); ++k) {
        Spare* spare = spares->get(k);
        PhysicalDevice* drive = nullptr;
        // A spare without a reachable drive is left out, and the others are still listed.
        if (!spare || spare->getPd(&drive) != 0 || !drive)
            continue;
        uint8_t driveMissing = 0;
        drive->isPdMissing(&driveMissing);
        if (driveMissing != 1) {
            json::Object pdRow;
            if (drive->PdInfo(&pdRow) != 0)
                continue;
            row["EID:Slot"] = member(pdRow, "EID:Slt");
            row["Type"] = json::String("DRIVE");
            row["Row"] = json::String("-");
            row["DID"] = member(pdRow, "DID");
            row["FSpace"] = json::String("-");
            row["State"] = member(pdRow, "State");
            row["Size"] = member(pdRow, "Size");
        } else {
            row["EID:Slot"] = json::String("-");
            row["Type"] = json::String("DRIVE");
            row["Row"] = json::String("-");
            row["DID"] = json::String("-");
            row["FSpace"] = json::String("-");
            row["State"] = json::String("Msng");
            row["Size"] = json::String("-");
        }
        row["PDC"] = json::String("-");
        row["PI"] = json::String("-");
        row["SED"] = json::String("-");
        row["VQ3"] = json::String("-");
        // Here the flag comes from the spare's own drive, whereas array and drive rows use the
        // group's text derived from the access policy.
        row["TR"] = json::String(drive->isPDdisabledForRemoval() != 0 ? "Y" : "N");
        rows->Insert(row);
    }
}

} // namespace

void DiskGroup::showTopology(json::Array* rows, uint8_t groupIndex, uint8_t sscdOnly, uint8_t,
                             uint8_t foreign) {
    RaidManager* manager = RaidManager::getInstance(controller);
    Adapter* adapter = nullptr;
    // Without an adapter, arrays or a first virtual drive nothing is added to the table, and the
    // caller gets no status to tell this apart from success.
    if (!rows || !manager || manager->getAdapter(&adapter) != 0 || !adapter || !arrays ||
        arrays->getCount() == 0)
        return;
    ::Array* firstArray = arrays->get(0);
    ArrayList<VirtualDisk*>* firstVds = nullptr;
    if (!firstArray || firstArray->getVdList(&firstVds) != 0 || firstVds->getCount() == 0 ||
        !firstVds->get(0))
        return;
    VirtualDisk* vd0 = firstVds->get(0);
    // The SSD-cache answer counts by its low byte.
    if (sscdOnly && static_cast<uint8_t>(vd0->isVdSSCD()) == 0)
        return;
    if (vd0->isVolumeEPD())
        return;

    uint8_t raid1e = 0;
    adapter->isEnhancedRaid1Esupported(&raid1e);
    json::Object vdRow;
    vd0->getVdInfo(&vdRow);
    // Start values for the queries below, whose statuses are not checked. A diskCache or
    // powerLevel left at 0 shows as dflt, and an encryption left at 0 as N.
    uint8_t piDisabled = 0, encryption = 0, powerLevel = 0, diskCache = 0, access = 0, level = 0;
    vd0->getDsblPIInfo(&piDisabled);
    vd0->getEncryptionType(&encryption);
    vd0->getPowerPolicy(&powerLevel);
    vd0->getDiskCachePolicy(&diskCache);
    vd0->getCurrentAccessPolicy(&access);
    uint32_t progress[16];
    memset(progress, 0, sizeof(progress));
    vd0->getProgress(progress);
    vd0->getPrl(&level);

    TopologyView view;
    // The block size and the size format must be set before the texts below, because toKib and
    // sizeText depend on them.
    view.blockSize = firstPresentBlockSize(firstArray);
    view.iec = gOemWording != 0;
    // Needs both the adapter's support and a RAID 1 virtual drive; either one alone leaves the
    // arrays as separate rows.
    view.oneArrayView = raid1e && level == kRaid1;
    view.foreign = foreign;
    TopologyTexts& texts = view.texts;
    texts.groupSize = sizeText(view.toKib(getCapacity()), view.iec);
    texts.missingSize = sizeText(view.toKib(getMinArraySize()), false);
    char typeText[16];
    snprintf(typeText, sizeof(typeText), "RAID%d", level);
    texts.type = typeText;
    texts.tr = access == 14 ? "Y" : "N";
    texts.pdc = diskCache == 0 ? "dflt" : (diskCache == 1 ? "enbl" : "dsbl");
    texts.pi = yesNo(piDisabled);
    texts.sed = yesNo(encryption);
    texts.vq3 = getPowerPolicyName(powerLevel);
    texts.bt = yesNo(progress[0]);

    json::Object row;
    groupTopologyRow(row, vdRow, groupIndex, view, getFreeSpace());
    rows->Insert(row);
    // Lives outside the loop so that drive numbers can run on from one array to the next.
    uint32_t driveCounter = 0;
    for (uint16_t i = 0; i < arrays->getCount(); ++i) {
        ::Array* array = arrays->get(i);
        // Stops the whole display, spares included; rows inserted so far stay in the table.
        if (!array || !arrayTopologyRows(rows, row, *this, array, i, view, driveCounter))
            return;
    }
    spareTopologyRows(rows, row, firstArray);
}
