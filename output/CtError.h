// The status members of a command reply, the process-wide last status, and the
// older numbered error texts printed on the console.
#pragma once
#include <cstdint>
#include <string>

#include "output/Json.h"

class CtError {
public:
    static CtError* getInstance();
    virtual ~CtError() {}

    // Sets "Status Code", "Status" ("Success" for 0, else "Failure"),
    // "Description" (the description, or the code's status text when it is empty)
    // and, when it has members, "Object Information". Existing members keep their
    // place and get the new value. Always 0.
    int fillStatus(uint32_t code, const std::string& description, const json::Object& objectInformation,
                   json::Object& out);

    // A new string with the status text of the code ("None" for codes without
    // one); the caller deletes it.
    std::string* getStatusText(uint32_t code);

    // Stores the code as the last status and prints its legacy error text,
    // formatted with the arguments, on the console; nothing when it has none.
    static void printError(int16_t code, ...);
    static void setLastStatus(int16_t status);
    // The stored status negated (a stored 5 gives -5).
    static int getLastStatus();

private:
    CtError() {}
    static uint16_t lastStatus;
};
