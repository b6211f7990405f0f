/*
 * Pins down how the JSON value tree behaves in memory: member order, replacement, conversion
 * between kinds, deep copies and equality. Each case builds a tree through operator[] or Insert
 * and reads it back through iterators or typed references. Reading relies on implicit conversion
 * from an element to a typed reference, and a non-const conversion can change the tree, so the
 * order of conversions matters.
 */
#include <gtest/gtest.h>

#include "output/Json.h"
#include "tests/output/OutputTestSupport.h"

namespace {

// Walks the members in stored order and keeps repeated names, so a comparison with the result
// checks order and duplicates together.
std::vector<std::string> names(const json::Object& object) {
    std::vector<std::string> out;
    for (json::Object::iterator it = object.Begin(); it != object.End(); ++it)
        out.push_back(it->name);
    return out;
}

long numberOf(const json::UnknownElement& element) {
    const json::Number& number = element;
    return number.Value();
}

TEST(JsonModel, OrdinaryNameIsOneMemberLegacyMessageRepeats) {
    json::Object reply;
    reply["A"] = json::Number(1);
    reply["B"] = json::String("x");
    // Assigning to an existing name replaces the value in its old place: A stays ahead of B and
    // now reads 7. The legacy name below appends a member on each use instead.
    reply["A"] = json::Number(7);
    reply[json::kLegacyMessage] = json::String("one");
    reply[json::kLegacyMessage] = json::String("two");
    reply[json::kLegacyMessage] = json::String("three");

    EXPECT_EQ((std::vector<std::string>{"A", "B", "Legacy Message", "Legacy Message", "Legacy Message"}),
              names(reply));
    EXPECT_EQ(7, numberOf(reply["A"]));
    std::vector<std::string> legacy;
    for (json::Object::iterator it = reply.Begin(); it != reply.End(); ++it) {
        if (it->name == json::kLegacyMessage) {
            const json::String& text = it->element;
            legacy.push_back(text.Value());
        }
    }
    EXPECT_EQ((std::vector<std::string>{"one", "two", "three"}), legacy);
}

TEST(JsonModel, InsertAllRefusesDuplicatesWithTheMessage) {
    json::Object target;
    target["A"] = json::Number(5);
    json::Object source;
    source["A"] = json::Number(1);
    source["B"] = json::Number(2);

    outtest::StdoutCapture capture;
    // A clash does not stop the merge. A keeps its 5, the message is printed once, and B is still
    // taken over with 2.
    target.InsertAll(source);
    EXPECT_EQ("\nObject member already exists\n", capture.text());
    EXPECT_EQ((std::vector<std::string>{"A", "B"}), names(target));
    EXPECT_EQ(5, numberOf(target["A"]));
    EXPECT_EQ(2, numberOf(target["B"]));
}

TEST(JsonModel, ConversionReplacesOtherKindsAndKeepsItsOwn) {
    json::Object reply;
    reply["X"] = json::String("text");
    // Asking for a mutable Object reference turns the String member into an empty Object inside
    // the tree. The second conversion below finds an Object already there and must leave its inner
    // member alone.
    json::Object& converted = reply["X"];
    EXPECT_TRUE(converted.Empty());
    converted["inner"] = json::Number(3);

    json::Object& again = reply["X"];
    EXPECT_EQ(1u, again.Size());
    EXPECT_EQ(3, numberOf(again["inner"]));

    // Filling a nested tree in place through a Null member.
    reply["Y"]["deeper"]["leaf"] = json::Boolean(true);
    const json::Object& y = reply["Y"];
    EXPECT_TRUE(y["deeper"].isObject());
}

TEST(JsonModel, ArrayIndexGrowsWithNulls) {
    json::Array array;
    array[3] = json::Number(9);
    ASSERT_EQ(4u, array.Size());
    int nulls = 0;
    for (json::Array::iterator it = array.Begin(); it != array.End(); ++it)
        nulls += it->isNull() ? 1 : 0;
    EXPECT_EQ(3, nulls);
    EXPECT_EQ(9, numberOf(array[3]));
}

TEST(JsonModel, CopiesAreDeepAndEqualityIgnoresFormat) {
    json::Object row;
    row["n"] = json::Number(10, 1);
    json::Array rows;
    rows.Insert(row);
    json::Object reply;
    reply["rows"] = rows;

    json::Object copy = reply;
    // This reference points into the copy, so the changes through it must not show in reply, whose
    // row count stays 1 and whose n stays 10.
    json::Array& copiedRows = copy["rows"];
    copiedRows[0]["n"] = json::Number(11);
    copiedRows.Insert(json::String("more"));

    const json::Array& originalRows = reply["rows"];
    EXPECT_EQ(1u, originalRows.Size());
    EXPECT_EQ(10, numberOf(originalRows[0]["n"]));

    // The second argument selects the written form, 0xA against 10 in the text cases below, and
    // plays no part in equality.
    json::UnknownElement hex = json::Number(10, 1);
    json::UnknownElement decimal = json::Number(10);
    EXPECT_TRUE(hex == decimal);
    EXPECT_FALSE(json::UnknownElement(json::Number(1)) == json::UnknownElement(json::String("1")));
    EXPECT_TRUE(json::UnknownElement() == json::UnknownElement(json::Null()));
}

TEST(JsonModel, AssigningAnElementFromInsideItself) {
    json::Object reply;
    reply["outer"]["inner"] = json::Number(4);
    json::UnknownElement element = reply;
    // The right side lives inside the tree being overwritten, so its value must outlast the
    // release of the old contents. Afterwards element is the former outer object, with inner still
    // 4.
    element = element["outer"];
    const json::Object& now = element;
    EXPECT_EQ(4, numberOf(now["inner"]));
}

TEST(JsonModel, TextFormOfEveryKind) {
    struct Case {
        json::UnknownElement element;
        std::string text;
        int kind;
    } cases[] = {
        {json::Array(), "<Array>", 1},   {json::Object(), "<Object>", 1},
        {json::Number(42), "42", 2},     {json::Number(-1), "255", 2},
        {json::Number(10, 1), "0xA", 2}, {json::Number64(5000000000ULL, 2), "5000000000", 2},
        {json::Number64(7), "7", 2},     {json::String("abc"), "abc", 1},
        {json::String("-", 2), "-", 2},  {json::Boolean(false), "false", 1},
        {json::Null(), "<Null>", 1},
    };
    for (const Case& c : cases) {
        json::UnknownElement::const_toStringVisitor visitor;
        c.element.Accept(visitor);
        EXPECT_EQ(c.text, visitor.text);
        EXPECT_EQ(c.kind, visitor.kind);
    }
}

} // namespace
