// The data operation lists: the interfaces keep their virtual slots (the
// firmware layer counts on the slot of an operation, so moving a line of a .def
// list, or a virtual added to a base, shows here), and every line passes its
// parameters on by name and in order. Slots are read from the compiler's own
// pointer-to-member encoding (virtual: 1 + byte offset into the table), slot 0
// being the destructor and slot 1 the deleting destructor.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "model/AdapterData.h"
#include "model/PdData.h"
#include "model/PhysicalDevice.h"
#include "model/RaidManager.h"
#include "model/RmData.h"
#include "model/VdData.h"
#include "model/VirtualDisk.h"

namespace {

#if defined(__x86_64__) || defined(__i386__)
// True on the x86 targets, where the first word of a member pointer carries the virtual mark in
// its lowest bit. Other ABIs, such as ARM's, keep that mark in the second word, so slotOf() would
// misread them and the slot tests skip there.
const bool kItaniumLayout = true;
#else
const bool kItaniumLayout = false;
#endif

// Gives the table slot of a virtual member function, or -1 for a plain one. The first word of the
// pointer is an address for a plain function and 1 + byte offset for a virtual one. With 8-byte
// pointers slot 16 is stored as 129, and (129 - 1) / 8 gives 16 back. The second word, the
// adjustment of this, is not used.
template <class F> long slotOf(F f) {
    static_assert(sizeof(F) == 2 * sizeof(std::ptrdiff_t), "pointer to member of two words");
    std::ptrdiff_t raw[2];
    // A member pointer cannot be cast to integers, so its bytes are copied. The assertion above
    // guarantees that the copy fills both words exactly.
    std::memcpy(raw, &f, sizeof raw);
    // The -1 equals no expected slot, so an operation that loses its virtual fails its row instead
    // of passing by chance.
    if ((raw[0] & 1) == 0) {
        return -1; // not virtual
    }
    return static_cast<long>((raw[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*)));
}

// One checked operation: the expected slot is written by hand, the actual one comes from slotOf().
// Overloads carry their parameters in the name so that a failure tells them apart.
struct Slot {
    const char* name;
    long expected;
    long actual;
};

// Uses EXPECT, not ASSERT, so that one run reports every wrong row. The pattern of failures then
// shows where the table shifted.
void expectSlots(const Slot* slots, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        EXPECT_EQ(slots[i].actual, slots[i].expected) << slots[i].name;
    }
}

TEST(SlotOrder, ControllerDataOperations) {
    if (!kItaniumLayout) {
        GTEST_SKIP() << "pointer-to-member layout unknown here";
    }
    typedef AdapterData A;
    // These rows are samples, so a shift can be narrowed down between two of them: if slot 16
    // still holds but 40 reads 41, a virtual was added somewhere after getalarmState and no later
    // than getBiosWord. Overloaded names need the static_cast, because the address of an
    // overloaded function is ambiguous without a target type.
    const Slot slots[] = {
        {"getRebuildRate", 2, slotOf(&A::getRebuildRate)},
        {"getalarmState", 16, slotOf(&A::getalarmState)},
        {"getBiosWord", 40, slotOf(&A::getBiosWord)},
        {"beginCtlrPropUpdate", 103, slotOf(&A::beginCtlrPropUpdate)},
        {"getShowBasic", 115, slotOf(&A::getShowBasic)},
        {"getShowVersion", 116, slotOf(&A::getShowVersion)},
        {"setBootVd(VirtualDisk*)", 149, slotOf(static_cast<uint32_t (A::*)(VirtualDisk*)>(&A::setBootVd))},
        {"setBootVd(PhysicalDevice*)", 150,
         slotOf(static_cast<uint32_t (A::*)(PhysicalDevice*)>(&A::setBootVd))},
        {"getBootPdDevId", 153, slotOf(&A::getBootPdDevId)},
        {"getPrMode", 173, slotOf(&A::getPrMode)},
        {"getCcSchedExcludedLdList", 194, slotOf(&A::getCcSchedExcludedLdList)},
        {"isPRL11Supported", 202, slotOf(&A::isPRL11Supported)},
        {"isMultiSpanRaidLevel", 215, slotOf(&A::isMultiSpanRaidLevel)},
        {"getOem", 225, slotOf(&A::getOem)},
        {"doesFWSupportAllowedOpValdation", 230, slotOf(&A::doesFWSupportAllowedOpValdation)},
        {"getLaneConnectionInfo(phy)", 257,
         slotOf(static_cast<uint32_t (A::*)(uint32_t, uint64_t*)>(&A::getLaneConnectionInfo))},
        {"getSASPortNumber", 258, slotOf(&A::getSASPortNumber)},
        {"getConnectorIndex", 260, slotOf(&A::getConnectorIndex)},
        {"getLaneConnectionInfo(entry)", 264,
         slotOf(static_cast<uint32_t (A::*)(void*, uint8_t)>(&A::getLaneConnectionInfo))},
        {"isTreatR1EAsR10", 286, slotOf(&A::isTreatR1EAsR10)},
        {"setPersonality(u16)", 481, slotOf(static_cast<uint32_t (A::*)(uint16_t)>(&A::setPersonality))},
        {"setPersonality(u16, u16)", 482,
         slotOf(static_cast<uint32_t (A::*)(uint16_t, uint16_t)>(&A::setPersonality))},
        {"isPCIESupported", 536, slotOf(&A::isPCIESupported)},
        {"isBackupImageSupported (last)", 538, slotOf(&A::isBackupImageSupported)},
    };
    // The count comes from the array itself, so a row can be added without touching this call.
    expectSlots(slots, sizeof slots / sizeof slots[0]);
}

