// Foreign configurations on a RAID controller: the status every operation ends
// with and the summary, which the controller displays include.
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"

class Adapter;
class KeyValueView;

class ForeignCp : public JqCliRootCp {
public:
    ForeignCp()
        : securityEnabled(0), lockKeyFailed(0), lockKeyAssigned(0), newFrnCfgApi(0), foreignCount(0),
          lockPDCnt(0), allForeign(0), piSupported(0), adapter(nullptr) {
        shortMessage[0] = 0;
    }
    ~ForeignCp() override {}

    static CommandProcessor* createInstance(uint16_t controllerType);
    static ArrayList<unsigned short>* getCpIds();

    int process(CpController* controller, ParsedObject* command) override;
    // Records the status and description of the operation; status back.
    uint32_t setOperationStatus(uint32_t status, std::string& text);
    // The summary of every foreign configuration, added to the shared reply object.
    uint32_t process_show(KeyValueView& options, uint8_t readCount);

private:
    uint8_t securityEnabled;
    uint8_t lockKeyFailed;
    uint8_t lockKeyAssigned;
    uint8_t newFrnCfgApi;
    uint8_t foreignCount;
    uint8_t lockPDCnt;
    uint8_t allForeign;
    uint8_t piSupported;
    char shortMessage[150];
    Adapter* adapter;
};
