// The simulated host bus adapters: the stand-in of the hypervisor's
// management library (libvmkmgmt.so) answers the management interface of the
// adapter driver from the world's "adapters" member: the driver requests
// (IOC and PCI information, events, reset) and the MPI2 requests inside them
// (IOC facts, configuration pages, SCSI IO, SMP, SATA and NVMe pass-through,
// SAS IO unit control). Every call is journaled; faults change answers.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "hbalib/abi/DriverIoctl.h"
#include "hbalib/abi/Mpi2Frames.h"
#include "hbalib/abi/Mpi2RaidPages.h"
#include "hbalib/abi/VmkMgmtApi.h"
#include "sim/JsonUtil.h"

namespace sim {
class ByteWriter;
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

// Images kept beside the world (KeptImages.cpp): an image an adapter took
// (a finished download, or the pieces of an unfinished one) of more than
// kImageBytesInWorld bytes is kept in "<world>.image.<adapter>.<member>.<size>"
// rather than as hex in the world (<adapter> its place in "adapters",
// <member> "firmware", "optionRom", "raw.<type>" or "flashed.<type>", and
// "backup", which a world may give), and its member holds "kept": <size>.
const uint32_t kImageBytesInWorld = 1u << 20;
std::string keptImageFile(const std::string& world, size_t adapter, const std::string& member, uint64_t size);
// The size a member's "kept" gives; false when it keeps nothing beside the world.
bool keptSizeOf(const Json& holder, uint64_t* size);
class KeptFile {
public:
    // The file opened for reading, never through a link: a regular file of
    // this size, else null.
    static std::shared_ptr<const KeptFile> open(const std::string& path, uint64_t size);
    ~KeptFile();
    KeptFile(const KeptFile&) = delete;
    KeptFile& operator=(const KeptFile&) = delete;
    // count bytes from offset on; false when the file holds fewer.
    bool read(uint64_t offset, size_t count, uint8_t* out) const;

private:
    KeptFile() = default;
    int fd = -1;
};
// A member's image kept beside the world, opened, with its size; null when
// the member keeps none or its file is not what the world says.
std::shared_ptr<const KeptFile> openKeptImage(const std::string& world, size_t adapter,
                                              const std::string& member, const Json& holder, uint64_t* size);
// What one write of the world does to the files kept beside it.
class KeptChanges {
public:
    KeptChanges() = default;
    ~KeptChanges();
    KeptChanges(const KeptChanges&) = delete;
    KeptChanges& operator=(const KeptChanges&) = delete;
    // An image's bytes as its member holds them: {"hex": ...} for at most
    // kImageBytesInWorld bytes, else {"kept": size} with the bytes written
    // (atomically) to the member's file; when a file of that name is there,
    // to its temporary, which replaces it at finish(true).
    bool put(const std::string& world, size_t adapter, const std::string& member, const uint8_t* bytes,
             uint32_t size, Json* value, std::string* error);
    // A member's value that is being replaced: its file is no longer named.
    void drop(const std::string& world, size_t adapter, const std::string& member, const Json* old);
    // After the world's write: the files it no longer names are removed and
    // the staged images take their names, or, when it failed, the files
    // written for it are removed and the ones it names keep their bytes.
    // False (with the reason) when a staged image could not take its name.
    bool finish(bool worldWritten, std::string* error);

private:
    struct Staged {
        std::string temporary, file;
    };
    std::vector<std::string> written, dropped;
    std::vector<Staged> staged;
};

// The images the adapters take by FW_DOWNLOAD (HbaFlash.cpp): the pieces of
// one adapter's image type are held here between the pieces of a run, so
// that a piece costs its own bytes; it neither reads back nor writes again
// the pieces before it. The world gets what was taken when the download
// stops: at the piece that completes the image, a piece or call refused or
// failed, a piece answered with a log info, a last piece that leaves the
// image short, any other call, or the close of a handle.
class Downloads {
public:
    // A new call: no download goes on until a piece of it is taken.
    void beginCall() { goesOn = false; }
    // Answers one piece for the adapter at position: the reply and the
    // journal line ("assembled", "readBack").
    void take(Json& adapter, size_t position, const std::string& world, const MpiRequest& request,
              const HbaFault& fault, Json& line);
    // Whether something taken waits for the world: it is not there yet and
    // no download goes on.
    bool waiting() const { return !goesOn && unsaved(); }
    bool unsaved() const;
    // Puts what waits into the adapters of the world held: a finished image
    // as the adapter's image of its kind, an unfinished one in "flashed";
    // *bytes the image bytes put.
    bool store(Json& adapters, const std::string& world, KeptChanges* files, uint64_t* bytes,
               std::string* error);
    // The world holds what store put: finished images are let go.
    void stored();
    // The world was read again: an image it holds is taken up from it again
    // (another run may have changed it); only what it does not hold stays.
    void forgetStored();

private:
    struct FreeBytes {
        void operator()(uint8_t* bytes) const { std::free(bytes); }
    };
    struct Taken {
        size_t adapter = 0;
        uint8_t imageType = 0;
        uint32_t total = 0;
        uint32_t taken = 0;
        std::unique_ptr<uint8_t[], FreeBytes> bytes; // total bytes, taken of them so far
        bool complete = false;
        bool unsaved = false;
    };
    Taken* find(size_t adapter, uint8_t imageType);
    // A new image of total bytes for the adapter and type (an earlier one
    // goes); null when its bytes cannot be had.
    Taken* start(size_t adapter, uint8_t imageType, uint32_t total);
    // The unfinished image the adapter's "flashed" holds (an earlier run's),
    // taken up to go on at offset; null when it has none of this total
    // ending there. *readBack the image bytes read from the world.
    Taken* resume(const Json& adapter, size_t position, const std::string& world, uint8_t imageType,
                  uint32_t total, uint32_t offset, uint64_t* readBack);

