// The object-list operations of the root processor for host bus adapters: the
// expansion of a drive selection into the device ids of the adapter's drives,
// from the HBA library's drive and enclosure lists.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/ControllerCodes.h"
#include "base/ParseResults.h"
#include "dispatch/CpController.h"
#include "dispatch/JqCliRootCp.h"
#include "grammar/TokenCodes.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "transport/Controller.h"
#include "transport/ControllerId.h"
#include "transport/ITUtils.h"
#include "transport/abi/LibCmdRecord.h"

namespace {

const uint32_t kEnclConfigSize = 2048;
const uint32_t kFailure = static_cast<uint32_t>(-1);

// Appends the drives of enclosure e: those of the named slots, or all of them.
// An enclosure's own device id is never taken for a drive.
void appendEnclosureDrives(const std::vector<HbaDriveRecord>& table, uint16_t e, bool allSlots,
                           KeyValueView& view, uint8_t ctrl, ArrayList<unsigned short>* deviceIds,
                           JqCliRootCp* root) {
    auto matches = [e](const HbaDriveRecord& r) {
        return r.deviceId != HX_NO_DEVICE && r.deviceId != e && r.enclDeviceId == e;
    };
    if (allSlots) {
        for (const HbaDriveRecord& r : table) {
            if (matches(r))
                deviceIds->add(r.deviceId);
        }
        return;
    }
    const int slotCount = view.count(TOKEN_OBJ_SLOT);
    for (int n = 0; n < slotCount; ++n) {
        int slot = view.intValue(TOKEN_OBJ_SLOT, static_cast<uint32_t>(n));
        bool matched = false;
        for (const HbaDriveRecord& r : table) {
            if (matches(r) && r.slot == static_cast<uint8_t>(slot)) {
                deviceIds->add(r.deviceId);
                matched = true;
            }
        }
        if (!matched) {
            char path[64];
            snprintf(path, sizeof(path), "/c%d/e%d/s%d", ctrl, e, slot);
            root->crtDtldStatusForPdOp(path, "Drive not found", static_cast<uint32_t>(-1));
        }
    }
}

} // namespace

void JqCliRootCp::buildQvPdTable(HX_PD_LIST* list) {
    delete hbaDriveTable;
    hbaDriveTable = nullptr;
    if (!list)
        return;
    uint32_t count = std::min<uint32_t>(list->count, HX_PD_LIST_MAX_ENTRIES);
    hbaDriveTable = new (std::nothrow) std::vector<HbaDriveRecord>();
    if (!hbaDriveTable)
        return;
    hbaDriveTable->reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const HX_PD_ENTRY& entry = list->addr[i];
        HbaDriveRecord record = {};
        record.enclDeviceId = entry.enclDeviceId;
        record.slot = entry.slotNumber;
        record.deviceId = entry.deviceId;
        uint64_t sas = entry.sasAddr[0];
        record.sasAddrLow = static_cast<uint32_t>(sas);
        record.sasAddrHigh = static_cast<uint32_t>(sas >> 32);
        record.enclDeviceIdCopy = entry.enclDeviceId;
        hbaDriveTable->push_back(record);
    }
    std::stable_sort(hbaDriveTable->begin(), hbaDriveTable->end(),
                     [](const HbaDriveRecord& a, const HbaDriveRecord& b) {
                         if (a.enclDeviceId != b.enclDeviceId)
                             return a.enclDeviceId < b.enclDeviceId;
                         return a.slot < b.slot;
                     });
}

uint32_t JqCliRootCp::GetEnclConfigInfo(uint32_t libraryType, uint16_t enclosureId,
                                        uint32_t libraryControllerId) {
    DebugScope scope("JqCliRootCp::GetEnclConfigInfo", " ctrlType=%d, ctrlId=%d enclID=%d", libraryType,
                     libraryControllerId, enclosureId);
    uint8_t* page = new (std::nothrow) uint8_t[kEnclConfigSize]();
    if (!page)
        return kFailure;
    // A missing provider answers ITUtils::kNoRequest, a failure status.
    uint32_t status = static_cast<uint32_t>(
        ITUtils::sendLibCommand(static_cast<uint8_t>(libraryType), QV_ENCL_CMD_TYPE, QV_GET_ENCL_CONFIG,
                                libraryControllerId, enclosureId, page, kEnclConfigSize));
    delete[] page;
    return status;
}

