// A test driver of discovery and transport, run as its own process against the
// simulated library: it does what the command core does around the controller
// loop (settings, registrations, discovery, numbering, creation, end-of-run
// cleanup) and runs the steps named on its command line, printing one line
// per result. Steps:
//   info                                      controller information of every controller
//   dcmd C OPCODE M0 M1 M2 LEN BUFSIZE        a DCMD on controller C (prv: private, driver: driver,
//                                             fresh: sent even when the run keeps the record),
//                                             the buffer's size told to the params
//   dcdb C FRAMECMD TARGET CDBHEX LEN DIR
//   smp C SASADDR REQHEX RESPLEN DIR
//   stp C TARGET FISHEX LEN DIR
//   nvme C TARGET CMDHEX LEN DIR
//   pci C | driverinfo C | sleep N (through the hook) | clocksleep N | end
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/Globals.h"
#include "output/DebugLog.h"
#include "transport/ControllerMgmt.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"
#include "transport/PellixItDp.h"
#include "transport/QmxDataProvider.h"
#include "transport/System.h"

namespace {

// Holds the identities from discover until end deletes them. Entry i belongs to entry i of
// gControllers.
std::vector<ControllerId*> gIds;
std::vector<Controller*> gControllers; // by controller number; null when not created

uint32_t num(const char* text) {
    // Base 0 lets a step write numbers as decimal or as 0x hex; a leading 0 means octal, so 010 is
    // 8. Text that is no number reads as 0.
    return static_cast<uint32_t>(strtoul(text, nullptr, 0));
}

std::vector<uint8_t> hex(const char* text) {
    std::vector<uint8_t> out;
    // Takes two digits at a time and stops when a pair is incomplete, so 123 gives the single byte
    // 0x12. p[1] is read only after p[0] is known not to be the terminator.
    for (const char* p = text; p[0] && p[1]; p += 2) {
        char pair[3] = {p[0], p[1], 0};
        out.push_back(static_cast<uint8_t>(strtoul(pair, nullptr, 16)));
    }
    return out;
}

void printBytes(const char* label, const uint8_t* data, size_t n) {
    std::printf("%s", label);
    for (size_t i = 0; i < n; ++i)
        std::printf("%02x", data[i]);
    std::printf("\n");
}

Controller* controllerAt(uint32_t index) {
    // A number past the end gives null just like a controller that was not created; most steps
    // then print status -2 instead of calling anything.
    return index < gControllers.size() ? gControllers[index] : nullptr;
}

void discover() {
    ControllerMgmtRegistration::registerAll();
    ArrayList<ControllerId*>* ids = ControllerMgmt::getInstance()->discover();
    std::printf("identities %u\n", ids ? ids->getCount() : 0);
    // A null list is treated as an empty one: the count above prints as 0 and the loop does not
    // run.
    for (uint16_t i = 0; ids && i < ids->getCount(); ++i) {
        ControllerId* id = ids->get(i);
        // The number is set before the identity is handed to createController below.
        id->setIndex(static_cast<uint8_t>(Controller::getIndexBase() + i));
        gIds.push_back(id);
        std::printf("id %u lib=%u ctrlId=%u\n", id->getIndex(), id->getType(), libraryCtrlId(id));
    }
    // Just the list is dropped. The identities are still in use through gIds, and end deletes
    // them.
    delete ids;
    for (ControllerId* id : gIds) {
        Controller* controller = ControllerMgmt::getInstance()->createController(id);
        // Pushed even when null, so that later controllers keep their positions and a step's C
        // still means the same one.
        gControllers.push_back(controller);
        if (controller)
            std::printf("controller %u type=%u name=%s\n", id->getIndex(), controller->getControllerType(),
                        controller->getName());
        else
            std::printf("controller %u none\n", id->getIndex());
    }
}

void info() {
    for (Controller* controller : gControllers) {
        if (!controller)
            continue;
        // Zeroed first, so a read that leaves the record untouched prints an empty product name.
        std::vector<uint8_t> record(2384, 0);
        DcmdQmxDpParams params(HX_DCMD_CTRL_GET_INFO, 0, 0, 0, record.data(), 0, 0, 0);
        int32_t status = controller->execute(&params);
        std::printf("c%u info status=0x%x product=%s\n", controller->getControllerId()->getIndex(),
                    static_cast<unsigned>(status), reinterpret_cast<const char*>(record.data() + 0x540));
    }
}

void dcmd(const std::string& kind, char** a) {
    Controller* controller = controllerAt(num(a[0]));
    uint32_t bufferSize = num(a[6]);
    // At least one byte is allocated even for a BUFSIZE of 0, while the params then get a null
    // pointer. LEN and BUFSIZE are independent, so a test can ask for more than the buffer it
    // declares.
    std::vector<uint8_t> buffer(bufferSize ? bufferSize : 1, 0);
    void* data = bufferSize ? buffer.data() : nullptr;
    // `dcmd` and `fresh` build the same type and differ just in the flag set below; `prv` and
    // `driver` pick the other two.
    DpParams* params;
    if (kind == "prv")
        params = new DcmdQmxDpPrvParams(num(a[1]), num(a[2]), num(a[3]), num(a[4]), data, num(a[5]));
    else if (kind == "driver")
        params = new DriverQmxDPParams(num(a[1]), num(a[2]), num(a[3]), num(a[4]), data, num(a[5]));
    else
        params = new DcmdQmxDpParams(num(a[1]), num(a[2]), num(a[3]), num(a[4]), data, num(a[5]));
    params->setBufferSize(bufferSize);
    params->setFromFirmware(kind == "fresh");
    // The -2 for a missing controller is the harness's own value and prints as 0xfffffffe.
    int32_t status = controller ? controller->execute(params) : -2;
    std::printf("%s status=0x%x\n", kind.c_str(), static_cast<unsigned>(status));
    printBytes("data ", buffer.data(), bufferSize < 16 ? bufferSize : 16);
    delete params;
}

void dcdb(char** a) {
    Controller* controller = controllerAt(num(a[0]));
    std::vector<uint8_t> cdb = hex(a[3]);
    uint32_t length = num(a[4]);
    // One byte more than LEN, filled with 0xEE. The extra byte is printed too, so with LEN 8 the
    // ninth byte reads ee unless something wrote past the length. The print stops at 64 bytes, so
    // this shows for a LEN up to 63.
    std::vector<uint8_t> buffer(length + 1, 0xEE);
    DcdbQmxDpParams params(num(a[1]), static_cast<uint8_t>(num(a[2])), 0, static_cast<uint8_t>(cdb.size()),
                           cdb.data(), length, buffer.data(), num(a[5]), 0, 0, 0, 0);
    int32_t status = controller ? controller->execute(&params) : -2;
    std::printf("dcdb status=0x%x\n", static_cast<unsigned>(status));
    printBytes("data ", buffer.data(), length + 1 < 64 ? length + 1 : 64);
}

void smp(char** a) {
    Controller* controller = controllerAt(num(a[0]));
    uint64_t address = strtoull(a[1], nullptr, 0);
    std::vector<uint8_t> request = hex(a[2]);
    uint32_t responseLength = num(a[3]);
    std::vector<uint8_t> response(responseLength + 1, 0xEE);
    // The 64-bit address goes in as two halves, the low one first: 0x5000000012345678 becomes
    // 0x12345678 and 0x50000000.
    SMPQmxDpParams params(7, static_cast<uint32_t>(address), static_cast<uint32_t>(address >> 32), num(a[4]),
                          request.data(), response.data(), static_cast<uint32_t>(request.size()),
                          responseLength, 0, 64, 0, 0, 0);
    int32_t status = controller ? controller->execute(&params) : -2;
    std::printf("smp status=0x%x\n", static_cast<unsigned>(status));
    // The extra 0xEE byte is part of the output for a RESPLEN up to 31.
    printBytes("response ", response.data(), responseLength + 1 < 32 ? responseLength + 1 : 32);
}

void stp(char** a) {
    Controller* controller = controllerAt(num(a[0]));
    std::vector<uint8_t> fis = hex(a[2]);
    uint32_t length = num(a[3]);
    std::vector<uint8_t> buffer(length + 1, 0xEE);
    uint8_t responseFis[20] = {};
    // The response FIS is received into its own 20 bytes but not printed; the output shows the
    // data buffer.
    StpQmxDpParams params(8, static_cast<uint8_t>(num(a[1])), 0, fis.data(),
                          static_cast<uint32_t>(fis.size()), responseFis, length, buffer.data(), num(a[4]), 0,
                          0, 0, 0, 0);
    int32_t status = controller ? controller->execute(&params) : -2;
    std::printf("stp status=0x%x\n", static_cast<unsigned>(status));
    printBytes("data ", buffer.data(), length + 1 < 64 ? length + 1 : 64);
}

void nvme(char** a) {
    Controller* controller = controllerAt(num(a[0]));
    std::vector<uint8_t> command = hex(a[2]);
    std::vector<uint8_t> block(212, 0);
    // The command goes in from byte 4 of the zeroed block and is cut at 64 bytes. A shorter one
    // leaves zeros behind it, so CMDHEX needs to give just the leading bytes.
    for (size_t i = 0; i < command.size() && i < 64; ++i)
        block[4 + i] = command[i];
    uint32_t length = num(a[3]);
    std::vector<uint8_t> buffer(length + 1, 0xEE);
    NvmeQmxDpParams params(9, static_cast<uint8_t>(num(a[1])), static_cast<uint32_t>(block.size()),
                           block.data(), length, buffer.data(), num(a[4]), 0x0102, 0, 0, 0, 0);
    int32_t status = controller ? controller->execute(&params) : -2;
    std::printf("nvme status=0x%x\n", static_cast<unsigned>(status));
    printBytes("data ", buffer.data(), length + 1 < 64 ? length + 1 : 64);
}

void pci(char** a) {
    Controller* controller = controllerAt(num(a[0]));
    uint8_t out[112];
    // The pattern shows whether the call filled the record: left untouched, the bus prints as
    // 4008636142 (0xEEEEEEEE) and the device as 238.
    std::memset(out, 0xEE, sizeof(out));
    int32_t status = controller ? controller->getPciInfo(out) : -2;
    // The bus is little-endian. The top byte is widened to unsigned before its shift, since a
    // value of 0x80 or more would reach the sign bit of an int.
    uint32_t bus = out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<uint32_t>(out[3]) << 24);
    std::printf("pci status=%d bus=%u device=%u function=%u\n", status, bus, out[4], out[5]);
}

