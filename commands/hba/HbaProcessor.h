// What the processors of host bus adapters share: the type check of their
// creators, their code lists and the adapter a command runs on.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "base/ControllerCodes.h"
#include "dispatch/CommandProcessor.h"
#include "output/DebugScope.h"

class CpController;
struct _HX_PD_INFO;

namespace hba {

// A new T for a host bus adapter (the list of accepted types is filled once), else null.
template <class T> CommandProcessor* createForHba(uint16_t controllerType) {
    DebugScope scope("hba::createForHba");
    static ArrayList<unsigned short>* types = nullptr;
    if (!types) {
        types = new ArrayList<unsigned short>(2);
        if (!types)
            return nullptr;
    }
    if (types->getCount() == 0)
        types->add(kCpTypeHba);
    if (!types->contains(controllerType, 0, static_cast<uint16_t>(types->getCount() - 1)))
        return nullptr;
    return new T();
}

// A new list of the command codes a processor serves, in order.
ArrayList<unsigned short>* cpIds(unsigned short first, int more = -1);

// The adapter a command runs on: its library (15 IT, 16 IR3), the library's
// own id for it and the controller number of the command line.
struct Adapter {
    uint8_t libType;
    uint32_t libCtrlId;
    uint8_t number;
};
// False when the wrapper holds no adapter identity.
bool resolveAdapter(CpController* controller, uint8_t number, Adapter* out);

// "/c%d/e%d/s%d", or "/c%d/s%d" for a drive outside an enclosure.
void drivePath(char* out, size_t size, uint8_t ctrl, const _HX_PD_INFO& info);

// The host's local time now, "MM/DD/YYYY hh:mm:ss".
std::string localTimeText();

} // namespace hba
