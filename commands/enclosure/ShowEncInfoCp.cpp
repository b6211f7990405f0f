// The frame of the enclosure display: the form chosen by the options, the
// enclosure ids resolved against the controller's enclosure lists, the work of
// each enclosure in order, the result rows, the legend and the one reply.
#include "commands/enclosure/ShowEncInfoCp.h"

#include <new>

#include "base/ControllerCodes.h"
#include "base/Globals.h"
#include "base/ParseResults.h"
#include "commands/enclosure/SasTopology.h"
#include "dispatch/CpController.h"
#include "firmware/config/ExtEnclList.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/RaidManager.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"

namespace {
typedef json::TrivialType_T<std::string> JString;
typedef json::TrivialType_T<long> JLong;

const uint16_t kNoEnclosureGiven = 0xCCCC;
const uint8_t kNoConnector = 255;
const uint16_t kLoneBackplane = 252;
} // namespace

ShowEncInfoCp::ShowEncInfoCp()
    : cpc(nullptr), manager(nullptr), oem(0), allEnclosures(false), showAll(false), status(false),
      extended(false), phy(false), anyFailure(false), propertiesLegendDue(false), phyLegendDue(false),
      topology(nullptr) {}

ShowEncInfoCp::~ShowEncInfoCp() {
    delete topology;
}

void ShowEncInfoCp::makeResultRow(uint8_t controllerNumber, uint16_t enclosureId, int32_t errorCode,
                                  const std::string& message, json::Object& row) {
    DebugScope scope("ShowEncInfoCp::makeResultRow");
    row["Ctrl"] = JLong(controllerNumber);
    row["EID"] = JLong(enclosureId & 0xFF);
    row["Status"] = JString(errorCode != 0 ? "Failed" : "Success");
    row["ErrCd"] = JLong(errorCode);
    row["ErrMsg"] = JString(errorCode != 0 ? message : "-");
}

void ShowEncInfoCp::addFailureRow(uint16_t enclosureId, int32_t errorCode, const std::string& message) {
    DebugScope scope("ShowEncInfoCp::addFailureRow");
    json::Object row;
    makeResultRow(getCtrlIndex(), enclosureId, errorCode, message, row);
    detailedStatus->Insert(row);
    anyFailure = true;
}

std::string ShowEncInfoCp::describe(int code, const char* fallback) {
    DebugScope scope("ShowEncInfoCp::describe");
    std::string text = getfwerrordescription(code);
    return text.empty() ? std::string(fallback) : text;
}

std::string ShowEncInfoCp::getPropertiesLegend() {
    DebugScope scope("ShowEncInfoCp::getPropertiesLegend");
    if (gOemWording)
        return "Slot=Bay Count  | SlotBP=Bays On Port  | EID=Enclosure Device ID |\nPD=Physical Drives Count "
               "|PS=Power Supply Count| SIM=SIM Count |\nTSs=Temperature Sensor Count |Alms=Alarm Count \n";
    return "EID=Enclosure Device ID |PD=Physical drive count |PS=Power Supply count|\nTSs=Temperature sensor "
           "count |Alms=Alarm count |SIM=SIM Count \n";
}

std::string ShowEncInfoCp::getPhyErrorLegend() {
    DebugScope scope("ShowEncInfoCp::getPhyErrorLegend");
    if (gOemWording)
        return "Slot=Bay Count | EID=Enclosure Device ID | PNO=Phy Number |InDwdCnt=Invalid dword Count "
               "|\nRnDiErCnt=Running Disparity Count |LsDwSyCnt=Loss of dword Count |\nPRstPrbCnt=Phy reset "
               "prob Count\n";
    return "EID=Enclosure Device ID | PNO=Phy Number |InDwdCnt=Invalid dword count |\nRnDiErCnt=Running "
           "Disparity count |LsDwSyCnt=Loss of dword count |\nPRstPrbCnt=Phy reset prob count\n";
}

