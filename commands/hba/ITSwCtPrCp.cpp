/*
 * Shows the properties of one adapter, either in full or only those named on the command line. The
 * process method finds the adapter and tells the two forms apart by counting options. For the full
 * form getBasicCtrlInfo fills the response and walkDrives adds the drive table; for a named boot
 * drive walkDrives only searches. Named properties gather as rows in detailedStatus, which is then
 * put into the response. The adapter number must be set before the helpers run, because status
 * rows and boot paths print it.
 */
#include "commands/hba/ITSwCtPrCp.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "base/ByteOrder.h"
#include "base/ParseResults.h"
#include "commands/hba/HbaDriveRow.h"
#include "commands/hba/HbaLibCommands.h"
#include "commands/hba/HbaProcessor.h"
#include "grammar/TokenCodes.h"
#include "output/CtMessage.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "transport/ITUtils.h"
#include "transport/abi/LibCmdRecord.h"

namespace {

// Explains the abbreviations of the drive table, and is added to the response only together with
// that table.
const char* const kLegend =
    "EID-Enclosure Device ID|Slt-Slot No.|DID-Device ID|DG-DriveGroup\nDHS-Dedicated Hot "
    "Spare|UGood-Unconfigured "
    "Good|GHS-Global Hotspare\nUBad-Unconfigured Bad|Onln-Online|Offln-Offline|Intf-Interface\nMed-Media "
    "Type|SED-Self Encryptive Drive|PI-Protection Info\nSeSz-Sector Size|Sp-Spun|U-Up|D-Down|T-Transition|F-"
    "Foreign\n";

// A failed information query, on the console: the command's name and the
// library status.
void printQueryFailure(const char* command, int status) {
    // The precision in the format is a minimum, not a limit: status 5 prints as 0x0005, while -1
    // prints all its digits as 0xffffffff.
    char text[96];
    snprintf(text, sizeof(text), "\nError executing command %s.\nReturn Code: 0x%.4x \n", command,
             static_cast<unsigned>(status));
    CtMessage::print(1, text);
}

// A text field of at most length bytes, ending at its first zero.
std::string field(const uint8_t* p, size_t length) {
    // The length test comes first, so a field that fills its space without a terminator is not
    // read past its end: 16 used bytes give 16 characters. A field that starts with zero gives an
    // empty string, which several callers replace with "N/A" or a message.
    size_t n = 0;
    while (n < length && p[n])
        ++n;
    return std::string(reinterpret_cast<const char*>(p), n);
}
// The format must hold exactly one conversion for unsigned long long, such as "%llx"; narrower
// values are widened by the parameter. There is no zero padding, so 0x5b with "0x%llX" gives
// "0x5B".
std::string hexText(const char* format, unsigned long long value) {
    char text[40];
    snprintf(text, sizeof(text), format, value);
    return text;
}

// Copies of the list fields that walkDrives needs, so sorting leaves the library's list in its own
// order.
struct SortedDrive {
    uint16_t enclDeviceId;
    uint16_t slot;
    uint16_t deviceId;
    uint64_t sasAddress;
    // Starts out equal to enclDeviceId; walkDrives compares it with HX_NO_ENCLOSURE to pick the
    // form of the boot path.
    uint16_t enclCopy;
    // Zero until the drive's own information has been read, so it cannot be used while sorting.
    uint64_t enclLogicalId;
};

// Field offsets of the records read.
enum : uint32_t {
    // The kCi offsets count from the start of the controller information, kImageProductId from the
    // start of the uploaded firmware image, and the kBoot offsets from the start of BIOS page 2.
    // kCiComponentSize is a stride and kCiMaxComponents a limit, not offsets.
    kCiSasAddress = 40,
    kCiComponentCount = 180,
    kCiComponents = 184,
    kCiComponentSize = 72,
    kCiMaxComponents = 8,
    kCiProductName = 1344,
    kCiSerial = 1424,
    kCiPackage = 1600,
    kImageProductId = 34,
    kBootForm = 28,
    kBootTarget = 32,
    kBootSlot = 48,
};

} // namespace