    std::vector<Taken> images;
    bool goesOn = false; // the call's piece was taken and the next may follow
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
    // The simulated host's rescan of an adapter of its storage view: fails
    // (1) for the adapter's first "rescanFailures" rescans, counted in its
    // "rescans", else 0; journaled as RESCAN (VmkUser.cpp).
    uint32_t hostRescan(const char* adapter);
    // The WWID of a volume (by handle) of the n-th adapter; false when none.
    bool volumeWwid(size_t adapter, uint32_t handle, uint64_t* wwid);
    // The virtual clock of an adapter of the world (seconds): its
    // "raid.clock" and the seconds its actions added since, which are kept
    // beside the world in "<file>.clock" (8 bytes per adapter, little endian)
    // so that an action that changes nothing else does not write the world.
    // advanceClock adds one second and returns the new time.
    uint64_t clockOf(const Json& adapter);
    uint64_t advanceClock(const Json& adapter);
    // Raised whenever the world this session holds was read or written:
    // what is derived from it (the device indexes) is valid for one version.
    uint64_t worldVersion() const { return version; }
    // The world file held (the path resolved), beside which images are kept.
    const std::string& worldFile() const { return file; }
    // The position of an adapter object in the held world, or -1.
    long positionOf(const Json& adapter);
    // What the adapters are taking by FW_DOWNLOAD.
    Downloads& downloads() { return taken; }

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
    bool changedSinceLoad() const;
    // After a write of the world by this session (under the world's locks).
    void noteOwnWrite();
    // The lock and clock files of the world file now held; kept open while
    // it is the same file.
    bool openFiles(std::string* error);
    void closeFiles();
    // The adapter a probe names: the wanted interface number of a kind.
    bool findInterface(bool itProbe, long wanted, size_t* position) const;
    uint64_t ticksOf(long position) const;
    Json* adapter(size_t index);
    uint32_t paramSize(const Open& open, uint64_t callback) const;
    HbaFault matchFault(Json& adapter, const HbaCall& call);
    void journal(Json line);
    // Writes one member of the world as it is held ("adapters", or the
    // host's "host"); false when it was not written (*error the reason). A
    // failure after the write (the generation number) is reported here and
    // the write stands.
    bool writeMember(const char* member, std::string* error);
    // After a change that was not written: the world held goes back to the
    // file's (read again at the next call) and the downloads' pieces are dropped.
    void dropChange();
    // load(), with an exception (memory short) a failure; the world is not
    // held after a failure.
    bool loadChecked(std::string* error);
    // Writes what the downloads took and the world does not hold yet (under
    // the adapters' lock, on the world as it is now); a journal line, when
    // given, gets the image bytes written as "stored". False (the reason
    // reported once, the change dropped) when it was not written.
    bool saveDownloads(Json* line);

