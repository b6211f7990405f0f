// The firmware-log clears that could not reset the registrations at once.
// A clear runs under its controller's lock, and an event notification holds
// the registration table while it waits for controllers' locks: the clear
// must not wait for the table. It resets the registrations' log numbers when
// the table is free and otherwise marks the controller slot; the next
// notification, holding the table, makes the reset.
#pragma once
#include <pthread.h>

#include <atomic>
#include <cstdint>

class HbaLogClearMarks {
public:
    static const uint32_t kSlots = 64;

    // Runs reset(isPicked) under the table's lock when it is free, with only
    // the slot picked; otherwise marks the slot.
    template <typename Reset> void resetOrMark(pthread_mutex_t* table, uint32_t slot, Reset reset) {
        if (slot >= kSlots)
            return;
        if (pthread_mutex_trylock(table) == 0) {
            reset([slot](uint32_t s) { return s == slot; });
            pthread_mutex_unlock(table);
        } else {
            m_marks[slot] = 1;
        }
    }

    // Runs reset(isPicked) for the marked slots and clears their marks; the
    // caller holds the table's lock. Nothing runs when no slot is marked.
    template <typename Reset> void resetMarked(Reset reset) {
        bool picked[kSlots];
        bool any = false;
        for (uint32_t s = 0; s < kSlots; ++s) {
            picked[s] = m_marks[s].exchange(0) != 0;
            any = any || picked[s];
        }
        if (any)
            reset([&picked](uint32_t s) { return s < kSlots && picked[s]; });
    }

private:
    std::atomic<uint8_t> m_marks[kSlots] = {};
};
