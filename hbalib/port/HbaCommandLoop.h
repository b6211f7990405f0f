// The one command loop behind both HBA libraries' entry points. A library
// describes itself by data: its command rows, each naming a shared handler
// (below) or one of its own, and the few steps that differ by kind.
//
// The loop: a null record is refused; the kind's admission check; before
// initialisation only QV_INIT_LIB and the kind's version command pass; the
// entry and exit lines; the kind's validation; a library command runs as it
// is, a controller command behind the controller's lock (the kind's lock
// step also refuses what the controller cannot serve), after the kind's check
// under the lock; a (type, code) without a row is an invalid command.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <pthread.h>

#include "hbalib/port/HbaKind.h"
#include "transport/abi/LibCmdRecord.h"

typedef uint32_t (*HbaCommandRun)(QV_LIB_CMD_PARAM* plcp);

// The commands of one type with codes first..last and their handler.
struct HbaCommandRow {
    uint8_t type;
    uint8_t first, last;
    HbaCommandRun run;
};
constexpr HbaCommandRow HbaRow(uint8_t type, uint8_t cmd, HbaCommandRun run) {
    return {type, cmd, cmd, run};
}

// What the command loop needs of a library; each library implements it once.
class HbaCommandSet {
public:
    virtual ~HbaCommandSet() = default;
    virtual const HbaKind& kind() const = 0;
    virtual const char* entryName() const = 0; // in the entry, exit and catch lines
    virtual const HbaCommandRow* rows() const = 0;
    virtual size_t rowCount() const = 0;
    virtual bool initialised() const = 0; // the library's initialised flag
    // The library command served before initialisation besides QV_INIT_LIB.
    virtual uint8_t versionBeforeInit() const = 0;
    // Before anything else: 0, else the answer; by default 0.
    virtual uint32_t admit(const QV_LIB_CMD_PARAM* /*plcp*/) const { return 0; }
    virtual uint32_t validate(QV_LIB_CMD_PARAM* plcp) const = 0;
    // Finds and locks the record's controller: 0 with *lock held, else the answer.
    virtual uint32_t lockCtrl(const QV_LIB_CMD_PARAM* plcp, pthread_mutex_t** lock) const = 0;
    virtual void unlockCtrl(pthread_mutex_t* lock) const = 0;
    // Under the lock, before the row is looked up: 0, else the answer; by default 0.
    virtual uint32_t held(const QV_LIB_CMD_PARAM* /*plcp*/) const { return 0; }
    virtual bool catchAll() const = 0; // a handler's exception answers QV_ERR_INVALID_COMMAND
};

uint32_t HbaProcessLibCommand(const HbaCommandSet& set, QV_LIB_CMD_PARAM* plcp);

// The row of (type, code), null when there is none.
const HbaCommandRow* HbaFindCommand(const HbaCommandRow* rows, size_t count, uint8_t type, uint8_t cmd);

// Shared handlers.
// A fixed answer without an operation.
template <uint32_t Status> uint32_t HbaAnswer(QV_LIB_CMD_PARAM*) {
    return Status;
}
// A handler whose record needs at least Least bytes of data.
template <uint32_t Least, HbaCommandRun Run> uint32_t HbaSized(QV_LIB_CMD_PARAM* plcp) {
    return plcp->dataSize < Least ? static_cast<uint32_t>(QV_ERR_INCORRECT_DATA_SIZE) : Run(plcp);
}
// An operation without the record, answering 0.
template <void (*Run)()> uint32_t HbaRunPlain(QV_LIB_CMD_PARAM*) {
    Run();
    return 0;
}
// An operation on the registration id in the first parameter word.
template <uint32_t (*Run)(uint32_t)> uint32_t HbaRunOnParamWord(QV_LIB_CMD_PARAM* plcp) {
    uint32_t id;
    std::memcpy(&id, plcp->cmdParam_1b, sizeof(id));
    return Run(id);
}
