// A test driver of the controller data object, run as its own process against
// the simulated library: it discovers the controllers as the command core
// does, builds controller data objects over controller 0 and runs the steps
// named on its command line, one printed line per step. Objects are numbered
// by the order of their "new" steps. Steps:
//   new                           a new object over controller 0
//   get N FIELD                   FIELD: rate patrol seq biosstatus exposure bootpd vdcount
//   set N FIELD VALUE             FIELD: rate patrol exposure soe
//   begin N | end N | biosbegin N | biosend N
//   prop N | bios N               the held record, as hex
//   unsetboot N | versions N | basic N | snapdump N COUNT DELAY
//   op N NAME [ARG...]            one operation of the second data layer, see op()
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "firmware/FirmwareObjects.h"
#include "firmware/controller/AdapterDataQmx.h"
#include "firmware/records/HxSchedules.h"
#include "output/DebugLog.h"
#include "output/Json.h"
#include "transport/ControllerMgmt.h"
#include "transport/QmxDataProvider.h"

namespace {

std::vector<ControllerId*> gIds;
std::vector<Controller*> gControllers;
std::vector<AdapterDataQmx*> gAdapters;

uint32_t num(const char* text) {
    return static_cast<uint32_t>(strtoul(text, nullptr, 0));
}

void printHex(const char* label, const void* data, size_t size) {
    std::printf("%s ", label);
    for (size_t i = 0; i < size; ++i)
        std::printf("%02x", static_cast<const uint8_t*>(data)[i]);
    std::printf("\n");
}

void discover() {
    ControllerMgmtRegistration::registerAll();
    ArrayList<ControllerId*>* ids = ControllerMgmt::getInstance()->discover();
    for (uint16_t i = 0; ids && i < ids->getCount(); ++i) {
        ControllerId* id = ids->get(i);
        id->setIndex(static_cast<uint8_t>(Controller::getIndexBase() + i));
        gIds.push_back(id);
    }
    delete ids;
    for (ControllerId* id : gIds)
        gControllers.push_back(ControllerMgmt::getInstance()->createController(id));
    std::printf("controllers %zu\n", gControllers.size());
}

AdapterDataQmx* adapterAt(const char* text) {
    uint32_t index = num(text);
    if (index >= gAdapters.size() || !gAdapters[index]) {
        std::fprintf(stderr, "no object %u\n", index);
        std::exit(2);
    }
    return gAdapters[index];
}

void get(AdapterDataQmx* a, const std::string& field) {
    uint32_t status = 0xFFFFFFFFu;
    uint64_t value = 0;
    uint8_t u8 = 0;
    uint16_t u16 = 0;
    if (field == "rate") {
        status = a->getRebuildRate(&u8);
        value = u8;
    } else if (field == "patrol") {
        status = a->getpatrolReadRate(&u8);
        value = u8;
    } else if (field == "seq") {
        status = a->getseqNum(&u16);
        value = u16;
    } else if (field == "biosstatus") {
        status = a->getbiosStatus(&u8);
        value = u8;
    } else if (field == "exposure") {
        status = a->getbiosDeviceExposure(&u8);
        value = u8;
    } else if (field == "bootpd") {
        status = a->getBootPdDevId(&u16);
        value = u16;
    } else if (field == "vdcount") {
        status = a->getVdCount(&u16);
        value = u16;
    }
    std::printf("get %s status=0x%x value=%llu\n", field.c_str(), status,
                static_cast<unsigned long long>(value));
}

void set(AdapterDataQmx* a, const std::string& field, uint32_t value) {
    uint32_t status = 0xFFFFFFFFu;
    uint8_t u8 = static_cast<uint8_t>(value);
    if (field == "rate")
        status = a->setRebuildRate(&u8);
    else if (field == "patrol")
        status = a->setpatrolReadRate(&u8);
    else if (field == "exposure")
        status = a->setbiosDeviceExposure(u8);
    else if (field == "soe")
        status = a->setbiosSOEStatus(static_cast<int8_t>(value));
    std::printf("set %s status=0x%x\n", field.c_str(), status);
}

// One operation with up to four arguments; prints "op NAME status=0x.. [value=..]".
// Key material passed as arguments is never printed.
void op(AdapterDataQmx* a, const std::string& name, char** args, int count) {
    auto arg = [&](int i) -> uint32_t { return i < count ? num(args[i]) : 0; };
    auto text = [&](int i) -> std::string { return i < count ? args[i] : ""; };
    uint32_t status = 0xFFFFFFFFu;
    std::string value;
    uint8_t u8 = 0;
    uint32_t u32 = 0;
    if (name == "startpr")
        status = a->startPr();
    else if (name == "stoppr")
        status = a->stopPr();
    else if (name == "suspendpr")
        status = a->suspendPr();
    else if (name == "resumepr")
        status = a->resumePr();
    else if (name == "prmode") {
        u32 = a->getPrMode();
        status = 0;
        value = std::to_string(u32);
    } else if (name == "setprmode")
        status = a->setPrMode(static_cast<uint8_t>(arg(0)));
    else if (name == "setprdelay")
        status = a->setPrExecDelay(arg(0));
    else if (name == "ccmode") {
        status = a->getCcSchedMode(&u8);
        value = std::to_string(u8);
    } else if (name == "setccdelay")
        status = a->setCcScExecDelay(arg(0));
    else if (name == "flush")
        status = a->flushCache();
    else if (name == "factory")
        status = a->setfactoryDefaults();
    else if (name == "shutdown")
        status = a->adpShutDown(static_cast<uint8_t>(arg(0)));
    else if (name == "restart")
        status = a->adpRestart(static_cast<uint8_t>(arg(0)));
    else if (name == "clearevents")
        status = a->clearEventLog();
    else if (name == "evtinfo") {
        HX_EVT_LOG_INFO* info = nullptr;
        status = a->getEventLogInfo(&info);
        if (info)
            value = std::to_string(info->newestSeqNum) + "," + std::to_string(info->oldestSeqNum);
    } else if (name == "evtcnt") {
        status = a->getEventCnt(&u32, arg(0), arg(1));
        value = std::to_string(u32);
    } else if (name == "linkspeed")
        status = a->setLinkSpeed(arg(0), arg(1));
    else if (name == "phycount") {
        status = a->getPhyCount(&u32);
        value = std::to_string(u32);
    } else if (name == "connectors") {
        status = a->getConnectorCount(&u8);
        value = std::to_string(u8);
    } else if (name == "pagephy") {
        uint8_t page[28] = {};
        status = a->getConfigPageInfoMPI2(arg(0), page);
        value = std::to_string(page[12] | (page[13] << 8));
    } else if (name == "mfgread") {
        void* page = nullptr;
        status = a->readManufacturingPage(9, 0, 8, 0, 0, &page, &u32);
        value = std::to_string(u32);
        delete[] static_cast<uint8_t*>(page);
    } else if (name == "loopback") {
        json::Array rows;
        status = a->startDiagPhyLoopBackTest(arg(0), &rows, &u8);
        value = std::to_string(rows.Size()) + ",passed=" + std::to_string(u8);
    } else if (name == "diag") {
        json::Array rows;
        status = a->startDiag(arg(0), &rows);
        value = std::to_string(rows.Size());
    } else if (name == "bbutest")
        status = a->adpBBUTest();
    else if (name == "battype") {
        status = a->getBatteryType(&u8);
        value = std::to_string(u8);
    } else if (name == "batstate") {
        status = a->getBatteryState(&u32);
        value = std::to_string(u32);
    } else if (name == "learnmode") {
        u8 = static_cast<uint8_t>(arg(0));
        status = a->setBatteryAutoLearnMode(&u8);
    } else if (name == "allowedadd") {
        status = a->isAddConfigAllowed(&u8);
        value = std::to_string(u8);
    } else if (name == "createkey")
        status = a->createLockKey(text(0), text(1), text(2), arg(3));
    else if (name == "rekey")
        status = a->rekeyLock(text(0));
    else if (name == "verifykey")
        status = a->verifyLockKey(text(0), arg(1));
    else if (name == "escrow")
        status = a->lockKeyFromEscrow(text(0));
    else if (name == "setkeyid") {
        std::string id = text(0);
        status = a->setKeyID(&id);
    } else if (name == "suggest") {
        std::string key;
        status = a->getSuggestedSecurityKey(&key);
        value = std::to_string(key.size());
    } else if (name == "destroykey")
        status = a->destroyLockKey();
    else if (name == "sscflush")
        status = a->sscForceFlush(static_cast<uint8_t>(arg(0)), static_cast<uint16_t>(arg(1)));
    else if (name == "clearpreserved")
        status = a->clearPreservedCacheData(static_cast<uint8_t>(arg(0)));
    else if (name == "aecstart")
        status = a->startAEC(arg(0));
    else if (name == "aecfilter")
        status = a->filterAECMask(arg(0), static_cast<uint8_t>(arg(1)));
    std::printf("op %s status=0x%x", name.c_str(), status);
    if (!value.empty())
        std::printf(" value=%s", value.c_str());
    std::printf("\n");
}

void end() {
    for (AdapterDataQmx* a : gAdapters)
        delete a;
    gAdapters.clear();
    PellixQmxDp* raid = PellixQmxDp::getInstance();
    std::printf("raid unload=%d\n", raid ? raid->unloadLibrary() : -1);
    for (Controller* controller : gControllers) {
        if (controller)
            controller->release();
    }
    gControllers.clear();
    for (ControllerId* id : gIds)
        delete id;
    gIds.clear();
    ControllerMgmt::getInstance()->clearVendorDeviceIds();
}

} // namespace

