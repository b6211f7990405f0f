// The simulated host bus adapters: the stand-in of the hypervisor's
// management library (libvmkmgmt.so) answers the management interface of the
// adapter driver from the world's "adapters" member: the driver requests
// (IOC and PCI information, events, reset) and the MPI2 requests inside them
// (IOC facts, configuration pages, SCSI IO, SMP, SATA and NVMe pass-through,
// SAS IO unit control). Every call is journaled; faults change answers.
#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "hbalib/abi/DriverIoctl.h"
#include "hbalib/abi/Mpi2Frames.h"
#include "hbalib/abi/VmkMgmtApi.h"
#include "sim/JsonUtil.h"

namespace sim {
namespace hba {

// What a call is, for the journal and for matching faults.
struct HbaCall {
    uint64_t callback = 0;
    int function = -1;
    int action = -1;
    int pageType = -1;
    int extPageType = -1;
    int pageNumber = -1;
    int handle = -1;
    std::vector<uint8_t> command; // CDB, FIS, SMP request or NVMe command
};

struct HbaFault {
    bool matched = false;
    std::string label;
    bool fail = false; // the call itself fails: -1 with errno
    int error = 0;
    bool hasIocStatus = false;
    uint16_t iocStatus = 0;
    uint32_t logInfo = 0;
    bool hasScsi = false;
    uint8_t scsiStatus = 0;
    std::vector<uint8_t> sense;
    bool hasTransferCount = false;
    uint32_t transferCount = 0;
};

// One MPI2 request as the management block carries it.
struct MpiRequest {
    const uint8_t* frame = nullptr;
    uint32_t frameSize = 0;
    uint8_t* reply = nullptr;
    uint32_t replySize = 0;
    uint8_t* dataIn = nullptr;
    uint32_t dataInSize = 0;
    const uint8_t* dataOut = nullptr;
    uint32_t dataOutSize = 0;
    uint8_t* sense = nullptr;
    uint32_t senseSize = 0;
};

class HbaSession {
public:
    static HbaSession& instance();

    int userInit(VMK_MGMT_SIGNATURE* signature, uint64_t cookie, vmk_MgmtUserHandle* handle);
    int userBegin(vmk_MgmtUserHandle handle);
    int invoke(vmk_MgmtUserHandle handle, uint64_t instance, uint64_t callback, uint32_t numParams,
               void* param);
    int destroy(vmk_MgmtUserHandle handle);
    // The simulated host's marker folder of the hypervisor: present unless the
    // world's "host" member says "hypervisor": false. 1 present, 0 not.
    int hostPathExists(const char* path);
    // The simulated host's storage view, the world's "host" member "storage"
    // (an empty object when there is none); journals the call as name.
    Json hostStorage(const char* name);

private:
    struct Open {
        size_t adapter = 0;
        bool begun = false;
        VMK_MGMT_CALLBACK_INFO* callbacks = nullptr;
        uint32_t callbackCount = 0;
    };
    struct FaultState {
        uint64_t seen = 0;
        uint64_t applied = 0;
    };

    bool load(std::string* error);
    bool ensureLoaded();
    static int64_t modificationOf(const std::string& file);
    Json* adapter(size_t index);
    uint32_t paramSize(const Open& open, uint64_t callback) const;
    HbaFault matchFault(Json& adapter, const HbaCall& call);
    void journal(Json line);
    void saveAdapters();

    int driverRequest(Json& adapter, uint64_t callback, uint8_t* block, uint32_t size, Json& line);
    int mpiRequest(Json& adapter, MSGPT_COMMAND_BLOCK* block, Json& line);

