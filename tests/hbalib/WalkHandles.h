// A page reader between an HBA library and the simulated adapter that answers
// a get-next-handle walk the way a faulty adapter could: the page answered
// for the object after one chosen handle comes back with another handle (the
// adapter's own pages are never rewritten so). While it is installed every
// request goes to the adapter anew (no kept answer replays it), and after a
// few hundred rewrites it stops rewriting, so that a walk that does not end
// fails its test instead of hanging it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "hbalib/abi/DriverIoctl.h"
#include "hbalib/abi/Mpi2ConfigPages.h"
#include "hbalib/abi/Mpi2Frames.h"
#include "hbalib/abi/Mpi2RaidPages.h"
#include "hbalib/port/HbaBytes.h"
#include "hbalib/port/HbaRequestCache.h"
#include "tests/hbalib/AdapterWorld.h"

namespace walktest {

// The pages of one walk, read with the get-next-handle page address form.
struct WalkPages {
    uint8_t pageType;      // MPI2_CONFIG_PAGETYPE_*
    uint8_t extPageType;   // of an extended page, else 0
    uint32_t handleOffset; // the page's own handle
};

const WalkPages kSasDevicePages{MPI2_CONFIG_PAGETYPE_EXTENDED, MPI2_CONFIG_EXTPAGETYPE_SAS_DEVICE,
                                offsetof(MPI2_CONFIG_PAGE_SAS_DEV_0, DevHandle)};
const WalkPages kPcieDevicePages{MPI2_CONFIG_PAGETYPE_EXTENDED, MPI2_CONFIG_EXTPAGETYPE_PCIE_DEVICE,
                                 offsetof(MPI26_CONFIG_PAGE_PCIEDEV_0, DevHandle)};
const WalkPages kVolumePages{MPI2_CONFIG_PAGETYPE_RAID_VOLUME, 0, MPI2_RAIDVOL0_DEV_HANDLE};

// What the reader changes: the page answered after `after` gets `answer`.
struct HandleFault {
    uint16_t after;
    uint16_t answer;
};

class WalkHandles {
public:
    WalkHandles(hbaworld::AdapterWorld& world, WalkPages pages, HandleFault fault) : m_world(world) {
        state() = State{pages, fault, world.port.api.callbackInvoke, 0};
        world.port.api.callbackInvoke = &invoke;
    }
    ~WalkHandles() { m_world.port.api.callbackInvoke = state().forward; }
    WalkHandles(const WalkHandles&) = delete;
    WalkHandles& operator=(const WalkHandles&) = delete;

    // The answers rewritten so far.
    uint32_t rewrites() const { return state().rewrites; }
    // How many rewrites the reader makes before it answers as the adapter does.
    static constexpr uint32_t kLimit = 300;

private:
    struct State {
        WalkPages pages;
        HandleFault fault;
        vmk_MgmtUserCallbackInvokeInt_t forward;
        uint32_t rewrites;
    };
    static State& state() {
        static State current{};
        return current;
    }

    static int invoke(vmk_MgmtUserHandle handle, uint64_t instance, uint64_t callback, uint32_t count,
                      void* param) {
        State& s = state();
        int result = s.forward(handle, instance, callback, count, param);
        if (result != 0 || callback != MSGPT_CB_MPI_COMMAND || !param || s.rewrites >= kLimit)
            return result;
        const MSGPT_COMMAND_BLOCK* block = static_cast<const MSGPT_COMMAND_BLOCK*>(param);
        if (!block->messageFrame || !block->replyFrameBufPtr || !block->dataInBufPtr)
            return result;
        MPI2_CONFIG_REQUEST request;
        std::memcpy(&request, block->messageFrame, sizeof(request));
        const uint8_t* reply = static_cast<const uint8_t*>(block->replyFrameBufPtr);
        bool ours = request.Function == MPI2_FUNCTION_CONFIG &&
                    request.Action == MPI2_CONFIG_ACTION_PAGE_READ_CURRENT &&
                    (request.Header.PageType & 0x0F) == s.pages.pageType &&
                    (s.pages.pageType != MPI2_CONFIG_PAGETYPE_EXTENDED ||
                     request.ExtPageType == s.pages.extPageType) &&
                    request.PageAddress == s.fault.after &&
                    HbaGet16(reply + offsetof(MPI2_CONFIG_REPLY, IOCStatus)) == 0 &&
                    block->dataInSize >= s.pages.handleOffset + 2;
        if (ours) {
            HbaPut16(static_cast<uint8_t*>(block->dataInBufPtr) + s.pages.handleOffset, s.fault.answer);
            ++s.rewrites;
        }
        return result;
    }

    hbaworld::AdapterWorld& m_world;
    HbaFreshScope m_fresh;
};

} // namespace walktest