int ShowEncInfoCp::process(CommandContext& context) {
    DebugScope scope("ShowEncInfoCp::process");
    CpController* controller = context.wrapper;
    // The wrapper and the manager serve this command only: forgotten when it ends.
    struct Forget {
        ShowEncInfoCp& cp;
        ~Forget() {
            cp.cpc = nullptr;
            cp.manager = nullptr;
        }
    } forget{*this};
    cpc = controller;
    allEnclosures = showAll = status = extended = phy = false;
    anyFailure = propertiesLegendDue = phyLegendDue = false;
    manager = context.manager;
    if (!manager)
        return scope.exit(handleOuput(-1, "Memory allocation failed"));
    int replied = 0;
    Adapter* adapter = context.adapterOrReply(*this, "Failed to Communicate with the Controller", &replied);
    if (!adapter)
        return scope.exit(replied);
    oem = 0;
    adapter->getOem(&oem);
    debugLog(4, "Entering ShowEncInfoCp::process oem=%d", oem);

    KeyValueView& options = context.options;
    if (options.count(TOKEN_ALL) > 0) {
        showAll = true;
    } else if (options.count(TOKEN_STATUS) > 0) {
        if (oem == 2)
            return scope.exit(handleOuput(-1, "Unsupported command"));
        status = true;
        extended = options.count(TOKEN_EXTENDED) > 0;
    } else if (options.count(TOKEN_PHY_ERROR_COUNTERS) > 0) {
        phy = true;
    }
    int enclosureOptions = options.count(TOKEN_OBJ_ENCLOSURE);
    allEnclosures = enclosureOptions > 0 && options.intValue(TOKEN_OBJ_ENCLOSURE, 0) == TOKEN_OBJ_ALL;

    ExtEnclList* list = ExtEnclList::getInstance(context.controller);
    list->loadEnclosureList(context.controller);
    uint8_t loadedCount = list->getEnclCount();
    list->extractEnclosureList(context.controller, phy ? 1 : 0);
    uint8_t extractedCount = list->getExtractedCount();

    ArrayList<unsigned short>* ids = new ArrayList<unsigned short>(4);
    if (!ids)
        return scope.exit(handleOuput(-1, "Memory allocation Failed."));
    for (int i = 0; i < enclosureOptions; ++i)
        ids->add(static_cast<unsigned short>(options.intValue(TOKEN_OBJ_ENCLOSURE, i) & 0xFFFF));
    if (allEnclosures) {
        ids->removeAt(0);
        if (extractedCount == 0) {
            delete ids;
            return scope.exit(handleOuput(0, "No Enclosure Found!"));
        }
        for (uint8_t i = 0; i < extractedCount; ++i) {
            uint16_t id = 0;
            list->getExtractedDeviceId(i, &id);
            ids->add(id);
        }
    }
    if (phy) {
        debugLog(4, "Entering ShowEncInfoCp::process getting enclosure topology");
        int walked = getTopology(controller);
        if (walked != 0) {
            delete ids;
            return scope.exit(handleOuput(walked, "Failed to retrieve Phy Error Counters "));
        }
    }

    for (uint16_t n = 0; n < ids->getCount(); ++n) {
        uint16_t id = ids->get(n);
        int validated = validateEnclId(controller, &id);
        debugLog(4, "Entering ShowEncInfoCp::process validateEnclId called with EID=%d retCode=%d", id,
                 validated);
        ExtEnclRecord* record = nullptr;
        for (uint8_t i = 0; i < loadedCount && !record; ++i) {
            uint16_t deviceId = 0;
            list->getEnclDeviceId(i, &deviceId);
            if (deviceId == id)
                list->getEnclRecord(i, &record);
        }
        if (!record) {
            addFailureRow(id, -1, "Enclosure not found");
            continue;
        }
        int result = 0;
        bool done = false;
        if (showAll)
            result = processShowAll(context, record);
        else if (status)
            result = processStatus(record);
        else if (phy)
            showPhyErrorCounters(record, id, validated);
        else
            result = processPlain(context, record, &done);
        if (result != 0) {
            delete ids;
            return scope.exit(result);
        }
        if (done)
            break;
    }
    if (propertiesLegendDue)
        (*responseObject)["Legacy Message"] = JString(getPropertiesLegend());
    else if (phyLegendDue)
        (*responseObject)["Legacy Message"] = JString(getPhyErrorLegend());
    handleOuput(anyFailure ? 1 : 0, "");
    delete ids;
    return scope.exit(0);
}