    std::recursive_mutex mutex;
    std::string path;
    Json world;
    bool loaded = false;
    int64_t loadedModification = -1;
    std::map<vmk_MgmtUserHandle, Open> handles;
    vmk_MgmtUserHandle nextHandle = 1;
    std::map<std::string, FaultState> faultState;
    uint64_t sequence = 0;
};

// The user library's storage functions, in process (VmkUser.cpp; tests use
// them through the simulated port; libvmkuser.so exports the same ones).
VmkUserStorageApi inProcessStorageApi();

// The management functions, in process (tests use them through the
// simulated port; libvmkmgmt.so exports the same ones).
VmkMgmtApi inProcessApi();

// MPI2 answers (HbaMpi.cpp): fill the reply and data areas from the adapter;
// return true when the world changed.
bool answerMpi(Json& adapter, const MpiRequest& request, const HbaCall& call, const HbaFault& fault,
               Json& line);
// SAS IO unit control (HbaPhys.cpp); true when the world changed.
bool answerIoUnitControl(Json& adapter, const MpiRequest& request, const HbaFault& fault, Json& line);
// Drive answers beyond the built-in SCSI set (HbaDrives.cpp): not this
// file's command, data, or refused (CHECK CONDITION with a data underrun of
// nothing transferred).
enum class DriveAnswer { NotMine, Data, Refused };
DriveAnswer answerDriveScsi(const Json& device, const uint8_t* cdb, std::vector<uint8_t>* data);
// ATA IDENTIFY DEVICE data of a SATA drive (HbaCmdIdent.cpp), and the SCSI
// ATA PASS-THROUGH (12) and (16) commands carrying it; false when the device
// is no SATA drive or the command is not such a one.
std::vector<uint8_t> ataIdentify(const Json& device);
bool answerAtaPassThrough(const Json& device, const uint8_t* cdb, std::vector<uint8_t>* data);
// The enclosure processor request: a slot's status read or written.
bool answerSep(Json& adapter, const MpiRequest& request, const HbaFault& fault, Json& line);
// Integrated-RAID firmware (IrRaid.cpp): the RAID action request, and
// whether a device is a physical disk that SCSI IO does not reach.
void answerRaidAction(Json& adapter, const MpiRequest& request, const HbaFault& fault, Json& line);
bool hiddenFromScsiIo(Json& adapter, uint32_t handle);
// The call's description from the frame (function, page, CDB, handle).
HbaCall describeMpi(const MpiRequest& request);

struct Page;
// Flash writes (HbaFlash.cpp): FW_DOWNLOAD pieces and the TOOLBOX clean
// tool; return true when the world changed.
bool answerFwDownload(Json& adapter, const MpiRequest& request, const HbaFault& fault, Json& line);
bool answerToolbox(Json& adapter, const MpiRequest& request, const HbaFault& fault, Json& line);
// A hard reset: counted in "resets"; a completed firmware download becomes
// the running firmware. Returns true (the world changed).
bool noteReset(Json& adapter);
// A manufacturing page's default copy ("default" of its raw page) in place
// of the page, for a read of the defaults.
void useDefaultCopy(Json& adapter, const MPI2_CONFIG_REQUEST& request, Page* page);
// Flash images (HbaImages.cpp): FW_UPLOAD answered from the adapter's
// "images" member; adapterImage gives one upload type's bytes and size
// (bytes stay empty for the whole flash, which answers by size), false when
// the adapter has no such image.
void answerFwUpload(Json& adapter, const MpiRequest& request, const HbaFault& fault, Json& line);
bool adapterImage(Json& adapter, uint8_t imageType, std::vector<uint8_t>* bytes, uint32_t* size);
// Enclosure services of a device with a "ses" member (HbaSes.cpp): RECEIVE
// DIAGNOSTIC RESULTS and SEND DIAGNOSTIC. False when the command is neither or
// the device has no such member.
struct SesAnswer {
    std::vector<uint8_t> data;
    std::vector<uint8_t> sense;
    uint8_t scsiStatus = 0;
    uint16_t iocStatus = 0;
    bool changed = false; // a sent page changed the world
};
bool answerSes(Json& adapter, Json& device, const uint8_t* cdb, const uint8_t* dataOut, uint32_t dataOutSize,
               SesAnswer* answer, Json& line);
// A device with "safte": true answers the standard INQUIRY as a SAF-TE processor.
void patchSesInquiry(const Json& device, const uint8_t* cdb, std::vector<uint8_t>* data);

// Driver event requests (HbaEvents.cpp): the event query, enable and report
// from the adapter's "driverEvents"; data is the block after its header.
int answerEventRequest(const Json& adapter, uint64_t callback, uint8_t* data, uint32_t dataSize, Json& line);
// The new-event notification: when the adapter's event queue holds events
// newer than those announced to this handle, a thread of the simulator calls
// the handle's user callback 0x18. stopNotifier waits for that thread.
void notifyNewEvents(vmk_MgmtUserHandle handle, const VMK_MGMT_CALLBACK_INFO* callbacks, uint32_t count,
                     const Json& adapter);
void stopNotifier(vmk_MgmtUserHandle handle);

} // namespace hba
} // namespace sim
