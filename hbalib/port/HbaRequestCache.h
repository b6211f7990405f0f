// The adapter request cache of a run: an answer the adapter gives the same
// until something changes it (a configuration page or header, the firmware
// log, the IOC facts, an uploaded image header, a drive's identity, an
// enclosure's pages) is asked once per adapter and replayed after; a request
// that changes the adapter, or that cannot be told to be a read, forgets that
// adapter's answers, as does a request its driver could not carry out (the
// adapter may have been reset). What is read anew on purpose (progress, the
// driver's events, error counters) and the pieces of an image upload are
// always sent. What is kept is copied into blocks allocated without throwing:
// where memory runs out, an answer is not kept and is asked again.
// Thread-safe; the library's polling threads (monitors, event delivery) hold
// an HbaFreshScope: what they ask is sent anew and refreshes what is kept.
#pragma once
#include <cstdint>

#include "hbalib/port/HbaKind.h"

enum class HbaRequestUse {
    Kept,   // answered once, then replayed
    Fresh,  // always sent; changes nothing
    Change, // always sent; forgets the adapter's answers
};

// How an MPI2 request is treated, by its function, page and command.
HbaRequestUse HbaClassifyMpi(const HbaMpiRequest& request);
// How a driver request (management callback id or ioctl code) is treated.
HbaRequestUse HbaClassifyDriver(uint32_t request);

// Requests sent while one exists on this thread are sent anew (and refresh
// what is kept).
class HbaFreshScope {
public:
    HbaFreshScope();
    ~HbaFreshScope();
    HbaFreshScope(const HbaFreshScope&) = delete;
    HbaFreshScope& operator=(const HbaFreshScope&) = delete;
};

// Forgets every answer of the kind: at library initialisation.
void HbaRequestCacheReset(HbaKindId kind);

// `path` is where the controller is reached (its driver index and IOC
// number): an answer is kept for that adapter only.
// The request as the cache sees it, sent by `send` (0 success, else the
// transport's status). A kept answer replays the reply frame, the data read,
// the sense data and the status exactly as they came.
uint32_t HbaCachedMpi(HbaKindId kind, uint64_t path, HbaMpiRequest* request,
                      uint32_t (*send)(void* context, HbaMpiRequest*), void* context);
// The same for a driver request: `block` of `size` bytes is sent and answered.
uint32_t HbaCachedDriver(HbaKindId kind, uint64_t path, uint32_t ctrlId, uint32_t request, void* block,
                         uint32_t size, uint32_t (*send)(void* context), void* context);
// Keeps the answer of a driver request the library made outside the cache
// (the IOC information of the discovery probe): `asked` and `answer` are the
// data block of `size` bytes before and after.
void HbaRequestCacheKeepDriver(HbaKindId kind, uint64_t path, uint32_t ctrlId, uint32_t request,
                               const void* asked, const void* answer, uint32_t size);
// The adapter changed by a request the cache does not see (a reset).
void HbaRequestCacheForget(HbaKindId kind, uint32_t ctrlId);
// Whether the calling thread is answered from the cache, and a number that
// changes whenever the adapter's answers are forgotten: what a library builds
// from kept answers may be kept as long as the number stays.
bool HbaRequestCacheServes();
uint64_t HbaRequestCacheChanges(HbaKindId kind, uint32_t ctrlId);

// Test seam: asked before each block the cache would allocate (null: every
// block is allocated); false fails the allocation as when memory runs out.
extern bool (*gHbaRequestCacheMayAllocate)();
