#include "commands/hba/ITStBootDevCp.h"

#include <cstring>
#include <memory>

#include "base/ByteOrder.h"
#include "base/ParseResults.h"
#include "commands/hba/HbaLibCommands.h"
#include "grammar/TokenCodes.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "transport/abi/HxConfigPageRecords.h"
#include "transport/abi/HxDriveRecords.h"

namespace {

const uint8_t kTapeDevice = 1;
const uint8_t kBiosPageLengthField = 0x70;
const char* const kReboot = "Please reboot the system for the changes to take effect.";

enum : uint8_t { kPersistenceMapping = 0, kEnclosureSlotMapping = 1 };

bool inEnclosure(const HX_PD_INFO& info) {
    return info.enclDeviceId != HX_PD_NO_ENCLOSURE;
}

} // namespace

uint8_t ITStBootDevCp::getBits(uint16_t value, uint32_t first, uint32_t width) {
    DebugScope scope("ITStBootDevCp::getBits");
    return static_cast<uint8_t>((value >> (first - 1)) & ((1u << width) - 1));
}

int ITStBootDevCp::failDrive(const char* path, const char* text, int status) {
    DebugScope scope("ITStBootDevCp::failDrive");
    crtDtldStatusForPdOp(path, text, static_cast<uint32_t>(status));
    return scope.exit(handleOuput(status, ""));
}

int ITStBootDevCp::writeBiosPage2(const uint8_t* bios) {
    DebugScope scope("ITStBootDevCp::writeBiosPage2");
    uint8_t request[HX_CONFIG_PAGE_HEAD + HX_BIOS2_SIZE];
    std::memset(request, 0, sizeof(request));
    std::memcpy(request + HX_CONFIG_PAGE_HEAD, bios, HX_BIOS2_SIZE);
    hba::ConfigPage write = {
        HX_PAGE_ACTION_WRITE_NVRAM, HX_PAGE_TYPE_BIOS, 2, 0, 0, kBiosPageLengthField, 0, 0, 1};
    return scope.exit(
        hba::sendConfigPage(adapter.libType, adapter.libCtrlId, write, request, sizeof(request)));
}

int ITStBootDevCp::unsetBootDrive(const HX_PD_INFO& info, const char* path, uint8_t* bios) {
    DebugScope scope("ITStBootDevCp::unsetBootDrive");
    *operationName = "Set Boot Drive off";
    const uint8_t form = bios[HX_BIOS2_BOOT_FORM];
    const uint64_t device = loadLe64(bios + HX_BIOS2_BOOT_DEVICE);
    const uint16_t slot = loadLe16(bios + HX_BIOS2_BOOT_SLOT);
    if (form == HX_BOOT_FORM_SAS_ADDRESS && device == info.sasAddr[0]) {
        hba::putU64(bios + HX_BIOS2_BOOT_DEVICE, 0);
    } else if (form == HX_BOOT_FORM_ENCLOSURE_SLOT && !inEnclosure(info) && slot == info.slotNumber) {
        hba::putU16(bios + HX_BIOS2_BOOT_SLOT, 0);
    } else if (form == HX_BOOT_FORM_ENCLOSURE_SLOT && inEnclosure(info) &&
               device == info.enclosureLogicalId && slot == info.slotNumber) {
        hba::putU64(bios + HX_BIOS2_BOOT_DEVICE, 0);
        hba::putU16(bios + HX_BIOS2_BOOT_SLOT, 0);
    } else {
        crtDtldStatusForPdOp(path, "Not a valid boot device.", static_cast<uint32_t>(-1));
        return scope.exit(handleOuput(-1, ""));
    }
    bios[HX_BIOS2_BOOT_FORM] = HX_BOOT_FORM_NONE;
    int status = writeBiosPage2(bios);
    crtDtldStatusForPdOp(path, status != 0 ? "Unable to set BIOS pages." : "", static_cast<uint32_t>(status));
    return scope.exit(handleOuput(status, kReboot));
}