void driverInfo(char** a) {
    Controller* controller = controllerAt(num(a[0]));
    char name[System::kTextOutputSize] = "unset";
    char version[System::kTextOutputSize] = "unset";
    // Without a controller the query still goes out, with id 0, unlike the steps that answer -2.
    // The names keep "unset" when a call writes nothing.
    uint8_t ctrlId = controller ? static_cast<uint8_t>(libraryCtrlId(controller->getControllerId())) : 0;
    uint32_t s1 = System::getInstance()->getDriverName(name, ctrlId);
    uint32_t s2 = System::getInstance()->getDriverVersion(version, ctrlId);
    std::printf("driver status=0x%x/0x%x name=%s version=%s\n", s1, s2, name, version);
}

void end() {
    // The command core's end of run: the HBA libraries, then the RAID library.
    const uint32_t types[] = {kLibTypeIt, kLibTypeIr3};
    for (uint32_t type : types) {
        PellixItDp* provider = PellixItDp::getInstance(type);
        // Libraries that this run did not initialise are passed over, so they print no line.
        if (provider && provider->isInitialised()) {
            QV_LIB_CMD_PARAM record = {};
            record.cmdType = QV_SYSTEM_CMD_TYPE;
            record.cmd = QV_EXIT_LIB;
            std::printf("hba %u exit=0x%x\n", type, provider->processLibCommand(&record));
        }
    }
    PellixQmxDp* raid = PellixQmxDp::getInstance();
    std::printf("raid unload=%d\n", raid ? raid->unloadLibrary() : -1);
    // Controllers go before the identities they were created from, which they still give out
    // through getControllerId.
    for (Controller* controller : gControllers) {
        if (controller)
            controller->release();
    }
    // Emptied so that a step named after `end` finds no controller and a second `end` has nothing
    // to release twice.
    gControllers.clear();
    for (ControllerId* id : gIds)
        delete id;
    gIds.clear();
    ControllerMgmt::getInstance()->clearVendorDeviceIds();
}