TEST(SlotOrder, DriveDataOperations) {
    if (!kItaniumLayout) {
        GTEST_SKIP() << "pointer-to-member layout unknown here";
    }
    typedef PdData P;
    // The first operation stands at 2 because the two destructor entries come before it. A virtual
    // appended behind slot 153 moves none of these rows, so a new last operation needs its own row
    // here.
    const Slot slots[] = {
        {"PdInfo", 2, slotOf(&P::PdInfo)},
        {"PdFailureInfo", 5, slotOf(&P::PdFailureInfo)},
        {"getJbodLegend", 8, slotOf(&P::getJbodLegend)},
        {"getEnclDeviceId", 12, slotOf(&P::getEnclDeviceId)},
        {"getDeviceId", 15, slotOf(&P::getDeviceId)},
        {"getEnclosurePosition", 16, slotOf(&P::getEnclosurePosition)},
        {"getEnclosureConnectorIndex", 17, slotOf(&P::getEnclosureConnectorIndex)},
        {"isPdValidToMakeOnLine", 63, slotOf(&P::isPdValidToMakeOnLine)},
        {"setFrnFwState", 76, slotOf(&P::setFrnFwState)},
        {"getPdRef", 88, slotOf(&P::getPdRef)},
        {"issuePdRefCommand", 115, slotOf(&P::issuePdRefCommand)},
        {"getPDConnectorName", 148, slotOf(&P::getPDConnectorName)},
        {"isPdEpd", 150, slotOf(&P::isPdEpd)},
        {"resetDrvPhyErrorCounters (last)", 153, slotOf(&P::resetDrvPhyErrorCounters)},
    };
    expectSlots(slots, sizeof slots / sizeof slots[0]);
}

TEST(SlotOrder, VirtualDriveDataOperations) {
    if (!kItaniumLayout) {
        GTEST_SKIP() << "pointer-to-member layout unknown here";
    }
    typedef VdData V;
    // Slot 132 is the pinned end of this table. Any virtual inserted before it, also one in a base
    // class, pushes that row to 133 or beyond.
    const Slot slots[] = {
        {"VdInfo", 2, slotOf(&V::VdInfo)},
        {"getName", 11, slotOf(&V::getName)},
        {"getSpanList", 32, slotOf(&V::getSpanList)},
        {"setUseCachedInfo", 64, slotOf(&V::setUseCachedInfo)},
        {"getMirrorConfig", 77, slotOf(&V::getMirrorConfig)},
        {"isVdEmulated", 114, slotOf(&V::isVdEmulated)},
        {"isAllowedOp44Bit2 (last)", 132, slotOf(&V::isAllowedOp44Bit2)},
    };
    expectSlots(slots, sizeof slots / sizeof slots[0]);
}

