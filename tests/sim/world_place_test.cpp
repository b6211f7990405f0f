// The places a refusal names: a named list entry stands for its list, but
// where another list of the same object names its entries alike (in the
// object's own table or in another part's), the list's key stays, so the
// two lists' places differ.
#include <gtest/gtest.h>

#include <string>

#include "sim/WorldShape.h"

namespace {

using sim::Json;
using sim::Member;
using sim::Shape;

const Shape kGroups = sim::listOf(sim::kU8Shape, "group");
const Shape kConfigs = sim::listOf(sim::kObjectShape, "config");
const Member kOneTable[] = {{"current", kGroups}, {"pending", kGroups}, {"configs", kConfigs}};
const Shape kOneTableShape = sim::objectOf(kOneTable);
const Member kFirstPart[] = {{"current", kGroups}};
const Shape kFirstPartShape = sim::objectOf(kFirstPart);
const Member kSecondPart[] = {{"pending", kGroups}, {"configs", kConfigs}};
const Shape kSecondPartShape = sim::objectOf(kSecondPart);
const Shape* const kParts[] = {&kFirstPartShape, &kSecondPartShape};
const Shape kPartsShape = sim::objectOfParts(kParts);
// Lists keyed by data share the one row that names them: no sibling.
const Member kByData[] = {{"*", kGroups}};
const Shape kByDataShape = sim::objectOf(kByData);

std::string refusal(const Shape& shape, const char* text) {
    sim::Place owner("controller 0");
    sim::Place at(owner, "linkConfig");
    std::string error;
    EXPECT_FALSE(sim::checkShape(Json::parse(text), shape, at, &error)) << text;
    return error;
}

TEST(WorldPlace, AListWhoseEntriesASiblingNamesAlikeKeepsItsKey) {
    for (const Shape* shape : {&kOneTableShape, &kPartsShape}) {
        EXPECT_EQ(refusal(*shape, R"({"current": ["x"]})"),
                  "controller 0: linkConfig: current: group 0 is not a number");
        EXPECT_EQ(refusal(*shape, R"({"current": [1], "pending": [2, "x"]})"),
                  "controller 0: linkConfig: pending: group 1 is not a number");
        // A list whose entry name is its own still stands for its entries.
        EXPECT_EQ(refusal(*shape, R"({"configs": [{}, 4]})"),
                  "controller 0: linkConfig: config 1 is not an object");
        // A member inside an entry keeps the list's key too.
        EXPECT_EQ(refusal(*shape, R"({"pending": [256]})"),
                  "controller 0: linkConfig: pending: group 0 256 is not within 0..255");
    }
    EXPECT_EQ(refusal(kByDataShape, R"({"lanes": ["x"]})"),
              "controller 0: linkConfig: group 0 is not a number");
}

// The controller's own link configuration, as the world check names it.
TEST(WorldPlace, TheLinkConfigurationsTwoListsAreNamedApart) {
    for (const char* list : {"current", "pending"}) {
        SCOPED_TRACE(list);
        Json controller = {{"id", 0}, {"linkConfig", {{list, {"x"}}}}};
        sim::Place owner("controller 0");
        std::string error;
        EXPECT_FALSE(sim::checkShape(controller, sim::kControllerShape, owner, &error));
        EXPECT_EQ(error, std::string("controller 0: linkConfig: ") + list + ": group 0 is not a number");
    }
}

} // namespace