int main(int argc, char** argv) {
    DebugLogConfig::getInstance();
    discover();
    for (int i = 1; i < argc; ++i) {
        std::string step = argv[i];
        char** a = argv + i + 1;
        int left = argc - i - 1;
        auto need = [&](int n) {
            if (left < n) {
                std::fprintf(stderr, "step %s needs %d arguments\n", step.c_str(), n);
                std::exit(2);
            }
            i += n;
        };
        if (step == "new") {
            if (gControllers.empty() || !gControllers[0]) {
                std::fprintf(stderr, "no controller 0\n");
                return 2;
            }
            gAdapters.push_back(static_cast<AdapterDataQmx*>(newAdapterDataQmx(gControllers[0])));
            std::printf("new %zu\n", gAdapters.size() - 1);
        } else if (step == "get") {
            need(2);
            get(adapterAt(a[0]), a[1]);
        } else if (step == "set") {
            need(3);
            set(adapterAt(a[0]), a[1], num(a[2]));
        } else if (step == "begin") {
            need(1);
            std::printf("begin status=0x%x\n", adapterAt(a[0])->beginCtlrPropUpdate());
        } else if (step == "end") {
            need(1);
            std::printf("end status=0x%x\n", adapterAt(a[0])->endCtlrPropUpdate());
        } else if (step == "biosbegin") {
            need(1);
            std::printf("biosbegin status=0x%x\n", adapterAt(a[0])->beginBIOSDataUpdate());
        } else if (step == "biosend") {
            need(1);
            std::printf("biosend status=0x%x\n", adapterAt(a[0])->endBIOSDataUpdate());
        } else if (step == "snapdump") {
            need(3);
            std::printf("snapdump status=0x%x\n",
                        adapterAt(a[0])->setSnapDumpInfo(static_cast<uint8_t>(num(a[1])),
                                                         static_cast<uint8_t>(num(a[2]))));
        } else if (step == "op") {
            need(2);
            int count = 0;
            while (count < left - 2 && std::string(a[2 + count]) != ";")
                ++count;
            op(adapterAt(a[0]), a[1], a + 2, count);
            i += count + (count < left - 2 ? 1 : 0);
        } else if (step == "unsetboot") {
            need(1);
            std::printf("unsetboot status=0x%x\n", adapterAt(a[0])->unsetBootVd());
        } else if (step == "prop") {
            need(1);
            const HX_CTLR_PROP* record = adapterAt(a[0])->ctlrPropRecord();
            if (record)
                printHex("prop", record, sizeof(*record));
            else
                std::printf("prop none\n");
        } else if (step == "bios") {
            need(1);
            const HX_BIOS_DATA* record = adapterAt(a[0])->biosDataRecord();
            if (record)
                printHex("bios", record, sizeof(*record));
            else
                std::printf("bios none\n");
        } else if (step == "versions") {
            need(1);
            json::Object rows;
            uint32_t status = adapterAt(a[0])->getShowImageVersions(&rows);
            std::printf("versions status=0x%x pending=%u\n", status, adapterAt(a[0])->getPendingImageCount());
        } else if (step == "basic") {
            need(1);
            json::Object rows;
            uint32_t status = adapterAt(a[0])->getBasicCtrlInfo(&rows);
            std::printf("basic status=0x%x\n", status);
            for (json::Object::iterator it = rows.Begin(); !it.isEnd(); it.next()) {
                const json::Object::Member& member = *it;
                const std::string& text = static_cast<const json::String&>(member.element).Value();
                long number = static_cast<const json::Number&>(member.element).Value();
                if (text.empty())
                    std::printf("row %s = %ld\n", member.name.c_str(), number);
                else
                    std::printf("row %s = %s\n", member.name.c_str(), text.c_str());
            }
        } else {
            std::fprintf(stderr, "unknown step %s\n", step.c_str());
            return 2;
        }
    }
    end();
    return 0;
}
