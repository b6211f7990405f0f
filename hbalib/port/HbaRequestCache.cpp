#include "hbalib/port/HbaRequestCache.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>

#include "hbalib/abi/DriverIoctl.h"
#include "hbalib/abi/Mpi2FlashFrames.h"
#include "hbalib/abi/Mpi2Frames.h"
#include "hbalib/abi/Mpi2FwImage.h"
#include "hbalib/abi/Mpi2RaidPages.h"
#include "hbalib/abi/Mpi2SepFrames.h"

bool (*gHbaRequestCacheMayAllocate)() = nullptr;

namespace {

// SCSI operation codes and ATA commands the classification knows.
enum : uint8_t {
    kTestUnitReady = 0x00,
    kRequestSense = 0x03,
    kRead6 = 0x08,
    kInquiry = 0x12,
    kModeSense6 = 0x1A,
    kReceiveDiagnostic = 0x1C,
    kReadCapacity10 = 0x25,
    kRead10 = 0x28,
    kReadDefect10 = 0x37,
    kReadBuffer = 0x3C,
    kLogSense = 0x4D,
    kModeSense10 = 0x5A,
    kAtaPassThrough16 = 0x85,
    kRead16 = 0x88,
    kServiceActionIn16 = 0x9E,
    kReadCapacity16 = 0x10, // service action of kServiceActionIn16
    kReportLuns = 0xA0,
    kAtaPassThrough12 = 0xA1,
    kReadDefect12 = 0xB7,

    kAtaIdentify = 0xEC,
    kAtaIdentifyPacket = 0xA1,
    kAtaSmart = 0xB0,
    kAtaReadLogExt = 0x2F,
    kAtaReadLogDmaExt = 0x47,
    kAtaCheckPower = 0xE5,

    kSmpReportGeneral = 0x00,
    kSmpReportManufacturer = 0x01,
    kSmpDiscover = 0x10,
    kSmpReportPhyErrorLog = 0x11,
    kSmpReportPhySata = 0x12,
    kSmpReportRouteInfo = 0x13,
    kSmpDiscoverList = 0x20,

    kNvmeGetLogPage = 0x02,
    kNvmeIdentify = 0x06,
    kNvmeGetFeatures = 0x0A,

