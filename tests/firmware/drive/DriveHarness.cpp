// A test driver of the drive data object, run as its own process against the
// simulated library: it discovers the controllers as the command core does,
// installs fakes of the adapter and configuration layers for controller 0
// (tests/firmware/drive/DriveFakes.h), and runs the steps of its command line
// on new PdDataQmx objects of controller 0, one line per result.
//
// Options (before the steps):
//   --groups G          drive groups: groups by '|', arrays by ';', an array as
//                       REF:DID,DID[:epd|:novd|:r1]  e.g. "0:8,9|1:10,11,12"
//   --spare DID:REF,REF a dedicated spare entry in the configuration (repeatable)
//   --cap NAME=VALUE    revertible, validation, raid1e, autoPdCache, partner
//   --other DID         a further device the RAID manager knows (an enclosure)
//   --oem               the edition wording of OEM controllers
// Steps (DID a device id):
//   locate DID | locatestop DID | state DID VALUE | spinup DID | progress DID
//   spare DID global|REF,REF | removespare DID | row DID | jbodrow DID
//   valid DID | serial DID | sasinq DID | wwn DID | sata DID | nvme DID | cache DID
//   erase DID TYPE A B | sanitize DID TYPE FLAG | dglist DID | config DID
//   rebuild DID | suspend DID | resume DID | copyback DID TARGET | missing DID
//   replace DID REF ROW
//   poh DID IGNORE | partitions DID | failure DID | detail DID | counters DID
//   resetcounters DID | physerr DID | resetphy DID SELECTOR | enclerr DID SASADDR PHY
//   dpm DID TYPE | oem DID | oemencl DID
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "base/Globals.h"
#include "firmware/drive/PdDataQmx.h"
#include "model/Array.h"
#include "model/DiskGroup.h"
#include "model/RaidManager.h"
#include "output/DebugLog.h"
#include "output/Json.h"
#include "tests/firmware/drive/DriveFakes.h"
#include "tests/support/LibraryRun.h"
#include "transport/ControllerMgmt.h"
#include "transport/PellixItDp.h"
#include "transport/QmxDataProvider.h"