// Stands in for the real wait: it prints the seconds asked for and returns 0, as if none were
// left, so a test can check a delay without spending it.
uint32_t noSleep(uint32_t seconds) {
    std::printf("slept %u\n", seconds);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    DebugLogConfig::getInstance();
    int first = 1;
    // Recognised as the first argument only; further on it would be taken for an unknown step. The
    // global is set before discover runs.
    if (argc > 1 && std::strcmp(argv[1], "--hxonly") == 0) {
        gHxOnly = 1;
        ++first;
    }
    discover();
    bool ended = false;
    for (int i = first; i < argc; ++i) {
        std::string step = argv[i];
        char** a = argv + i + 1;
        int left = argc - i - 1;
        // Checks that a step's arguments are there and moves `i` past them; the loop's own ++i
        // then lands on the next step. For `pci 0 info`, `i` goes from pci to 0 and then to info.
        // `a` was taken before the move, so it still points at the arguments.
        auto need = [&](int n) {
            if (left < n) {
                std::fprintf(stderr, "step %s needs %d arguments\n", step.c_str(), n);
                std::exit(2);
            }
            i += n;
        };
        if (step == "info") {
            info();
        } else if (step == "dcmd" || step == "prv" || step == "driver" || step == "fresh") {
            need(7);
            dcmd(step, a);
        } else if (step == "dcdb") {
            need(6);
            dcdb(a);
        } else if (step == "smp") {
            need(5);
            smp(a);
        } else if (step == "stp") {
            need(5);
            stp(a);
        } else if (step == "nvme") {
            need(5);
            nvme(a);
        } else if (step == "pci") {
            need(1);
            pci(a);
        } else if (step == "driverinfo") {
            need(1);
            driverInfo(a);
        } else if (step == "sleep") {
            need(1);
            // The hook stays in place for later steps until `clocksleep` takes it out again.
            SystemVmware::setSleepHook(&noSleep);
            std::printf("left %u\n", System::getInstance()->sleep(num(a[0])));
        } else if (step == "clocksleep") {
            need(1);
            SystemVmware::setSleepHook(nullptr);
            std::printf("left %u\n", System::getInstance()->sleep(num(a[0])));
        } else if (step == "end") {
            end();
            ended = true;
        } else {
            std::fprintf(stderr, "unknown step %s\n", step.c_str());
            return 2;
        }
    }
    // The cleanup runs even when no step asked for it, so its lines end the output of a run
    // without `end`.
    if (!ended)
        end();
    // Failed commands do not change the exit code: their statuses are in the printed lines, and 2
    // is kept for a bad command line.
    return 0;
}