int ITStBootDevCp::setBootDrive(const HX_PD_INFO& info, const char* path, uint8_t* bios) {
    DebugScope scope("ITStBootDevCp::setBootDrive");
    *operationName = "Set Boot Drive";
    // The drive leaves the alternate place before it takes the first.
    const uint8_t altForm = bios[HX_BIOS2_ALT_FORM];
    const uint64_t alt = loadLe64(bios + HX_BIOS2_ALT_DEVICE);
    if (altForm == HX_BOOT_FORM_SAS_ADDRESS && alt == info.sasAddr[0]) {
        hba::putU64(bios + HX_BIOS2_ALT_DEVICE, 0);
        bios[HX_BIOS2_ALT_FORM] = HX_BOOT_FORM_NONE;
    } else if (altForm == HX_BOOT_FORM_ENCLOSURE_SLOT && alt == info.enclosureLogicalId &&
               loadLe16(bios + HX_BIOS2_ALT_SLOT) == info.slotNumber) {
        hba::putU64(bios + HX_BIOS2_ALT_DEVICE, 0);
        hba::putU16(bios + HX_BIOS2_ALT_SLOT, 0);
    }
    int status = writeBiosPage2(bios);
    if (status != 0)
        return scope.exit(failDrive(path, "Error setting boot device.", status));
    uint8_t ioc8[HX_IOC8_SIZE];
    status = hba::GetIocPage8(adapter.libType, adapter.libCtrlId, ioc8);
    if (status != 0)
        return scope.exit(failDrive(path, "Cannot retreive IOC Page 8.", status));
    const uint8_t mode = getBits(loadLe16(ioc8 + HX_IOC8_FLAGS), 2, 3);
    debugLog(4, "ITStBootDevCp::process - device mapping mode %d", mode);
    if (mode == kPersistenceMapping) {
        bios[HX_BIOS2_BOOT_FORM] = HX_BOOT_FORM_SAS_ADDRESS;
        hba::putU64(bios + HX_BIOS2_BOOT_DEVICE, info.sasAddr[0]);
    } else if (mode == kEnclosureSlotMapping) {
        bios[HX_BIOS2_BOOT_FORM] = HX_BOOT_FORM_ENCLOSURE_SLOT;
        hba::putU64(bios + HX_BIOS2_BOOT_DEVICE, info.enclosureLogicalId);
        hba::putU16(bios + HX_BIOS2_BOOT_SLOT, info.slotNumber);
    }
    status = writeBiosPage2(bios);
    if (status != 0)
        return scope.exit(failDrive(path, "Error setting boot device.", status));
    return scope.exit(handleOuput(0, kReboot));
}

int ITStBootDevCp::process(CommandContext& context) {
    CpController* controller = context.wrapper;
    DebugScope scope("ITStBootDevCp::process");
    if (!hba::adapterOf(context, &adapter))
        return scope.exit(handleOuput(-1, ""));
    KeyValueView& view = context.options;
    if (view.count(TOKEN_BOOTDRIVE) == 0)
        return scope.exit(handleOuput(-1, "Un-supported command"));
    std::unique_ptr<ArrayList<unsigned short>> drives(new ArrayList<unsigned short>(4));
    if (!drives)
        return scope.exit(handleOuput(-1, "Memory allocation failed"));
    if (qvExtractDriveList(controller, &context.command, drives.get()) != 0 || drives->getCount() == 0)
        return scope.exit(-1);
    if (drives->getCount() > 1)
        return scope.exit(handleOuput(-1, "Only one drive can be set/unset as Boot Drive."));
    HX_PD_INFO info;
    std::memset(&info, 0, sizeof(info));
    if (hba::getPdInfo(adapter.libType, adapter.libCtrlId, drives->get(0), &info) != 0)
        return scope.exit(handleOuput(-1, "Failed to get PD Information"));
    if (info.deviceType == kTapeDevice)
        return scope.exit(handleOuput(-1, "Tape devices cannot be set as boot drives."));
    char path[64];
    hba::drivePath(path, sizeof(path), adapter.number, info);
    uint8_t bios[HX_BIOS2_SIZE];
    int status = hba::GetBiosPage2(adapter.libType, adapter.libCtrlId, bios);
    if (status != 0)
        return scope.exit(failDrive(path, "Unable to retrieve BIOS pages", status));
    if (view.count(TOKEN_OFF) > 0)
        return scope.exit(unsetBootDrive(info, path, bios));
    return scope.exit(setBootDrive(info, path, bios));
}
