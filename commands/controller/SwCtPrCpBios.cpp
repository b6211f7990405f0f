// The BIOS and BOOTDRIVE keywords of /cx show: what the controller's boot
// firmware does at host start-up, and the device it boots from.
#include <cstdio>
#include <new>
#include <string>

#include "base/ArrayList.h"
#include "base/Globals.h"
#include "commands/controller/SwCtPrCp.h"
#include "model/Adapter.h"
#include "model/PhysicalDevice.h"
#include "model/RaidElement.h"
#include "model/RaidManager.h"
#include "model/VirtualDisk.h"
#include "output/DebugScope.h"
#include "output/Resource.h"

namespace {

// Resource string id of the refusal shown when the boot volume's id turns out not to be a VdId.
const uint16_t kVdGetIdFailed = 116;
// With this enclosure id the boot drive is shown by its slot alone.
const uint16_t kNoEnclosure = 0xFFFF;

// One row of the BIOS display. Each getter has the same uint8_t* signature, so showBios can call
// it through the member pointer and pass the byte to the text function.
struct BiosValue {
    const char* name;
    uint32_t (Adapter::*read)(uint8_t*);
    std::string (*text)(uint8_t value);
    const char* failure;
};

std::string onIfOne(uint8_t value) {
    return value == 1 ? "ON" : "OFF";
}

// A value of 4 or more falls back to the first text, which keeps the index inside the table.
std::string bootMode(uint8_t value) {
    static const char* const kModes[] = {"Stop on errors", "Pause on errors", "Ignore errors",
                                         "Safe mode on errors"};
    return value < 4 ? kModes[value] : kModes[0];
}

// 0 and 1 share one text; a larger value is shown as its number, so 3 gives "3".
std::string deviceExposure(uint8_t value) {
    return value <= 1 ? "Expose All" : std::to_string(value);
}

// The rows come out in this order, and a new BIOS value with a one-byte getter needs only an entry
// here.
const BiosValue kBiosValues[] = {
    {"Basic Input/Output System (BIOS)", &Adapter::getbiosStatus, &onIfOne, "Bios failed"},
    {"Auto Boot Select(ABS)", &Adapter::getbiosABS, &onIfOne, "getbiosABS failed"},
    {"BIOS Boot Mode", &Adapter::getBIOSBootMode, &bootMode, "getBIOSBootMode failed"},
    {"Device Exposure", &Adapter::getbiosDeviceExposure, &deviceExposure, "get bios Device Exposure failed"},
};

} // namespace

// The reads are independent: a failed one gets its failure text and the loop goes on, so the
// status left in run is that of the last read.
void SwCtPrCp::showBios(PropertyRun& run) {
    DebugScope scope("SwCtPrCp::showBios");
    for (const BiosValue& bios : kBiosValues) {
        run.property = bios.name;
        // The text function runs before valueRow looks at the status, so the byte needs a defined
        // value even when the read fails.
        uint8_t value = 0;
        uint32_t status = (run.adapter->*bios.read)(&value);
        valueRow(run, run.property, status, bios.text(value), bios.failure);
    }
}

// Picks what to show in a fixed order: a boot volume first, then a boot drive, then "No Boot
// Drive". Both pointers start null, and whether they are set decides the branch, not the status of
// the two reads.
void SwCtPrCp::showBootDrive(PropertyRun& run) {
    DebugScope scope("SwCtPrCp::showBootDrive");
    run.property = "BootDrive";
    Resource* terms = Resource::getInstance();
    VirtualDisk* vd = nullptr;
    PhysicalDevice* pd = nullptr;
    run.status = static_cast<uint8_t>(run.adapter->getBootVd(&vd));
    run.adapter->getBootPd(&pd);

    // For the alternate OEM an EPD volume boots as its first drive.
    if (run.oem == kAlternateOemId && vd && vd->isVolumeEPD()) {
        VdId* id = dynamic_cast<VdId*>(vd->getId());
        ArrayList<PhysicalDevice*>* drives = new (std::nothrow) ArrayList<PhysicalDevice*>(32);
        // If the id or the list is not available, vd stays set and the volume itself is shown by
        // the code below.
        if (id && drives) {
            run.manager->getPdListInLd(drives, static_cast<uint8_t>(id->getTargetId()));
            // An EPD volume without drives leaves both pointers null, which ends in the "No Boot
            // Drive" row.
            pd = drives->getCount() ? drives->get(0) : nullptr;
            vd = nullptr;
        }
        delete drives;
    }

    char text[100];
    if (vd) {
        VdId* id = dynamic_cast<VdId*>(vd->getId());
        if (!id) {
            refuseRow(run, run.property, terms->getString(kVdGetIdFailed));
            return;
        }
        const char* kind = terms->vdTerm;
        // An EPD volume is named by the personality of the command instead of the usual volume
        // term, for example "JBOD:5" for target id 5 when epdMode is off.
        if (vd->isVolumeEPD())
            kind = run.epdMode ? "EPD" : "JBOD";
        snprintf(text, sizeof(text), "%s:%u", kind, static_cast<unsigned>(id->getTargetId()));
        addRow(run, run.property, run.status, text, true);
        return;
    }
    if (pd) {
        uint16_t enclosure = 0;
        uint8_t slot = 0;
        pd->getEnclDeviceId(&enclosure);
        // Only the slot read decides between success and failure; the enclosure keeps its initial
        // 0 if its read does not set it.
        uint32_t status = pd->getSlotNumber(&slot);
        run.status = static_cast<uint8_t>(status);
        if (status != 0) {
            failRow(run, run.property, run.status, gOemWording ? "PD get failed" : "Drive get failed");
            return;
        }
        // Enclosure 252 with slot 5 ends in ":252_5"; without an enclosure the same slot ends in
        // ":5".
        if (enclosure == kNoEnclosure)
            snprintf(text, sizeof(text), "%s:%u", terms->pdTerm, static_cast<unsigned>(slot));
        else
            snprintf(text, sizeof(text), "%s:%u_%u", terms->pdTerm, static_cast<unsigned>(enclosure),
                     static_cast<unsigned>(slot));
        addRow(run, run.property, 0, text, true);
        return;
    }
    addRow(run, run.property, run.status, "No Boot Drive", true);
}