// The library's description of the status is preferred, and fallback is used only when there is
// none. Status 0 gives a "Success" row with "-" as its message, whatever the text. The row is
// appended, so a caller that wants it to stand alone clears detailedStatus first.
void ITSwCtPrCp::addStatusRow(int status, const char* fallback) {
    DebugScope scope("ITSwCtPrCp::addStatusRow");
    std::string text = getfwerrordescription(status);
    if (text.empty())
        text = fallback;
    json::Object row;
    row["Ctrl"] = json::Number(number);
    row["Status"] = json::String(status != 0 ? "Failed" : "Success");
    row["ErrCd"] = json::Number(status);
    row["ErrMsg"] = json::String(status != 0 ? text : "-");
    detailedStatus->Insert(row);
}

// Only a failed allocation or a failed read of manufacturing page 0 makes this return non-zero.
// Failed PCI and driver queries are printed to the console and the work goes on. Members written
// before a failure stay in out.
int ITSwCtPrCp::getBasicCtrlInfo(uint8_t type, uint32_t ctrlId, json::Object& out) {
    DebugScope scope("ITSwCtPrCp::getBasicCtrlInfo");
    // The trailing parentheses zero the buffer. If the read below fails, the text fields therefore
    // come out empty and the component count is 0.
    std::unique_ptr<uint8_t[]> info(new (std::nothrow) uint8_t[hba::kCtrlInfoSize]());
    if (!info)
        return scope.exit(-1);
    const uint8_t* ci = info.get();
    hba::getQvCtrlInfo(type, ctrlId, info.get()); // a failed read leaves zeros
    out["Product Name"] = json::String(field(ci + kCiProductName, 80));
    out["Serial Number"] = json::String(field(ci + kCiSerial, 32));
    out["SAS Address"] = json::String(hexText(" %llx", loadLe64(ci + kCiSasAddress)));

    uint8_t pci[hba::kPciInfoSize];
    int status = hba::getCtrlPciIds(type, ctrlId, pci);
    if (status != 0)
        printQueryFailure("_GET_PCI_INFO", status);
    // The leading "00" is fixed, and the three numbers are hexadecimal. The later "Bus Number" row
    // shows the same bus as a plain number: bus 26 appears as 1a here.
    char text[64];
    snprintf(text, sizeof(text), "00:%02x:%02x:%02x", loadLe32(pci + QV_PCI_INFO_BUS),
             pci[QV_PCI_INFO_DEVICE], pci[QV_PCI_INFO_FUNCTION]);
    out["PCI Address"] = json::String(text);

    out["System Time"] = json::String(hba::localTimeText());
    out["FW Package Build"] = json::String(field(ci + kCiPackage, 96));

    static const struct {
        const char* prefix;
        const char* member;
    } kComponents[] = {{"APP", "FW Version"},
                       {"BIOS", "BIOS Version"},
                       {"NVDATA", "NVDATA Version"},
                       {"FCODE", "FCODE Version"}};
    // Limits the loop to the eight component slots, so a reported count of 12 reads only 8.
    uint32_t count = std::min<uint32_t>(loadLe32(ci + kCiComponentCount), kCiMaxComponents);
    for (uint32_t i = 0; i < count; ++i) {
        // Component 2, for example, starts at 184 + 2 * 72 = 328. Its name takes the first 8 bytes
        // and the version text follows.
        const uint8_t* c = ci + kCiComponents + i * kCiComponentSize;
        std::string name = field(c, 8);
        for (const auto& k : kComponents) {
            // Only the start of the name has to match, so a longer name beginning with "APP" still
            // counts. Components that match no prefix are skipped, and if two share one, the later
            // version replaces the earlier.
            if (name.compare(0, strlen(k.prefix), k.prefix) == 0) {
                out[k.member] = json::String(field(c + 8, hba::kComponentTextRoom));
                break;
            }
        }
    }

    // The product id of the firmware image; "N/A" when it cannot be uploaded.
    uint8_t* image = nullptr;
    uint32_t length = 0;
    bool lengthFailed = false;
    int upload = hba::uploadFirmwareImage(type, ctrlId, &image, &length, &lengthFailed);
    // The id is two bytes at offset 34, so the image must be at least 36 bytes long before it is
    // read.
    if (upload == 0 && length >= kImageProductId + 2)
        out["Firmware Product ID"] = json::String(hexText("0x%llX", loadLe16(image + kImageProductId)));
    else
        out["Firmware Product ID"] = json::String("N/A");
    // The console message is left out when lengthFailed is set; the row shows "N/A" in either
    // case.
    if (upload != 0 && !lengthFailed)
        CtMessage::print(1, "Failed to upload the image ");
    // This method owns the image buffer. The pointer starts as null, and delete[] on null does
    // nothing, so this line also fits an upload that allocated nothing.
    delete[] image;

    uint8_t driver[hba::kPciInfoSize];
    status = hba::getInfo112(type, ctrlId, QV_GET_DRIVER_INFO, driver);
    if (status != 0)
        printQueryFailure("_GET_DRIVER_VER", status);
    out["Driver Name"] = json::String(field(driver + QV_DRIVER_INFO_NAME, 20));
    out["Driver Version"] = json::String(field(driver + QV_DRIVER_INFO_VERSION, 52));
    out["Bus Number"] = json::Number(loadLe32(pci + QV_PCI_INFO_BUS));
    out["Device Number"] = json::Number(pci[QV_PCI_INFO_DEVICE]);
    out["Function Number"] = json::Number(pci[QV_PCI_INFO_FUNCTION]);
    // The four ids are 16-bit little-endian values at the very start of the controller
    // information, not in the PCI record: bytes 0x34 0x12 show as 0x1234.
    out["Vendor Id"] = json::String(hexText("0x%llX", loadLe16(ci + 0)));
    out["Device Id"] = json::String(hexText("0x%llX", loadLe16(ci + 2)));
    out["SubVendor Id"] = json::String(hexText("0x%llX", loadLe16(ci + 4)));
    out["SubDevice Id"] = json::String(hexText("0x%llX", loadLe16(ci + 6)));

    uint8_t page0[hba::kMfgPage0Size];
    // The last read of the method, so a failure here costs only the three board rows.
    status = hba::GetManufacturingPage0(type, ctrlId, page0);
    if (status != 0)
        return scope.exit(status);
    // The three board fields are 16 bytes each, at 28, 44 and 60. The kFields table in process
    // uses the same offsets, so the two places have to change together.
    out["Board Name"] = json::String(field(page0 + 28, 16));
    std::string assembly = field(page0 + 44, 16);
    out["Board Assembly"] = json::String(assembly.empty() ? "N/A" : assembly);
    std::string tracer = field(page0 + 60, 16);
    out["Board Tracer Number"] = json::String(tracer.empty() ? "N/A" : tracer);
    return scope.exit(0);
}

