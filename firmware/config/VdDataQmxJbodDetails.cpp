// The detail answer of a JBOD volume (its row, the legend, its name,
// encryption and OS name) and the legend of the EPD and JBOD tables.
#include <cstdio>
#include <string>

#include "base/Globals.h"
#include "firmware/config/VdDataQmx.h"
#include "firmware/config/VdDisplayText.h"
#include "firmware/records/HxLdInfo.h"
#include "model/PhysicalDevice.h"
#include "model/RaidManager.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "transport/ControllerMgmt.h"

namespace {

const uint16_t kNoEnclosure = 0xFFFF;
const uint32_t kOsNameSize = 100;

} // namespace

// Collects everything before writing to out, so a failure of getJbodInfo leaves out untouched.
// That call also fails on a null controller, which is why the controller is used below without
// another check.
uint32_t VdDataQmx::getJbodDetldInfo(json::Object* out) {
    DebugScope scope("VdDataQmx::getJbodDetldInfo");
    if (!out)
        return static_cast<uint32_t>(-1);
    json::Object row;
    uint32_t status = getJbodInfo(&row);
    if (status != 0)
        return status;
    debugLog(3, "VdDataQmx::getJbodDetldInfo displaying JBOD ");

    // The identity of the JBOD's drive; an empty or unreadable list leaves it 0.
    uint16_t deviceId = 0, enclDeviceId = 0;
    // The drive getters' results are not tested, so a value that could not be read keeps its
    // starting 0 and shows up as such in the heading.
    uint8_t slot = 0;
    RaidManager* manager = RaidManager::getInstance(controller);
    if (manager) {
        ArrayList<PhysicalDevice*> drives(32);
        manager->getPdListInLd(&drives, static_cast<uint8_t>(targetId()));
        PhysicalDevice* drive = drives.getCount() ? drives.get(0) : nullptr;
        if (drive) {
            drive->getDeviceId(&deviceId);
            drive->getSlotNumber(&slot);
            drive->getEnclDeviceId(&enclDeviceId);
        }
    }

    json::Object props;
    loadProperties();
    props["JBOD Name"] = json::String(vddisplay::nameText(ldProperties));
    uint8_t encryption = 0;
    readParameter(kLdParEncryption, &encryption, "getJbodDetldInfo");
    props["Encryption"] = json::String(vddisplay::encryptionText(encryption));
    // The drive name is looked up by the device id found above, not by the volume's target id.
    char osName[kOsNameSize] = {};
    const uint8_t index = getControllerId() ? getControllerId()->getIndex() : 0;
    QvExpLd::getInstance(index)->getPdOsDriveName(deviceId, osName, controller);
    osName[sizeof(osName) - 1] = '\0';
    props["OS Drive Name"] = json::String(std::string(osName));

    char heading[64];
    // A drive without an enclosure gets the short form. Controller 0, enclosure 252, slot 4 gives
    // "JBOD /c0/e252/s4"; with enclosure id 0xFFFF the same drive gives "JBOD /c0/s4". The heading
    // is also the key of the answer, and the properties go under the same text with " Properties"
    // added.
    if (enclDeviceId == kNoEnclosure)
        snprintf(heading, sizeof(heading), "JBOD /c%d/s%d", index, slot);
    else
        snprintf(heading, sizeof(heading), "JBOD /c%d/e%d/s%d", index, enclDeviceId, slot);
    json::Array rows;
    rows.Insert(row);
    (*out)[heading] = rows;
    (*out)["Legacy Message"] = json::String(getJbodLegend(0));
    (*out)[std::string(heading) + " Properties"] = props;
    return 0;
}

// Serves both tables: a nonzero isEpd changes the wording of the ID column. For the JBOD table
// gOemWording replaces just the slot wording, while for the EPD table it selects a complete text
// of its own.
std::string VdDataQmx::getJbodLegend(uint8_t isEpd) {
    DebugScope scope("VdDataQmx::getJbodLegend");
    if (gOemWording && isEpd)
        return "ID=EPD ID|EID=Enclosure Device ID|Slt=Drive Bay No.|DID=Device ID|Onln=Online|\n"
               "Offln-Offline|Intf-Interface|Med-Media Type|SeSz-Sector Size\n";
    return std::string(isEpd ? "ID=EPD ID" : "ID=JBOD ID") +
           "|EID=Enclosure Device ID|Slt=" + (gOemWording ? "Drive Bay No." : "Slot No.") +
           "|DID=Device ID|Onln=Online|\nOffln=Offline|Intf=Interface|Med=Media Type|SeSz=Sector Size\n";
}