    // One call on the world held: fills the caller's block and the journal
    // line; a change of the world sets pendingSave.
    int answer(const Open& open, uint64_t callback, void* param, Json* line);
    uint64_t generationNow() const;
    int driverRequest(Json& adapter, uint64_t callback, uint8_t* block, uint32_t size, Json& line);
    int mpiRequest(Json& adapter, MSGPT_COMMAND_BLOCK* block, Json& line);

    std::recursive_mutex mutex;
    std::string path;
    Json world;
    bool loaded = false;
    int64_t loadedModification = -1;
    uint64_t loadedGeneration = 0; // of the world file's last write, when read or written here
    std::string file;              // what path resolves to
    std::string openedFor;         // the file the descriptors below belong to
    int writeLockFd = -1;          // "<file>.write.lock": the generation of the last write
    int gateFd = -1;               // "<file>.adapters.lock": one call at a time
    int clockFd = -1;              // "<file>.clock", opened at the first tick
    uint64_t version = 0;
    // Per probe kind (0 IR, 1 IT): interface number -> adapter position.
    std::map<long, size_t> interfaces[2];
    // The interface number of the last probe per kind: the library probes
    // 0, 1, 2, ..., so a probe above the last one goes on with the same
    // sweep, answered from the world already read.
    long lastProbe[2] = {-1, -1};
    const volatile uint8_t* generationMap = nullptr; // the generation's eight bytes, mapped
    bool pendingSave = false;                        // the call changed the world
    bool journaling = false;                         // the call's line is built (a journal is open)
    std::map<vmk_MgmtUserHandle, Open> handles;
    vmk_MgmtUserHandle nextHandle = 1;
    std::map<std::string, FaultState> faultState;
    uint64_t sequence = 0;
    Downloads taken;
    std::string takenFor; // the world file the downloads were taken for
};

// The user library's storage functions, in process (VmkUser.cpp; tests use
// them through the simulated port; libvmkuser.so exports the same ones).
VmkUserStorageApi inProcessStorageApi();

// SMP DISCOVER of one PHY of an expander device (IrSmp.cpp): the response
// frame, FUNCTION RESULT 0x10 for a PHY the expander does not have.
std::vector<uint8_t> answerSmpDiscover(Json& adapter, const Json& expander, uint8_t phy);

// Block devices of the simulated host (IrBlocks.cpp): a disk of the host's
// storage view opened by its path, read in order; -1 when it does not open or
// a read fails, else the descriptor or the bytes read (0 past the end).
int openHostBlock(const char* path);
int readHostBlock(int fd, void* buffer, size_t count);
void closeHostBlock(int fd);

// The management functions, in process (tests use them through the
// simulated port; libvmkmgmt.so exports the same ones).
VmkMgmtApi inProcessApi();
// The name functions of the management library: a name of at most
// kNameSize bytes, the terminating zero included, cut where longer.
const size_t kNameSize = 32;
void initializeName(char* name, const char* text);
void formatName(char* name, const char* format, va_list arguments);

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
// Drive firmware pieces (HbaDriveFw.cpp): WRITE BUFFER and ATA DOWNLOAD
// MICROCODE kept in the device's "firmwareDownload"; false for another command.
bool answerDriveFirmware(Json& device, const uint8_t* cdb, const uint8_t* data, uint32_t size, Json& line,
                         bool* changed);
// The enclosure processor request: a slot's status read or written.
bool answerSep(Json& adapter, const MpiRequest& request, const HbaFault& fault, Json& line);
// Integrated-RAID firmware (IrRaid.cpp): the RAID action request (true when
// the world changed), and whether a device is a physical disk that SCSI IO
// does not reach.
bool answerRaidAction(Json& adapter, const MpiRequest& request, const HbaFault& fault, Json& line);
// The RAID actions that change the configuration, and the indicator of a
// running operation (IrActions.cpp): -1 not one of them, else answered (the
// adapter's clock moved on): 1 when the world changed, 0 when not (a refusal,
// or an indicator read of an operation that goes on). Reply and action data
// are filled.
int answerIrAction(Json& adapter, const MPI2_RAID_ACTION_REQUEST& frame, const MpiRequest& request,
                   ByteWriter& data, MPI2_RAID_ACTION_REPLY& reply);
bool hiddenFromScsiIo(Json& adapter, uint32_t handle);
// Volume actions (IrVolumes.cpp): activation (0x11), the deletion (0x03) of
// a foreign volume, the compatibility check (0x23) of a volume; -1 when the
// action is not one of these, else 1 when the world changed, 0 when not.
int answerForeignAction(Json& adapter, const MpiRequest& request, const HbaFault& fault, Json& line);
// The call's description from the frame (function, page, CDB, handle).
HbaCall describeMpi(const MpiRequest& request);

struct Page;
// Flash writes (HbaFlash.cpp): FW_DOWNLOAD pieces and the TOOLBOX clean
// tool; return true when the world changed (never for a piece: the session
// writes what the downloads took when one stops).
bool answerFwDownload(Json& adapter, const MpiRequest& request, const HbaFault& fault, Json& line);
bool answerToolbox(Json& adapter, const MpiRequest& request, const HbaFault& fault, Json& line);
// A hard reset: counted in "resets"; a completed firmware download becomes
// the running firmware. Returns true (the world changed).
bool noteReset(Json& adapter);
// A manufacturing page's default copy ("default" of its raw page) in place
// of the page, for a read of the defaults.
void useDefaultCopy(Json& adapter, const MPI2_CONFIG_REQUEST& request, Page* page);
// Flash images (HbaImages.cpp): FW_UPLOAD answered from the adapter's
// "images" member, each image built once for the world held and every piece
// taken from it; adapterImage builds one upload type's image, false when the
// adapter has no such image. An image keeps its leading bytes (its head)
// and its size; every byte after the head reads as rest: zeros after a
// built image's headers, so that an image as large as its flash costs what
// its headers do, and erased flash (0xFF) for the whole flash, which has no
// head, and after an image given as no bytes.
struct AdapterImage {
    std::vector<uint8_t> head;
    uint32_t size = 0;
    uint8_t rest = 0;
    // An image kept beside the world is read from its file, not its head.
    std::shared_ptr<const KeptFile> kept;
    // count bytes from offset on, past the image's end too, into out.
    void read(uint32_t offset, uint32_t count, uint8_t* out) const;
};
// The journal's FW_UPLOAD line has "builds", the images adapterImage has
// built in this process so far: it stays the same from piece to piece.
void answerFwUpload(Json& adapter, const MpiRequest& request, const HbaFault& fault, Json& line);
bool adapterImage(Json& adapter, uint8_t imageType, AdapterImage* image);
// The code type an option ROM image's "type" names (x86, efi, fcode,
// vendor); false for another name, which the image is built as x86.
bool romCodeType(const std::string& name, uint8_t* type);
// The code a vendor option ROM image's "for" names (x86, efi); false for
// another name, which the image is built for as x86.
bool romTarget(const std::string& name, uint8_t* code);
// The bytes the option ROM region built from a list of images takes (0 for
// a region given whole, as hex, or none).
uint64_t romRegionSize(const Json& images);
// An image's "size" or the flash's as the world check takes it
// (ImageShape.cpp): false when it reads as no number, or as one below 0 or
// above 0xFFFFFFFF.
bool imageSizeOf(const Json& value, uint64_t* size);
// The flash size an adapter's images give ("flash" "size"; 16 MiB where
// they give none, or where the adapter has no images): no image, and no
// download, is larger.
uint64_t flashSizeOf(const Json* images);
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
// The MPI2 event code of a world event name ("SAS_DISCOVERY" ...); 0 for an unknown name.
uint32_t eventCodeOfName(const std::string& name);
// The new-event notification: when the adapter's event queue holds events
// newer than those announced to this handle, a thread of the simulator calls
// the handle's user callback 0x18. stopNotifier waits for that thread.
void notifyNewEvents(vmk_MgmtUserHandle handle, const VMK_MGMT_CALLBACK_INFO* callbacks, uint32_t count,
                     const Json& adapter);
void stopNotifier(vmk_MgmtUserHandle handle);

} // namespace hba
} // namespace sim