// Lists the drives, sorts them, reads the boot target from BIOS page 2 and then queries each
// drive. bootDrive and found are written only on a match, so the caller must set found to false
// first. The response is touched only at the end and only when table is set, so a drive whose
// query fails ends the walk without a partial table.
int ITSwCtPrCp::walkDrives(uint8_t type, uint32_t ctrlId, bool table, std::string* bootDrive, bool* found) {
    DebugScope scope("ITSwCtPrCp::walkDrives");
    std::unique_ptr<HX_PD_LIST> list(new (std::nothrow) HX_PD_LIST());
    if (!list)
        return scope.exit(-1);
    int status = ITUtils::GetPdList(type, ctrlId, list.get());
    if (status != 0)
        return scope.exit(status);
    const uint32_t count = std::min<uint32_t>(list->count, HX_PD_LIST_MAX_ENTRIES);
    std::vector<SortedDrive> drives;
    for (uint32_t i = 0; i < count; ++i) {
        const HX_PD_ENTRY& e = list->addr[i];
        // The values follow the member order of SortedDrive: the enclosure id goes in twice, the
        // second time as enclCopy, and the logical id starts at 0.
        drives.push_back({e.enclDeviceId, e.slotNumber, e.deviceId, e.sasAddr[0], e.enclDeviceId, 0});
    }
    // Orders by enclosure and then by slot: (10, 3), (9, 7), (10, 1) becomes (9, 7), (10, 1), (10,
    // 3). Entries equal in both keep the order of the library's list.
    std::stable_sort(drives.begin(), drives.end(), [](const SortedDrive& a, const SortedDrive& b) {
        return a.enclDeviceId != b.enclDeviceId ? a.enclDeviceId < b.enclDeviceId : a.slot < b.slot;
    });

    uint8_t bios[hba::kBiosPage2Size];
    status = hba::GetBiosPage2(type, ctrlId, bios);
    if (status != 0)
        return scope.exit(handleOuput(status, "Failed to retreive Config Page BIOS 2."));
    const uint8_t form = bios[kBootForm];
    const uint64_t target = loadLe64(bios + kBootTarget);
    const uint16_t targetSlot = loadLe16(bios + kBootSlot);

    json::Array rows;
    uint32_t enclosures = 0;
    char path[64];
    hba::CommandRecords records(type, ctrlId);
    for (SortedDrive& d : drives) {
        json::Object row;
        uint8_t isEnclosure = 0;
        uint8_t logical[8];
        // Cleared for each drive, so that the id of the previous drive cannot take part in this
        // drive's match.
        std::memset(logical, 0, sizeof(logical));
        status = hba::qvGetPdInfo(records, d.deviceId, &row, &isEnclosure, logical);
        if (status != 0)
            return scope.exit(status);
        d.enclLogicalId = loadLe64(logical);
        // The form byte decides what the target is compared with: 5 means the drive's SAS address,
        // 6 the enclosure's logical id together with the slot. With any other form no drive
        // matches. The logical id has to be loaded before this test.
        bool match = (form == 5 && d.sasAddress == target) ||
                     (form == 6 && d.enclLogicalId == target && d.slot == targetSlot);
        // The loop runs on after a match because the table still needs the remaining drives. For
        // adapter 0 and slot 3 the path is "/c0/s3" without an enclosure and "/c0/e252/s3" in
        // enclosure 252.
        if (match) {
            if (d.enclCopy == HX_NO_ENCLOSURE)
                snprintf(path, sizeof(path), "/c%d/s%d", number, d.slot);
            else
                snprintf(path, sizeof(path), "/c%d/e%d/s%d", number, d.enclDeviceId, d.slot);
            *bootDrive = path;
            *found = true;
        }
        // Enclosures also appear in the drive list. They get no row and are subtracted from the
        // total, so 10 entries with 2 enclosures show 8 physical drives.
        if (isEnclosure)
            ++enclosures;
        else if (!row.Empty())
            rows.Insert(row);
    }
    if (table && !rows.Empty()) {
        (*responseObject)["Physical Drives"] = json::Number(static_cast<long>(count - enclosures));
        (*responseObject)["PD LIST"] = rows;
        (*responseObject)["Legacy Message"] = json::String(kLegend);
        (*responseObject)["Requested Boot Drive"] = json::String(*found ? *bootDrive : "Not Set");
    }
    return scope.exit(0);
}

