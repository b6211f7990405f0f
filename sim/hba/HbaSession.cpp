#include "sim/hba/HbaSim.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "sim/Journal.h"
#include "sim/LittleEndian.h"
#include "sim/World.h"
#include "sim/WorldCheck.h"
#include "transport/abi/SimWorldFiles.h"

namespace sim {
namespace hba {

namespace {

const char* const kMember = "adapters";

int errorByName(const Json& value) {
    int error = EIO;
    if (value.is_string() && adapterErrorByName(value.get_ref<const std::string&>(), &error))
        return error;
    return static_cast<int>(toNumber(value, EIO));
}

void put32(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}

} // namespace

// The world is read again when its file changed since it was read (another
// run, a test, or the RAID library's write-back).
int64_t HbaSession::modificationOf(const std::string& file) {
    struct stat info;
    if (::stat(file.c_str(), &info) != 0)
        return -1;
    return static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec + info.st_size;
}

HbaSession& HbaSession::instance() {
    // Never destroyed: a run's end need not take its copy of the world apart
    // (and a notifier thread may still hold the session then).
    static HbaSession* session = new HbaSession;
    return *session;
}

bool HbaSession::openFiles(std::string* error) {
    if (openedFor == file && writeLockFd >= 0 && gateFd >= 0)
        return true;
    closeFiles();
    // The RAID library's lock: a world refused for it is refused here too.
    int callLock = World::openCallLockFile(file, error);
    if (callLock < 0)
        return false;
    ::close(callLock);
    writeLockFd = World::openWriteLockFile(file, error);
    gateFd = writeLockFd < 0 ? -1 : World::openMemberLock(file, kMember, error);
    if (gateFd < 0) {
        closeFiles();
        return false;
    }
    // The generation is read at every call through a shared mapping of its
    // eight bytes (a lock file shorter than that is one of generation 0).
    struct stat info;
    if (fstat(writeLockFd, &info) == 0 && (info.st_size >= 8 || ftruncate(writeLockFd, 8) == 0)) {
        void* mapped = mmap(nullptr, 8, PROT_READ, MAP_SHARED, writeLockFd, 0);
        if (mapped != MAP_FAILED)
            generationMap = static_cast<const volatile uint8_t*>(mapped);
    }
    openedFor = file;
    return true;
}

uint64_t HbaSession::generationNow() const {
    if (!generationMap)
        return World::generationAt(writeLockFd);
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = value << 8 | generationMap[i];
    return value;
}

void HbaSession::closeFiles() {
    if (generationMap)
        munmap(const_cast<uint8_t*>(generationMap), 8);
    generationMap = nullptr;
    for (int* fd : {&writeLockFd, &gateFd, &clockFd}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
    openedFor.clear();
}

bool HbaSession::load(std::string* error) {
    path = World::resolvePath();
    // Nothing is created or opened beside a world the RAID library refuses.
    if (!World::resolveFile(path, &file, error) || !checkBesideFiles(file, error))
        return false;
    // No world yet: the default world, created the way the RAID library does.
    if (!World::createIfMissing(path, error) || !openFiles(error))
        return false;
    // The generation before the bytes: a write between the two reads the
    // world again at the next call rather than never. The RAID library's
    // reader refuses what it refuses.
    uint64_t generation = generationNow();
    std::string bytes;
    struct stat info;
    if (!World::readWorldFile(path, file, &bytes, &info, error))
        return false;
    ++version;
    try {
        // The adapters and the host are this session's; the RAID library
        // reads the rest, of which the shared check reads the controllers
        // and the faults.
        world = parseJsonMembers(bytes, {kMember, "host", "controllers", "faults"});
    } catch (const std::exception& e) {
        *error = path + ": " + e.what();
        return false;
    }
    if (!world.is_object()) {
        *error = path + ": the world is not a JSON object";
        return false;
    }
    if (!checkWorld(path, file, bytes, world, error))
        return false;
    world.erase("controllers");
    world.erase("faults");
    if (!world.contains(kMember))
        world[kMember] = Json::array();
    faultState.clear();
    // What the downloads took is this world's: another world's is dropped,
    // and what this one holds is taken up from it again.
    if (takenFor != file)
        taken = Downloads();
    else
        taken.forgetStored();
    takenFor = file;
    loadedModification = modificationOf(path);
    loadedGeneration = generation;
    loaded = true;
    for (auto& kind : interfaces)
        kind.clear();
    Json& list = world[kMember];
    long position[2] = {0, 0};
    for (size_t i = 0; i < list.size(); ++i) {
        std::string firmware = text(list[i], "firmware", "IT");
        if (firmware != "IT" && firmware != "IR")
            continue;
        int kind = firmware == "IT" ? 1 : 0;
        long index = static_cast<long>(number(list[i], "interface", static_cast<uint64_t>(position[kind])));
        ++position[kind];
        interfaces[kind].emplace(index, i); // the first adapter of a number answers
    }
    return true;
}

bool HbaSession::findInterface(bool itProbe, long wanted, size_t* position) const {
    const std::map<long, size_t>& kind = interfaces[itProbe ? 1 : 0];
    auto it = kind.find(wanted);
    if (it == kind.end())
        return false;
    *position = it->second;
    return true;
}

Json* HbaSession::adapter(size_t index) {
    Json& list = world[kMember];
    return index < list.size() ? &list[index] : nullptr;
}

void HbaSession::journal(Json line) {
    ++sequence;
    if (!journalOpen())
        return;

    Json out = Json::object();
    out["lib"] = "hba";
    out["seq"] = sequence;
    for (auto it = line.begin(); it != line.end(); ++it)
        out[it.key()] = std::move(it.value());
    appendJournal(out);
}

void HbaSession::noteOwnWrite() {
    // Under the world's lock: no re-read, the fault counters go on.
    loadedModification = modificationOf(path);
    loadedGeneration = generationNow();
    ++version;
}

bool HbaSession::writeMember(const char* member, std::string* error) {
    // The member is written as it is held, not copied.
    if (!World::replaceMember(path, member, &world[member], error))
        return false;
    if (!error->empty()) {
        reportReason(*error); // written; a later step failed
        error->clear();
    }
    noteOwnWrite();
    return true;
}

void HbaSession::dropChange() {
    // The world held goes back to the file's at the next call, and what the
    // downloads took goes with it: nothing writes it later.
    taken = Downloads();
    loaded = false;
    ++version;
}

bool HbaSession::loadChecked(std::string* error) {
    try {
        if (load(error))
            return true;
    } catch (const std::exception& e) {
        *error = path + ": " + e.what();
    }
    loaded = false;
    return false;
}

bool HbaSession::saveDownloads(Json* line) {
    std::string error;
    KeptChanges files;
    uint64_t bytes = 0;
    bool written = false;
    {
        World::CallGate gate(gateFd, &error);
        if (!gate.isHeld()) {
            if (error.empty())
                error = path + ": the adapters' lock is not taken";
        } else if (!changedSinceLoad() || loadChecked(&error)) {
            try {
                written =
                    taken.store(world[kMember], file, &files, &bytes, &error) && writeMember(kMember, &error);
            } catch (const std::exception& e) {
                // Memory short while an image's hex or the world's text was made.
                error = path + ": not written: " + e.what();
            }
        }
        std::string late;
        if (!files.finish(written, &late))
            reportReason(late);
    }
    if (!written) {
        reportReason(error);
        dropChange();
        return false;
    }
    taken.stored();
    if (line)
        (*line)["stored"] = bytes;
    ++version;
    return true;
}

// Another run or the RAID library wrote the world since it was read here: the
// generation tells every write of the simulator, the file's time and size
// those of other programs.
bool HbaSession::changedSinceLoad() const {
    return modificationOf(path) != loadedModification || generationNow() != loadedGeneration;
}

long HbaSession::positionOf(const Json& adapter) {
    Json& list = world[kMember];
    for (size_t i = 0; i < list.size(); ++i) {
        if (&list[i] == &adapter)
            return static_cast<long>(i);
    }
    return -1;
}

uint64_t HbaSession::ticksOf(long position) const {
    uint8_t bytes[8] = {};
    if (clockFd < 0 || position < 0 ||
        pread(clockFd, bytes, sizeof(bytes), static_cast<off_t>(8 * position)) !=
            static_cast<ssize_t>(sizeof(bytes)))
        return 0;
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

uint64_t HbaSession::clockOf(const Json& adapter) {
    std::lock_guard<std::recursive_mutex> guard(mutex);
    const Json& raid = adapter.contains("raid") ? adapter["raid"] : Json::object();
    if (clockFd < 0 && !file.empty()) {
        std::string error;
        clockFd = World::openLockFile(simworld::besideWorld(file, "clock"), &error);
    }
    return number(raid, "clock") + ticksOf(positionOf(adapter));
}

uint64_t HbaSession::advanceClock(const Json& adapter) {
    std::lock_guard<std::recursive_mutex> guard(mutex);
    uint64_t now = clockOf(adapter);
    long position = positionOf(adapter);
    if (clockFd < 0 || position < 0)
        return now;
    // Another run's tick between the read and the write is never undone.
    World::CallGate tick(clockFd, nullptr);
    uint64_t ticks = ticksOf(position) + 1;
    uint8_t bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<uint8_t>(ticks >> (8 * i));
    if (!tick.isHeld() || pwrite(clockFd, bytes, sizeof(bytes), static_cast<off_t>(8 * position)) !=
                              static_cast<ssize_t>(sizeof(bytes)))
        return now;
    return number(adapter.contains("raid") ? adapter["raid"] : Json::object(), "clock") + ticks;
}

bool HbaSession::ensureLoaded() {
    if (loaded && World::resolvePath() == path && !changedSinceLoad())
        return true;
    std::string error;
    if (!loadChecked(&error)) {
        reportReason(error);
        return false;
    }
    return true;
}

int HbaSession::hostPathExists(const char* path) {
    std::lock_guard<std::recursive_mutex> guard(mutex);
    if (!path || std::strcmp(path, "/etc/vmware") != 0 || !ensureLoaded())
        return 0;
    // A flag as every flag reads: 0, "0" and false are false; absent, the host is one.
    const Json* host = findMember(world, "host");
    return !host || boolean(*host, "hypervisor", true) ? 1 : 0;
}

Json HbaSession::hostStorage(const char* name) {
    std::lock_guard<std::recursive_mutex> guard(mutex);
    Json storage = Json::object();
    if (ensureLoaded() && world.contains("host") && world["host"].is_object() &&
        world["host"].contains("storage") && world["host"]["storage"].is_object())
        storage = world["host"]["storage"];
    Json line = Json::object();
    line["name"] = name;
    journal(line);
    return storage;
}

int HbaSession::userInit(VMK_MGMT_SIGNATURE* signature, uint64_t, vmk_MgmtUserHandle* handle) {
    std::lock_guard<std::recursive_mutex> guard(mutex);
    if (!signature || !handle) {
        errno = EINVAL;
        return -1;
    }
    uint32_t kind = signature->version & VMK_MGMT_VERSION_KIND_MASK;
    bool itProbe = kind == VMK_MGMT_VERSION_IT;
    if (!itProbe && kind != VMK_MGMT_VERSION_IR3) {
        errno = ENOENT;
        return -1;
    }
    // "msgptIoctlInterface<n>": the n-th adapter this probe version sees.
    char name[33];
    std::memcpy(name, signature->name, 32);
    name[32] = '\0';
    const char* prefix = "msgptIoctlInterface";
    if (std::strncmp(name, prefix, std::strlen(prefix)) != 0) {
        errno = ENOENT;
        return -1;
    }
    const char* digits = name + std::strlen(prefix);
    long wanted = 0;
    if (*digits >= '0' && *digits <= '9' && std::strlen(digits) < 10) {
        for (const char* d = digits; *d >= '0' && *d <= '9'; ++d)
            wanted = wanted * 10 + (*d - '0');
    } else {
        wanted = std::strtol(digits, nullptr, 10);
    }
    // A probe that goes on with a sweep and names no adapter of the world
    // read is answered without a look at the file; one that starts a sweep,
    // or finds an adapter, sees the world as it is now.
    long& last = lastProbe[itProbe ? 1 : 0];
    bool sweepGoesOn = loaded && wanted > last;
    last = wanted;
    size_t position = 0;
    bool found = loaded && findInterface(itProbe, wanted, &position);
    if (!found && sweepGoesOn) {
        errno = ENOENT;
        return -1;
    }
    if (!ensureLoaded()) {
        errno = ENODEV;
        return -1;
    }
    if (!findInterface(itProbe, wanted, &position)) {
        errno = ENOENT;
        return -1;
    }
    Open open;
    open.adapter = position;
    open.callbacks = signature->callbacks;
    open.callbackCount = signature->numCallbacks;
    *handle = nextHandle++;
    handles[*handle] = open;
    return 0;
}

int HbaSession::userBegin(vmk_MgmtUserHandle handle) {
    std::lock_guard<std::recursive_mutex> guard(mutex);
    auto it = handles.find(handle);
    if (it == handles.end()) {
        errno = EINVAL;
        return -1;
    }
    it->second.begun = true;
    return 0;
}

int HbaSession::destroy(vmk_MgmtUserHandle handle) {
    {
        std::lock_guard<std::recursive_mutex> guard(mutex);
        if (!handles.erase(handle)) {
            errno = EINVAL;
            return -1;
        }
        // The library's end: a download it left unfinished stops here.
        if (taken.unsaved() && loaded && World::resolvePath() == path)
            saveDownloads(nullptr);
    }
    // Outside the lock: a running notification calls back into the session.
    stopNotifier(handle);
    return 0;
}

uint32_t HbaSession::paramSize(const Open& open, uint64_t callback) const {
    for (uint32_t i = 0; open.callbacks && i < open.callbackCount && i < MSGPT_CALLBACK_COUNT; ++i) {
        if (open.callbacks[i].callbackId == callback)
            return open.callbacks[i].paramSize;
    }
    return 0;
}

namespace {

// Whether a call is one a fault's matchers (callback, function, page, handle,
// command prefix) name; a matcher that is absent matches every call.
bool callMatches(const Json& spec, const HbaCall& call) {
    auto has = [&](const char* key) { return spec.is_object() && spec.contains(key); };
    if (has("callback")) {
        const Json& cb = spec["callback"];
        bool same = cb.is_string() && !isNumberLike(cb)
                        ? adapterCallbackName(call.callback) == cb.get<std::string>()
                        : toNumber(cb) == call.callback;
        if (!same)
            return false;
    }
    if (has("function") && static_cast<int>(toNumber(spec["function"])) != call.function)
        return false;
    if (has("action") && static_cast<int>(toNumber(spec["action"])) != call.action)
        return false;
    if (has("pageType") && static_cast<int>(toNumber(spec["pageType"])) != call.pageType)
        return false;
    if (has("extPageType") && static_cast<int>(toNumber(spec["extPageType"])) != call.extPageType)
        return false;
    if (has("pageNumber") && static_cast<int>(toNumber(spec["pageNumber"])) != call.pageNumber)
        return false;
    if (has("handle") && static_cast<int>(toNumber(spec["handle"])) != call.handle)
        return false;
    if (has("match")) {
        std::vector<uint8_t> prefix = hexBytes(text(spec, "match"));
        if (prefix.size() > call.command.size() ||
            !std::equal(prefix.begin(), prefix.end(), call.command.begin()))
            return false;
    }
    return true;
}

} // namespace

HbaFault HbaSession::matchFault(Json& adapter, const HbaCall& call) {
    HbaFault result;
    if (!findMember(adapter, "faults"))
        return result;
    auto faults = adapter.find("faults");
    if (faults == adapter.end() || !faults->is_array())
        return result;
    for (size_t i = 0; i < faults->size(); ++i) {
        Json& spec = (*faults)[i];
        auto has = [&](const char* key) { return spec.contains(key); };
        if (has("after")) {
            // The fault waits until afterCount calls matching "after" have been made.
            FaultState& wait = faultState["after " + std::to_string(i)];
            bool active = wait.seen >= number(spec, "afterCount", 1);
            if (callMatches(spec["after"], call))
                ++wait.seen;
            if (!active)
                continue;
        }
        if (!callMatches(spec, call))
            continue;
        std::string label = text(spec, "label", "fault " + std::to_string(i));
        FaultState& state = faultState[std::to_string(i)];
        ++state.seen;
        if (has("call") && toNumber(spec["call"]) != state.seen)
            continue;
        if (has("times") && state.applied >= toNumber(spec["times"]))
            continue;
        ++state.applied;
        result.matched = true;
        result.label = label;
        if (has("status")) {
            result.fail = true;
            result.error = errorByName(spec["status"]);
        }
        if (has("iocStatus")) {
            result.hasIocStatus = true;
            result.iocStatus = static_cast<uint16_t>(toNumber(spec["iocStatus"]));
        }
        result.logInfo = static_cast<uint32_t>(number(spec, "logInfo"));
        if (has("scsiStatus") || has("sense")) {
            result.hasScsi = true;
            result.scsiStatus = static_cast<uint8_t>(number(spec, "scsiStatus", 2));
            result.sense = hexBytes(text(spec, "sense"));
        }
        if (has("transferCount")) {
            result.hasTransferCount = true;
            result.transferCount = static_cast<uint32_t>(toNumber(spec["transferCount"]));
        }
        return result;
    }
    return result;
}

int HbaSession::invoke(vmk_MgmtUserHandle handle, uint64_t, uint64_t callback, uint32_t numParams,
                       void* param) {
    std::lock_guard<std::recursive_mutex> guard(mutex);
    auto it = handles.find(handle);
    if (it == handles.end() || !it->second.begun || numParams < 1 || !param) {
        errno = EINVAL;
        return -1;
    }
    // The lock and generation files belong to the world file: read it
    // first when there is none yet. A write of the simulator since (another
    // run, the RAID library) shows in the generation, which costs no system
    // call; the writes of other programs are seen at the next probe.
    if (!loaded || World::resolvePath() != path) {
        if (!ensureLoaded()) {
            errno = EIO;
            return -1;
        }
    } else if (generationNow() != loadedGeneration && !ensureLoaded()) {
        errno = EIO; // a world refused since is answered from by neither stand-in
        return -1;
    }
    if (!adapter(it->second.adapter)) {
        errno = ENODEV;
        return -1;
    }
    Json line;
    taken.beginCall();
    int result = answer(it->second, callback, param, &line);
    if (pendingSave) {
        // A change is written under the adapters' lock, so that two runs
        // changing adapters never write over each other's change: when
        // another write came first, the call is answered again on the world
        // as that write left it. A change that is not written (refused, the
        // lock not taken, a full disk, memory short, ...) fails the request,
        // as on a world that became unusable, and the next call reads the
        // file's world again.
        std::string error;
        bool kept = false;
        {
            World::CallGate gate(gateFd, &error);
            if (!gate.isHeld()) {
                if (error.empty())
                    error = path + ": the adapters' lock is not taken";
            } else {
                if (changedSinceLoad()) {
                    pendingSave = false;
                    if (!loadChecked(&error)) {
                        reportReason(error);
                        errno = EIO;
                        return -1;
                    }
                    if (!adapter(it->second.adapter)) {
                        errno = ENODEV;
                        return -1;
                    }
                    result = answer(it->second, callback, param, &line);
                }
                kept = !pendingSave || writeMember(kMember, &error);
            }
        }
        pendingSave = false;
        ++version; // the world held changed, written or not
        if (!kept) {
            reportReason(error);
            dropChange();
            errno = EIO;
            return -1;
        }
    }
    // A download that stopped (or any call after one) writes its image once;
    // the request fails when that write does.
    int saved = errno;
    if (taken.waiting() && !saveDownloads(&line)) {
        result = -1;
        saved = EIO;
        if (journaling) {
            line["result"] = result;
            line["errno"] = saved;
        }
    }
    Json* item = adapter(it->second.adapter);
    journal(line);
    if (item)
        notifyNewEvents(handle, it->second.callbacks, it->second.callbackCount, *item);
    errno = saved;
    return result;
}

int HbaSession::answer(const Open& open, uint64_t callback, void* param, Json* line) {
    Json* item = adapter(open.adapter);
    if (!item) {
        errno = ENODEV;
        return -1;
    }
    *line = Json::object();
    // Without a journal the line is not built here (the answers below still
    // note what they did in it).
    journaling = journalOpen();
    if (journaling) {
        (*line)["name"] = adapterCallbackName(callback);
        (*line)["adapter"] = open.adapter;
    }
    int result;
    if (callback == MSGPT_CB_MPI_COMMAND) {
        result = mpiRequest(*item, static_cast<MSGPT_COMMAND_BLOCK*>(param), *line);
    } else {
        uint32_t size = paramSize(open, callback);
        uint8_t* block = static_cast<uint8_t*>(param);
        if (callback == MSGPT_CB_EVENT_REPORT || callback == MSGPT_CB_PCI_INFO) {
            // Variable blocks: the header says how long the caller's block is.
            uint32_t declared = static_cast<uint32_t>(ByteReader(block, sizeof(MPT3_IOCTL_HEADER)).u32(8));
            if (declared >= sizeof(MPT3_IOCTL_HEADER) && declared <= 40012)
                size = declared;
        }
        result = driverRequest(*item, callback, block, size, *line);
    }
    if (journaling) {
        (*line)["result"] = result;
        if (result != 0)
            (*line)["errno"] = errno;
    }
    return result;
}

int HbaSession::driverRequest(Json& adapter, uint64_t callback, uint8_t* block, uint32_t size, Json& line) {
    HbaCall call;
    call.callback = callback;
    HbaFault fault = matchFault(adapter, call);
    if (fault.matched)
        line["fault"] = fault.label;
    if (fault.fail) {
        errno = fault.error;
        return -1;
    }
    const Json& pci = adapter.contains("pci") ? adapter["pci"] : Json::object();
    uint8_t* data = block + sizeof(MPT3_IOCTL_HEADER);
    uint32_t dataSize = size > sizeof(MPT3_IOCTL_HEADER) ? size - sizeof(MPT3_IOCTL_HEADER) : 0;
    switch (callback) {
    case MSGPT_CB_IOC_INFO: {
        if (size < sizeof(MPT3_IOCTL_IOC_INFO)) {
            errno = EINVAL;
            return -1;
        }
        MPT3_IOCTL_IOC_INFO info;
        std::memset(&info, 0, sizeof(info));
        info.hdr.adapterNumber = static_cast<uint32_t>(number(adapter, "iocNumber"));
        info.hdr.maxDataSize = sizeof(info);
        info.data.adapterType = static_cast<uint32_t>(number(adapter, "adapterType", MPT3_ADAPTER_TYPE_SAS3));
        info.data.portNumber = static_cast<uint32_t>(number(adapter, "portNumber"));
        info.data.pciId = static_cast<uint32_t>(number(pci, "deviceId"));
        info.data.hwRev = static_cast<uint32_t>(number(pci, "revision"));
        info.data.subSystemDevice = static_cast<uint32_t>(number(pci, "subDeviceId"));
        info.data.subSystemVendor = static_cast<uint32_t>(number(pci, "subVendorId"));
        // Looked up: indexing would add a null "iocFacts" that a write-back keeps.
        static const Json noFacts = Json::object();
        const Json* facts = findMember(adapter, "iocFacts");
        info.data.firmwareVersion = static_cast<uint32_t>(number(facts ? *facts : noFacts, "fwVersion"));
        std::snprintf(info.data.driverVersion, sizeof(info.data.driverVersion), "%s",
                      text(adapter, "driverVersion").c_str());
        info.data.pciLocation =
            static_cast<uint32_t>((number(pci, "device") & 0x1F) | ((number(pci, "function") & 0x7) << 5) |
                                  (number(pci, "bus") << 8));
        info.data.pciSegment = static_cast<uint32_t>(number(pci, "segment"));
        std::memcpy(block, &info, sizeof(info));
        return 0;
    }
    case MSGPT_CB_PCI_INFO: {
        uint8_t space[268];
        std::memset(space, 0, sizeof(space));
        uint8_t* config = space + MPT3_PCI_CONFIG_SPACE_OFFSET;
        uint16_t vendor = static_cast<uint16_t>(number(pci, "vendorId"));
        uint16_t device = static_cast<uint16_t>(number(pci, "deviceId"));
        std::memcpy(config, &vendor, 2);
        std::memcpy(config + 2, &device, 2);
        config[8] = static_cast<uint8_t>(number(pci, "revision"));
        uint16_t subVendor = static_cast<uint16_t>(number(pci, "subVendorId"));
        uint16_t subDevice = static_cast<uint16_t>(number(pci, "subDeviceId"));
        std::memcpy(config + 0x2C, &subVendor, 2);
        std::memcpy(config + 0x2E, &subDevice, 2);
        std::memcpy(data, space, dataSize < sizeof(space) ? dataSize : sizeof(space));
        return 0;
    }
    case MSGPT_CB_EVENT_QUERY:
    case MSGPT_CB_EVENT_REPORT:
    case MSGPT_CB_EVENT_ENABLE:
        return answerEventRequest(adapter, callback, data, dataSize, line);
    case MSGPT_CB_HARD_RESET:
        put32(block, 0);
        if (noteReset(adapter))
            pendingSave = true;
        return 0;
    default:
        errno = EINVAL;
        return -1;
    }
}

int HbaSession::mpiRequest(Json& adapter, MSGPT_COMMAND_BLOCK* block, Json& line) {
    MpiRequest request;
    request.frame = static_cast<const uint8_t*>(block->messageFrame);
    request.frameSize = block->dataSgeOffset * 4;
    request.reply = static_cast<uint8_t*>(block->replyFrameBufPtr);
    request.replySize = request.reply ? block->maxReplyBytes : 0;
    request.dataIn = static_cast<uint8_t*>(block->dataInBufPtr);
    request.dataInSize = request.dataIn ? block->dataInSize : 0;
    request.dataOut = static_cast<const uint8_t*>(block->dataOutBufPtr);
    request.dataOutSize = request.dataOut ? block->dataOutSize : 0;
    request.sense = static_cast<uint8_t*>(block->senseDataPtr);
    request.senseSize = request.sense ? block->maxSenseBytes : 0;
    if (journaling) {
        line["timeout"] = block->timeout;
        line["ioc"] = block->hdr.adapterNumber;
    }
    if (!request.frame || request.frameSize < 4) {
        errno = EINVAL;
        return -1;
    }
    HbaCall call = describeMpi(request);
    call.callback = MSGPT_CB_MPI_COMMAND;
    if (journaling)
        line["function"] = hex32(static_cast<uint32_t>(call.function));
    HbaFault fault = matchFault(adapter, call);
    if (fault.matched)
        line["fault"] = fault.label;
    if (fault.fail) {
        errno = fault.error;
        return -1;
    }
    if (answerMpi(adapter, request, call, fault, line))
        pendingSave = true;
    return 0;
}

namespace {
int apiInit(VMK_MGMT_SIGNATURE* signature, uint64_t cookie, vmk_MgmtUserHandle* handle) {
    return HbaSession::instance().userInit(signature, cookie, handle);
}
int apiBegin(vmk_MgmtUserHandle handle) {
    return HbaSession::instance().userBegin(handle);
}
int apiInvoke(vmk_MgmtUserHandle handle, uint64_t instance, uint64_t callback, uint32_t count, void* param) {
    return HbaSession::instance().invoke(handle, instance, callback, count, param);
}
int apiDestroy(vmk_MgmtUserHandle handle) {
    return HbaSession::instance().destroy(handle);
}
int apiNameInitialize(char* name, const char* text) {
    initializeName(name, text);
    return 0;
}
int apiHostPathExists(const char* path) {
    return HbaSession::instance().hostPathExists(path);
}
int apiNameFormat(char* name, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    formatName(name, format, arguments);
    va_end(arguments);
    return 0;
}
} // namespace

void initializeName(char* name, const char* text) {
    size_t length = text ? strnlen(text, kNameSize - 1) : 0;
    if (length)
        std::memcpy(name, text, length);
    name[length] = '\0';
}

// The names the libraries make ("%s%d") are written here; any other
// conversion goes to vsnprintf.
void formatName(char* name, const char* format, va_list arguments) {
    va_list spare;
    va_copy(spare, arguments);
    size_t at = 0;
    auto put = [&](const char* text, size_t length) {
        size_t room = kNameSize - 1 - at;
        if (length > room)
            length = room;
        std::memcpy(name + at, text, length);
        at += length;
    };
    bool plain = true;
    const char* f = format ? format : "";
    while (plain && *f) {
        const char* percent = std::strchr(f, '%');
        size_t run = percent ? static_cast<size_t>(percent - f) : std::strlen(f);
        put(f, run);
        if (!percent)
            break;
        f = percent + 1;
        if (*f == 's') {
            const char* text = va_arg(arguments, const char*);
            text = text ? text : "(null)";
            put(text, std::strlen(text));
            ++f;
        } else if (*f == 'd') {
            int value = va_arg(arguments, int);
            char digits[12];
            int count = 0;
            unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
            do
                digits[sizeof(digits) - 1 - count++] = static_cast<char>('0' + magnitude % 10);
            while (magnitude /= 10);
            if (value < 0)
                digits[sizeof(digits) - 1 - count++] = '-';
            put(digits + sizeof(digits) - count, static_cast<size_t>(count));
            ++f;
        } else {
            plain = false;
        }
    }
    if (plain)
        name[at] = '\0';
    else
        std::vsnprintf(name, kNameSize, format, spare);
    va_end(spare);
}

VmkMgmtApi inProcessApi() {
    VmkMgmtApi api;
    api.userInit = apiInit;
    api.userBegin = apiBegin;
    api.callbackInvoke = apiInvoke;
    api.userDestroy = apiDestroy;
    api.nameInitialize = apiNameInitialize;
    api.nameFormat = apiNameFormat;
    api.hostPathExists = apiHostPathExists;
    return api;
}

} // namespace hba
} // namespace sim
