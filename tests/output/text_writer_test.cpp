/*
 * Checks the plain-text form of reply trees, character by character. Each test builds an object,
 * renders it with mode 2 and compares the whole text, so spaces and blank lines count too. Scalars
 * become "name = value" lines, nested objects become headed sections, and arrays of objects become
 * column tables. Members appear in the order they were first added, so the order of the
 * assignments in a test is part of its input.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "output/Json.h"
#include "tests/output/OutputTestSupport.h"

namespace {

using outtest::render;

// A status block shared by two tests; changing a value or the order here changes the expected text
// of both, including the golden file.
json::Object commandStatus() {
    json::Object status;
    status["CLI Version"] = json::String("007.0916.0000.0000 Apr 05, 2019");
    status["Operating system"] = json::String("Hypervisor 1.0");
    status["Controller"] = json::Number(0);
    status["Status"] = json::String("Success");
    status["Description"] = json::String("None");
    return status;
}

// These two member names get no heading. Their contents print directly, and a blank line closes
// each block.
TEST(TextWriter, StatusAndResponseDataPrintWithoutHeadings) {
    json::Object data;
    data["Product Name"] = json::String("Halvorn RAID 100");
    json::Object reply;
    reply["Command Status"] = commandStatus();
    reply["Response Data"] = data;
    EXPECT_EQ("CLI Version = 007.0916.0000.0000 Apr 05, 2019\n"
              "Operating system = Hypervisor 1.0\n"
              "Controller = 0\n"
              "Status = Success\n"
              "Description = None\n"
              "\n"
              "Product Name = Halvorn RAID 100\n"
              "\n",
              render(reply, 2));
}

// The underline is as long as the name without the " :", here 17 characters. A blank line stands
// before the heading and another after the section, before the next scalar.
TEST(TextWriter, NestedObjectGetsAnUnderlinedHeading) {
    json::Object reply;
    // Indexing a member that does not exist yet creates it, and the second index turns it into an
    // object.
    reply["Drive Information"]["State"] = json::String("Onln");
    reply["Count"] = json::Number(2);
    EXPECT_EQ("\nDrive Information :\n"
              "=================\n"
              "State = Onln\n"
              "\n"
              "Count = 2\n",
              render(reply, 2));
}

TEST(TextWriter, ScalarFormats) {
    json::Object reply;
    // The second argument picks the number format: 1 prints hexadecimal with a 0x prefix.
    reply["Hex"] = json::Number(10, 1);
    reply["Negative"] = json::Number(-1);
    // Larger than 32 bits, so a value narrowed on its way to the text would be noticed.
    reply["Big"] = json::Number64(5000000000ULL, 2);
    reply["Flag"] = json::Boolean(true);
    reply["Nothing"] = json::Null();
    // The ampersand is dropped from the printed name. Two members below are special as well:
    // "Object Information" is left out entirely, and the legacy message prints its value without a
    // name.
    reply["Info&"] = json::String("x");
    reply["Object Information"]["hidden"] = json::Number(1);
    reply[json::kLegacyMessage] = json::String("a bare line");
    EXPECT_EQ(
        "Hex = 0xA\nNegative = 255\nBig = 5000000000\nFlag = true\nNothing = null\nInfo = x\na bare line\n",
        render(reply, 2));
}

// With flag 1 the value starts on its own line. 100 characters break into 48, 48 and 4.
TEST(TextWriter, LongStringWithFlagOneBreaksEvery48Characters) {
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += static_cast<char>('a' + i % 26);
    json::Object reply;
    reply["Text"] = json::String(text, 1);
    EXPECT_EQ("Text = \n" + text.substr(0, 48) + "\n" + text.substr(48, 48) + "\n" + text.substr(96) + "\n",
              render(reply, 2));

    json::Object exact;
    // Exactly two full pieces: the break after the second one and the newline that ends the value
    // both appear, which leaves an empty line.
    exact["Text"] = json::String(text.substr(0, 96), 1);
    EXPECT_EQ("Text = \n" + text.substr(0, 48) + "\n" + text.substr(48, 48) + "\n\n", render(exact, 2));
}

// A column is as wide as its longest cell or header, plus one space: 3 + 6 + 7 makes rules of 16
// dashes. Numbers are aligned to the right, strings to the left.
TEST(TextWriter, ColumnTableAlignment) {
    json::Array rows;
    json::Object row;
    row["VD"] = json::Number(0);
    row["State"] = json::String("Optl");
    row["Name"] = json::String("Virt0");
    rows.Insert(row);
    // The same object is refilled for the second row. That works because Insert stores a copy, so
    // the first row keeps its values.
    row["VD"] = json::Number(1);
    row["State"] = json::String("Dgrd");
    row["Name"] = json::String("Virt10");
    rows.Insert(row);
    json::Object reply;
    reply["VD LIST"] = rows;
    EXPECT_EQ("\nVD LIST :\n"
              "=======\n"
              "\n"
              "----------------\n"
              "VD State Name   \n"
              "----------------\n"
              " 0 Optl  Virt0  \n"
              " 1 Dgrd  Virt10 \n"
              "----------------\n"
              "\n",
              render(reply, 2));
}

// Alignment depends on the exact column name: "Size" goes to the right, while "Sizes" with the
// same strings goes to the left. The header "Type&" prints as blanks but its five characters still
// set the width, so the rule has 10 + 10 + 6 = 26 dashes.
TEST(TextWriter, SizeColumnsRightAlignedAmpersandHeaderBlank) {
    json::Array rows;
    const char* sizes[] = {"1.000 GB", "10.500 TB"};
    for (const char* size : sizes) {
        json::Object row;
        row["Size"] = json::String(size);
        row["Sizes"] = json::String(size);
        row["Type&"] = json::String("-");
        rows.Insert(row);
    }
    json::Object reply;
    reply["T"] = rows;
    EXPECT_EQ("\nT :\n=\n\n"
              "--------------------------\n"
              "     Size Sizes           \n"
              "--------------------------\n"
              " 1.000 GB 1.000 GB  -     \n"
              "10.500 TB 10.500 TB -     \n"
              "--------------------------\n"
              "\n",
              render(reply, 2));
}

// An array inside a cell cannot be printed in place. The cell shows a tag made of the column name
// and the row index, such as <DG 1>, and the inner tables follow the outer one in row order under
// the same tags.
TEST(TextWriter, NestedCellsFollowTheTable) {
    json::Array rows;
    for (int i = 0; i < 3; ++i) {
        json::Array inner;
        json::Object drive;
        drive["DID"] = json::Number(10 + i);
        inner.Insert(drive);
        json::Object row;
        row["VD"] = json::Number(i);
        row["DG"] = inner;
        rows.Insert(row);
    }
    json::Object reply;
    reply["Response Data"]["LIST"] = rows;
    std::string expected = "\nLIST :\n====\n\n"
                           "------------\n"
                           "VD DG       \n"
                           "------------\n"
                           " 0 <DG 0>   \n"
                           " 1 <DG 1>   \n"
                           " 2 <DG 2>   \n"
                           "------------\n";
    for (int i = 0; i < 3; ++i) {
        expected += "\n<DG " + std::to_string(i) + ">:\n======\n\n----\nDID \n----\n " +
                    std::to_string(10 + i) + " \n----\n";
    }
    // One newline ends the list and the other ends the "Response Data" block around it.
    expected += "\n\n";
    EXPECT_EQ(expected, render(reply, 2));
}

// Elements that are not objects provide no columns, so under the heading just a newline takes the
// place of the table. The member after it must still print normally.
TEST(TextWriter, ArrayOfStringsPrintsOnlyANewline) {
    json::Array strings;
    strings.Insert(json::String("a"));
    json::Array rows;
    json::Object row;
    row["A"] = json::Number(1);
    rows.Insert(row);
    json::Object reply;
    reply["S"] = strings;
    reply["R"] = rows;
    EXPECT_EQ("\nS :\n=\n\n\n"
              "\nR :\n=\n\n--\nA \n--\n1 \n--\n\n",
              render(reply, 2));
}

// Columns are the members of every row in first-seen order: each value
// prints under its own name, an empty cell stands where a row lacks a member.
TEST(TextWriter, RowsPrintEachValueUnderItsOwnName) {
    struct Row {
        std::vector<std::pair<const char*, const char*>> members;
    };
    struct Case {
        const char* name;
        std::vector<Row> rows;
        const char* expected;
    };
    // Widths take in all rows: in the second case "Critical" sets 8 and "AC Failed" sets 9, so the
    // rule is 3 + 9 + 10 = 22 dashes. State comes after Status there because the first row had
    // already fixed the order.
    const Case cases[] = {
        {"a later row lacks a member",
         {{{{"A", "1"}, {"B", "x"}}}, {{{"A", "2"}}}},
         "----\nA B \n----\n1 x \n2   \n----\n"},
        {"a later row adds a member between the first row's",
         {{{{"PS", "0"}, {"Status", "OK"}}}, {{{"PS", "1"}, {"State", "AC Failed"}, {"Status", "Critical"}}}},
         "----------------------\nPS Status   State     \n----------------------\n"
         "0  OK                 \n1  Critical AC Failed \n----------------------\n"},
        {"members in another order",
         {{{{"A", "1"}, {"B", "x"}}}, {{{"B", "y"}, {"A", "2"}}}},
         "----\nA B \n----\n1 x \n2 y \n----\n"},
        {"a row of its own members only",
         {{{{"A", "1"}}}, {{{"B", "y"}}}},
         "----\nA B \n----\n1   \n  y \n----\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json::Array rows;
        for (const Row& r : c.rows) {
            json::Object row;
            for (const auto& m : r.members)
                row.Insert(json::Object::Member(m.first, json::String(m.second)));
            rows.Insert(row);
        }
        // An element that is not an object sits among the rows of each case. The expected text has
        // no trace of it, neither a line nor a column.
        rows.Insert(json::String("not a row"));
        json::Object reply;
        reply["R"] = rows;
        EXPECT_EQ(std::string("\nR :\n=\n\n") + c.expected + "\n", render(reply, 2));
    }
}

// The two marker members print nothing themselves. Those between them become the columns of a
// single row, without the outer rules and heading of an array table, and normal lines resume after
// the end marker.
TEST(TextWriter, OneRowTable) {
    json::Object reply;
    reply["Begin Table"] = json::Null();
    reply["ID"] = json::Number(7);
    reply["Product"] = json::String("X");
    reply["End Table"] = json::Null();
    reply["After"] = json::String("y");
    reply["Begin Table"] = json::Null(); // the name exists already: one member only
    EXPECT_EQ("ID Product \n-----------\n 7 X       \nAfter = y\n", render(reply, 2));

    // Without an end marker the table is never printed, so the members after the begin marker do
    // not appear.
    json::Object open;
    open["Before"] = json::Number(1);
    open["Begin Table"] = json::Null();
    open["Lost"] = json::Number(2);
    EXPECT_EQ("Before = 1\n", render(open, 2));
}

// Combines status block, scalar, section, table and legacy message in one reply, so the blank
// lines between neighbouring parts are checked together. A deliberate change of the format needs a
// matching change of composite.txt.
TEST(TextWriter, CompositeReplyMatchesGolden) {
    json::Object data;
    data["Controller"] = json::Number(0);
    data["Basics"]["Serial Number"] = json::String("SK01234567");
    data["Basics"]["SAS Address"] = json::Number(0x5A5A0001, 1);
    json::Array vds;
    const char* states[] = {"Optl", "Dgrd"};
    for (int i = 0; i < 2; ++i) {
        json::Object row;
        row["DG/VD"] = json::String(std::to_string(i) + "/" + std::to_string(i));
        row["TYPE"] = json::String(i ? "RAID5" : "RAID1");
        row["State"] = json::String(states[i]);
        row["Size"] = json::String(i ? "1.818 TB" : "278.875 GB");
        // The first row has an empty name, which must still fill its cell.
        row["Name"] = json::String(i ? "data" : "");
        vds.Insert(row);
    }
    data["VD LIST"] = vds;
    data[json::kLegacyMessage] = json::String("Optl=Optimal|Dgrd=Degraded");
    data["Virtual Drives"] = json::Number(2);
    json::Object reply;
    reply["Command Status"] = commandStatus();
    reply["Response Data"] = data;
    std::string text = render(reply, 2);
    EXPECT_EQ(outtest::golden("composite.txt", text), text);
}

} // namespace