// Without a named property it shows everything; otherwise it handles the named properties one by
// one, in the order given.
int ITSwCtPrCp::process(CommandContext& context) {
    DebugScope scope("ITSwCtPrCp::process");
    hba::Adapter adapter;
    if (!hba::adapterOf(context, &adapter))
        return scope.exit(handleOuput(-1, ""));
    number = adapter.number;
    KeyValueView& view = context.options;
    KeyValueList* options = context.command.getKeyValueList();
    // Properties are found by position: the controller entries come first, and a log file option
    // takes up one place at the end. One controller, one property and a log file give first 1 and
    // last 2, so only position 1 is handled. Without the property both are 1, which selects the
    // full display.
    const int first = view.count(TOKEN_OBJ_CONTROLLER);
    const int last = static_cast<int>(options->size()) - (view.count(TOKEN_LOG_FILE) ? 1 : 0);

    if (last <= first) {
        debugLog(4, "ITSwCtPrCp::process - Retreiving basic controller info");
        int status = getBasicCtrlInfo(adapter.libType, adapter.libCtrlId, *responseObject);
        if (status != 0) {
            // Drops earlier rows so that the failure stands alone. The drive walk below still
            // runs, and the status is kept as the result for when that walk succeeds.
            detailedStatus->Clear();
            addStatusRow(status, "Failed to get Ctrl info");
        }
        debugLog(4, "ITSwCtPrCp::process - Retreiving drive information");
        std::string boot;
        bool found = false;
        int drives = walkDrives(adapter.libType, adapter.libCtrlId, true, &boot, &found);
        // A failed walk takes precedence: its row replaces one left by the basic information, and
        // its status is the one returned.
        if (drives != 0) {
            detailedStatus->Clear();
            addStatusRow(drives, "Failed to get PD Info");
            return scope.exit(drives);
        }
        return scope.exit(status);
    }

    int status = 0;
    // Remembers a failed boot drive search for the final handleOuput call, because the next option
    // assigns status again.
    bool failed = false;
    int position = 0;
    for (KeyValueList::Iterator it = options->begin(); it != options->end(); ++it, ++position) {
        if (position < first || position >= last)
            continue;
        const uint16_t key = (*it)->getKeyId();
        json::Object row;
        std::string value;
        const char* name = nullptr;
        if (key == TOKEN_SASADD) {
            debugLog(4, "ITSwCtPrCp::process - Retreiving MAN Page 5 to display sas address");
            uint8_t page5[hba::kMfgPage5Size];
            status = hba::GetManufacturingPage5(adapter.libType, adapter.libCtrlId, page5);
            name = "SAS Address";
            value = status == 0 ? hexText(" %llx", loadLe64(page5 + 16))
                                : "SAS Address is not programmed on this controller.";
            // A failed page read is not treated as an error: the message takes the place of the
            // address and the command goes on.
            status = 0;
        } else if (key == TOKEN_TRACERNUMBER || key == TOKEN_BOARDNAME || key == TOKEN_ASSEMBLYNUMBER) {
            // The three options differ only in their offset within manufacturing page 0 and in
            // their texts, so they share one path. The page is read again for each option given.
            static const struct {
                uint16_t key;
                const char* name;
                uint32_t offset;
                const char* what;
                const char* missing;
            } kFields[] = {
                {TOKEN_TRACERNUMBER, "Tracer Number", 60, "tracer number",
                 "Tracer Number is not programmed on this controller."},
                {TOKEN_BOARDNAME, "Board Name", 28, "board name",
                 "Board Name is not programmed on this controller."},
                {TOKEN_ASSEMBLYNUMBER, "Assembly Number", 44, "assembly number",
                 "Assembly Number is not programmed on this controller."},
            };
            for (const auto& f : kFields) {
                if (f.key != key)
                    continue;
                debugLog(4, "ITSwCtPrCp::process - Retreiving MAN Page 0 to display %s", f.what);
                uint8_t page0[hba::kMfgPage0Size];
                status = hba::GetManufacturingPage0(adapter.libType, adapter.libCtrlId, page0);
                // Leaves at once, before the rows collected so far are put into the response.
                if (status != 0)
                    return scope.exit(status);
                std::string text = field(page0 + f.offset, 16);
                name = f.name;
                value = text.empty() ? f.missing : text;
            }
        } else if (key == TOKEN_BOOTDRIVE) {
            std::string boot;
            bool found = false;
            status = walkDrives(adapter.libType, adapter.libCtrlId, false, &boot, &found);
            // Clearing also removes the rows of properties handled earlier. The loop then moves
            // on, so later options still add theirs after the failure row.
            if (status != 0) {
                detailedStatus->Clear();
                addStatusRow(status, "Failed to get boot device");
                failed = true;
                continue;
            }
            name = "BootDrive";
            value = found ? boot : "No Boot Drive";
        } else {
            return scope.exit(handleOuput(-1, "Un-supported Command"));
        }
        row["Ctrl_Prop"] = json::String(name);
        row["Value"] = json::String(value);
        detailedStatus->Insert(row);
    }
    // detailedStatus holds property rows and any boot failure row alike, so both end up under
    // "Controller Properties".
    if (!detailedStatus->Empty())
        (*responseObject)["Controller Properties"] = *detailedStatus;
    handleOuput(failed ? 1 : 0, "");
    return scope.exit(status);
}
