// Test driver of the IT library: sends library command records to
// ProcessLibCommandIT and prints each status and the decoded answer, one line
// per command. The platform is the simulated port: settings files come from
// the options, adapters from a world file (--world; without one there is no
// adapter), and sleeps take no time.
//
//   hbalib_driver [--ir3] [--ini=TEXT] [--var-ini=TEXT] [--ini-refused] [--world=PATH] [--system-port]
//   COMMAND... COMMAND: null | settings | discover | latch | threads (the process's thread count) |
//   TYPE,CMD[,size=N][,ctrl=ID][,nodata][,level=N,flags=N,dir=TEXT] TEXT of --ini: lines separated by "|".
//   --ir3 sends the records to ProcessLibCommandIR3 (its settings file is pellixconf.ini); dev=N and target=N
//   set the device and target ids, dump=OFF:LEN prints LEN answer bytes from OFF in hex, text=OFF:LEN as
//   text.
//   in=OFF:HEX writes the bytes HEX (two digits each) into the record's buffer at OFF before it is sent.
//   clock prints the virtual time the library has slept so far, in milliseconds.
//   --host-disks answers the host's storage calls and opens its disks from the world's "host" member.
//   --system-port uses the port that calls the system (and loads the management library from the folders it
//   trusts).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <vector>

#include "hbalib/it/QvConfigPage.h"
#include "hbalib/it/QvDebug.h"
#include "hbalib/it/QvDeviceCache.h"
#include "hbalib/it/QvSystem.h"
#include "hbalib/it/QvVmware.h"
#include "hbalib/port/SimHbaPort.h"
#include "hbalib/port/SystemHbaPort.h"
#include "sim/hba/HbaSim.h"
#include "transport/abi/HbaLibEntries.h"

namespace {

QV_PROCESS_LIB_COMMAND gEntry = &ProcessLibCommandIT;
SimHbaPort* gPort = nullptr;

std::string lines(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c == '|')
            c = '\n';
    return out + "\n";
}

std::string field(const uint8_t* p, size_t width) {
    return std::string(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), width));
}

void printList(const uint8_t* list) {
    uint16_t count;
    std::memcpy(&count, list, 2);
    std::printf(" count=%u", count);
    for (uint16_t i = 0; i < count && i < 64; ++i) {
        uint32_t id;
        std::memcpy(&id, list + 4 + 4 * i, 4);
        std::printf(" 0x%08X", id);
    }
}