namespace {

std::vector<ControllerId*> gIds;
std::vector<Controller*> gControllers;
drivetest::Setup gSetup;

uint32_t num(const std::string& text) {
    return static_cast<uint32_t>(strtoul(text.c_str(), nullptr, 0));
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

std::vector<uint16_t> ids(const std::string& text) {
    std::vector<uint16_t> out;
    for (const std::string& part : split(text, ','))
        if (!part.empty())
            out.push_back(static_cast<uint16_t>(num(part)));
    return out;
}

void parseGroups(const std::string& text) {
    for (const std::string& group : split(text, '|')) {
        std::vector<drivetest::ArraySpec> arrays;
        for (const std::string& arrayText : split(group, ';')) {
            std::vector<std::string> fields = split(arrayText, ':');
            drivetest::ArraySpec spec;
            spec.ref = static_cast<uint16_t>(num(fields.at(0)));
            spec.target = spec.ref;
            if (fields.size() > 1)
                spec.drives = ids(fields[1]);
            for (size_t i = 2; i < fields.size(); ++i) {
                if (fields[i] == "epd")
                    spec.epd = true;
                else if (fields[i] == "novd")
                    spec.vd = false;
                else if (fields[i] == "r1")
                    spec.prl = 1;
                else if (fields[i] == "r5")
                    spec.prl = 5;
            }
            arrays.push_back(spec);
        }
        gSetup.groups.push_back(arrays);
    }
}

// Prints a row's members in order: name=value, texts quoted.
class RowPrinter : public json::ConstVisitor {
public:
    std::string text;
    void Visit(const json::Array&) override { text = "[array]"; }
    void Visit(const json::Object&) override { text = "{object}"; }
    void Visit(const json::TrivialType_T<long>& n) override { text = std::to_string(n.Value()); }
    void Visit(const json::TrivialType_T<unsigned long long>& n) override {
        text = std::to_string(n.Value());
    }
    void Visit(const json::TrivialType_T<std::string>& s) override { text = "\"" + s.Value() + "\""; }
    void Visit(const json::TrivialType_T<bool>& b) override { text = b.Value() ? "true" : "false"; }
    void Visit(const json::Null&) override { text = "null"; }
};

void printRow(const char* label, uint32_t status, const json::Object& row) {
    std::printf("%s status=%d", label, static_cast<int>(status));
    for (json::Object::iterator it = row.Begin(); it != row.End(); ++it) {
        RowPrinter printer;
        (*it).element.Accept(printer);
        std::printf(" %s=%s", (*it).name.c_str(), printer.text.c_str());
    }
    std::printf("\n");
}

// Every member, objects and arrays in braces and brackets, texts quoted.
std::string deepText(const json::UnknownElement& element);

struct DeepPrinter : json::ConstVisitor {
    std::string text;
    void Visit(const json::Array& array) override {
        text = "[";
        for (json::Array::const_iterator it = array.Begin(); it != array.End(); ++it)
            text += (text.size() > 1 ? "," : "") + deepText(*it);
        text += "]";
    }
    void Visit(const json::Object& object) override {
        text = "{";
        for (json::Object::const_iterator it = object.Begin(); it != object.End(); ++it)
            text += (text.size() > 1 ? "," : "") + ("\"" + (*it).name + "\":") + deepText((*it).element);
        text += "}";
    }
    void Visit(const json::TrivialType_T<long>& n) override { text = std::to_string(n.Value()); }
    void Visit(const json::TrivialType_T<unsigned long long>& n) override {
        text = std::to_string(n.Value());
    }
    void Visit(const json::TrivialType_T<std::string>& s) override { text = "\"" + s.Value() + "\""; }
    void Visit(const json::TrivialType_T<bool>& b) override { text = b.Value() ? "true" : "false"; }
    void Visit(const json::Null&) override { text = "null"; }
};

std::string deepText(const json::UnknownElement& element) {
    DeepPrinter printer;
    element.Accept(printer);
    return printer.text;
}

void printDeep(const char* label, uint32_t status, const json::Object& object) {
    std::printf("%s status=%d ", label, static_cast<int>(status));
    DeepPrinter printer;
    printer.Visit(object);
    std::printf("%s\n", printer.text.c_str());
}

void discover() {
    ControllerMgmtRegistration::registerAll();
    ArrayList<ControllerId*>* list = ControllerMgmt::getInstance()->discover();
    for (uint16_t i = 0; list && i < list->getCount(); ++i) {
        ControllerId* id = list->get(i);
        id->setIndex(static_cast<uint8_t>(Controller::getIndexBase() + i));
        gIds.push_back(id);
    }
    delete list;
    for (ControllerId* id : gIds)
        gControllers.push_back(ControllerMgmt::getInstance()->createController(id));
}

void end() {
    RaidManager::releaseAll();
    gSetup.facades.clear();
    support::closeLibraries();
    for (Controller* controller : gControllers) {
        if (controller)
            controller->release();
    }
    for (ControllerId* id : gIds)
        delete id;
    ControllerMgmt::getInstance()->clearVendorDeviceIds();
}

struct Drive {
    explicit Drive(Controller* controller, uint16_t deviceId)
        : pd(controller, new PdIdQmx(0xFF, 0xFF, deviceId, 0xFFFF)) {}
    PdDataQmx pd;
};

// Exits when a step has fewer than n arguments left.
void need(const std::string& name, int left, int n) {
    if (left < n) {
        std::fprintf(stderr, "step %s needs %d arguments\n", name.c_str(), n);
        std::exit(2);
    }
}

// The steps, in three groups. Each answers the arguments the step took, 0 for
// a name it does not know.

// The steps that change the drive or start an operation on it.
int actionStep(Controller* c, PdDataQmx& pd, const std::string& name, char** a, int left) {
    if (name == "locate") {
        std::printf("locate status=%d\n", static_cast<int>(pd.startLocate(0)));
        return 1;
    }
    if (name == "locatestop") {
        std::printf("locatestop status=%d\n", static_cast<int>(pd.stopLocate()));
        return 1;
    }
    if (name == "state") {
        need(name, left, 2);
        uint32_t status = pd.setState(static_cast<uint8_t>(num(a[1])));
        uint16_t state = 0xFFFF;
        pd.getFwState(&state);
        std::printf("state status=%d fwState=%d\n", static_cast<int>(status), state);
        return 2;
    }
    if (name == "spinup") {
        std::printf("spinup status=%d\n", static_cast<int>(pd.spinUp()));
        return 1;
    }
    if (name == "progress") {
        uint8_t record[32];
        std::memset(record, 0xEE, sizeof(record));
        uint32_t status = pd.getProgress(record);
        std::printf("progress status=%d active=%d rebuild=%d\n", static_cast<int>(status), record[0],
                    record[4] | (record[5] << 8));
        return 1;
    }
    if (name == "spare") {
        need(name, left, 2);
        RaidManager* manager = RaidManager::getInstance(c);
        ArrayList<Array*>* wanted = nullptr;
        if (std::string(a[1]) != "global") {
            wanted = new ArrayList<Array*>(4);
            ArrayList<Array*>* all = nullptr;
            manager->getArrayList(&all);
            for (uint16_t ref : ids(a[1])) {
                for (uint16_t i = 0; all && i < all->getCount(); ++i) {
                    uint16_t r = 0xFFFF;
                    if (all->get(i)->getArrayRef(&r) == 0 && r == ref)
                        wanted->add(all->get(i));
                }
            }
        }
        std::printf("spare status=%d\n", static_cast<int>(pd.makeSpare(wanted, 1, 0)));
        delete wanted;
        return 2;
    }
    if (name == "rebuild") {
        std::printf("rebuild status=%d\n", static_cast<int>(pd.startRebuild()));
        return 1;
    }
    if (name == "suspend") {
        std::printf("suspend status=%d\n", static_cast<int>(pd.suspendRebuild()));
        return 1;
    }
    if (name == "resume") {
        std::printf("resume status=%d\n", static_cast<int>(pd.resumeRebuild()));
        return 1;
    }
    if (name == "copyback") {
        need(name, left, 2);
        PhysicalDevice* target = drivetest::facade(c, &gSetup, static_cast<uint16_t>(num(a[1])));
        std::printf("copyback status=%d\n", static_cast<int>(pd.startCopyBack(target)));
        return 2;
    }
    if (name == "missing") {
        std::printf("missing status=%d\n", static_cast<int>(pd.markMissing()));
        return 1;
    }
    if (name == "replace") {
        need(name, left, 3);
        uint32_t status =
            pd.replaceMissingDrive(static_cast<uint16_t>(num(a[1])), static_cast<uint8_t>(num(a[2])));
        std::printf("replace status=%d\n", static_cast<int>(status));
        return 3;
    }
    if (name == "removespare") {
        std::printf("removespare status=%d\n", static_cast<int>(pd.removeHsp()));
        return 1;
    }
    return 0;
}

// The steps that read the drive's data and displays.
int readStep(Controller*, PdDataQmx& pd, const std::string& name, char** a, int left) {
    if (name == "row" || name == "jbodrow") {
        json::Object row;
        uint32_t status = name == "row" ? pd.PdInfo(&row) : pd.PdJbodInfo(&row);
        printRow(name.c_str(), status, row);
        return 1;
    }
    if (name == "valid") {
        uint8_t online = 9, offline = 9, locate = 9, clear = 9;
        uint32_t s1 = pd.isPdValidToMakeOnLine(&online);
        uint32_t s2 = pd.isPdValidToMakeOffLine(&offline);
        uint32_t s3 = pd.isPdValidToLocate(&locate);
        uint32_t s4 = pd.isPdValidToClear(&clear);
        std::printf("valid status=%d,%d,%d,%d online=%d offline=%d locate=%d clear=%d erase=%d smart=%d\n",
                    static_cast<int>(s1), static_cast<int>(s2), static_cast<int>(s3), static_cast<int>(s4),
                    online, offline, locate, clear, pd.isStartSecureEraseAllowed(),
                    pd.isSMARTSupported() ? 1 : 0);
        return 1;
    }
    if (name == "serial") {
        char text[256];
        pd.getVPDPage80SNo(text);
        std::printf("serial [%s]\n", text);
        return 1;
    }
    if (name == "sasinq") {
        char text[33] = {};
        uint32_t status = pd.getSASDriveInqInfo(text);
        std::printf("sasinq status=%d [%s]\n", static_cast<int>(status), text);
        return 1;
    }
    if (name == "wwn") {
        char text[512] = {};
        pd.getHxPdInfo();
        uint8_t length = pd.getPdWwn(text);
        std::printf("wwn length=%d [%s]\n", length, text);
        return 1;
    }
    if (name == "sata") {
        char text[69] = {};
        uint8_t length = 0;
        int32_t status = pd.getSATAPDRevision(text, &length);
        std::printf("sata status=%d length=%d [%s]\n", status, length, text);
        return 1;
    }
    if (name == "nvme") {
        std::vector<uint8_t> identify(4096, 0);
        uint32_t status = pd.getNVMeIdentityData(identify.data());
        std::printf("nvme status=%d [%.40s]\n", static_cast<int>(status),
                    reinterpret_cast<const char*>(identify.data() + 24));
        return 1;
    }
    if (name == "cache") {
        uint8_t wce = 9;
        uint32_t status = pd.getDiskCacheInfo(&wce);
        std::printf("cache status=%d wce=%d\n", static_cast<int>(status), wce);
        return 1;
    }
    if (name == "erase") {
        need(name, left, 4);
        uint32_t status =
            pd.startSecureErase(static_cast<uint8_t>(num(a[1])), static_cast<uint8_t>(num(a[2])),
                                static_cast<uint8_t>(num(a[3])));
        std::printf("erase status=%d\n", static_cast<int>(status));
        return 4;
    }
    if (name == "sanitize") {
        need(name, left, 3);
        uint8_t flag = static_cast<uint8_t>(num(a[2]));
        uint32_t status = pd.startSanitize(static_cast<uint8_t>(num(a[1])), &flag);
        std::printf("sanitize status=%d\n", static_cast<int>(status));
        return 3;
    }
    if (name == "dglist") {
        ArrayList<uint8_t> groups(4);
        uint32_t status = pd.getDedicatedDGList(&groups);
        std::printf("dglist status=%d", static_cast<int>(status));
        for (uint16_t i = 0; i < groups.getCount(); ++i)
            std::printf(" %d", groups.get(i));
        std::printf("\n");
        return 1;
    }
    if (name == "config") {
        uint8_t group = 99, span = 99, row = 99, flag = 99;
        int32_t status = pd.getPdConfigInfo(&group, &span, &row, &flag);
        std::printf("config status=%d dg=%d span=%d row=%d flag=%d\n", status, group, span, row, flag);
        return 1;
    }
    if (name == "poh") {
        need(name, left, 2);
        uint64_t hours = 0xDEAD;
        std::string message = "-";
        uint32_t status = pd.getPDPowerOnHours(&hours, &message, static_cast<uint8_t>(num(a[1])));
        std::printf("poh status=%d hours=%llu message=[%s]\n", static_cast<int>(status),
                    static_cast<unsigned long long>(hours), message.c_str());
        return 2;
    }
    if (name == "partitions") {
        std::printf("partitions found=%d\n", static_cast<int>(pd.scanPdPartitions()));
        return 1;
    }
    if (name == "failure" || name == "detail") {
        json::Object out;
        uint32_t status = name == "failure" ? pd.PdFailureInfo(&out) : pd.PdInfoDetail(&out);
        printDeep(name.c_str(), status, out);
        return 1;
    }
    return 0;
}

// The error counters and the OEM checks.
int counterStep(Controller*, PdDataQmx& pd, const std::string& name, char** a, int left) {
    if (name == "counters") {
        void* counters = nullptr;
        uint32_t status = pd.getDrvErrCounters(&counters);
        std::printf("counters status=%d buffer=%d", static_cast<int>(status), counters ? 1 : 0);
        if (counters) {
            const uint8_t* bytes = static_cast<const uint8_t*>(counters);
            for (int b = 0; b < 16; ++b)
                std::printf(" %02x", bytes[b]);
            delete[] static_cast<uint8_t*>(counters);
        }
        std::printf("\n");
        return 1;
    }
    if (name == "resetcounters") {
        std::printf("resetcounters status=%d\n", static_cast<int>(pd.resetDrvErrCounters()));
        return 1;
    }
    if (name == "physerr") {
        uint32_t first = 0xFFFF;
        uint32_t second = 0xFFFF;
        uint32_t status = pd.getDrvPhyErrorCounters(&first, &second);
        std::printf("physerr status=%d device=%u slot=%u\n", static_cast<int>(status), first, second);
        return 1;
    }
    if (name == "resetphy") {
        need(name, left, 2);
        std::printf("resetphy status=%d\n", static_cast<int>(pd.resetDrvPhyErrorCounters(num(a[1]))));
        return 2;
    }
    if (name == "enclerr") {
        need(name, left, 3);
        uint8_t* response = nullptr;
        uint64_t address = strtoull(a[1], nullptr, 0);
        uint32_t status = pd.getPhyEnclErrorCounters(address, static_cast<uint8_t>(num(a[2])), &response);
        std::printf("enclerr status=%d", static_cast<int>(status));
        for (int b = 0; response && b < 28; ++b)
            std::printf(" %02x", response[b]);
        std::printf("\n");
        std::free(response);
        return 3;
    }
    if (name == "dpm") {
        need(name, left, 2);
        uint8_t buffer[400];
        std::memset(buffer, 0xEE, sizeof(buffer));
        uint32_t type = num(a[1]);
        uint32_t status = type == 3 ? pd.getDpmHistDataSum(buffer) : pd.getDpmDataEx(type, buffer);
        std::printf("dpm status=%d first=%02x\n", static_cast<int>(status), buffer[0]);
        return 2;
    }
    if (name == "oem") {
        uint8_t result = 0xEE;
        uint8_t fru[13];
        std::memset(fru, 0, sizeof(fru));
        uint32_t status = pd.checkOemDrive(&result, fru);
        std::printf("oem status=%d result=%d fru=[%s]\n", static_cast<int>(status), result, fru);
        return 1;
    }
    if (name == "oemencl") {
        uint8_t result = 0xEE;
        uint8_t serial[250], d1[4], fru[9], esm[7], zoning[5];
        std::memset(serial, 0, sizeof(serial));
        std::memset(d1, 0, sizeof(d1));
        std::memset(fru, 0, sizeof(fru));
        std::memset(esm, 0, sizeof(esm));
        std::memset(zoning, 0, sizeof(zoning));
        uint32_t status = pd.checkifMORVATEnclosure(&result, serial, d1, fru, esm, zoning);
        std::printf("oemencl status=%d result=%d serial=[%s] fru=[%s] esm=[%s]\n", static_cast<int>(status),
                    result, serial, fru, esm);
        return 1;
    }
    return 0;
}

int step(Controller* c, const std::string& name, char** a, int left) {
    need(name, left, 1);
    Drive d(c, static_cast<uint16_t>(num(a[0])));
    for (auto group : {actionStep, readStep, counterStep}) {
        if (int taken = group(c, d.pd, name, a, left))
            return taken;
    }
    std::fprintf(stderr, "unknown step %s\n", name.c_str());
    std::exit(2);
}

} // namespace

int main(int argc, char** argv) {
    DebugLogConfig::getInstance();
    int i = 1;
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
        std::string option = argv[i];
        if (option == "--oem") {
            gOemWording = 1;
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "%s needs a value\n", option.c_str());
            return 2;
        }
        std::string value = argv[++i];
        if (option == "--groups") {
            parseGroups(value);
        } else if (option == "--spare") {
            std::vector<std::string> fields = split(value, ':');
            drivetest::SpareSpec spare;
            spare.deviceId = static_cast<uint16_t>(num(fields.at(0)));
            if (fields.size() > 1)
                spare.refs = ids(fields[1]);
            gSetup.spares.push_back(spare);
        } else if (option == "--other") {
            gSetup.others.push_back(static_cast<uint16_t>(num(value)));
        } else if (option == "--cap") {
            std::vector<std::string> kv = split(value, '=');
            uint32_t v = num(kv.at(1));
            if (kv[0] == "revertible")
                gSetup.caps.revertible = static_cast<uint16_t>(v);
            else if (kv[0] == "validation")
                gSetup.caps.validation = static_cast<uint8_t>(v);
            else if (kv[0] == "raid1e")
                gSetup.caps.raid1e = static_cast<uint8_t>(v);
            else if (kv[0] == "autoPdCache")
                gSetup.caps.autoPdCache = static_cast<uint8_t>(v);
            else if (kv[0] == "partner")
                gSetup.caps.partnerDevId = static_cast<uint8_t>(v);
            else if (kv[0] == "pdTemp")
                gSetup.caps.pdTemp = static_cast<uint8_t>(v);
            else if (kv[0] == "unmapVdStatus")
                gSetup.caps.unmapVdStatus = v;
            else if (kv[0] == "more8")
                gSetup.caps.more8 = static_cast<uint8_t>(v);
        }
    }
    discover();
    Controller* controller = gControllers.empty() ? nullptr : gControllers[0];
    if (!controller) {
        std::printf("no controller\n");
        end();
        return 1;
    }
    // Installed before the first manager is made, so the fakes answer first.
    drivetest::install(controller, &gSetup);
    RaidManager* manager = RaidManager::getInstance(controller);
    if (manager)
        manager->refresh();
    while (i < argc) {
        std::string name = argv[i];
        int used = step(controller, name, argv + i + 1, argc - i - 1);
        i += 1 + used;
    }
    end();
    return 0;
}