bool ShowEncInfoCp::stops(int result) {
    DebugScope scope("ShowEncInfoCp::stops");
    if (result == kRowAdded)
        anyFailure = true;
    return result != 0;
}

int ShowEncInfoCp::processPlain(CommandContext& context, const ExtEnclRecord* record, bool* done) {
    DebugScope scope("ShowEncInfoCp::processPlain");
    debugLog(4, "Entering ShowEncInfoCp::process processing EnclShow");
    int result = 0;
    if (allEnclosures) {
        // Every enclosure once, after the first that is found.
        *done = true;
        json::Array rows;
        result = showAllEnclosures(context, rows);
        if (result == 0)
            *responseArray = rows;
    } else {
        result = addEnclosureRow(context, record, *responseArray);
    }
    if (stops(result))
        return scope.exit(result == kRowAdded ? 0 : result);
    if (!responseArray->Empty()) {
        (*responseObject)["Properties"] = *responseArray;
        propertiesLegendDue = true;
    }
    return scope.exit(0);
}

int ShowEncInfoCp::processShowAll(CommandContext& context, const ExtEnclRecord* record) {
    DebugScope scope("ShowEncInfoCp::processShowAll");
    debugLog(4, "Entering ShowEncInfoCp::process processing EnclShowall");
    char key[64];
    snprintf(key, sizeof(key), "Enclosure /c%d/e%d ", getCtrlIndex(), record->deviceId);
    json::Object section;
    int result = addEnclosureInfo(context, record, section);
    if (stops(result))
        return scope.exit(result == kRowAdded ? 0 : result);
    json::Array properties;
    result = addEnclosureRow(context, record, properties);
    if (stops(result))
        return scope.exit(result == kRowAdded ? 0 : result);
    section["Properties"] = properties;
    (*responseObject)[key] = section;
    if (!properties.Empty())
        propertiesLegendDue = true;
    return scope.exit(0);
}

void ShowEncInfoCp::checkNothingGathered(uint16_t deviceId) {
    DebugScope scope("ShowEncInfoCp::checkNothingGathered");
    if (responseObject->Empty() && detailedStatus->Empty())
        addFailureRow(deviceId, -1, "Could not retreive enclosure status.");
}

int ShowEncInfoCp::processStatus(const ExtEnclRecord* record) {
    DebugScope scope("ShowEncInfoCp::processStatus");
    debugLog(4, "Entering ShowEncInfoCp::process processing EnclShow status");
    uint16_t deviceId = record->deviceId;
    if (record->connectorIndex == kNoConnector) {
        ExtEnclList* list = ExtEnclList::getInstance(cpc->getController());
        if (deviceId == kLoneBackplane && (list->getExtractedCount() == 1 || !allEnclosures))
            addFailureRow(kLoneBackplane, -1, "Enclosure not found");
        checkNothingGathered(deviceId);
        return scope.exit(0);
    }
    char key[64];
    snprintf(key, sizeof(key), "Enclosure /c%d/e%d ", getCtrlIndex(), deviceId);
    uint8_t* block = new (std::nothrow) uint8_t[ses::kStatusBlockSize]();
    if (!block)
        return scope.exit(handleOuput(-1, "Memory allocation Failed."));
    pageFailure.clear();
    int result = extended ? GetEnclExStatusFunc(deviceId, ses::kStatusBlockSize,
                                                reinterpret_cast<ses::EnclStatusExBlock*>(block), cpc)
                          : GetEnclStatusFunc(deviceId, ses::kStatusBlockSize,
                                              reinterpret_cast<ses::EnclStatusBlock*>(block), cpc);
    if (result == 0) {
        json::Object tables;
        if (extended)
            showEnclStatusEx(reinterpret_cast<ses::EnclStatusExBlock*>(block), tables);
        else
            showEnclStatus(reinterpret_cast<ses::EnclStatusBlock*>(block), tables);
        (*responseObject)[key] = tables;
        checkNothingGathered(deviceId);
    } else {
        // A page that cannot be read fails this enclosure alone: the others still show.
        addFailureRow(deviceId, result,
                      pageFailure.empty() ? describe(result, "Failed to get Enclosure status Information")
                                          : pageFailure);
    }
    delete[] block;
    return scope.exit(0);
}