uint32_t le(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

// The drive list: its size field, count and each device id.
void printDriveList(const uint8_t* list) {
    uint32_t count = le(list + 4, 4);
    std::printf(" size=%u count=%u", le(list, 4), count);
    for (uint32_t i = 0; i < count && i < 256; ++i)
        std::printf(" %u", le(list + 8 + 24 * i, 2));
}

// The drive information: firmware state, raw size, block size, interface.
void printDriveInfo(const uint8_t* info) {
    uint64_t size = le(info + 232, 4) | (static_cast<uint64_t>(le(info + 236, 4)) << 32);
    std::printf(" state=0x%X size=%llu block=%u interface=%u", le(info + 184, 2),
                static_cast<unsigned long long>(size), le(info + 404, 2), info[401]);
}

void printParams(const QV_LIB_PARAMS& p) {
    std::printf(" level=%u flags=%u dir=\"%s\" maxDrvrBufSize=%u vendorId=0x%04X deviceIds=%u", p.debugLevel,
                p.flags, field(reinterpret_cast<const uint8_t*>(p.debugDir), sizeof(p.debugDir)).c_str(),
                p.maxDrvrBufSize, p.vendorId, p.deviceIdCount);
    for (uint32_t i = 0; i < p.deviceIdCount && i < 10; ++i)
        std::printf("%s%u", i ? "," : ":", p.deviceIds[i]);
    std::printf(" enclPolling=%u uploadSize=%u", p.enclPolling, p.uploadSize);
}

void printSettings() {
    const CQvDebug& d = gQVDebugIT;
    std::printf(
        "settings level=%u append=%u level2Mask=0x%X scsiRetries=%u fwDownloadTimeout=%u fwDownloadSize=%u "
        "maxManPage=%u i2cRetries=%u i2cDriver=\"%s\" libPath=\"%s\"",
        d.debugLevel, d.appendFlag, d.level2Mask, d.scsiCommandRetryCount, d.fwDownloadTimeout,
        d.fwDownloadSize, gMaxManPage, d.i2cRetryCount, d.i2cDriverName, gQVSystemIT.libPath);
    printParams(gQVSystemIT.params);
    std::printf("\n");
}

// What library initialisation will do once adapters are discovered there.
void discover() {
    if (gQVSystemIT.initialised) { // initialisation discovered them
        std::printf("discover controllers=%u\n", gQVSystemIT.ctrlCount);
        return;
    }
    vmwareNativeDriverDiscovery();
    for (uint32_t i = 0; i < gQVSystemIT.ctrlCount; ++i) {
        CQvCtrl* ctrl = GetCtrlByIndex(&gQVSystemIT, i);
        if (!ctrl || GetIOCFacts(ctrl->ctrlId, &ctrl->m_iocFactsReply) != 0 ||
            (ctrl->m_iocFactsReply.IOCCapabilities & MPI2_IOCFACTS_CAPABILITY_INTEGRATED_RAID))
            continue;
        ctrl->protocol = 2;
        UpdateCtrlCache(ctrl);
        SetSASAddresses(ctrl);
    }
    std::printf("discover controllers=%u\n", gQVSystemIT.ctrlCount);
}

void run(const std::string& spec) {
    if (spec == "null") {
        std::printf("null -> 0x%04X\n", gEntry(nullptr));
        return;
    }
    if (spec == "settings") {
        printSettings();
        return;
    }
    if (spec == "discover") {
        discover();
        return;
    }
    if (spec == "threads") {
        size_t tasks = 0;
        if (DIR* folder = opendir("/proc/self/task")) {
            while (struct dirent* entry = readdir(folder))
                tasks += entry->d_name[0] != '.';
            closedir(folder);
        }
        std::printf("threads %zu\n", tasks);
        return;
    }
    if (spec == "clock") {
        std::printf("clock %llu\n", static_cast<unsigned long long>(gPort->sleptMs.load()));
        return;
    }
    if (spec == "latch") {
        gReturnStatus = QV_ERR_CTRL_RESET_OCCURRED;
        std::printf("latch\n");
        return;
    }
    QV_LIB_CMD_PARAM plcp;
    std::memset(&plcp, 0, sizeof(plcp));
    std::vector<uint8_t> data(8192, 0);
    struct View {
        bool text;
        uint32_t offset, length;
    };
    std::vector<View> views;
    bool nodata = false;
    QV_LIB_PARAMS params;
    std::memset(&params, 0, sizeof(params));
    bool withParams = false;
    unsigned type = 0, cmd = 0;
    std::sscanf(spec.c_str(), "%u,%u", &type, &cmd);
    plcp.cmdType = static_cast<uint8_t>(type);
    plcp.cmd = static_cast<uint8_t>(cmd);
    plcp.dataSize = 4096; // the buffer holds 8192 for larger sizes
    size_t at = spec.find(',', spec.find(',') + 1);
    while (at != std::string::npos) {
        size_t next = spec.find(',', at + 1);
        std::string item = spec.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
        std::string key = item.substr(0, item.find('='));
        std::string value = item.find('=') == std::string::npos ? "" : item.substr(item.find('=') + 1);
        if (key == "size")
            plcp.dataSize = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 0));
        else if (key == "ctrl")
            plcp.ctrlId = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 0));
        else if (key == "dev")
            plcp.devId = static_cast<uint16_t>(std::strtoul(value.c_str(), nullptr, 0));
        else if (key == "nodata")
            nodata = true;
        else if (key == "level")
            withParams = true,
            params.debugLevel = static_cast<uint8_t>(std::strtoul(value.c_str(), nullptr, 0));
        else if (key == "flags")
            withParams = true, params.flags = static_cast<uint8_t>(std::strtoul(value.c_str(), nullptr, 0));
        else if (key == "dir")
            withParams = true, std::snprintf(params.debugDir, sizeof(params.debugDir), "%s", value.c_str());
        else if (key == "dev")
            plcp.devId = static_cast<uint16_t>(std::strtoul(value.c_str(), nullptr, 0));
        else if (key == "target")
            plcp.targetId = static_cast<uint16_t>(std::strtoul(value.c_str(), nullptr, 0));
        else if (key == "dump" || key == "text")
            views.push_back(
                {key == "text", static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 0)),
                 static_cast<uint32_t>(std::strtoul(value.substr(value.find(':') + 1).c_str(), nullptr, 0))});
        else if (key == "in") {
            size_t offset = std::strtoul(value.c_str(), nullptr, 0);
            std::string hex = value.substr(value.find(':') + 1);
            for (size_t i = 0; i + 1 < hex.size() && offset < data.size(); i += 2)
                data[offset++] = static_cast<uint8_t>(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16));
        } else if (key == "vendor")
            withParams = true,
            params.vendorId = static_cast<uint16_t>(std::strtoul(value.c_str(), nullptr, 0));
        at = next;
    }
    if (withParams)
        std::memcpy(data.data(), &params, sizeof(params));
    plcp.pData = nodata ? nullptr : data.data();
    uint32_t status = gEntry(&plcp);
    std::printf("%u,%u -> 0x%04X", type, cmd, status);
    for (const View& view : views) {
        if (view.offset + view.length > data.size())
            continue;
        const uint8_t* p = data.data() + view.offset;
        if (view.text)
            std::printf(" \"%s\"", field(p, view.length).c_str());
        else
            for (uint32_t i = 0; i < view.length; ++i)
                std::printf("%s%02x", i ? "" : " ", p[i]);
    }
    if (status == 0 && !nodata && type == 0) {
        const uint8_t* out = data.data();
        if (cmd == 0 || cmd == 3)
            printList(out);
        else if (cmd == 4)
            std::printf(" \"%s\" \"%s\"", field(out, 7).c_str(), field(out + 7, 8).c_str());
        else if (cmd == 12) {
            std::printf(" ");
            for (int i = 0; i < 7; ++i)
                std::printf("%s", field(out + 4 * i, 4).c_str());
        } else if (cmd == 6) {
            QV_LIB_PARAMS got;
            std::memcpy(&got, out, sizeof(got));
            printParams(got);
        }
    }
    if (status == 0 && !nodata && type == 1 && cmd == 4)
        printDriveList(data.data());
    if (status == 0 && !nodata && type == 2 && cmd == 0)
        printDriveInfo(data.data());
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    // Never destroyed, as the system port: the library's finaliser may still
    // use it at program end.
    // Without a world the port offers no management interface: no adapter.
    static SimHbaPort* const simulated = new SimHbaPort();
    SimHbaPort& port = *simulated;
    gPort = simulated;
    port.paths["/tmp"] = "";
    setHbaPort(&port);
    int first = 1;
    for (; first < argc && std::strncmp(argv[first], "--", 2) == 0; ++first) {
        std::string option = argv[first];
        if (option.compare(0, 6, "--ini=") == 0)
            port.paths[kQvSettingsFileName] = lines(option.substr(6));
        else if (option.compare(0, 10, "--var-ini=") == 0)
            port.paths[std::string("/var/log/") + kQvSettingsFileName] = lines(option.substr(10));
        else if (option == "--ini-refused")
            port.refusedFiles[kQvSettingsFileName] = true;
        else if (option == "--ir3")
            gEntry = &ProcessLibCommandIR3;
        else if (option.compare(0, 10, "--ir3-ini=") == 0)
            port.paths["pellixconf.ini"] = lines(option.substr(10));
        else if (option == "--system-port")
            setHbaPort(nullptr);
        else if (option == "--host-disks") // the world's host storage view and its disks
            port.storage = sim::hba::inProcessStorageApi(), port.openBlock = sim::hba::openHostBlock,
            port.readBlock = sim::hba::readHostBlock, port.closeBlock = sim::hba::closeHostBlock,
            port.inConsole = 0;
        else if (option.compare(0, 8, "--world=") == 0)
            setenv("KELVANE_SIM_WORLD", option.substr(8).c_str(), 1),
                port.api = sim::hba::inProcessApi(), port.storage = sim::hba::inProcessStorageApi();
    }
    for (int i = first; i < argc; ++i)
        run(argv[i]);
    std::fflush(stdout);
    return 0;
}
