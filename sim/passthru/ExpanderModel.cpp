// The expanders of the SAS domain: SMP REPORT GENERAL and DISCOVER of the
// expander named by an enclosure's "expander" member (its "sasAddress",
// default the enclosure's own): "phyCount", and "phys" [{"phy", "type" (SAS
// device type: 1 end device, 2 edge, 3 fanout expander), "sasAddress" and
// "attachedPhy" of the far end, "virtual" (a virtual phy), "protocols"
// (names of the far end's initiator and target bits)}]. A phy the list does
// not name answers "no device attached". A request to an address no
// expander has answers "unknown SMP function".
#include <cstring>

#include "sim/Passthru.h"
#include "sim/SimStatus.h"

namespace sim {

namespace {

enum : uint8_t {
    kSmpResponse = 0x41,
    kReportGeneral = 0x00,
    kDiscover = 0x10,
    kUnknownFunction = 0x01,
    kPhyDoesNotExist = 0x10,
};

struct ProtocolBit {
    const char* name;
    uint8_t byte;
    uint8_t mask;
};
const ProtocolBit kProtocols[] = {
    {"sataHost", 14, 0x01},     {"smpInitiator", 14, 0x02}, {"stpInitiator", 14, 0x04},
    {"sspInitiator", 14, 0x08}, {"sataDevice", 15, 0x01},   {"smpTarget", 15, 0x02},
    {"stpTarget", 15, 0x04},    {"sspTarget", 15, 0x08},
};

void putBe64(std::vector<uint8_t>& data, size_t at, uint64_t value) {
    for (int i = 7; i >= 0; --i, value >>= 8)
        data[at + i] = static_cast<uint8_t>(value & 0xFF);
}

// The "expander" member of the enclosure whose expander has this address.
const Json* findExpander(const Json& controller, uint64_t sasAddress) {
    auto list = controller.find("enclosures");
    if (list == controller.end() || !list->is_array())
        return nullptr;
    for (const Json& enclosure : *list) {
        auto expander = enclosure.find("expander");
        if (expander == enclosure.end() || !expander->is_object())
            continue;
        uint64_t address = number(*expander, "sasAddress", number(enclosure, "sasAddress"));
        if (address == sasAddress)
            return &*expander;
    }
    return nullptr;
}

std::vector<uint8_t> header(uint8_t function, uint8_t result, size_t size) {
    std::vector<uint8_t> data(size, 0);
    data[0] = kSmpResponse;
    data[1] = function;
    data[2] = result;
    data[3] = static_cast<uint8_t>((size - 8) / 4); // response length in dwords, CRC excluded
    return data;
}

uint32_t reportGeneral(PassContext& context) {
    const Json* expander = findExpander(context.controller, context.request.sasAddress);
    if (!expander) {
        context.reply = {kSmpResponse, kReportGeneral, kUnknownFunction, 0};
        return kFwSuccess;
    }
    std::vector<uint8_t> data = header(kReportGeneral, 0, 32);
    data[9] = static_cast<uint8_t>(number(*expander, "phyCount"));
    context.reply = data;
    return kFwSuccess;
}

uint32_t discover(PassContext& context) {
    const std::vector<uint8_t>& request = context.request.command;
    const Json* expander = findExpander(context.controller, context.request.sasAddress);
    if (!expander || request.size() < 10) {
        context.reply = {kSmpResponse, kDiscover, kUnknownFunction, 0};
        return kFwSuccess;
    }
    uint8_t phy = request[9];
    if (phy >= number(*expander, "phyCount")) {
        context.reply = header(kDiscover, kPhyDoesNotExist, 12);
        return kFwSuccess;
    }
    std::vector<uint8_t> data = header(kDiscover, 0, 60);
    data[9] = phy;
    auto phys = expander->find("phys");
    if (phys != expander->end() && phys->is_array()) {
        for (const Json& link : *phys) {
            if (number(link, "phy", 0xFFFF) != phy)
                continue;
            data[12] = static_cast<uint8_t>((number(link, "type") & 0x07) << 4);
            auto names = link.find("protocols");
            if (names != link.end() && names->is_array()) {
                for (const Json& name : *names) {
                    for (const ProtocolBit& bit : kProtocols) {
                        if (name.is_string() && name.get<std::string>() == bit.name)
                            data[bit.byte] |= bit.mask;
                    }
                }
            }
            putBe64(data, 24, number(link, "sasAddress"));
            data[32] = static_cast<uint8_t>(number(link, "attachedPhy"));
            if (boolean(link, "virtual"))
                data[43] |= 0x80;
        }
    }
    context.reply = data;
    return kFwSuccess;
}

} // namespace

void registerExpanderAnswers(PassTable& table) {
    table.add(PassKind::Smp, kReportGeneral, &reportGeneral);
    table.add(PassKind::Smp, kDiscover, &discover);
}

} // namespace sim