    kSepReadStatus = 0x01,
    kGood = 0x00,
    kSasPhyErrorPage = 1,
};

const uint32_t kScsiCdbOffset = 64;
const uint32_t kSataFisOffset = 16;
const uint32_t kNvmeCommandOffset = 32;
const uint32_t kSmpRequestOffset = 32;

HbaRequestUse ataCommand(uint8_t command) {
    switch (command) {
    case kAtaIdentify:
    case kAtaIdentifyPacket:
        return HbaRequestUse::Kept;
    case kAtaSmart:
    case kAtaReadLogExt:
    case kAtaReadLogDmaExt:
    case kAtaCheckPower:
        return HbaRequestUse::Fresh;
    default:
        return HbaRequestUse::Change;
    }
}

HbaRequestUse scsiCommand(const uint8_t* cdb) {
    switch (cdb[0]) {
    case kInquiry:
    case kReadCapacity10:
    case kReportLuns:
    case kModeSense6:
    case kModeSense10:
        return HbaRequestUse::Kept;
    case kServiceActionIn16:
        return (cdb[1] & 0x1F) == kReadCapacity16 ? HbaRequestUse::Kept : HbaRequestUse::Fresh;
    case kReceiveDiagnostic:
        // An enclosure page stays until something is sent to the enclosure
        // (a control page is a change); the monitors poll its status in an
        // HbaFreshScope. Without PCV the answer is the last send's result.
        return (cdb[1] & 0x01) ? HbaRequestUse::Kept : HbaRequestUse::Fresh;
    case kAtaPassThrough12:
        return ataCommand(cdb[9]);
    case kAtaPassThrough16:
        return ataCommand(cdb[14]);
    case kTestUnitReady:
    case kRequestSense:
    case kRead6:
    case kRead10:
    case kRead16:
    case kReadDefect10:
    case kReadDefect12:
    case kReadBuffer:
    case kLogSense:
        return HbaRequestUse::Fresh;
    default:
        return HbaRequestUse::Change;
    }
}

HbaRequestUse configRequest(const uint8_t* frame) {
    const uint8_t action = frame[offsetof(MPI2_CONFIG_REQUEST, Action)];
    if (action != MPI2_CONFIG_ACTION_PAGE_HEADER && action != MPI2_CONFIG_ACTION_PAGE_READ_CURRENT &&
        action != MPI2_CONFIG_ACTION_PAGE_READ_DEFAULT && action != MPI2_CONFIG_ACTION_PAGE_READ_NVRAM)
        return HbaRequestUse::Change;
    const uint8_t type =
        frame[offsetof(MPI2_CONFIG_REQUEST, Header) + offsetof(MPI2_CONFIG_PAGE_HEADER, PageType)] &
        MPI2_CONFIG_PAGETYPE_MASK;
    const uint8_t number =
        frame[offsetof(MPI2_CONFIG_REQUEST, Header) + offsetof(MPI2_CONFIG_PAGE_HEADER, PageNumber)];
    const uint8_t ext = frame[offsetof(MPI2_CONFIG_REQUEST, ExtPageType)];
    // A PHY's error counters run on by themselves. The event log stays: only
    // a clear (a page write) changes it on the command's thread; the event
    // threads read it in an HbaFreshScope.
    if (type == MPI2_CONFIG_PAGETYPE_EXTENDED && ext == MPI2_CONFIG_EXTPAGETYPE_SAS_PHY &&
        number == kSasPhyErrorPage)
        return HbaRequestUse::Fresh;
    return HbaRequestUse::Kept;
}

// Every block the cache keeps is allocated here: null when memory runs out
// (the tool's allocation answers null, it never throws) or when the test
// seam refuses it. Released with release().
void* allocate(size_t size) {
    if (gHbaRequestCacheMayAllocate && !gHbaRequestCacheMayAllocate())
        return nullptr;
    return ::operator new(size ? size : 1, std::nothrow);
}

void release(void* block) {
    ::operator delete(block);
}

template <typename T> T* make() {
    void* block = allocate(sizeof(T));
    return block ? new (block) T() : nullptr;
}

template <typename T> void destroy(T* object) {
    if (!object)
        return;
    object->~T();
    release(object);
}

// Bytes kept in a block of their own; empty when the block could not be had.
class Bytes {
public:
    Bytes() = default;
    ~Bytes() { release(block); }
    Bytes(const Bytes&) = delete;
    Bytes& operator=(const Bytes&) = delete;
    Bytes& operator=(Bytes&& other) noexcept {
        std::swap(block, other.block);
        std::swap(length, other.length);
        return *this;
    }
    // Room for size bytes; false (and empty) when memory ran out.
    bool reserve(size_t size) {
        release(block);
        block = nullptr;
        length = 0;
        if (size == 0)
            return true;
        block = static_cast<uint8_t*>(allocate(size));
        if (!block)
            return false;
        length = size;
        return true;
    }
    // A copy of size bytes at from (none without from).
    bool copy(const uint8_t* from, size_t size) {
        if (!reserve(from ? size : 0))
            return false;
        if (length)
            std::memcpy(block, from, length);
        return true;
    }
    uint8_t* data() { return block; }
    const uint8_t* data() const { return block; }
    size_t size() const { return length; }

private:
    uint8_t* block = nullptr;
    size_t length = 0;
};

// What the cache keeps of one answer, with the request it answers (the
// bytes that tell it from every other request, see walkKey).
struct Answer {
    Answer* next = nullptr; // in its bucket
    uint64_t hash = 0;      // of the key
    uint32_t status = 0;
    size_t upload = 0; // the bytes an image upload's answer keeps, held against kUploadBound
    Bytes key, reply, data, sense;
};

// An FW_UPLOAD answer is kept only when it carries at most kUploadPiece
// bytes of the image (the size question, a head asked again), and an adapter
// keeps at most kUploadBound bytes of such answers: the pieces of an upload
// are read once, and never held a second time beside the caller's copy.
const uint32_t kUploadPiece = 4096;
const size_t kUploadBound = 64 * 1024;

// One adapter's answers by the hash of their key, chained in buckets whose
// count doubles as they fill (while memory allows: a table that cannot grow
// keeps its chains longer).
struct Adapter {
    Adapter* next = nullptr; // in its bucket of gAdapters
    int kind = 0;
    uint32_t ctrlId = 0;
    uint64_t generation = 0; // a new number at every change, so an answer sent before it is not kept
    Answer** buckets = nullptr;
    size_t bucketCount = 0, count = 0;
    size_t upload = 0; // the bytes its image upload answers keep
};

// Whether kept answers are replayed; the bookkeeping runs either way.
const bool kReplay = true;

// The adapters, their answers and the numbers are guarded by gLock, which is
// held for no send. All of it is trivially destructible: nothing is destroyed
// before a library's end at program exit.
std::mutex gLock;
const size_t kAdapterBuckets = 64;
Adapter* gAdapters[kAdapterBuckets];
// The record of every adapter whose own record memory did not allow: it keeps
// nothing, and a change to any of them gives it a new number.
Adapter gUnkept;
// The numbers the adapters' generations take, each once: an adapter whose
// record is made late never takes a number one read before.
uint64_t gChanges = 0;
thread_local uint32_t tFreshScopes = 0;

Adapter& adapterOf(HbaKindId kind, uint32_t ctrlId) {
    Adapter*& bucket = gAdapters[(ctrlId * 2u + static_cast<uint32_t>(kind)) % kAdapterBuckets];
    for (Adapter* adapter = bucket; adapter; adapter = adapter->next)
        if (adapter->kind == static_cast<int>(kind) && adapter->ctrlId == ctrlId)
            return *adapter;
    Adapter* made = make<Adapter>();
    if (!made) {
        if (gUnkept.generation == 0)
            gUnkept.generation = ++gChanges;
        return gUnkept;
    }
    made->kind = static_cast<int>(kind);
    made->ctrlId = ctrlId;
    made->generation = ++gChanges;
    made->next = bucket;
    bucket = made;
    return *made;
}

// Forgets the adapter's answers; what it answers next is asked anew.
void forget(Adapter& adapter) {
    for (size_t i = 0; i < adapter.bucketCount; ++i) {
        for (Answer* answer = adapter.buckets[i]; answer;) {
            Answer* next = answer->next;
            destroy(answer);
            answer = next;
        }
        adapter.buckets[i] = nullptr;
    }
    adapter.count = 0;
    adapter.upload = 0;
    adapter.generation = ++gChanges;
}

Answer* findAnswer(Adapter& adapter, uint64_t hash) {
    if (adapter.bucketCount == 0)
        return nullptr;
    for (Answer* answer = adapter.buckets[hash % adapter.bucketCount]; answer; answer = answer->next)
        if (answer->hash == hash)
            return answer;
    return nullptr;
}

// Takes the answer in place of one of the same hash; an answer the table
// cannot hold (no memory for its buckets, or past the bound of upload bytes)
// is destroyed instead.
void keepAnswer(Adapter& adapter, Answer* answer) {
    Answer* old = findAnswer(adapter, answer->hash);
    const size_t upload = adapter.upload - (old ? old->upload : 0) + answer->upload;
    if (&adapter == &gUnkept || upload > kUploadBound) {
        destroy(answer);
        return;
    }
    if (!old && adapter.count >= adapter.bucketCount) {
        const size_t grown = adapter.bucketCount ? adapter.bucketCount * 2 : 16;
        Answer** buckets = static_cast<Answer**>(allocate(grown * sizeof(Answer*)));
        if (buckets) {
            std::fill(buckets, buckets + grown, nullptr);
            for (size_t i = 0; i < adapter.bucketCount; ++i) {
                for (Answer* moved = adapter.buckets[i]; moved;) {
                    Answer* next = moved->next;
                    moved->next = buckets[moved->hash % grown];
                    buckets[moved->hash % grown] = moved;
                    moved = next;
                }
            }
            release(adapter.buckets);
            adapter.buckets = buckets;
            adapter.bucketCount = grown;
        } else if (adapter.bucketCount == 0) {
            destroy(answer);
            return;
        }
    }
    Answer** at = &adapter.buckets[answer->hash % adapter.bucketCount];
    while (*at && *at != old)
        at = &(*at)->next;
    if (old) {
        answer->next = old->next;
        destroy(old);
    } else {
        answer->next = nullptr;
        ++adapter.count;
    }
    *at = answer;
    adapter.upload = upload;
}

bool freshThread() {
    return tFreshScopes != 0;
}

// The key of a request: the pieces of bytes that tell its answer from every
// other, handed in order to `piece(bytes, size)`. A look-up hashes them and
// compares them with a kept answer's key in place; only an answer kept
// copies them. A configuration request is the page it names: its action,
// type, number and address (the header the caller copied in and its
// buffer's size make no other answer; a shorter buffer gets the page's first
// bytes). Any other is its frame, the data it writes and its buffers' sizes.
template <typename Piece> void walkSized(const void* bytes, uint32_t size, Piece& piece) {
    piece(&size, sizeof(size));
    if (bytes && size)
        piece(bytes, size);
}

template <typename Piece> void walkKey(const HbaMpiRequest& request, uint64_t path, Piece& piece) {
    const uint8_t* frame = request.pMessageFrame;
    if (frame[3] == MPI2_FUNCTION_CONFIG) {
        const size_t header = offsetof(MPI2_CONFIG_REQUEST, Header);
        const uint8_t type =
            frame[header + offsetof(MPI2_CONFIG_PAGE_HEADER, PageType)] & MPI2_CONFIG_PAGETYPE_MASK;
        const uint8_t page[] = {
            'C',
            frame[offsetof(MPI2_CONFIG_REQUEST, Action)],
            type,
            type == MPI2_CONFIG_PAGETYPE_EXTENDED ? frame[offsetof(MPI2_CONFIG_REQUEST, ExtPageType)]
                                                  : uint8_t(0),
            frame[header + offsetof(MPI2_CONFIG_PAGE_HEADER, PageNumber)],
        };
        piece(page, sizeof(page));
        piece(frame + offsetof(MPI2_CONFIG_REQUEST, PageAddress), 4);
        const uint32_t sizes[] = {request.replyFrameSize, request.senseDataSize};
        piece(sizes, sizeof(sizes));
    } else {
        piece("M", 1);
        walkSized(request.pMessageFrame, request.messageFrameSize, piece);
        walkSized(request.pDataWrite, request.dataWriteSize, piece);
        const uint32_t sizes[] = {request.replyFrameSize, request.dataReadSize, request.senseDataSize};
        piece(sizes, sizeof(sizes));
    }
    piece(&path, sizeof(path));
}

template <typename Piece>
void walkDriverKey(uint32_t request, const void* block, uint32_t size, uint64_t path, Piece& piece) {
    piece("D", 1);
    walkSized(&request, sizeof(request), piece);
    walkSized(block, size, piece);
    piece(&path, sizeof(path));
}

// A 64-bit hash of the pieces, eight bytes a step (FNV-1a's constants).
struct Hasher {
    uint64_t hash = 14695981039346656037ull;
    void operator()(const void* bytes, size_t size) {
        const uint8_t* at = static_cast<const uint8_t*>(bytes);
        for (; size >= 8; at += 8, size -= 8) {
            uint64_t word;
            std::memcpy(&word, at, sizeof(word));
            mix(word);
        }
        if (size) {
            uint64_t word = 0;
            std::memcpy(&word, at, size);
            mix(word ^ (static_cast<uint64_t>(size) << 59));
        }
    }
    void mix(uint64_t word) {
        hash = (hash ^ word) * 1099511628211ull;
        hash ^= hash >> 29;
    }
};

// Whether the pieces are a kept key's bytes.
struct Matcher {
    const Bytes& key;
    size_t at = 0;
    bool same = true;
    void operator()(const void* bytes, size_t size) {
        same = same && key.size() - at >= size && std::memcmp(key.data() + at, bytes, size) == 0;
        at += size;
    }
    bool matched() const { return same && at == key.size(); }
};

// The size of the pieces, and the pieces copied into a key of that size.
struct Counter {
    size_t size = 0;
    void operator()(const void*, size_t bytes) { size += bytes; }
};

struct Copier {
    uint8_t* to;
    void operator()(const void* bytes, size_t size) {
        std::memcpy(to, bytes, size);
        to += size;
    }
};

// The key of a request kept; empty when memory ran out.
template <typename Walk> void copyKey(Walk walk, Bytes* key) {
    Counter counter;
    walk(counter);
    if (!key->reserve(counter.size) || key->size() == 0)
        return;
    Copier copier{key->data()};
    walk(copier);
}

void copyOut(uint8_t* to, const Bytes& from, size_t size) {
    if (to && size)
        std::memcpy(to, from.data(), size);
}

// Whether the adapter answered the request well: a failure is never kept.
bool answeredWell(const HbaMpiRequest& request) {
    if (!request.pReplyFrame || request.replyFrameSize < sizeof(MPI2_DEFAULT_REPLY))
        return false;
    uint16_t iocStatus = 0;
    std::memcpy(&iocStatus, request.pReplyFrame + offsetof(MPI2_DEFAULT_REPLY, IOCStatus), sizeof(iocStatus));
    iocStatus &= MPI2_IOCSTATUS_MASK;
    const uint8_t function = request.pMessageFrame[3];
    if (function == MPI2_FUNCTION_SCSI_IO_REQUEST || function == MPI2_FUNCTION_RAID_SCSI_IO_PASSTHROUGH) {
        const uint8_t scsiStatus = request.pReplyFrame[offsetof(MPI2_SCSI_IO_REPLY, SCSIStatus)];
        if (iocStatus != MPI2_IOCSTATUS_SUCCESS && iocStatus != MPI2_IOCSTATUS_SCSI_DATA_UNDERRUN)
            return false;
        return scsiStatus == kGood;
    }
    // That the adapter has no such page is an answer too, the same until the
    // adapter changes.
    if (function == MPI2_FUNCTION_CONFIG)
        return iocStatus == MPI2_IOCSTATUS_SUCCESS || iocStatus == MPI2_IOCSTATUS_CONFIG_INVALID_PAGE;
    return iocStatus == MPI2_IOCSTATUS_SUCCESS;
}

// Runs a request the cache may answer: replays a kept answer, else sends and
// keeps or forgets as the request's use says. `replay` copies an answer into
// the caller's buffers (false: the answer kept is too short for them),
// `capture` takes one from them (false: not to be kept, or memory ran out).
template <typename Walk, typename Send, typename Replay, typename Capture>
uint32_t run(HbaKindId kind, uint32_t ctrlId, HbaRequestUse use, Walk walk, Send send, Replay replay,
             Capture capture) {
    const bool fresh = !kReplay || use != HbaRequestUse::Kept || freshThread();
    uint64_t hash = 0;
    if (use == HbaRequestUse::Kept) {
        Hasher hasher;
        walk(hasher);
        hash = hasher.hash;
    }
    uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> guard(gLock);
        Adapter& adapter = adapterOf(kind, ctrlId);
        if (!fresh) {
            if (Answer* found = findAnswer(adapter, hash)) {
                Matcher matcher{found->key};
                walk(matcher);
                if (matcher.matched() && replay(*found))
                    return found->status;
            }
        }
        generation = adapter.generation;
    }
    // The key as asked: a driver request's block is its answer after the send.
    Bytes key;
    if (kReplay && use == HbaRequestUse::Kept)
        copyKey(walk, &key);
    uint32_t status = send();
    std::lock_guard<std::mutex> guard(gLock);
    Adapter& adapter = adapterOf(kind, ctrlId);
    // A request the driver could not carry out leaves the adapter in doubt
    // (reset, removed, hung): what it answered before is asked anew.
    if (use == HbaRequestUse::Change || status != 0) {
        forget(adapter);
    } else if (kReplay && use == HbaRequestUse::Kept && adapter.generation == generation && key.size()) {
        Answer* answer = make<Answer>();
        if (answer && capture(answer)) {
            answer->status = status;
            answer->hash = hash;
            answer->key = std::move(key);
            keepAnswer(adapter, answer);
        } else {
            destroy(answer);
        }
    }
    return status;
}

} // namespace