// The configuration data object and the manager have no destructor in slots 0
// and 1: theirs stands in the middle of the table.
TEST(SlotOrder, ConfigurationAndManagerOperations) {
    if (!kItaniumLayout) {
        GTEST_SKIP() << "pointer-to-member layout unknown here";
    }
    typedef RmData R;
    typedef RaidManager M;
    // The rows around the destructors pin their places. RmData goes from 38 to 41, which leaves 39
    // and 40 for its destructor pair; RaidManager goes from 56 to 59, which leaves 57 and 58.
    const Slot slots[] = {
        {"RmData::getPd(EnclSlotId*)", 0,
         slotOf(static_cast<PhysicalDevice* (R::*)(EnclSlotId*)>(&R::getPd))},
        {"RmData::getVd(id, known, mode)", 6,
         slotOf(static_cast<int32_t (R::*)(VdId*, VirtualDisk*, uint8_t)>(&R::getVd))},
        {"RmData::getPinnedTargetIdsList", 38, slotOf(&R::getPinnedTargetIdsList)},
        {"RmData::isTargetIdAlreadyUsed (after the destructor)", 41, slotOf(&R::isTargetIdAlreadyUsed)},
        {"RmData::setLdVfMap (last)", 66, slotOf(&R::setLdVfMap)},
        {"RaidManager::getPd(u16)", 1, slotOf(static_cast<PhysicalDevice* (M::*)(uint16_t)>(&M::getPd))},
        {"RaidManager::getLastError", 47, slotOf(&M::getLastError)},
        {"RaidManager::getPdListInLd", 56, slotOf(&M::getPdListInLd)},
        {"RaidManager::getEnclPDInfo (after the destructor)", 59, slotOf(&M::getEnclPDInfo)},
        {"RaidManager::setLdVfMap (last)", 80, slotOf(&M::setLdVfMap)},
    };
    expectSlots(slots, sizeof slots / sizeof slots[0]);
}

// One row per list line: its name and the slot the compiler gave it.
struct ListedSlot {
    const char* name;
    long slot;
};

// Turns a list line into a table row. The cast repeats the line's return type and parameters, so
// it picks the right overload, and a line whose types differ from the class does not compile. The
// comma at the end separates the rows.
#define LISTED_SLOT(cls, ret, name, params) {#name, slotOf(static_cast<ret(cls::*) params>(&cls::name))},
// The list is included as the array's body, so the row order is the line order, which
// expectListOrder() relies on. The kind, facade and args columns play no part in this table.
const ListedSlot kAdapterSlots[] = {
#define ADAPTER_OP(kind, facade, ret, name, params, args) LISTED_SLOT(AdapterData, ret, name, params)
#include "model/AdapterData.def"
};
const ListedSlot kPdSlots[] = {
#define PD_OP(kind, facade, ret, name, params, args) LISTED_SLOT(PdData, ret, name, params)
#include "model/PdData.def"
};
const ListedSlot kVdSlots[] = {
#define VD_OP(kind, facade, ret, name, params, args) LISTED_SLOT(VdData, ret, name, params)
#include "model/VdData.def"
};
// The destructor's line of a list: a row without slot.
const long kDestructorRow = -2;
// The address of a destructor cannot be taken, so its line becomes a fixed row. Its mark of -2
// differs from the -1 that slotOf() returns for a plain function, which must still count as an
// error.
const ListedSlot kRmSlots[] = {
#define RMDATA_OP(kind, facade, ret, name, params, args) LISTED_SLOT(RmData, ret, name, params)
#define RMDATA_DESTRUCTOR() {"~RmData", kDestructorRow},
#include "model/RmData.def"
};
const ListedSlot kManagerSlots[] = {
#define MANAGER_OP(kind, facade, ret, name, params, args) LISTED_SLOT(RaidManager, ret, name, params)
#define MANAGER_DESTRUCTOR() {"~RaidManager", kDestructorRow},
#include "model/RaidManager.def"
};
#undef LISTED_SLOT

// Slots count from `first`; the destructor's line takes two.
template <size_t N> void expectListOrder(const ListedSlot (&rows)[N], long first) {
    // The slot the next row must have. It is counted independently of the slots read from the
    // class, so a gap in the table cannot hide.
    long expected = first;
    for (size_t i = 0; i < N; ++i) {
        // In RmData the operations up to slot 38 leave expected at 39; the destructor row lifts it
        // to 41, the slot of isTargetIdAlreadyUsed.
        if (rows[i].slot == kDestructorRow) {
            expected += 2;
            continue;
        }
        // The count goes on after a mismatch. A virtual that no list line names therefore makes
        // the rows behind it fail as well, and the first name reported marks the place.
        EXPECT_EQ(rows[i].slot, expected++) << rows[i].name;
    }
}

