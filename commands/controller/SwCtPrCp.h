// /cx show on a RAID controller: the controller summary (basic information,
// image versions, foreign configurations and the tables of the configuration)
// and the frame of the property keywords.
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"

class Adapter;
class CpController;
class KeyValueView;
class RaidManager;
namespace json {
class Object;
}

class SwCtPrCp : public JqCliRootCp {
public:
    SwCtPrCp() : legendFlag(0), summaryStatus(0), summaryFailed(0) { messageText[0] = 0; }
    ~SwCtPrCp() override {}

    static CommandProcessor* createInstance(uint16_t controllerType);
    static ArrayList<unsigned short>* getCpIds();

    int process(CpController* controller, ParsedObject* command) override;

    void crtCtrlStatusRow(uint8_t controllerNumber, uint32_t errorCode, std::string errorText,
                          json::Object& row);
    void crtCtrlPropRow(uint8_t controllerIndex, uint32_t errorCode, std::string property, std::string text,
                        json::Object& row);

    // Sections of the summary; each writes into the shared reply object.
    int getDGInfo(RaidManager* manager);
    int getMissingDrvTable(RaidManager* manager);
    int getVDInfoTable(RaidManager* manager);
    int getEPDInfoTable(RaidManager* manager);
    int getJBODInfoTable(RaidManager* manager);
    int getPDInfoTable(RaidManager* manager);
    int getEncInfoTable(RaidManager* manager);
    int getBBUInfoTable(CpController* controller);
    // Drive order: enclosure device id, then slot (qsort comparator over PhysicalDevice pointers).
    static int comparePdByEnclSlot(const void* a, const void* b);

private:
    // Each property keyword answers as an unbuilt command; then the empty reply.
    int answerPropertyKeywords(KeyValueView& options, int first, int count);
    // The summary: every section, the last failure reported; the last status back.
    int showSummary(CpController* controller, RaidManager* manager, Adapter* adapter, KeyValueView& options);
    // One section's status: a failure becomes the one status row.
    void summaryStep(int result, const std::string& fixedText, bool lookUp);

    char messageText[250];
    uint8_t legendFlag;
    uint8_t summaryStatus; // the status of the last section
    uint8_t summaryFailed; // a section failed
};