HbaRequestUse HbaClassifyMpi(const HbaMpiRequest& request) {
    const uint8_t* frame = request.pMessageFrame;
    const uint32_t size = request.messageFrameSize;
    if (!frame || size < 4)
        return HbaRequestUse::Change;
    switch (frame[3]) {
    case MPI2_FUNCTION_IOC_FACTS:
        return HbaRequestUse::Kept;
    case MPI2_FUNCTION_FW_UPLOAD:
        // An image's pieces are read once; its size and head are asked again.
        return request.dataReadSize <= kUploadPiece ? HbaRequestUse::Kept : HbaRequestUse::Fresh;
    case MPI2_FUNCTION_CONFIG:
        return size >= sizeof(MPI2_CONFIG_REQUEST) ? configRequest(frame) : HbaRequestUse::Change;
    case MPI2_FUNCTION_RAID_ACTION:
        // The compatibility check answers from the configuration; the
        // progress indicator is read anew.
        if (frame[0] == MPI2_RAID_ACTION_COMPATIBILITY_CHECK)
            return HbaRequestUse::Kept;
        return frame[0] == MPI2_RAID_ACTION_INDICATOR_STRUCT ? HbaRequestUse::Fresh : HbaRequestUse::Change;
    case MPI2_FUNCTION_SCSI_IO_REQUEST:
    case MPI2_FUNCTION_RAID_SCSI_IO_PASSTHROUGH:
        return size >= kScsiCdbOffset + 16 ? scsiCommand(frame + kScsiCdbOffset) : HbaRequestUse::Change;
    case MPI2_FUNCTION_SATA_PASSTHROUGH:
        return size >= kSataFisOffset + 4 ? ataCommand(frame[kSataFisOffset + 2]) : HbaRequestUse::Change;
    case MPI2_FUNCTION_SMP_PASSTHROUGH:
        if (size <= kSmpRequestOffset + 1)
            return HbaRequestUse::Change;
        switch (frame[kSmpRequestOffset + 1]) { // the SMP function
        case kSmpReportGeneral:
        case kSmpReportManufacturer:
        case kSmpDiscover:
        case kSmpReportPhySata:
        case kSmpReportRouteInfo:
        case kSmpDiscoverList:
            return HbaRequestUse::Kept;
        case kSmpReportPhyErrorLog:
            return HbaRequestUse::Fresh;
        default:
            return HbaRequestUse::Change;
        }
    case MPI2_FUNCTION_NVME_ENCAPSULATED:
        if (size <= kNvmeCommandOffset)
            return HbaRequestUse::Change;
        switch (frame[kNvmeCommandOffset]) {
        case kNvmeIdentify:
            return HbaRequestUse::Kept;
        case kNvmeGetLogPage:
        case kNvmeGetFeatures:
            return HbaRequestUse::Fresh;
        default:
            return HbaRequestUse::Change;
        }
    case MPI2_FUNCTION_SCSI_ENCLOSURE_PROCESSOR:
        return size > offsetof(MPI2_SEP_REQUEST, Action) &&
                       frame[offsetof(MPI2_SEP_REQUEST, Action)] == kSepReadStatus
                   ? HbaRequestUse::Fresh
                   : HbaRequestUse::Change;
    default:
        return HbaRequestUse::Change;
    }
}

