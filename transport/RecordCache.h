// The run's copies of firmware records. A record that only this run could
// change (controller information, OEM and manufacturing data, properties, the
// configuration and its lists) is read from the firmware once per run and
// controller; later reads of it with the same opcode, mailbox, direction,
// class word and length get the bytes and the transfer length the firmware
// gave the first time. A command that may change the controller drops every
// copy of that controller; records that change on their own (progress,
// patrol-read state, allowed operations, events) are always read anew.
// A failed read is not kept.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>

#include "transport/abi/LibCmdRecord.h"

// How a DCMD bears on the copies.
enum RecordUse : uint8_t {
    kRecordKept = 0,     // a read whose answer the run keeps
    kRecordReadAnew = 1, // a read that changes nothing but is always sent
    kRecordChanges = 2,  // anything else: may change the controller
};

class RecordCache {
public:
    RecordCache() {}
    ~RecordCache();
    RecordCache(const RecordCache&) = delete;
    RecordCache& operator=(const RecordCache&) = delete;

    // Answers a DCMD the run holds a copy of for the controller: copies the
    // kept bytes into the input's buffer, sets its transfer length to their
    // count and returns true. False when nothing is kept (send it).
    bool answer(uint32_t ctrlId, QV_DCMD_INPUT_S* input);
    // After a DCMD went to the firmware: `requested` is the length it was sent
    // with, the input's transfer length the count the library reports back.
    // Keeps the answer of a kept record that succeeded; drops the controller's
    // copies when the command may change it.
    void noteDcmd(uint32_t ctrlId, const QV_DCMD_INPUT_S& input, uint32_t requested, uint32_t status);
    // After any other command to the controller (a pass-through frame
    // command, or a driver command with frameCmd 0): a SCSI, SATA or NVMe
    // command that only reads from a drive keeps the copies; anything else
    // drops them.
    void noteOther(uint32_t ctrlId, uint8_t frameCmd, uint8_t direction);
    void dropController(uint32_t ctrlId);
    void clear();
    // The number of records kept for the controller.
    uint32_t getCount(uint32_t ctrlId) const;

    static RecordUse classify(uint32_t opcode, const uint32_t mbox[3], uint8_t direction);

private:
    // What names one read of a controller.
    struct Key {
        uint32_t opcode;
        uint32_t classWord;
        uint32_t mbox[3];
        uint8_t direction;
        uint32_t length; // as sent
        bool operator==(const Key& other) const;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    struct Entry {
        uint32_t delivered = 0;          // as the firmware answered
        std::unique_ptr<uint8_t[]> data; // delivered bytes
    };
    // One controller's copies, by request: a look-up costs the same however
    // many controllers and records the run holds.
    typedef std::unordered_map<Key, Entry, KeyHash> Table;
    static Key keyOf(const QV_DCMD_INPUT_S& input, uint32_t length);
    const Entry* find(uint32_t ctrlId, const QV_DCMD_INPUT_S& input, uint32_t length) const;

    std::map<uint32_t, Table> controllers;
};
