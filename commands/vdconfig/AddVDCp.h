// Creation of virtual drives on a RAID controller: the add vd command on fresh
// drives, one RAID 0 per drive with "each", and the options that shape them.
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"

class Adapter;
class CmdObject;
class KeyValueView;
class PhysicalDevice;
class UnCfgdVdOnFreshPd;
class VdId;

class AddVDCp : public JqCliRootCp {
public:
    AddVDCp();
    ~AddVDCp() override;
    AddVDCp(const AddVDCp&) = delete;
    AddVDCp& operator=(const AddVDCp&) = delete;

    static CommandProcessor* createInstance(uint16_t controllerType);
    static ArrayList<unsigned short>* getCpIds();

    int process(CpController* controller, ParsedObject* command) override;
    // Fills the text from the status (the firmware's description, the text
    // recorded earlier in the command, or the add wording) and records it.
    int32_t reportStatus(int32_t status, std::string& text, bool isVd, bool isEpd);
    int32_t getPropertiesFromKeyval(CmdObject* command, CpController* controller);
    int32_t createUserPdList(CpController* controller, CmdObject* command);
    int32_t SpinUpDrives(ArrayList<ArrayList<PhysicalDevice*>*>* drives);
    int32_t cfgOnNewArray(CpController* controller, VdId** newVdId, CmdObject* command);
    int32_t processR0each(CpController* controller, CmdObject* command);

private:
    int32_t fail(int32_t status, const char* text);
    // Prints the reply with the recorded description; the status back.
    int finish(int32_t status);
    void clearUserPdList();
    void addSizeRow(KeyValueView& options, uint32_t index, int32_t status);

    ArrayList<ArrayList<PhysicalDevice*>*>* userPdListListPtr_;
    // The property block.
    uint8_t allSSDs;
    uint8_t anySSD;
    uint8_t raidLevel;
    uint8_t stripSize;
    uint8_t writePolicy;
    uint8_t readPolicy;
    uint8_t pdCachePolicy;
    uint8_t forceWriteBack;
    int8_t powerSaveLevel;
    uint8_t ioPolicy;
    int32_t cbSize;
    int32_t cbMode;
    int32_t stripSizeError;
    int32_t totalPdCount;
    int32_t pdCount;
    int32_t numArrays;
    int32_t pdPerArray;
    uint8_t exclusiveAccess;
    uint32_t oemId;
    // Planner state.
    uint8_t nameIndex;
    char shortMessage[150];
    UnCfgdVdOnFreshPd* freshPdPlan;
};