HbaRequestUse HbaClassifyDriver(uint32_t request) {
    switch (request) {
    case MSGPT_CB_IOC_INFO:
    case MPT3_IOCTL_CODE_IOC_INFO:
    case MSGPT_CB_PCI_INFO:
    case MPT3_IOCTL_CODE_PCI_INFO:
        return HbaRequestUse::Kept;
    // The event mask and the driver's event log: each reaches the driver, and
    // neither changes what the adapter answers.
    case MSGPT_CB_EVENT_QUERY:
    case MPT3_IOCTL_CODE_EVENT_QUERY:
    case MSGPT_CB_EVENT_ENABLE:
    case MPT3_IOCTL_CODE_EVENT_ENABLE:
    case MSGPT_CB_EVENT_REPORT:
    case MPT3_IOCTL_CODE_EVENT_REPORT:
        return HbaRequestUse::Fresh;
    default:
        return HbaRequestUse::Change;
    }
}

HbaFreshScope::HbaFreshScope() {
    ++tFreshScopes;
}

HbaFreshScope::~HbaFreshScope() {
    --tFreshScopes;
}

void HbaRequestCacheReset(HbaKindId kind) {
    std::lock_guard<std::mutex> guard(gLock);
    // The generations go on, so an answer in flight across the reset is not kept.
    for (Adapter* bucket : gAdapters)
        for (Adapter* adapter = bucket; adapter; adapter = adapter->next)
            if (adapter->kind == static_cast<int>(kind))
                forget(*adapter);
    forget(gUnkept);
}

