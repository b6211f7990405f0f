// SMP DISCOVER of a simulated expander: the answer for one expander PHY is
// built from the same link model as its expander page 1 (HbaPhys.cpp), so
// the library that walks expanders by DISCOVER sees the wiring the one that
// reads the pages sees.
#include <cstring>

#include "hbalib/abi/Mpi2PhyPages.h"
#include "sim/hba/HbaPages.h"
#include "sim/hba/HbaSim.h"

namespace sim {
namespace hba {

namespace {

const size_t kDiscoverResponse = 112;
const uint8_t kPhyDoesNotExist = 0x10;

} // namespace

std::vector<uint8_t> answerSmpDiscover(Json& adapter, const Json& expander, uint8_t phy) {
    std::vector<uint8_t> response(kDiscoverResponse, 0);
    response[0] = 0x41;
    response[1] = 0x10;
    response[3] = static_cast<uint8_t>((kDiscoverResponse - 8) / 4);
    response[9] = phy;
    uint32_t address = MPI2_SAS_EXPAND_PGAD_FORM_HNDL_PHY_NUM |
                       (static_cast<uint32_t>(phy) << MPI2_SAS_EXPAND_PGAD_PHYNUM_SHIFT) |
                       static_cast<uint32_t>(number(expander, "handle"));
    Page page;
    if (!expanderPage(adapter, 1, address, &page) ||
        page.bytes.size() < sizeof(MPI2_CONFIG_PAGE_EXPANDER_1)) {
        response[2] = kPhyDoesNotExist;
        return response;
    }
    MPI2_CONFIG_PAGE_EXPANDER_1 link;
    std::memcpy(&link, page.bytes.data(), sizeof(link));
    uint32_t info = link.AttachedDeviceInfo;
    response[12] = static_cast<uint8_t>((info & 0x7) << 4);
    response[13] = link.NegotiatedLinkRate & 0x0F;
    // Initiator bits: SSP 3, STP 2, SMP 1, SATA host 0; target bits alike with SATA device at 0.
    response[14] = static_cast<uint8_t>(((info & 0x40) ? 0x08 : 0) | ((info & 0x20) ? 0x04 : 0) |
                                        ((info & 0x10) ? 0x02 : 0) | ((info & 0x08) ? 0x01 : 0));
    response[15] = static_cast<uint8_t>(((info & 0x400) ? 0x08 : 0) | ((info & 0x200) ? 0x04 : 0) |
                                        ((info & 0x100) ? 0x02 : 0) | ((info & 0x80) ? 0x01 : 0));
    uint64_t own = sasAddressOf(expander), attached = 0;
    if ((info & 0x7) != 0) {
        if (link.AttachedDevHandle == 0) // the adapter's own PHY
            attached = toNumber(adapter.value("wwid", Json(0)));
        else if (Json* device = deviceByHandle(adapter, link.AttachedDevHandle))
            attached = sasAddressOf(*device);
    }
    for (int i = 0; i < 8; ++i) {
        response[16 + i] = static_cast<uint8_t>(own >> (56 - 8 * i));
        response[24 + i] = static_cast<uint8_t>(attached >> (56 - 8 * i));
    }
    response[32] = link.AttachedPhyIdentifier;
    return response;
}

} // namespace hba
} // namespace sim
