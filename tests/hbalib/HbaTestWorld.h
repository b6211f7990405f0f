// Test helpers for the HBA libraries: a private folder with a world file and
// a journal, the simulated port wired to the simulated adapters in process
// (virtual clock: no test waits), and the IT library's state set up and torn
// down around each test.
#pragma once
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ftw.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "hbalib/it/QvConfigPage.h"
#include "hbalib/it/QvDebug.h"
#include "hbalib/it/QvDeviceCache.h"
#include "hbalib/it/QvEnclosure.h"
#include "hbalib/it/QvSystem.h"
#include "hbalib/it/QvVmware.h"
#include "hbalib/port/SimHbaPort.h"
#include "sim/hba/HbaSim.h"
#include "tests/hbalib/WorldFile.h"

namespace hbatest {

using Json = nlohmann::ordered_json;

// A small IT adapter: two SAS disks and an enclosure processor behind an
// SES backplane, an NVMe drive directly attached.
inline Json smallAdapter() {
    // The parts refer to each other by handle, so a handle changed in one place must be changed in
    // the others. Phys 0 and 1 both lead to expander 9, and the third is disabled with nothing
    // attached. Devices 10, 11 and 14 sit in enclosure 2, whose sepHandle 14 names the SEP device;
    // the NVMe drive 15 sits in enclosure 1. Each call parses a fresh object, so a test can alter
    // its copy freely.
    return Json::parse(R"({
      "firmware": "IT", "adapterType": 7, "iocNumber": 3, "portNumber": 0,
      "pci": {"vendorId": "0x1D4B", "deviceId": "0x00E6", "revision": 2, "bus": 94},
      "iocFacts": {"msgVersion": "0x0206", "iocCapabilities": "0x007A85DC", "replyFrameSize": 32},
      "phys": [{"port": 0, "attachedHandle": 9}, {"port": 0, "attachedHandle": 9},
               {"port": 1, "attachedHandle": 0, "disabled": true}],
      "enclosures": [
        {"handle": 1, "logicalId": "0x5001D4B0C2A5F000", "management": 0, "slots": 8},
        {"handle": 2, "logicalId": "0x5001D4B0C2A5F0FE", "management": "SES", "slots": 8, "sepHandle": 14}],
      "devices": [
        {"handle": 9, "interface": "expander", "sasAddress": "0x5001D4B0C2A5F0FF", "enclosureHandle": 2},
        {"handle": 10, "interface": "SAS", "sasAddress": "0x5000C500A1B2C301", "enclosureHandle": 2, "slot": 0,
         "vendor": "KESTREL", "model": "KS2400MM0129", "firmware": "K003", "serial": "WBN0AX1Q", "sectors": 1000},
        {"handle": 11, "interface": "SATA", "sasAddress": "0x5001D4B0C2A5F0C2", "enclosureHandle": 2, "slot": 1,
         "model": "QUILLON QT960E", "firmware": "T1R5", "serial": "QT96B2209D", "sectors": 2000},
        {"handle": 14, "interface": "SEP", "sasAddress": "0x5001D4B0C2A5F0FD", "enclosureHandle": 2, "slot": 8,
         "vendor": "VEK", "model": "Halvorn BP8"},
        {"handle": 15, "interface": "NVMe", "sasAddress": "0x5001D4B2E0000042", "enclosureHandle": 1, "slot": 4,
         "model": "QUILLON QN3200", "serial": "QN32B0419021", "sectors": 3000}],
      "faults": []
    })");
}