uint32_t HbaCachedMpi(HbaKindId kind, uint64_t path, HbaMpiRequest* request,
                      uint32_t (*send)(void* context, HbaMpiRequest*), void* context) {
    const HbaRequestUse use = HbaClassifyMpi(*request);
    return run(
        kind, request->ctrlId, use, [&](auto& piece) { walkKey(*request, path, piece); },
        [&] { return send(context, request); },
        [&](const Answer& answer) {
            if (answer.data.size() < request->dataReadSize)
                return false;
            copyOut(request->pReplyFrame, answer.reply, answer.reply.size());
            copyOut(request->pDataRead, answer.data, request->dataReadSize);
            copyOut(request->pSenseData, answer.sense, answer.sense.size());
            return true;
        },
        [&](Answer* answer) {
            if (!answeredWell(*request))
                return false;
            if (!answer->reply.copy(request->pReplyFrame, request->replyFrameSize) ||
                !answer->data.copy(request->pDataRead, request->dataReadSize) ||
                !answer->sense.copy(request->pSenseData, request->senseDataSize))
                return false;
            if (request->pMessageFrame[3] == MPI2_FUNCTION_FW_UPLOAD)
                answer->upload = answer->reply.size() + answer->data.size() + answer->sense.size();
            return true;
        });
}