int JqCliRootCp::qvExtractDriveList(CpController* controller, CmdObject* command,
                                    ArrayList<unsigned short>* deviceIds) {
    DebugScope scope("JqCliRootCp::qvExtractDriveList");
    Controller* ctrl = controller ? controller->getController() : nullptr;
    ControllerId* id = ctrl ? ctrl->getControllerId() : nullptr;
    if (!id || !command || !deviceIds)
        return -1;
    const uint8_t type = static_cast<uint8_t>(id->getType() & 0xFF);
    const uint32_t libCtrlId = libraryCtrlId(id);
    const uint8_t number = id->getIndex();

    HX_PD_LIST* pdList = new (std::nothrow) HX_PD_LIST();
    if (!pdList)
        return -1;
    int status = ITUtils::GetPdList(type, libCtrlId, pdList);
    debugLog(4, "JqCliRootCp::qvExtractDriveList GetPdList return with %d", status);
    if (status != 0) {
        delete pdList;
        return status;
    }
    if (pdList->count == 0) {
        delete pdList;
        return -1;
    }

    KeyValueView view(command->getKeyValueList());
    const bool allSlots = view.intValue(TOKEN_OBJ_SLOT, 0) == TOKEN_OBJ_ALL;
    const uint16_t enclValue = static_cast<uint16_t>(view.intValue(TOKEN_OBJ_ENCLOSURE, 0));
    const bool allEnclosures = enclValue == TOKEN_OBJ_ALL;

    HX_ENCL_LIST* enclList = new (std::nothrow) HX_ENCL_LIST();
    if (!enclList) {
        delete pdList;
        return -1;
    }
    status = ITUtils::GetEnclListFunc(type, enclList, libCtrlId);
    if (status != 0) {
        delete enclList;
        delete pdList;
        return status;
    }
    const uint32_t enclCount = std::min<uint32_t>(enclList->count, HX_ENCL_LIST_MAX_ENTRIES);

    buildQvPdTable(pdList);
    auto release = [&]() {
        delete hbaDriveTable;
        hbaDriveTable = nullptr;
        delete enclList;
        delete pdList;
    };
    if (!hbaDriveTable) {
        release();
        return -1;
    }
    const std::vector<HbaDriveRecord>& table = *hbaDriveTable;
    debugLog(4, "JqCliRootCp::qvExtractDriveList processing for enclValue=%d, allEnclosures=%d, allSlots=%d",
             enclValue, allEnclosures, allSlots);
    char path[64];

    if (enclValue == kDirectAttached) {
        // Directly attached drives.
        auto direct = [](const HbaDriveRecord& r) {
            return r.deviceId != HX_NO_DEVICE && r.enclDeviceId == HX_NO_ENCLOSURE;
        };
        if (allSlots) {
            for (const HbaDriveRecord& r : table) {
                if (direct(r))
                    deviceIds->add(r.deviceId);
            }
        } else {
            const int slotCount = view.count(TOKEN_OBJ_SLOT);
            for (int n = 0; n < slotCount; ++n) {
                int slot = view.intValue(TOKEN_OBJ_SLOT, static_cast<uint32_t>(n));
                bool matched = false;
                for (const HbaDriveRecord& r : table) {
                    if (direct(r) && r.slot == static_cast<uint8_t>(slot)) {
                        deviceIds->add(r.deviceId);
                        matched = true;
                    }
                }
                if (!matched) {
                    snprintf(path, sizeof(path), "/c%d/s%d", number, slot);
                    crtDtldStatusForPdOp(path, "Drive not found", static_cast<uint32_t>(-1));
                }
            }
        }
        if (deviceIds->getCount() == 0) {
            if (allSlots) {
                snprintf(path, sizeof(path), "/c%d/sall", number);
                crtDtldStatusForPdOp(path, "Drives not found", static_cast<uint32_t>(-1));
            }
            handleOuput(1, "No drive found!");
            release();
            return -1;
        }
        release();
        return 0;
    }

    if (allEnclosures) {
        if (enclCount == 0) {
            handleOuput(1, "No Enclosure found.");
            release();
            return -1;
        }
        for (uint32_t k = 0; k < enclCount; ++k)
            appendEnclosureDrives(table, enclList->encl[k].deviceId, allSlots, view, number, deviceIds, this);
        release();
        return 0;
    }

    // Named enclosures: each one is asked for its configuration page to know
    // whether it exists. Whether anything was found is judged after all of
    // them, so that an empty enclosure named first does not hide the drives
    // of the enclosures named after it.
    const int enclOptions = view.count(TOKEN_OBJ_ENCLOSURE);
    bool anyFound = false;
    for (int n = 0; n < enclOptions; ++n) {
        uint16_t e = static_cast<uint16_t>(view.intValue(TOKEN_OBJ_ENCLOSURE, static_cast<uint32_t>(n)));
        status = static_cast<int>(GetEnclConfigInfo(type, e, libCtrlId));
        enclosureNotFound = 0;
        if (status == 0) {
            anyFound = true;
            appendEnclosureDrives(table, e, allSlots, view, number, deviceIds, this);
            continue;
        }
        enclosureNotFound = 1;
        char text[64];
        snprintf(text, sizeof(text), "Enclosure %d not found", e);
        if (allSlots)
            snprintf(path, sizeof(path), "/c%d/e%d/sall", number, e);
        else
            snprintf(path, sizeof(path), "/c%d/e%d/s%d", number, e, view.intValue(TOKEN_OBJ_SLOT, 0));
        crtDtldStatusForPdOp(path, text, static_cast<uint32_t>(-1));
    }
    if (anyFound && deviceIds->getCount() == 0) {
        if (allSlots) {
            snprintf(path, sizeof(path), "/c%d/sALL", number);
            crtDtldStatusForPdOp(path, "Drives not found", static_cast<uint32_t>(-1));
        }
        handleOuput(1, "No drive found!");
        release();
        return -1;
    }
    release();
    return status;
}