// Ties process-wide state to the life of one object: the two environment variables, the current
// port and the IT library's globals. The variables are cleared at the end, not restored, so two of
// these worlds must not overlap. A test normally writes a world, calls discover() and then uses
// the library and reads the journal.
class HbaWorld {
public:
    HbaWorld() {
        char pattern[] = "/tmp/kelvane-hba-XXXXXX";
        const char* made = mkdtemp(pattern);
        folder = made ? made : "/tmp";
        worldPath = folder + "/world.json";
        journalPath = folder + "/journal.jsonl";
        setenv("KELVANE_SIM_WORLD", worldPath.c_str(), 1);
        setenv("KELVANE_SIM_JOURNAL", journalPath.c_str(), 1);
        port.api = sim::hba::inProcessApi();
        // The port in use before is kept so that the destructor can put it back.
        previous = setHbaPort(&port);
        resetLibrary();
    }
    ~HbaWorld() {
        // The library is torn down first, while the simulated port is still installed for its
        // cleanup calls.
        tearDownLibrary();
        setHbaPort(previous);
        unsetenv("KELVANE_SIM_WORLD");
        unsetenv("KELVANE_SIM_JOURNAL");
        // FTW_DEPTH visits a folder's contents before the folder itself, so remove() finds it
        // empty; FTW_PHYS keeps the walk from following symbolic links.
        nftw(
            folder.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return remove(p); }, 8,
            FTW_DEPTH | FTW_PHYS);
    }

    // Replaces the whole file, so nothing of an earlier world remains.
    void writeWorld(const Json& adapters) {
        Json world = Json::object();
        world["format"] = 1;
        world["controllers"] = Json::array();
        world["adapters"] = adapters;
        hbaworld::writeWorldFile(worldPath, world.dump(2));
        chmod(worldPath.c_str(), 0644);
    }

    Json readWorld() const {
        std::ifstream in(worldPath);
        std::stringstream text;
        text << in.rdbuf();
        // A missing or empty world file makes this throw, as there is no JSON to parse.
        return Json::parse(text.str());
    }

    // The HBA journal lines since the last clearJournal().
    std::vector<Json> journal() const {
        std::vector<Json> lines;
        // If no journal exists yet, the loop reads nothing and the result is empty.
        std::ifstream in(journalPath);
        std::string line;
        while (std::getline(in, line)) {
            // With exceptions turned off, an unreadable line gives a discarded value, which is not
            // an object and is skipped below.
            Json item = Json::parse(line, nullptr, false);
            if (item.is_object() && item.value("lib", "") == "hba")
                lines.push_back(item);
        }
        return lines;
    }
    // Clears the journal; what is asked from here is counted as a run of its own.
    void clearJournal() const {
        // The temporary stream empties the file and closes it before the new run begins.
        std::ofstream(journalPath, std::ios::trunc);
        hbaworld::newRun();
    }

    // Probes the management interface and brings each IT adapter up the way
    // library initialisation does: IOC facts, device cache, SAS addresses.
    void discover() {
        vmwareNativeDriverDiscovery();
        for (uint32_t i = 0; i < gQVSystemIT.ctrlCount; ++i) {
            CQvCtrl* ctrl = GetCtrlByIndex(&gQVSystemIT, i);
            // The facts must be read first, since the capability test below looks at this reply. A
            // controller that fails here is passed over and the others still come up.
            if (!ctrl || GetIOCFacts(ctrl->ctrlId, &ctrl->m_iocFactsReply) != 0)
                continue;
            // Adapters with integrated RAID are left out. smallAdapter() reports 0x007A85DC, where
            // the bit 0x1000 is clear, so it stays in.
            if (ctrl->m_iocFactsReply.IOCCapabilities & MPI2_IOCFACTS_CAPABILITY_INTEGRATED_RAID)
                continue;
            ctrl->protocol = 2;
            UpdateCtrlCache(ctrl);
            SetSASAddresses(ctrl);
        }
        // Set even when some controllers were skipped.
        gQVSystemIT.initialised = 1;
    }

    static void resetLibrary() {
        // Clearing must come before the mutexes are created, because they live inside this
        // structure.
        std::memset(static_cast<void*>(&gQVSystemIT), 0, sizeof(gQVSystemIT));
        QVInitMutex(&gQVSystemIT.lock);
        QVInitMutex(&gQVSystemIT.m_CacheUpdateMutex);
        VMWARE_NATIVE_DRV_SUPPORT = 0;
        std::memset(mgmtHandle, 0, sizeof(mgmtHandle));
        ghHalvDev = -1;
        gReturnStatus = 0;
        // This count lies outside gQVSystemIT, so the memset above does not reach it.
        gQVCacheInfo.readerCount = 0;
        CQvDebug_Reset(&gQVDebugIT);
        CQvDebug_SetDefaults(&gQVDebugIT);
    }

    static void tearDownLibrary() {
        DestroyMgmtHandles();
        // Goes through every slot, not just the first ctrlCount, and cleans up only those whose
        // lock was created.
        for (uint32_t i = 0; i < QV_MAX_CONTROLLERS; ++i) {
            QvFreeEnclosureBaselines(&gQVSystemIT.ctrls[i]);
            if (gQVSystemIT.ctrls[i].lockCreated)
                CtrlCleanUp(&gQVSystemIT.ctrls[i]);
        }
        QVDestroyMutex(&gQVSystemIT.lock);
        QVDestroyMutex(&gQVSystemIT.m_CacheUpdateMutex);
        // Comes last because the steps above still read the slots and mutexes it wipes.
        // resetLibrary() must run before the library is used again.
        std::memset(static_cast<void*>(&gQVSystemIT), 0, sizeof(gQVSystemIT));
        VMWARE_NATIVE_DRV_SUPPORT = 0;
    }

    // setHbaPort() is given this member's address, so it has to outlive its time as the current
    // port.
    SimHbaPort port;
    std::string folder;
    std::string worldPath;
    std::string journalPath;

private:
    HbaPort* previous = nullptr;
};

inline uint32_t firstCtrl() {
    return QV_IT_CTRL_TAG;
}

} // namespace hbatest