uint32_t HbaCachedDriver(HbaKindId kind, uint64_t path, uint32_t ctrlId, uint32_t request, void* block,
                         uint32_t size, uint32_t (*send)(void* context), void* context) {
    const HbaRequestUse use = HbaClassifyDriver(request);
    uint8_t* bytes = static_cast<uint8_t*>(block);
    return run(
        kind, ctrlId, use, [&](auto& piece) { walkDriverKey(request, block, size, path, piece); },
        [&] { return send(context); },
        [&](const Answer& answer) {
            copyOut(bytes, answer.data, answer.data.size());
            return true;
        },
        [&](Answer* answer) { return answer->data.copy(bytes, size); });
}

void HbaRequestCacheForget(HbaKindId kind, uint32_t ctrlId) {
    std::lock_guard<std::mutex> guard(gLock);
    forget(adapterOf(kind, ctrlId));
}

bool HbaRequestCacheServes() {
    return !freshThread();
}

uint64_t HbaRequestCacheChanges(HbaKindId kind, uint32_t ctrlId) {
    std::lock_guard<std::mutex> guard(gLock);
    return adapterOf(kind, ctrlId).generation;
}

void HbaRequestCacheKeepDriver(HbaKindId kind, uint64_t path, uint32_t ctrlId, uint32_t request,
                               const void* asked, const void* answer, uint32_t size) {
    auto walk = [&](auto& piece) { walkDriverKey(request, asked, size, path, piece); };
    Hasher hasher;
    walk(hasher);
    std::lock_guard<std::mutex> guard(gLock);
    Answer* kept = make<Answer>();
    if (!kept)
        return;
    kept->hash = hasher.hash;
    copyKey(walk, &kept->key);
    if (kept->key.size() && kept->data.copy(static_cast<const uint8_t*>(answer), size))
        keepAnswer(adapterOf(kind, ctrlId), kept);
    else
        destroy(kept);
}
