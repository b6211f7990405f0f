// The processors of the support-log family serve RAID controllers only.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "base/ControllerCodes.h"
#include "dispatch/CommandProcessor.h"
#include "output/DebugScope.h"

namespace supportlog {

// A new T for a RAID controller (the list of accepted types is filled once), else null.
template <class T> CommandProcessor* createForRaid(uint16_t controllerType) {
    DebugScope scope("supportlog::createForRaid");
    static ArrayList<unsigned short>* types = nullptr;
    if (!types) {
        types = new ArrayList<unsigned short>(2);
        if (!types)
            return nullptr;
        types->add(kCpTypeRaid);
    }
    if (!types->contains(controllerType, 0, static_cast<uint16_t>(types->getCount() - 1)))
        return nullptr;
    return new T();
}

// A new list of the one command code the processor serves.
inline ArrayList<unsigned short>* cpIds(unsigned short code) {
    DebugScope scope("supportlog::cpIds");
    ArrayList<unsigned short>* ids = new ArrayList<unsigned short>(2);
    if (ids)
        ids->add(code);
    return ids;
}

} // namespace supportlog
