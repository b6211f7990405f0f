// What the controller-maintenance processors share: the RAID manager and
// adapter of the command's controller, their reply rows and the reply of the
// method rows.
#pragma once
#include <cstdint>
#include <string>

#include "output/Json.h"

class Adapter;
class CommandContext;
class RaidManager;

namespace maintenance {

// The manager of the command's controller, refreshed (its result is not
// tested), and its adapter; both null when there is none.
struct Target {
    RaidManager* manager = nullptr;
    Adapter* adapter = nullptr;
};
Target findAdapter(const CommandContext& context);

// Ctrl | Method | Result for status 0, else Ctrl | Method | Result "-" | ErrMsg | ErrCd.
json::Object methodRow(uint8_t ctrl, int status, const std::string& method, const std::string& message);

// Ctrl | Status "Failed" | Ctrl_Oper | ErrCd: a refused controller operation.
json::Object operationFailureRow(uint8_t ctrl, const std::string& operation, int status);

// The method rows of one command: failures go to the detailed status, successes
// under "Controller Properties".
class MethodRows {
public:
    explicit MethodRows(uint8_t ctrl) : ctrl(ctrl), failed(false) {}
    // A row with status 0 among the successes.
    void success(const std::string& method, const std::string& message);
    // A row among the successes that carries a status of its own (a success code).
    void successWith(int status, const std::string& method, const std::string& message);
    // A row among the failures (status 0 reads Ctrl | Method | Result).
    void failure(int status, const std::string& method, const std::string& message);
    bool anyFailed() const { return failed; }
    // The failure rows into detailedStatus, the successes into responseObject.
    void publish(json::Array* detailedStatus, json::Object* responseObject) const;

private:
    uint8_t ctrl;
    bool failed;
    json::Array failures;
    json::Array successes;
};

} // namespace maintenance
