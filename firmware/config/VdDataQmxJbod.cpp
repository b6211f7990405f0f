// The display row of an enhanced pass-through or JBOD volume: the volume's
// target id and size with the columns of its one drive's summary row.
#include <cstring>

#include "base/Globals.h"
#include "firmware/config/VdDataQmx.h"
#include "firmware/records/HxLdInfo.h"
#include "model/PhysicalDevice.h"
#include "model/RaidManager.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "output/SizeFormat.h"

namespace {

// Copies one cell under the same name. A member the drive's row lacks is skipped, so the volume's
// row gets no empty cell for it.
void copyMember(json::Object& to, const json::Object& from, const char* name) {
    json::Object::iterator it = from.Find(name);
    if (it != from.End())
        to[name] = it->element;
}

} // namespace

// Fills the row in stages and returns as soon as one fails, so after a nonzero status the row may
// already hold the ID cell. Callers should use the row only when the result is 0.
uint32_t VdDataQmx::getJbodInfo(json::Object* row) {
    DebugScope scope("VdDataQmx::getJbodInfo");
    RaidManager* manager = controller ? RaidManager::getInstance(controller) : nullptr;
    if (!row || !manager)
        return static_cast<uint32_t>(-1);
    ArrayList<PhysicalDevice*> drives(32);
    manager->getPdListInLd(&drives, static_cast<uint8_t>(targetId()));
    uint32_t status = getHxLdInfo();
    if (status != 0)
        return status;
    if (!ldInfo)
        return static_cast<uint32_t>(-1);
    uint64_t blocks = ldInfo->size;
    uint16_t blockSize = 0;
    getBlockSizeOfVd(&blockSize);
    // Converts blocks to KB. With 512-byte or unreported block sizes two blocks make one KB, so
    // 1000 blocks give 500; with 4096-byte blocks the factor is 4096 / 1024 = 4, so 1000 blocks
    // give 4000.
    uint64_t sizeKb = (blockSize != 0 && blockSize != 512) ? blocks * (blockSize / 1024) : blocks / 2;
    char sizeText[80] = {};
    if (gOemWording)
        formatSizeIec(sizeKb, sizeText);
    else
        formatSize(sizeKb, sizeText);
    (*row)["ID"] = json::Number(static_cast<long>(targetId()));
    // An empty drive list counts as a missing drive.
    PhysicalDevice* drive = drives.getCount() ? drives.get(0) : nullptr;
    // Starts as missing, so a query that succeeds without writing the flag is still treated as an
    // absent drive.
    uint8_t missing = 1;
    if (!drive || drive->isPdMissing(&missing) != 0 || missing)
        return static_cast<uint32_t>(-1);
    json::Object pdRow;
    drive->PdInfo(&pdRow);
    copyMember(*row, pdRow, "EID:Slt");
    copyMember(*row, pdRow, "DID");
    copyMember(*row, pdRow, "State");
    copyMember(*row, pdRow, "Intf");
    copyMember(*row, pdRow, "Med");
    (*row)["Size"] = json::String(std::string(sizeText));
    copyMember(*row, pdRow, "SeSz");
    copyMember(*row, pdRow, "Model");
    char vendor[64] = {};
    drive->getPDVendorName(vendor);
    (*row)["Vendor"] = json::String(std::string(vendor));
    char port[30] = {};
    drive->getPDConnectorName(port);
    // Forces an end to the text, because the std::string built from it reads up to the first zero
    // byte.
    port[sizeof(port) - 1] = '\0';
    (*row)["Port"] = json::String(std::string(port));
    return 0;
}
