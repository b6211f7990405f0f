/*
 * Checks the exact text the JSON writer produces, first for single trees and then for whole
 * documents with their Controllers envelope. The element tests call the writer directly and read
 * its text from the output sink, while the document tests go through json::Writer::Write and
 * capture standard output. Output mode, reply counters and collected text are shared global state,
 * so the helpers reset it before and after use. Mode and counters must be set before the first
 * reply is written.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "output/Json.h"
#include "output/OutputMode.h"
#include "tests/output/OutputTestSupport.h"

namespace {

using outtest::render;

// The JSON writer's text of one tree, without the document envelope.
std::string jsonText(const json::UnknownElement& element) {
    outtest::resetOutputState();
    setOutputMode(1);
    // Calling writeElement directly bypasses json::Writer::Write, which is what adds the envelope.
    // The text must be copied out of the sink before the reset that follows.
    getWriterForMode(1)->writeElement(element);
    std::string text = getOutputSink().jsonText;
    outtest::resetOutputState();
    return text;
}

// Builds the smallest reply used here: a nested status, filled in through a member that does not
// exist yet, and an empty object that is written as {}.
json::Object reply(const std::string& status) {
    json::Object reply;
    reply["Command Status"]["Status"] = json::String(status);
    reply["Response Data"] = json::Object();
    return reply;
}

TEST(JsonWriter, ReplyLayout) {
    EXPECT_EQ("{\n"
              "\t\"Command Status\" : {\n"
              "\t\t\"Status\" : \"Success\"\n"
              "\t},\n"
              "\t\"Response Data\" : {}\n"
              "}",
              jsonText(reply("Success")));
}

TEST(JsonWriter, ScalarsAndArrays) {
    json::Array numbers;
    numbers.Insert(json::Number(1));
    numbers.Insert(json::Number(2));
    EXPECT_EQ("[\n\t1,\n\t2\n]", jsonText(numbers));
    EXPECT_EQ("[]", jsonText(json::Array()));
    EXPECT_EQ("{}", jsonText(json::Object()));
    // A negative Number is written as 255 whatever its size. This is not the low byte, which would
    // be 251 for -5. Number64 differs: with all bits set and no format argument it is written as
    // -1.
    EXPECT_EQ("255", jsonText(json::Number(-5)));
    EXPECT_EQ("255", jsonText(json::Number(255, 1)));
    // Format 1 would give 0xA in the text form, but JSON has no hexadecimal numbers, so the writer
    // uses decimal.
    EXPECT_EQ("10", jsonText(json::Number(10, 1)));
    EXPECT_EQ("-1", jsonText(json::Number64(0xFFFFFFFFFFFFFFFFULL)));
    EXPECT_EQ("12345678901", jsonText(json::Number64(12345678901ULL, 2)));
    EXPECT_EQ("true", jsonText(json::Boolean(true)));
    EXPECT_EQ("null", jsonText(json::Null()));
}

TEST(JsonWriter, SkippedMembersAndAmpersand) {
    json::Object only;
    only[json::kLegacyMessage] = json::String("legend");
    only[json::kLegacyMessage] = json::String("legend 2");
    // The object has members but all are skipped, so the braces stand on separate lines, unlike
    // the {} of an object without members.
    EXPECT_EQ("{\n}", jsonText(only));

    json::Object mixed;
    mixed["Begin Table"] = json::Null();
    mixed["Type&"] = json::String("x");
    mixed["End Table"] = json::Null();
    mixed[json::kLegacyMessage] = json::String("legend");
    mixed["Object Information"]["VD"] = json::Number(0);
    // Skipped members must leave no stray comma behind, whether they come first, in the middle or
    // just before the last one. The ampersand is dropped from the name Type&.
    EXPECT_EQ("{\n\t\"Type\" : \"x\",\n\t\"Object Information\" : {\n\t\t\"VD\" : 0\n\t}\n}",
              jsonText(mixed));
}

TEST(JsonWriter, StringEscapesKeepTheDocumentValid) {
    EXPECT_EQ("\"a\\\"b\\\\c\\nd\\te\\rf\\bg\\fh/i\"", jsonText(json::String("a\"b\\c\nd\te\rf\bg\fh/i")));
    // The explicit length of 4 carries the embedded zero byte into the string. A plain C string
    // would end there and lose the final x.
    EXPECT_EQ("\"\\u0001\\u001F\\u0000x\"", jsonText(json::String(std::string("\x01\x1f\0x", 4))));
    EXPECT_EQ("\"caf\xc3\xa9\"", jsonText(json::String("caf\xc3\xa9")));

    std::string every;
    // Starts at 1 because the zero byte is covered above. The ascending run places no lead byte
    // before a valid continuation, so the bytes from 0x80 up have to be escaped. The member name
    // holds a control byte and quotes, so names need escaping too.
    for (int c = 1; c < 256; ++c)
        every += static_cast<char>(c);
    json::Object object;
    object["all \x01 bytes \"quoted\""] = json::String(every);
    EXPECT_TRUE(outtest::JsonChecker::valid(jsonText(object)));
    // Also for a reader that insists on well-formed UTF-8.
    EXPECT_NO_THROW(nlohmann::json::parse(jsonText(object)));
}

TEST(JsonWriter, BytesOutsideWellFormedUtf8BecomeCodesOfTheirValue) {
    struct Case {
        const char* bytes;
        const char* written;
    };
    // Each byte that is not part of a well-formed sequence is escaped on its own with its value as
    // the code, so 0xE2 0x82 gives two escapes. Well-formed sequences pass through unchanged, even
    // next to a broken one.
    const Case cases[] = {
        {"\xff\xfe", "\\u00FF\\u00FE"},
        {"a\x80z", "a\\u0080z"},                              // lone continuation byte
        {"\xe2\x82", "\\u00E2\\u0082"},                       // sequence cut short by the end
        {"\xe2\x82z", "\\u00E2\\u0082z"},                     // ... and by a letter
        {"\xc0\xaf", "\\u00C0\\u00AF"},                       // overlong form of "/"
        {"\xe0\x80\xaf", "\\u00E0\\u0080\\u00AF"},            // overlong in three bytes
        {"\xed\xa0\x80", "\\u00ED\\u00A0\\u0080"},            // surrogate
        {"\xf4\x90\x80\x80", "\\u00F4\\u0090\\u0080\\u0080"}, // above U+10FFFF
        {"\xf5\x80", "\\u00F5\\u0080"},
        {"\xc3\xa9\xc3", "\xc3\xa9\\u00C3"},                              // well-formed, then cut
        {"\xed\x9f\xbf\xf4\x8f\xbf\xbf", "\xed\x9f\xbf\xf4\x8f\xbf\xbf"}, // U+D7FF, U+10FFFF
        {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        std::string text = jsonText(json::String(c.bytes));
        EXPECT_EQ(std::string("\"") + c.written + "\"", text);
        EXPECT_NO_THROW(nlohmann::json::parse(text));
    }
}

TEST(JsonWriter, DepthReturnsToZeroBetweenReplies) {
    json::Object nested;
    nested["a"]["b"]["c"] = json::Number(1);
    std::string first = jsonText(nested);
    // Depth left over from the first rendering would indent the second one further and make the
    // texts differ.
    EXPECT_EQ(first, jsonText(nested));
    EXPECT_EQ('{', first[0]);
}

// The document of a run that counted total replies and wrote the given number,
// ended as the controller loop ends a run (finish: finishDocument(true)).
std::string document(uint32_t total, int replies, bool finish = false) {
    outtest::resetOutputState();
    setOutputMode(1);
    getOutputSink().totalReplies = total;
    // Both counters start at the same value, as nothing has been written yet. Passing a total that
    // differs from the number of replies produces the miscounted runs below.
    getOutputSink().remainingReplies = total;
    outtest::StdoutCapture capture;
    // Even positions write Success and odd ones Failure, so the order of replies can be seen in
    // the text.
    for (int i = 0; i < replies; ++i)
        json::Writer::Write(reply(i % 2 ? "Failure" : "Success"));
    json::Writer::finishDocument(finish);
    std::string text = capture.text();
    outtest::resetOutputState();
    return text;
}

TEST(JsonDocument, EnvelopeForOneTwoAndThreeReplies) {
    const char* goldens[] = {"envelope-1.json", "envelope-2.json", "envelope-3.json"};
    for (int n = 1; n <= 3; ++n) {
        std::string text = document(static_cast<uint32_t>(n), n);
        EXPECT_EQ(outtest::golden(goldens[n - 1], text), text) << n << " replies";
        EXPECT_TRUE(outtest::JsonChecker::valid(text)) << text;
    }
    std::string two = document(2, 2);
    EXPECT_EQ(0u, two.find("{\n\"Controllers\":[\n{\n"));
    EXPECT_NE(std::string::npos, two.find("\n},\n{\n"));
    // The closing text is 6 characters long. As find returns the first match, a match at size
    // minus 6 proves that the envelope closes once, at the very end.
    EXPECT_EQ(two.size() - 6, two.find("}\n]\n}\n"));
}

TEST(JsonDocument, NoRepliesAndUncountedReplies) {
    // With nothing written, finishDocument(false) leaves the output empty, while
    // finishDocument(true) prints an envelope with an empty list.
    EXPECT_EQ("", document(3, 0));
    EXPECT_EQ("{\n\"Controllers\":[\n\n]\n}\n", document(3, 0, true)); // a JSON run still answers
    // Counters at 0: every reply is a document of its own.
    std::string text = document(0, 2);
    std::string single = document(1, 1);
    // Builds the expected second document from the first by swapping the 7 letters of Success for
    // Failure. The two complete documents follow each other directly.
    EXPECT_EQ(single + single.substr(0, single.find("Success")) + "Failure" +
                  single.substr(single.find("Success") + 7),
              text);
}

TEST(JsonDocument, MiscountedRepliesStayOneDocument) {
    // Fewer replies than counted: the end of the run closes the document.
    std::string fewer = document(3, 2);
    EXPECT_EQ(document(2, 2), fewer);
    // More replies than counted, and replies before the counters were set, join it.
    outtest::resetOutputState();
    setOutputMode(1);
    outtest::StdoutCapture capture;
    setReplyCounters(2);
    json::Writer::Write(reply("Success"));
    // Ending a command must not close the document here, because the next command's replies still
    // belong in the same list.
    json::Writer::endCommandOutput();
    setReplyCounters(1); // the next command list keeps the reply already written
    json::Writer::Write(reply("Failure"));
    json::Writer::Write(reply("Success"));
    json::Writer::endCommandOutput();
    json::Writer::finishDocument(true);
    std::string text = capture.text();
    outtest::resetOutputState();
    EXPECT_TRUE(outtest::JsonChecker::valid(text)) << text;
    // The parser throws if anything but whitespace follows the first value, so a second document
    // would fail here. The result must have one top-level key holding all three replies, in the
    // order written.
    auto parsed = nlohmann::json::parse(text);
    ASSERT_EQ(parsed.size(), 1u);
    ASSERT_EQ(parsed["Controllers"].size(), 3u);
    EXPECT_EQ(parsed["Controllers"][1]["Command Status"]["Status"], "Failure");
    EXPECT_EQ(text.substr(text.size() - 7), "}\n]\n}\n\n") << "the command's newline follows the document";
}

TEST(JsonDocument, SilentModePrintsNothing) {
    EXPECT_EQ("", render(reply("Success"), 0));
    EXPECT_EQ("", render(reply("Success"), 7));
}

TEST(JsonDocument, PagingDoesNotSplitTheDocument) {
    outtest::resetOutputState();
    setOutputMode(1);
    // A page of two lines is shorter than the reply, so the pager would have to stop inside the
    // document if it applied to JSON output.
    getOutputSink().pageLength = 2;
    outtest::StdinFeed keys("");
    outtest::StdoutCapture capture;
    json::Writer::Write(reply("Success"));
    std::string text = capture.text();
    outtest::resetOutputState();
    EXPECT_EQ(std::string::npos, text.find("Press Enter"));
    EXPECT_TRUE(outtest::JsonChecker::valid(text)) << text;
}

} // namespace
