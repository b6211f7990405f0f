// An in-process controller for tests of the configuration layer: DCMDs are
// answered by handlers keyed by opcode (unknown opcodes fail with status 1),
// and every call is recorded with its mailbox and the bytes it carried.
#pragma once
#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "transport/DataProvider.h"
#include "transport/DpParams.h"

namespace configtest {

struct SentDcmd {
    uint32_t opcode;
    uint32_t mbox[3];
    uint32_t length;
    std::vector<uint8_t> data; // the buffer as sent
};

class ScriptedProvider : public DataProvider {
public:
    // Fills the reply (copied into the caller's buffer, at most its length) and
    // returns the status.
    typedef std::function<int32_t(const SentDcmd& call, std::vector<uint8_t>& reply)> Handler;

    void on(uint32_t opcode, Handler handler) { handlers[opcode] = handler; }
    // A fixed reply with status 0.
    void answer(uint32_t opcode, const std::vector<uint8_t>& reply) {
        on(opcode, [reply](const SentDcmd&, std::vector<uint8_t>& out) {
            out = reply;
            return 0;
        });
    }
    std::vector<SentDcmd> calls(uint32_t opcode) const {
        std::vector<SentDcmd> out;
        for (const SentDcmd& call : sent) {
            if (call.opcode == opcode)
                out.push_back(call);
        }
        return out;
    }

    bool supports(uint16_t type) override { return type == kParamsDcmd; }
    int32_t process(DpParams* params) override {
        DcmdQmxDpParams* dcmd = dynamic_cast<DcmdQmxDpParams*>(params);
        if (!dcmd)
            return -1;
        uint8_t* buffer = static_cast<uint8_t*>(dcmd->getBuffer());
        SentDcmd call{dcmd->getOpcode(),
                      {dcmd->getMboxWord0(), dcmd->getMboxWord1(), dcmd->getMboxWord2()},
                      buffer ? dcmd->getDataLength() : 0,
                      {}};
        if (buffer)
            call.data.assign(buffer, buffer + call.length);
        sent.push_back(call);
        auto it = handlers.find(call.opcode);
        if (it == handlers.end())
            return 1;
        std::vector<uint8_t> reply;
        int32_t status = it->second(call, reply);
        if (buffer && !reply.empty())
            memcpy(buffer, reply.data(), reply.size() < call.length ? reply.size() : call.length);
        return status;
    }

    std::vector<SentDcmd> sent;

private:
    std::map<uint32_t, Handler> handlers;
};

} // namespace configtest
