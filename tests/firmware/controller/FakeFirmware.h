// An in-process controller for the controller data object: a Controller whose
// one data provider answers DCMDs from canned records and records every
// command it is sent (opcode, mailbox, length, the bytes sent).
#pragma once
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "transport/Controller.h"
#include "transport/DataProvider.h"
#include "transport/DpParams.h"

namespace fwtest {

// A copy taken before the answer is written into the buffer, so a test still sees the request
// bytes after the caller's buffer has been overwritten or freed.
struct SentCommand {
    uint32_t opcode;
    HX_DCMD_MBOX mbox;
    uint32_t length;
    uint8_t direction;
    std::vector<uint8_t> data; // what the caller's buffer held when it was sent
};

struct Answer {
    uint32_t status = 0;
    std::vector<uint8_t> reply; // copied into the caller's buffer, at most its length
};

// An opcode without an answer gets status 1, so a test must register even a plain write, with an
// empty reply, for it to succeed.
class FakeFirmware : public DataProvider {
public:
    // The answer to an opcode; `selector` >= 0 narrows it to one mailbox byte 0.
    void answer(uint32_t opcode, const std::vector<uint8_t>& reply, uint32_t status = 0, int selector = -1) {
        Answer a;
        a.status = status;
        a.reply = reply;
        // Assignment replaces an earlier answer for the same key, which lets a test change what
        // the controller reports between two calls.
        answers[key(opcode, selector)] = a;
    }
    void fail(uint32_t opcode, uint32_t status, int selector = -1) { answer(opcode, {}, status, selector); }

    int32_t process(DpParams* params) override {
        DcmdQmxDpParams* dcmd = dynamic_cast<DcmdQmxDpParams*>(params);
        if (!dcmd)
            return -1;
        SentCommand sent;
        sent.opcode = dcmd->getOpcode();
        sent.mbox = dcmd->getMbox();
        sent.length = dcmd->getDataLength();
        sent.direction = flagsDirection(dcmd->getFlags());
        uint8_t* buffer = static_cast<uint8_t*>(dcmd->getBuffer());
        if (buffer && sent.length)
            sent.data.assign(buffer, buffer + sent.length);
        // Recorded before the lookup, so commands that end up refused or failing count too.
        sent_.push_back(sent);
        // The answer for this mailbox byte wins; the one registered with selector -1 is the
        // fallback.
        auto it = answers.find(key(sent.opcode, sent.mbox.b[0]));
        if (it == answers.end())
            it = answers.find(key(sent.opcode, -1));
        if (it == answers.end())
            return 1; // not supported
        uint32_t n = 0;
        if ((sent.direction & kDirFromCtrl) && buffer) {
            // A longer reply is cut to the caller's length; a shorter one leaves the rest of the
            // buffer as it was. An error status does not stop the copy.
            n = static_cast<uint32_t>(it->second.reply.size() < sent.length ? it->second.reply.size()
                                                                            : sent.length);
            if (n)
                std::memcpy(buffer, it->second.reply.data(), n);
            dcmd->setTransferredLength(n);
        }
        return static_cast<int32_t>(it->second.status);
    }
    bool supports(uint16_t type) override { return type == kParamsDcmd; }

    const std::vector<SentCommand>& sent() const { return sent_; }
    size_t count(uint32_t opcode) const {
        size_t n = 0;
        for (const SentCommand& s : sent_)
            n += s.opcode == opcode;
        return n;
    }
    // The pointer refers into sent_, so the next command or clearSent() can invalidate it; null
    // means the opcode was not sent.
    const SentCommand* last(uint32_t opcode) const {
        for (auto it = sent_.rbegin(); it != sent_.rend(); ++it) {
            if (it->opcode == opcode)
                return &*it;
        }
        return nullptr;
    }
    void clearSent() { sent_.clear(); }

private:
    // The low 16 bits hold the selector: opcode 0x01020300 with selector 2 gives 0x010203000002.
    // Selector -1 becomes 0xFFFF, which no mailbox byte (0 to 255) can equal.
    static uint64_t key(uint32_t opcode, int selector) {
        return (static_cast<uint64_t>(opcode) << 16) | static_cast<uint16_t>(selector);
    }
    std::map<uint64_t, Answer> answers;
    std::vector<SentCommand> sent_;
};

class FakeController : public Controller {
public:
    explicit FakeController(FakeFirmware* firmware) : Controller(&id), id(0, 0) { setDataProvider(firmware); }
    const char* getName() override { return "fake"; }
    uint32_t getAttributes() override { return 0; }
    const char* getVendorName() override { return "VEK"; }

private:
    QvCtrlId id;
};

// A record of n zero bytes with some bytes and bits set.
class RecordBytes {
public:
    // Writes go through at(), so an offset past the end throws instead of growing the record.
    explicit RecordBytes(size_t size) : bytes(size, 0) {}
    RecordBytes& set(size_t offset, uint8_t value) {
        bytes.at(offset) = value;
        return *this;
    }
    RecordBytes& u16(size_t offset, uint16_t value) {
        // Low byte first, whatever the host's order: 0x0100 is stored as 00 01.
        bytes.at(offset) = static_cast<uint8_t>(value);
        bytes.at(offset + 1) = static_cast<uint8_t>(value >> 8);
        return *this;
    }
    RecordBytes& u32(size_t offset, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes.at(offset + i) = static_cast<uint8_t>(value >> (8 * i));
        return *this;
    }
    RecordBytes& u64(size_t offset, uint64_t value) {
        for (int i = 0; i < 8; ++i)
            bytes.at(offset + i) = static_cast<uint8_t>(value >> (8 * i));
        return *this;
    }
    RecordBytes& bit(size_t offset, unsigned bitNumber) {
        // OR keeps bits set earlier, so calls on one byte add up; bitNumber must be 0 to 7, as
        // higher bits are lost in the cast.
        bytes.at(offset) = static_cast<uint8_t>(bytes.at(offset) | (1u << bitNumber));
        return *this;
    }
    RecordBytes& text(size_t offset, const char* value) {
        // No terminating zero is written; the byte after the text keeps its value.
        for (size_t i = 0; value[i]; ++i)
            bytes.at(offset + i) = static_cast<uint8_t>(value[i]);
        return *this;
    }
    operator const std::vector<uint8_t>&() const { return bytes; }
    std::vector<uint8_t> bytes;
};

} // namespace fwtest
