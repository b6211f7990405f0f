/*
 * Covers the fixed texts of the program and the ways they reach the user: numbered messages, the
 * status block of a reply, and resource strings whose terms depend on the edition. Messages are
 * looked up by code, filled with their arguments and sent to the console, a log file or an open
 * file. The printer, file, error and resource objects are singletons, so settings made in one test
 * stay for the next unless they are put back. The message fixture resets output state around each
 * test, and the resource tests choose an edition before reading strings.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "output/CtError.h"
#include "output/CtMessage.h"
#include "output/Resource.h"
#include "tests/output/OutputTestSupport.h"

namespace {

using outtest::readFile;

// Resetting on both sides keeps a printer mode or log file name from leaking in from an earlier
// test or out to a later one.
class Messages : public ::testing::Test {
protected:
    void SetUp() override { outtest::resetOutputState(); }
    void TearDown() override { outtest::resetOutputState(); }
};

TEST_F(Messages, PrintedByCodeOnTheConsole) {
    outtest::StdoutCapture capture;
    CtMessage::print(0x80002, 3);
    CtMessage::print(0x30003);
    // The percent sign arrives in an argument and must come out literally, not be read as a
    // format. The two calls after the next one add nothing to the output, since an unknown code
    // and an empty row both print nothing.
    CtMessage::print(1, "plain 100% text\n");
    CtMessage::print(0x4, 0xab);
    CtMessage::print(0x12345); // no row
    CtMessage::print(0x31100); // a row without text
    EXPECT_EQ("\nExit Code: 0x03\nUser specified controller is not present.\nplain 100% text\n00ab ",
              capture.text());
}

TEST_F(Messages, PrintedByCodeIntoTheLogfile) {
    outtest::TempDir dir;
    CtPrint* printer = CtPrint::getInstance();
    printer->setFileName("messages.log");
    printer->setMode(kCtPrintFile);
    outtest::StdoutCapture capture;
    CtMessage::print(0x30009, "image.rom");
    // The message is still held by the printer at this point, so the log file reads as empty until
    // something flushes it.
    EXPECT_EQ("", readFile("messages.log"));
    CtMessage::print(0x80002, 255); // the exit-code line flushes the printer
    EXPECT_EQ("ERROR: Failed to open file image.rom.\n\nExit Code: 0xff\n", readFile("messages.log"));
    EXPECT_EQ("", capture.text());
}

TEST_F(Messages, WrittenToAnOpenFile) {
    outtest::TempDir dir;
    FileIO* io = FileIO::getInstance();
    FileHandle* file = io->open("events.txt", "w");
    ASSERT_NE(nullptr, file);
    EXPECT_EQ(0, CtMessage::writeToFile(file, 0x34016, "100% full"));
    EXPECT_EQ(0, CtMessage::writeToFile(file, 0x34013, 12));
    EXPECT_EQ(0, CtMessage::writeToFile(file, 0x31100));
    // Of the 3000 letters 96 reach the file, and the line still ends with its newline. The empty
    // row before it adds nothing to the file yet counts as success.
    EXPECT_EQ(0, CtMessage::writeToFile(file, 0x34016, std::string(3000, 'w').c_str()));
    io->close(file);
    EXPECT_EQ("String: 100% full\nError: 12\nString: " + std::string(96, 'w') + "\n", readFile("events.txt"));

    // This Linux device accepts an open but fails every write for lack of space, which gives a
    // reliable way to reach the error return.
    FileHandle* full = io->open("/dev/full", "w");
    ASSERT_NE(nullptr, full);
    // Without buffering the write fails inside writeToFile. With a buffer the short text would be
    // held back and the error would only show up on close, after the result had been checked.
    setvbuf(static_cast<FileHandleLibStdC*>(full)->getStream(), nullptr, _IONBF, 0);
    EXPECT_EQ(-1, CtMessage::writeToFile(full, 0x34013, 1));
    io->close(full);
}

TEST_F(Messages, LongMessagesAreCutNotOverrun) {
    outtest::StdoutCapture capture;
    CtMessage::print(1, std::string(5000, 'c').c_str());
    std::string text = capture.text();
    // Of 5000 letters exactly 2047 are printed; the rest is dropped without an error.
    EXPECT_EQ(2047u, text.size());
}

TEST(MessageCatalogue, RowsCodesAndTexts) {
    // Stops the test on a wrong size, because the next line reads index 776, the last of 777 rows.
    ASSERT_EQ(777u, kCtMessageCatalogueSize);
    EXPECT_EQ(0xFFFFFFFFu, kCtMessageCatalogue[776].code);
    CtMessage marker(0xFFFFFFFF);
    EXPECT_EQ("Last Message String.", marker.getText());

    // Family sizes and code ranges, in table order.
    const struct {
        // Both ends are inclusive, and the entries follow the order of the table. A new message
        // therefore needs its range extended here as well as the row totals.
        uint32_t first;
        uint32_t last;
    } ranges[] = {
        {0x0, 0x7},         {0xA, 0xB},
        {0x11, 0x1A},       {0x32, 0x36},
        {0x10001, 0x10001}, {0x20001, 0x20004},
        {0x30001, 0x3000A}, {0x30021, 0x30025},
        {0x31001, 0x31001}, {0x31100, 0x31114},
        {0x31200, 0x31201}, {0x31301, 0x3130B},
        {0x31310, 0x31310}, {0x31400, 0x31408},
        {0x31501, 0x31509}, {0x31601, 0x31606},
        {0x31701, 0x31705}, {0x31800, 0x3180F},
        {0x31901, 0x3190D}, {0x31A01, 0x31A06},
        {0x31A10, 0x31A12}, {0x31B00, 0x31B17},
        {0x31B20, 0x31B2F}, {0x31C01, 0x31C18},
        {0x31D00, 0x31D01}, {0x31E03, 0x31E09},
        {0x31E10, 0x31E10}, {0x31F01, 0x31F0B},
        {0x31F10, 0x31F10}, {0x32001, 0x3200B},
        {0x32101, 0x32106}, {0x32201, 0x32202},
        {0x32300, 0x3231A}, {0x32400, 0x3240D},
        {0x33001, 0x33009}, {0x33100, 0x33100},
        {0x33200, 0x33206}, {0x33300, 0x33307},
        {0x33400, 0x33409}, {0x33500, 0x33509},
        {0x33600, 0x33617}, {0x34001, 0x34026},
        {0x34040, 0x34045}, {0x35001, 0x35002},
        {0x35011, 0x35024}, {0x35031, 0x3503E},
        {0x35051, 0x3505C}, {0x35060, 0x35067},
        {0x35071, 0x3507A}, {0x35081, 0x35089},
        {0x36001, 0x36019}, {0x36020, 0x36029},
        {0x36030, 0x36039}, {0x36040, 0x36049},
        {0x36050, 0x36059}, {0x36060, 0x36069},
        {0x36070, 0x3607B}, {0x36080, 0x3608B},
        {0x36101, 0x36106}, {0x36109, 0x3611F},
        {0x36200, 0x36209}, {0x36300, 0x36303},
        {0x36401, 0x36402}, {0x36500, 0x36509},
        {0x37001, 0x37013}, {0x37100, 0x37139},
        {0x37200, 0x37228}, {0x3722A, 0x37239},
        {0x80001, 0x80002}, {0xFFFFFFFF, 0xFFFFFFFF},
    };
    std::vector<uint32_t> expected;
    for (const auto& range : ranges) {
        // The counter is 64 bits wide because the last range ends at 0xFFFFFFFF. A 32-bit counter
        // would wrap to 0 there and the loop would never end.
        for (uint64_t code = range.first; code <= range.last; ++code) {
            expected.push_back(static_cast<uint32_t>(code));
            // Some codes fill several adjacent rows: 0x31301 has three, and 0x35055 and 0x36114
            // have two each. The 777 rows thus hold 773 different codes.
            int extra = code == 0x31301 ? 2 : (code == 0x35055 || code == 0x36114) ? 1 : 0;
            for (int i = 0; i < extra; ++i)
                expected.push_back(static_cast<uint32_t>(code));
        }
    }
    // Has to stop the test on a mismatch, since expected is indexed by table row in the loop
    // below.
    ASSERT_EQ(777u, expected.size());
    std::map<uint32_t, std::set<std::string>> textsOfCode;
    for (uint32_t i = 0; i < kCtMessageCatalogueSize; ++i) {
        EXPECT_EQ(expected[i], kCtMessageCatalogue[i].code) << "row " << i;
        // An empty message is an empty string, not a null pointer. The check must come first,
        // because building a std::string from null is undefined.
        ASSERT_NE(nullptr, kCtMessageCatalogue[i].text);
        // Equal texts collapse in the set, so a repeated code ends up with one entry only if all
        // its rows agree.
        textsOfCode[kCtMessageCatalogue[i].code].insert(kCtMessageCatalogue[i].text);
    }
    for (const auto& entry : textsOfCode)
        EXPECT_EQ(1u, entry.second.size()) << "code " << entry.first << " has differing texts";

    // 94 printed rows and the end marker carry a text; every other row is empty.
    std::set<uint32_t> withText;
    for (uint32_t i = 0; i < kCtMessageCatalogueSize; ++i)
        if (*kCtMessageCatalogue[i].text)
            withText.insert(kCtMessageCatalogue[i].code);
    // Codes are counted, not rows, so a repeated code with a text adds one: 94 messages plus the
    // end marker make 95.
    EXPECT_EQ(95u, withText.size());

    const std::pair<uint32_t, const char*> samples[] = {
        {0x10001, "\n\rInvalid input at or near token %s                                           \n"},
        {0x30023, "Adapter #%d: Failed communicating to adapter..."},
        {0x34010,
         "Device ID: %d\nEnclosure Device ID: %d\nEnclosure Index: %d\nSlot Number: %d\nSAS Address 1: "
         "%llx\n"},
        {0x3611F,
         "Neither External Key Management Client nor boot agent are available in the system.\n Hence the "
         "requested operation can not be performed.\n"},
        {0x37238, "Vendor: %.4s\nModel: %.16s\nSerial No: %.10s\nCapacity :%d %s\nBad Mediar error count: "
                  "%d\nDevice ID: %d\nEnclosure ID: %d\nBay Number: %d\n"},
        {0x80001, "Failed to parse command. Use -h option for usage.\n"},
    };
    for (const auto& sample : samples) {
        CtMessage message(sample.first);
        EXPECT_EQ(sample.second, message.getText()) << std::hex << sample.first;
    }
    CtMessage header(0x37239);
    EXPECT_EQ(0u, header.getText().find(
                      "SeqNum,EventTime,Vendor,Model,SerialNo,Capacity,GB/TB,NumBadMedia,Region0"));
    const std::string tail = ",Device ID,Enclosure ID,Bay Number\n";
    // The first place the tail is found must also be the end of the header, so these columns come
    // last and the sequence does not appear earlier.
    EXPECT_EQ(header.getText().size() - tail.size(), header.getText().find(tail));
}

// ---- status block ----------------------------------------------------------

std::string text(const json::Object& object, const char* name) {
    const json::String& value = object[name];
    return value.Value();
}

TEST(StatusBlock, FillStatus) {
    json::Object none;
    json::Object out;
    CtError* error = CtError::getInstance();
    // With status 0 an empty description becomes None, and an empty info object adds no Object
    // Information member, which leaves three members.
    EXPECT_EQ(0, error->fillStatus(0, "", none, out));
    EXPECT_EQ("Success", text(out, "Status"));
    EXPECT_EQ("None", text(out, "Description"));
    EXPECT_EQ(3u, out.Size());

    json::Object failed;
    // A failing status with an empty description falls back on the stored text for its code, here
    // 2.
    error->fillStatus(2, "", none, failed);
    EXPECT_EQ("Failure", text(failed, "Status"));
    EXPECT_EQ("Unable to obtain the list of Virtual Drives.", text(failed, "Description"));

    json::Object info;
    info["VD"] = json::Number(0);
    json::Object described;
    described["Earlier"] = json::Number(1);
    error->fillStatus(1, "Drive failed", info, described);
    // The second call overwrites the members set by the first instead of adding to them. The
    // object ends with 5: the earlier one, the three status members and Object Information, in
    // that order.
    error->fillStatus(1, "Second call", info, described);
    EXPECT_EQ(5u, described.Size());
    EXPECT_EQ("Second call", text(described, "Description"));
    json::Object::iterator it = described.Begin();
    EXPECT_EQ("Earlier", it->name);
    EXPECT_EQ("Status Code", (++it)->name);
    EXPECT_EQ("Status", (++it)->name);
    EXPECT_EQ("Description", (++it)->name);
    EXPECT_EQ("Object Information", (++it)->name);

    // The text comes back as a heap string that the caller owns and must delete.
    std::string* statusText = error->getStatusText(1);
    EXPECT_EQ("Unable to obtain the list of Drives.", *statusText);
    delete statusText;
}

TEST(StatusBlock, NegativeStatusCodePrintsAs255) {
    json::Object none;
    json::Object status;
    // The code passes through as an unsigned 32-bit value, yet both output modes show 255, as they
    // do for other negative numbers.
    CtError::getInstance()->fillStatus(static_cast<uint32_t>(-1), "failed", none, status);
    json::Object reply;
    reply["Command Status"] = status;
    EXPECT_EQ("Status Code = 255\nStatus = Failure\nDescription = failed\n\n", outtest::render(reply, 2));
    EXPECT_NE(std::string::npos, outtest::render(reply, 1).find("\"Status Code\" : 255,"));
}

TEST(StatusBlock, LastStatusAndLegacyErrors) {
    outtest::resetOutputState();
    // The status is stored negated, so setting 3 reads back as -3.
    CtError::setLastStatus(3);
    EXPECT_EQ(-3, CtError::getLastStatus());
    CtError::setLastStatus(0);
    EXPECT_EQ(0, CtError::getLastStatus());

    outtest::StdoutCapture capture;
    CtError::printError(0x0101, "-foo");
    CtError::printError(0x0102);
    CtError::printError(0x0101, std::string(2000, 'o').c_str());
    std::string printed = capture.text();
    EXPECT_EQ(0u, printed.find("Error - Invalid option -foo specified"));
    // The total leaves room only for the first message and 1023 characters of the long one, so the
    // call with 0x0102 prints nothing.
    EXPECT_EQ(std::string("Error - Invalid option -foo specified").size() + 1023, printed.size());
    // Printing an error also records its code, negated, as the last status. The value comes from
    // the last of the three calls.
    EXPECT_EQ(-0x0101, CtError::getLastStatus());
}

// ---- resource strings ------------------------------------------------------

TEST(ResourceStrings, TermsOfBothEditions) {
    Resource* resource = Resource::getInstance();
    // The edition decides which terms are put into the strings: row 1 says Adapter under 3 and
    // Controller under 0. Rows without such terms, like 83, read the same in both.
    resource->setTerms(3);
    EXPECT_STREQ("Adapter %d not found.", resource->getString(1));
    EXPECT_STREQ("Failed to get EPD count", resource->getString(83));
    EXPECT_STREQ("Cannot set a Drive in Shielded state as Spare.", resource->getString(25));
    EXPECT_STREQ("Array", resource->dgTerm);
    EXPECT_STREQ("Data Integrity", resource->dataProtectionTerm);
    resource->setTerms(0);
    EXPECT_STREQ("Controller %d not found.", resource->getString(1));
    EXPECT_STREQ("Some of the specified PD's cannot be used for configuration in their current state.",
                 resource->getString(23));
    EXPECT_STREQ("Failed to get EPD count", resource->getString(83));
    EXPECT_STREQ("Controller does not support write cache for JBODs", resource->getString(120));
    EXPECT_STREQ("DiscardCache not supported on Virtual Drive", resource->getString(52));
    EXPECT_STREQ("OK", resource->getString(0));
    EXPECT_STREQ("", resource->getString(123));
    const char* first = resource->getString(2);
    // A second lookup must not disturb the text returned by the first, so callers may hold several
    // strings at once.
    resource->getString(3);
    EXPECT_STREQ("Drive Group not found.", first);
}

TEST(ResourceStrings, TableIsCompleteAndEveryPlaceholderIsKnown) {
    Resource* resource = Resource::getInstance();
    for (int edition : {0, 3}) {
        resource->setTerms(edition);
        for (uint32_t id = 0; id < Resource::kRowCount; ++id) {
            // The id of a row equals its position in the table, so a row inserted in the middle
            // would shift the ones after it and fail here.
            EXPECT_EQ(id, kResourceStrings[id].id);
            // The text sits in a fixed-size array, so its length has to stay below the array size
            // to leave room for the terminator.
            EXPECT_LT(strlen(kResourceStrings[id].text), sizeof(kResourceStrings[id].text));
            // Looks at the string after the terms have been filled in. A leftover marker means the
            // row uses a placeholder that this edition does not replace.
            EXPECT_EQ(nullptr, strstr(resource->getString(id), "[STR_")) << id;
        }
    }
    // The resource object is shared, so the loop's last edition, 3, would otherwise stay in force
    // for whatever runs next.
    resource->setTerms(0);
}

} // namespace
