#include "hbalib/port/HbaRequestCache.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

#include "hbalib/abi/DriverIoctl.h"
#include "hbalib/abi/Mpi2FlashFrames.h"
#include "hbalib/abi/Mpi2Frames.h"
#include "hbalib/abi/Mpi2FwImage.h"
#include "hbalib/abi/Mpi2RaidPages.h"
#include "hbalib/abi/Mpi2SepFrames.h"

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

// What the cache keeps of one answer, with the request it answers (the
// bytes that tell it from every other request, see walkKey).
struct Answer {
    uint32_t status = 0;
    std::string key;
    std::string reply, data, sense;
};

struct Adapter {
    uint64_t generation = 0; // raised by every change, so an answer sent before it is not kept
    std::unordered_map<uint64_t, Answer> answers; // by the hash of the request's key
};

// Whether kept answers are replayed; the bookkeeping runs either way.
const bool kReplay = true;

std::mutex gLock;
std::map<std::pair<int, uint32_t>, Adapter> gAdapters;
thread_local uint32_t tFreshScopes = 0;

Adapter& adapterOf(HbaKindId kind, uint32_t ctrlId) {
    return gAdapters[{static_cast<int>(kind), ctrlId}];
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
    const std::string& key;
    size_t at = 0;
    bool same = true;
    void operator()(const void* bytes, size_t size) {
        same = same && key.size() - at >= size && std::memcmp(key.data() + at, bytes, size) == 0;
        at += size;
    }
    bool matched() const { return same && at == key.size(); }
};

// The pieces copied into a key, for an answer kept.
struct Copier {
    std::string* key;
    void operator()(const void* bytes, size_t size) { key->append(static_cast<const char*>(bytes), size); }
};

void copyOut(uint8_t* to, const std::string& from, size_t size) {
    if (to && size)
        std::memcpy(to, from.data(), size);
}

std::string bytesOf(const uint8_t* from, uint32_t size) {
    return from && size ? std::string(reinterpret_cast<const char*>(from), size) : std::string();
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
// `capture` takes one from them.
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
            auto found = adapter.answers.find(hash);
            if (found != adapter.answers.end()) {
                Matcher matcher{found->second.key};
                walk(matcher);
                if (matcher.matched() && replay(found->second))
                    return found->second.status;
            }
        }
        generation = adapter.generation;
    }
    // The key as asked: a driver request's block is its answer after the send.
    std::string key;
    if (kReplay && use == HbaRequestUse::Kept) {
        Copier copier{&key};
        walk(copier);
    }
    uint32_t status = send();
    std::lock_guard<std::mutex> guard(gLock);
    Adapter& adapter = adapterOf(kind, ctrlId);
    // A request the driver could not carry out leaves the adapter in doubt
    // (reset, removed, hung): what it answered before is asked anew.
    if (use == HbaRequestUse::Change || status != 0) {
        ++adapter.generation;
        adapter.answers.clear();
    } else if (kReplay && use == HbaRequestUse::Kept && adapter.generation == generation) {
        Answer answer;
        answer.status = status;
        if (status == 0 && capture(&answer)) {
            answer.key = std::move(key);
            adapter.answers[hash] = std::move(answer);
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
    case MPI2_FUNCTION_FW_UPLOAD:
        return HbaRequestUse::Kept;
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
    for (auto it = gAdapters.begin(); it != gAdapters.end();) {
        if (it->first.first == static_cast<int>(kind)) {
            // The generation goes on, so an answer in flight across the reset is not kept.
            Adapter& adapter = it->second;
            adapter.answers.clear();
            ++adapter.generation;
        }
        ++it;
    }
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
            answer->reply = bytesOf(request->pReplyFrame, request->replyFrameSize);
            answer->data = bytesOf(request->pDataRead, request->dataReadSize);
            answer->sense = bytesOf(request->pSenseData, request->senseDataSize);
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
        [&](Answer* answer) {
            answer->data = bytesOf(bytes, size);
            return true;
        });
}

void HbaRequestCacheForget(HbaKindId kind, uint32_t ctrlId) {
    std::lock_guard<std::mutex> guard(gLock);
    Adapter& adapter = adapterOf(kind, ctrlId);
    adapter.answers.clear();
    ++adapter.generation;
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
    Hasher hasher;
    walkDriverKey(request, asked, size, path, hasher);
    Answer kept;
    Copier copier{&kept.key};
    walkDriverKey(request, asked, size, path, copier);
    kept.data = bytesOf(static_cast<const uint8_t*>(answer), size);
    std::lock_guard<std::mutex> guard(gLock);
    adapterOf(kind, ctrlId).answers[hasher.hash] = std::move(kept);
}
