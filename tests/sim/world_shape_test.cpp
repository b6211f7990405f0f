// Every member of the default world, and of the worlds holding each member
// sim/README.md names beyond it (tests/sim/shapes/*.json), has a shape the
// shared check knows, so none is read leniently unnoticed; and each, given
// a value its reader cannot take, refuses the world with its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <dirent.h>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "sim/World.h"
#include "sim/WorldCheck.h"
#include "sim/WorldShape.h"
#include "tests/sim/ShapeWorlds.h"

namespace {

using sim::Json;
using sim::Shape;

using shapeworlds::NamedWorld;
using shapeworlds::worlds;

// One member of a world: where it is, the shape the check takes it by, and
// what a refusal must say of it (its owner, then its key or its entry).
struct Visited {
    Json::json_pointer at;
    const Shape* shape;
    std::string owner; // "controller 0: ", "adapter 1: " or ""
    std::string named; // "\"pci\"" or "drive 1"
};

// Walks value (of shape) the way the check does, listing each member with a
// shape and each member of a looked-into object that no table names.
void walk(const Json& value, const Shape& shape, const Json::json_pointer& at, const std::string& owner,
          std::vector<Visited>* members, std::vector<std::string>* unnamed) {
    if (value.is_object() && (shape.memberCount || shape.partCount)) {
        for (const auto& member : value.items()) {
            const Shape* inner = sim::memberShape(shape, member.key().data(), member.key().size());
            Json::json_pointer place = at / member.key();
            if (!inner) {
                unnamed->push_back(place.to_string());
                continue;
            }
            members->push_back({place, inner, owner, "\"" + member.key() + "\""});
            walk(member.value(), *inner, place, owner, members, unnamed);
        }
    }
    if (value.is_array() && shape.entry) {
        for (size_t i = 0; i < value.size(); ++i) {
            Json::json_pointer place = at / i;
            std::string named = shape.entryName ? std::string(shape.entryName) + " " + std::to_string(i)
                                                : "entry " + std::to_string(i);
            members->push_back({place, shape.entry, owner, named});
            walk(value[i], *shape.entry, place, owner, members, unnamed);
        }
    }
}

void walkWorld(const Json& world, std::vector<Visited>* members, std::vector<std::string>* unnamed) {
    walk(world, sim::kWorldShape, Json::json_pointer(), "", members, unnamed);
    if (world.contains("controllers")) {
        for (size_t i = 0; i < world["controllers"].size(); ++i) {
            const Json& controller = world["controllers"][i];
            walk(controller, sim::kControllerShape, Json::json_pointer("/controllers") / i,
                 "controller " + controller["id"].dump() + ": ", members, unnamed);
        }
    }
    if (world.contains("adapters")) {
        for (size_t i = 0; i < world["adapters"].size(); ++i)
            walk(world["adapters"][i], sim::kAdapterShape, Json::json_pointer("/adapters") / i,
                 "adapter " + std::to_string(i) + ": ", members, unnamed);
    }
}

// Each world with its members as the check walks them.
struct WalkedWorld {
    std::string name;
    Json world;
    std::vector<Visited> members;
};
std::vector<WalkedWorld> walkedWorlds() {
    std::vector<WalkedWorld> out;
    for (NamedWorld& named : worlds()) {
        out.push_back({named.name, std::move(named.world), {}});
        std::vector<std::string> unnamed;
        walkWorld(out.back().world, &out.back().members, &unnamed);
    }
    return out;
}

TEST(WorldShape, EveryMemberOfTheWorldsHasAShape) {
    for (const NamedWorld& named : worlds()) {
        SCOPED_TRACE(named.name);
        std::string error;
        EXPECT_TRUE(sim::checkWorldContent("", named.world, &error)) << error;
        std::vector<Visited> members;
        std::vector<std::string> unnamed;
        walkWorld(named.world, &members, &unnamed);
        for (const std::string& place : unnamed)
            ADD_FAILURE() << place << " has no shape";
    }
}

// The keys an object's tables name, its parts' included.
void keysOf(const Shape& shape, std::vector<std::string>* keys) {
    for (size_t i = 0; i < shape.memberCount; ++i)
        keys->push_back(shape.members[i].key);
    for (size_t p = 0; p < shape.partCount; ++p)
        keysOf(*shape.parts[p], keys);
}

// Every shape the world's shapes reach: no object names a key twice (the
// first table would win unseen), "*" is only a table's last row, and a
// number has the range of its field.
void checkTables(const Shape& shape, const std::string& at, std::set<const Shape*>* seen) {
    if (!seen->insert(&shape).second)
        return;
    EXPECT_TRUE(!(shape.forms & sim::kFormNumber) || shape.ranged) << at << " takes a number without a range";
    std::vector<std::string> keys;
    keysOf(shape, &keys);
    std::sort(keys.begin(), keys.end());
    for (size_t i = 1; i < keys.size(); ++i)
        EXPECT_NE(keys[i], keys[i - 1]) << at << " names \"" << keys[i] << "\" twice";
    for (size_t i = 0; i + 1 < shape.memberCount; ++i)
        EXPECT_STRNE(shape.members[i].key, "*") << at << ": \"*\" is not the table's last row";
    for (size_t i = 0; i < shape.memberCount; ++i)
        checkTables(*shape.members[i].shape, at + "/" + shape.members[i].key, seen);
    for (size_t p = 0; p < shape.partCount; ++p)
        checkTables(*shape.parts[p], at, seen);
    if (shape.entry)
        checkTables(*shape.entry, at + "/N", seen);
}

TEST(WorldShape, TablesNameEachMemberOnce) {
    std::set<const Shape*> seen;
    checkTables(sim::kWorldShape, "", &seen);
    checkTables(sim::kControllerShape, "/controllers/N", &seen);
    checkTables(sim::kAdapterShape, "/adapters/N", &seen);
    EXPECT_GT(seen.size(), 100u);
}

// A value of none of the shape's forms, null when it takes them all.
const Json* unreadable(const Shape& shape) {
    static const Json candidates[] = {Json::object(), Json("x"), Json::array()};
    for (const Json& value : candidates) {
        if (!sim::hasForm(value, shape.forms))
            return &value;
    }
    return nullptr;
}

TEST(WorldShape, AMemberOfAnotherKindIsRefusedWithItsPlace) {
    for (WalkedWorld& walked : walkedWorlds()) {
        SCOPED_TRACE(walked.name);
        Json& world = walked.world;
        const std::vector<Visited>& members = walked.members;
        size_t refused = 0;
        for (const Visited& member : members) {
            const Json* bad = unreadable(*member.shape);
            if (!bad)
                continue;
            Json kept = std::move(world[member.at]);
            world[member.at] = *bad;
            std::string error;
            bool usable = sim::checkWorldContent("", world, &error);
            world[member.at] = std::move(kept);
            const std::string place = member.at.to_string() + " = " + bad->dump();
            if (usable) {
                ADD_FAILURE() << place << " is used";
                continue;
            }
            ++refused;
            // A controller's own id names the controller itself; an id within it
            // (a snapdump's, an enclosure's) is a member like any other.
            if (member.named == "\"id\"" && member.owner.rfind("controller ", 0) == 0 &&
                member.at.parent_pointer().parent_pointer() == Json::json_pointer("/controllers")) {
                EXPECT_NE(error.find("numeric \"id\""), std::string::npos) << place << ": " << error;
                continue;
            }
            EXPECT_EQ(error.rfind(member.owner, 0), 0u) << place << ": " << error;
            EXPECT_NE(error.find(member.named + " is not "), std::string::npos) << place << ": " << error;
        }
        EXPECT_GT(refused, 0u);
    }
}

// The world is refused, its reason starting with owner and holding piece.
void expectRefused(const Json& world, const std::string& owner, const std::string& piece,
                   const std::string& what) {
    std::string error;
    EXPECT_FALSE(sim::checkWorldContent("", world, &error)) << what << " is taken";
    EXPECT_EQ(error.rfind(owner, 0), 0u) << what << ": " << error;
    EXPECT_NE(error.find(piece), std::string::npos) << what << ": " << error;
}

// Every name a list's entries are named by: copied from the first entry to
// the last, refused naming both; left out of the first, refused naming it.
TEST(WorldShape, ANameUsedTwiceOrLeftOutIsRefusedWithItsPlace) {
    size_t checked = 0;
    for (WalkedWorld& walked : walkedWorlds()) {
        SCOPED_TRACE(walked.name);
        Json& world = walked.world;
        const std::vector<Visited>& members = walked.members;
        for (const Visited& member : members) {
            const Shape& shape = *member.shape;
            Json& list = world[member.at];
            if (!shape.names[0] || !list.is_array() || list.empty())
                continue;
            const std::string entry = shape.entryName;
            for (const char* key : shape.names) {
                if (!key)
                    continue;
                ++checked;
                const std::string place = member.at.to_string() + " by \"" + key + "\"";
                if (list.size() > 1) {
                    const size_t last = list.size() - 1;
                    Json kept = list[last][key];
                    list[last][key] = list[0][key];
                    expectRefused(world, member.owner,
                                  entry + " " + std::to_string(last) + ": \"" + key + "\" " +
                                      list[0][key].dump() + " is the " + key + " of " + entry + " 0 too",
                                  place + " twice");
                    list[last][key] = std::move(kept);
                }
                Json kept = list[0][key];
                list[0].erase(key);
                expectRefused(world, member.owner, entry + " 0: \"" + key + "\" is missing",
                              place + " left out");
                list[0][key] = std::move(kept);
            }
        }
    }
    EXPECT_GT(checked, 10u);
}

// The references the adapters' members make, each set to what nothing
// holds: a device's enclosure and parent, a volume's member given twice or
// shared with another volume.
TEST(WorldShape, AReferenceToNothingOrADiskTwiceIsRefused) {
    size_t checked = 0;
    for (const NamedWorld& named : worlds()) {
        SCOPED_TRACE(named.name);
        Json world = named.world;
        if (!world.contains("adapters"))
            continue;
        auto refused = [&](const std::string& what, const std::string& reason) {
            ++checked;
            expectRefused(world, "adapter ", reason, what);
        };
        for (size_t a = 0; a < world["adapters"].size(); ++a) {
            Json& adapter = world["adapters"][a];
            const std::string owner = "adapter " + std::to_string(a) + ": ";
            for (size_t d = 0; adapter.contains("devices") && d < adapter["devices"].size(); ++d) {
                Json& device = adapter["devices"][d];
                for (const char* key : {"enclosureHandle", "parentHandle"}) {
                    if (!device.contains(key) || sim::toNumber(device[key]) == 0)
                        continue;
                    Json kept = device[key];
                    device[key] = 0xFFFE; // no world here holds it
                    refused(owner + "device " + std::to_string(d) + " " + key,
                            owner + "device " + std::to_string(d) + ": \"" + key +
                                "\" 65534 is the handle of no " +
                                (std::string(key) == "parentHandle" ? "device" : "enclosure"));
                    device[key] = std::move(kept);
                }
            }
            if (!adapter.contains("raid") || !adapter["raid"].contains("volumes"))
                continue;
            Json& raid = adapter["raid"];
            for (size_t v = 0; v < raid["volumes"].size(); ++v) {
                Json& volumeMembers = raid["volumes"][v]["members"];
                if (!volumeMembers.is_array() || volumeMembers.size() < 2)
                    continue;
                Json kept = volumeMembers[1];
                volumeMembers[1] = volumeMembers[0];
                const std::string volume = "raid: volume " + std::to_string(v);
                refused(owner + volume + " member twice",
                        owner + volume + ": member 1 " + volumeMembers[0].dump() +
                            " is the physical disk of " + volume + ": member 0 too");
                volumeMembers[1] = std::move(kept);
                // A foreign volume that holds a disk of this one.
                if (!raid.contains("foreign") || raid["foreign"].empty() ||
                    raid["foreign"][0]["volumes"].empty())
                    continue;
                Json& foreignMembers = raid["foreign"][0]["volumes"][0]["members"];
                kept = foreignMembers[0];
                foreignMembers[0] = volumeMembers[0];
                refused(owner + "foreign member shared",
                        owner + "raid: foreign 0: volume 0: member 0 " + volumeMembers[0].dump() +
                            " is the physical disk of " + volume + ": member 0 too");
                foreignMembers[0] = std::move(kept);
            }
        }
    }
    EXPECT_GT(checked, 5u);
}

// Whether the adapter's device walk caches the device, as the libraries
// judge the DeviceInfo its page answers: the IT library an end device with
// a target bit (SAS side) or an NVMe drive (PCIe side), the IR library a
// SATA, STP, SSP or enclosure processor device; neither a blocked one.
bool walkCaches(const Json& device, bool ir) {
    const std::string kind = device.value("interface", "SAS");
    const uint32_t defaults = kind == "SATA"       ? 0x81
                              : kind == "SEP"      ? 0x4401
                              : kind == "NVMe"     ? 0x3
                              : kind == "expander" ? 0x2
                                                   : 0x401;
    const uint32_t info =
        device.contains("deviceInfo") ? static_cast<uint32_t>(sim::toNumber(device["deviceInfo"])) : defaults;
    if (device.contains("accessStatus") && sim::toNumber(device["accessStatus"]) == 7)
        return false;
    if (ir)
        return kind != "NVMe" && (info & 0x4680) != 0;
    return kind == "NVMe" ? (info & 0xF) == 3 : (info & 7) == 1 && (info & 0x6680) != 0;
}

// Each reference of a device set to its none, 0 and left out, on every
// device: the enclosure of a device the walk caches is refused with its
// place (the walk would end there); every other none is taken.
TEST(WorldShape, ADeviceReferencesNoneOnlyWhereTheWalkGoesOn) {
    size_t refused = 0, taken = 0;
    for (const NamedWorld& named : worlds()) {
        SCOPED_TRACE(named.name);
        Json world = named.world;
        if (!world.contains("adapters"))
            continue;
        for (size_t a = 0; a < world["adapters"].size(); ++a) {
            Json& adapter = world["adapters"][a];
            const bool ir = adapter.value("firmware", "IT") == "IR";
            for (size_t d = 0; adapter.contains("devices") && d < adapter["devices"].size(); ++d) {
                Json& device = adapter["devices"][d];
                const std::string place = "adapter " + std::to_string(a) + ": device " + std::to_string(d);
                for (const char* key : {"enclosureHandle", "parentHandle"}) {
                    const bool had = device.contains(key);
                    const Json kept = had ? device[key] : Json();
                    for (const bool absent : {false, true}) {
                        if (absent)
                            device.erase(key);
                        else
                            device[key] = 0;
                        const std::string what = place + " " + key + (absent ? " left out" : " 0");
                        if (std::string(key) == "enclosureHandle" && walkCaches(device, ir)) {
                            ++refused;
                            expectRefused(world, place + ": \"enclosureHandle\"",
                                          absent ? "\"enclosureHandle\" is missing"
                                                 : "\"enclosureHandle\" 0 names no enclosure",
                                          what);
                        } else {
                            ++taken;
                            std::string error;
                            EXPECT_TRUE(sim::checkWorldContent("", world, &error)) << what << ": " << error;
                        }
                    }
                    if (had)
                        device[key] = kept;
                    else
                        device.erase(key);
                }
            }
        }
    }
    EXPECT_GT(refused, 10u);
    EXPECT_GT(taken, 10u);
}

// The lists that name an IR adapter's physical disks: each volume's
// members and each hot-spare list, of the active configuration and of every
// foreign one, with the place a refusal gives the list.
struct DiskList {
    Json::json_pointer at;
    std::string what;
};
std::vector<DiskList> diskLists(const Json& raid) {
    std::vector<DiskList> lists;
    const Json::json_pointer top;
    auto add = [&](const Json& configuration, const Json::json_pointer& at, const std::string& what) {
        if (configuration.contains("hotSpares"))
            lists.push_back({at / "hotSpares", what + "hotSpares"});
        for (size_t v = 0; configuration.contains("volumes") && v < configuration["volumes"].size(); ++v)
            lists.push_back(
                {at / "volumes" / v / "members", what + "volume " + std::to_string(v) + " members"});
    };
    add(raid, top, "");
    for (size_t f = 0; raid.contains("foreign") && f < raid["foreign"].size(); ++f)
        add(raid["foreign"][f], top / "foreign" / f, "foreign " + std::to_string(f) + ": ");
    return lists;
}

// Each list that names an IR physical disk, once: the first disk it alone
// names, dropped from it, refuses the world with the disk's place; that name
// moved to a foreign configuration's hot spares is taken, as a missing
// member (a member naming a number no disk holds) is.
TEST(WorldShape, AnIrDiskNamedByNoListIsRefused) {
    size_t checked = 0;
    for (const NamedWorld& named : worlds()) {
        SCOPED_TRACE(named.name);
        Json world = named.world;
        if (!world.contains("adapters"))
            continue;
        for (size_t a = 0; a < world["adapters"].size(); ++a) {
            Json& adapter = world["adapters"][a];
            if (adapter.value("firmware", "IT") != "IR" || !adapter.contains("raid"))
                continue;
            Json& raid = adapter["raid"];
            const std::string owner = "adapter " + std::to_string(a) + ": ";
            // How often each number is named, over every list.
            std::map<uint64_t, size_t> namings;
            for (const DiskList& list : diskLists(raid))
                for (const Json& num : raid[list.at])
                    ++namings[sim::toNumber(num)];
            for (const DiskList& list : diskLists(raid)) {
                Json& entries = raid[list.at];
                for (size_t e = 0; e < entries.size(); ++e) {
                    const uint64_t num = sim::toNumber(entries[e]);
                    size_t disk = 0;
                    while (disk < raid["physDisks"].size() &&
                           sim::toNumber(raid["physDisks"][disk]["num"]) != num)
                        ++disk;
                    if (disk == raid["physDisks"].size() || namings[num] != 1)
                        continue;
                    ++checked;
                    const Json kept = entries;
                    entries.erase(e);
                    expectRefused(world, owner,
                                  owner + "raid: physDisk " + std::to_string(disk) + ": num " +
                                      std::to_string(num) + " is named by no volume and no hot-spare list",
                                  list.what + " without " + std::to_string(num));
                    // Named by another list, a foreign one where the adapter has one.
                    const bool foreign = raid.contains("foreign") && !raid["foreign"].empty();
                    const Json::json_pointer other = foreign && list.at.to_string().rfind("/foreign/", 0) != 0
                                                         ? Json::json_pointer("/foreign/0/hotSpares")
                                                         : Json::json_pointer("/hotSpares");
                    const Json keptOther = raid.contains(other) ? raid[other] : Json::array();
                    raid[other].push_back(num);
                    std::string error;
                    EXPECT_TRUE(sim::checkWorldContent("", world, &error))
                        << list.what << ": " << num << " named by " << other.to_string() << ": " << error;
                    raid[other] = keptOther;
                    entries = kept;
                    entries[e] = 250; // a missing member, a hot spare of no disk
                    const Json disks = raid["physDisks"];
                    raid["physDisks"].erase(disk);
                    EXPECT_TRUE(sim::checkWorldContent("", world, &error))
                        << list.what << ": " << num << " and its disk gone: " << error;
                    raid["physDisks"] = disks;
                    entries = kept;
                    break;
                }
            }
        }
    }
    EXPECT_GE(checked, 4u);
}

// The rules of what the records say together come after every other rule
// over the whole world: a world that also breaks one of those, in a later
// adapter or a later device, keeps that reason.
TEST(WorldShape, AgreementIsJudgedAfterEveryOtherRule) {
    Json world = sim::parseJson(sim::World::defaultWorldText());
    world["adapters"][0]["devices"][1]["enclosureHandle"] = 0;
    world["adapters"][1]["raid"]["hotSpares"] = Json::array();
    expectRefused(world, "adapter 0: ", "adapter 0: device 1: \"enclosureHandle\" 0 names no enclosure",
                  "both rules");
    world["adapters"][1]["pci"]["bus"] = 0x1000000; // past its range
    expectRefused(world, "adapter 1: ", "adapter 1: pci: \"bus\" 16777216 is not within", "a later range");
    world["adapters"][1]["pci"]["bus"] = 0x5f;
    world["adapters"][0]["devices"][3]["parentHandle"] = 77; // names no device
    expectRefused(world, "adapter 0: ", "adapter 0: device 3: \"parentHandle\" 77 is the handle of no device",
                  "a later reference");
}

// The members whose largest value another member bounds: an image (its
// size, its kept bytes, an option ROM image's blocks) and an unfinished
// download's total are no larger than its adapter's flash, which the
// default worlds keep small; the bytes an unfinished download keeps are no
// more than its total.
bool boundedByAnother(const Json::json_pointer& at) {
    const std::string text = at.to_string();
    auto endsWith = [&](const std::string& end) {
        return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    };
    if (text.find("/flashed/") != std::string::npos)
        return endsWith("/total") || endsWith("/kept");
    return text.find("/images/") != std::string::npos &&
           (endsWith("/size") || endsWith("/blocks") || endsWith("/kept"));
}

// The members that name another object (a hot-spare list's entry names the
// physical disk it keeps named, a virtual drive's span its array): its largest value may name nothing, or
// leave what it named unnamed, and is refused for that; past its range it is
// refused as any number is.
bool isReference(const Json::json_pointer& at) {
    const std::string key = at.back();
    const std::string parent = at.parent_pointer().empty() ? "" : at.parent_pointer().back();
    return key == "enclosureHandle" || key == "parentHandle" || parent == "members" ||
           parent == "hotSpares" || parent == "arrays";
}

// Every number whose shape gives its range: its largest value (and its
// smallest, where the field has a sign) is taken, and one past it refused
// with its place; a reference only the latter.
TEST(WorldShape, ANumberAtTheEndOfItsRangeIsTakenAndOnePastItRefused) {
    for (WalkedWorld& walked : walkedWorlds()) {
        SCOPED_TRACE(walked.name);
        Json& world = walked.world;
        const std::vector<Visited>& members = walked.members;
        size_t checked = 0;
        for (const Visited& member : members) {
            const Shape& shape = *member.shape;
            if (!shape.ranged || !(shape.forms & sim::kFormNumber) || !sim::readsAsNumber(world[member.at]) ||
                boundedByAnother(member.at))
                continue;
            const bool reference = isReference(member.at);
            // A controller's own id is the controller's name, checked on its own.
            if (member.named == "\"id\"" &&
                member.at.parent_pointer().parent_pointer() == Json::json_pointer("/controllers"))
                continue;
            ++checked;
            std::vector<std::pair<Json, bool>> values = {{Json(shape.range.most), true}};
            values.push_back(
                {shape.range.most == ~0ull ? Json(18446744073709551616.0) : Json(shape.range.most + 1),
                 false});
            if (shape.range.least < 0) {
                values.push_back({Json(shape.range.least), true});
                if (shape.range.least > INT64_MIN)
                    values.push_back({Json(shape.range.least - 1), false});
            } else {
                values.push_back({Json(-1), false});
            }
            Json kept = world[member.at];
            for (const auto& value : values) {
                if (reference && value.second)
                    continue;
                world[member.at] = value.first;
                std::string error;
                bool usable = sim::checkWorldContent("", world, &error);
                const std::string place = member.at.to_string() + " = " + value.first.dump();
                if (value.second) {
                    // A handle other members name leaves them naming nothing, a
                    // disk number the lists name leaves its disk named by none,
                    // an array's ref its spans on no array: the value itself is
                    // taken.
                    EXPECT_TRUE(usable || error.find(" is the handle of no ") != std::string::npos ||
                                error.find(" is named by no volume and no hot-spare list") !=
                                    std::string::npos ||
                                error.find(" is the ref of no array") != std::string::npos)
                        << place << ": " << error;
                } else if (usable) {
                    ADD_FAILURE() << place << " is taken";
                } else {
                    EXPECT_EQ(error.rfind(member.owner, 0), 0u) << place << ": " << error;
                    EXPECT_NE(error.find(member.named + " " + value.first.dump() + " is not "),
                              std::string::npos)
                        << place << ": " << error;
                }
            }
            world[member.at] = std::move(kept);
        }
        EXPECT_GT(checked, 0u) << "no number with a range";
    }
}

} // namespace