// The lists hold every operation once: a list entry's position is its slot.
TEST(SlotOrder, EveryListLineIsItsSlot) {
    if (!kItaniumLayout) {
        GTEST_SKIP() << "pointer-to-member layout unknown here";
    }
    // The first three tables begin with the destructor pair, which their lists do not mention, so
    // counting starts at 2. The other two lists hold the destructor as a line of their own and
    // start at 0.
    expectListOrder(kAdapterSlots, 2);
    expectListOrder(kPdSlots, 2);
    expectListOrder(kVdSlots, 2);
    expectListOrder(kRmSlots, 0);
    expectListOrder(kManagerSlots, 0);
}

// The parameter names of "(uint8_t* out, const std::string& key)", in order.
std::vector<std::string> parameterNames(const std::string& params) {
    // Drops the outer parentheses, splits at commas and keeps the last word of each piece. The
    // split knows no nesting, so a parameter type must not contain a comma itself, as a template
    // with two arguments would.
    std::vector<std::string> names;
    std::string inner = params.substr(1, params.size() - 2);
    size_t start = 0;
    // An empty list "()" leaves inner empty, so the loop is not entered and no names come back.
    while (start < inner.size()) {
        size_t comma = inner.find(',', start);
        std::string one = inner.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        size_t end = one.find_last_not_of(' ');
        // For " const std::string& key" end is 22, the 'y', and begin is 19, the space before the
        // name, so three characters from 20 give "key". Searching for * and & too handles "uint8_t
        // *out". With no separator begin is npos, begin + 1 wraps to 0 and the whole piece is
        // taken.
        size_t begin = one.find_last_of(" *&", end);
        names.push_back(one.substr(begin + 1, end - begin));
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return names;
}

// Splits like parameterNames() but only trims spaces instead of taking the last word. An argument
// wrapped in a cast or an expression stays whole and so differs from the bare parameter name.
std::vector<std::string> argumentNames(const std::string& args) {
    std::vector<std::string> names;
    std::string inner = args.substr(1, args.size() - 2);
    size_t start = 0;
    while (start < inner.size()) {
        size_t comma = inner.find(',', start);
        std::string one = inner.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        size_t first = one.find_first_not_of(' ');
        size_t last = one.find_last_not_of(' ');
        names.push_back(one.substr(first, last - first + 1));
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return names;
}

TEST(DataLists, ArgumentsAreTheParametersInOrder) {
    // The two splitters are checked on known text first. Otherwise a fault common to both, such as
    // returning nothing, would let the list comparison below pass.
    EXPECT_EQ(parameterNames("(uint8_t* out, const std::string& key, uint32_t n)"),
              (std::vector<std::string>{"out", "key", "n"}));
    EXPECT_EQ(argumentNames("(out, key, n)"), (std::vector<std::string>{"out", "key", "n"}));
    struct Line {
        const char* name;
        const char* params;
        const char* args;
    };
// Keeps the texts of the columns instead of compiling them. The parentheses around params and args
// make each one a single macro argument despite its commas, and they remain in the text for the
// splitters to remove.
#define LIST_LINE(kind, facade, ret, name, params, args) {#name, #params, #args},
    // The five lists run into one array. The destructor macros expand to nothing here, as a
    // destructor has no arguments to compare.
    const Line lines[] = {
#define ADAPTER_OP LIST_LINE
#include "model/AdapterData.def"
#define PD_OP LIST_LINE
#include "model/PdData.def"
#define VD_OP LIST_LINE
#include "model/VdData.def"
#define RMDATA_OP LIST_LINE
#define RMDATA_DESTRUCTOR()
#include "model/RmData.def"
#define MANAGER_OP LIST_LINE
#define MANAGER_DESTRUCTOR()
#include "model/RaidManager.def"
    };
#undef LIST_LINE
    // Two swapped arguments of the same type would still compile, so the names are compared as
    // text. The operation's name is printed because the array does not tell which list a line came
    // from.
    for (const Line& line : lines) {
        EXPECT_EQ(argumentNames(line.args), parameterNames(line.params)) << line.name;
    }
}

} // namespace
