// Worlds the simulator cannot use are refused alike and at once by the RAID
// library and by the adapters, whichever check refuses them (a file beside
// the world of the wrong kind, a file too large to be a world, bytes after
// the JSON, a controller, a RAID fault, an adapter or an adapter fault
// either stand-in cannot use): the run ends as on a world that is not JSON,
// with the simulator's reason, exit 26, no request reaching any controller or
// adapter and nothing changed. Worlds that are merely sparse stay usable.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <vector>

#include "tests/e2e/HbaCmdWorlds.h"
#include "tests/e2e/KelvaneRun.h"

namespace {

using e2e::Kelvane;
using hbaworlds::Json;

// The status that the journal has to show for every entry after its first when the world was
// refused.
const uint32_t kNotInitialised = 0x801A;

// Runs under a 2 GiB address-space limit, as a small host would; the
// sanitizer's shadow memory does not fit in one, so its build runs without.
simtest::RunResult runLimited(Kelvane& k, const std::vector<std::string>& args) {
#if defined(__SANITIZE_ADDRESS__)
    // This build makes the same run without the limit, so the memory use of a refusal is put to
    // the test in the other builds only.
    return k(args);
#else
    // The word after the script becomes $0, here the binary, and the arguments added below become
    // "$@", with their blanks kept by the quotes. The limit is counted in KiB: 2097152 KiB is 2
    // GiB. Through exec the binary takes the place of the shell, so the exit code is its own.
    std::vector<std::string> shell = {"-c", "ulimit -v 2097152 && exec \"$0\" \"$@\"", e2e::kelvaneBinary()};
    shell.insert(shell.end(), args.begin(), args.end());
    simtest::RunResult r = k.run("/bin/sh", shell);
    // Since the run goes through the shell, its output is passed through withOs() here. It can
    // then be compared with the output of the reference runs, which are started by calling the
    // Kelvane object directly.
    r.out = e2e::withOs(r.out);
    return r;
#endif
}

// A run's standard error with the simulator's reason in each of its lines
// put as "kelvane-sim: <reason>".
std::string withReason(const std::string& text) {
    std::string out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a line break is taken up to the end of the text. It gets a break in
        // the result like the others, so a missing final break alone makes no difference in a
        // comparison.
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // rfind() with position 0 looks at the start of the line only. "kelvane-sim: a.json: bad"
        // becomes "kelvane-sim: <reason>", while a line of the program itself is kept word for
        // word.
        out += (line.rfind("kelvane-sim: ", 0) == 0 ? "kelvane-sim: <reason>" : line) + "\n";
        start = end + 1;
    }
    return out;
}

std::string replaced(std::string text, const std::string& world) {
    // The search goes on behind the inserted path, not at its start. A path that itself contains
    // "@" would otherwise be replaced again and again without end. "@.lock: Is a directory" with
    // the world /tmp/w gives "/tmp/w.lock: Is a directory".
    for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + world.size()))
        text.replace(at, 1, world);
    return text;
}

// One world: the default world with an edit of its content, bytes after its
// JSON, or files made beside it; refused with reason ("@" the world's path),
// or usable (no reason) with that many controllers. A reason given in part
// is the start of the text.
struct Row {
    // Names the row in the trace of a failed check, so it should differ from row to row.
    std::string what;
    // Applied to a copy of the default world before it is turned into text. An empty function
    // leaves the content as it is.
    std::function<void(Json&)> edit;
    // Appended byte for byte after the dumped JSON, so it may hold NULs and bytes that are not
    // UTF-8.
    std::string suffix;
    // Called once the world and the files beside it are written, so that it can replace or resize
    // any of them.
    std::function<void(Kelvane&)> make;
    // Empty marks the row as usable, and the test then takes a different path: it checks the
    // number of controllers instead of the refusal.
    std::string reason;
    // Read for usable rows only. The default world gives 4: two RAID controllers and two adapters.
    int controllers = 4;
    // Texts in place of the edit's markers ("@TEXT@" put as a JSON text: its quotes go too).
    std::vector<std::pair<std::string, std::string>> texts;
    // Looked for anywhere in the first line of the standard error. It serves reasons whose middle
    // part, such as a line number, is not fixed by the row.
    std::string quoted; // a piece the reason holds beyond its start
};

// Builds a refused row. The reason starts with the world's path and a colon, so callers pass just
// what follows: "\"faults\" is not an array" is stored with "@: " in front.
Row content(const std::string& what, std::function<void(Json&)> edit, const std::string& reason) {
    Row row;
    row.what = what;
    row.edit = std::move(edit);
    row.reason = "@: " + reason;
    return row;
}

// Members set to a value, each refused with its reason: {pointer, JSON value, reason}.
using PointerRows = std::vector<std::tuple<std::string, std::string, std::string>>;
void addPointerRows(std::vector<Row>& r, const PointerRows& rows) {
    // Each value is JSON text and appears unchanged in the row's name. A text therefore needs its
    // own quotes: "\"x\"" sets a string, "7" sets a number.
    for (const auto& row : rows) {
        const Json::json_pointer at(std::get<0>(row));
        const std::string value = std::get<1>(row);
        // The edit runs long after this loop has ended, so it captures the pointer and the value
        // by copy. Indexing with a JSON pointer also creates a last member that is not there yet,
        // so a row can add a member as well as change one.
        r.push_back(content(
            std::get<0>(row) + " = " + value, [=](Json& w) { w[at] = Json::parse(value); },
            std::get<2>(row)));
    }
}

// The IT adapter's faults: a usable one first, so the bad one is fault 1.
Row adapterFault(const std::string& what, const std::string& fault, const std::string& reason) {
    // The bad fault stands at index 1, behind a good one, so the reason has to count its place
    // properly. The joint depends on the reason: "fault 1 is not an object" reads on directly,
    // while "fault 1: unknown member ..." takes a colon.
    return content(
        what,
        [fault](Json& w) {
            w["adapters"][0]["faults"] = Json::array({Json::parse(R"({"callback": "IOC_INFO", "call": 9,
                                                                       "status": "EAGAIN"})"),
                                                      Json::parse(fault)});
        },
        "adapter 0: fault 1" + std::string(reason.rfind("is not", 0) == 0 ? " " : ": ") + reason);
}

// A world no JSON value can make: the edit puts the marker where text goes.
Row withText(const std::string& what, std::function<void(Json&)> edit, const std::string& text,
             const std::string& reason, const std::string& quoted = "") {
    // The edit places the string "@TEXT@", and the test later swaps it, quotes included, in the
    // dumped text. This detour is needed because dump() throws on bytes that are not UTF-8, and it
    // lets a row put in an array as bare text.
    Row row = content(what, std::move(edit), reason);
    row.texts = {{"@TEXT@", text}};
    row.quoted = quoted;
    return row;
}

// The reason of bytes that are not UTF-8: the parser's, each such byte as \xNN.
const char* const kParseError = "[json.exception.parse_error.101] parse error at line ";

// Gives an array inside an array, as many as asked for: nested(3) is "[[[]]]". It is built as
// text, so no deep Json value has to be made and destroyed in the test itself.
std::string nested(size_t levels) {
    return std::string(levels, '[') + std::string(levels, ']');
}
const std::string kTooDeep = " levels deep, deeper than a world may be (at most 512 levels)";

Row trailing(const std::string& what, const std::string& suffix, const std::string& reason) {
    Row row;
    row.what = what;
    row.suffix = suffix;
    // An empty reason has to stay empty and not become a bare "@: ", as emptiness is what marks a
    // row as usable. A caller that passes none but expects a refusal sets the reason on the row
    // afterwards.
    row.reason = reason.empty() ? "" : "@: " + reason;
    return row;
}

// A file beside the world, in place of the one the default run left.
enum class Shape { Folder, Fifo, Link };
Row beside(const std::string& name, Shape shape) {
    Row row;
    // Both lists are indexed by the Shape, so they have to keep the order of its enumerators:
    // folder, FIFO, link.
    const char* kinds[] = {"a folder", "a FIFO", "a link"};
    const char* reasons[] = {"Is a directory", "not a regular file", "is a symbolic link"};
    row.what = "@." + name + " " + kinds[static_cast<int>(shape)];
    row.make = [name, shape](Kelvane& k) {
        std::string path = k.worldPath() + "." + name;
        // The test has already written a plain file under some of these names, and mkdir, mkfifo
        // and symlink all fail on a name that exists. For a name not there yet the failed unlink
        // does no harm, so its result is not looked at.
        unlink(path.c_str());
        // A failed assertion leaves this function only, not the test that calls it, so the test
        // looks for a fatal failure right after the call. The link points to a path that does not
        // exist, which lets the test see later whether something was created through it.
        if (shape == Shape::Folder)
            ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
        else if (shape == Shape::Fifo)
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        else
            ASSERT_EQ(symlink(k.path("elsewhere").c_str(), path.c_str()), 0);
    };
    // The reason names the file beside the world and not the world itself, so it starts with "@."
    // and the name: "@.clock: not a regular file".
    row.reason = "@." + name + ": " + reasons[static_cast<int>(shape)];
    return row;
}

Row usable(const std::string& what, std::function<void(Json&)> edit, const std::string& suffix,
           int controllers) {
    // The reason is left unset, and that is what makes the row a usable one.
    Row row;
    row.what = what;
    row.edit = std::move(edit);
    row.suffix = suffix;
    row.controllers = controllers;
    return row;
}

// A controller's drives, enclosures and fixtures of a kind their readers cannot take.
// Members of another kind than their readers take, each refused with its
// place, where they once read as absent: objects, list entries, numbers and
// texts, of controllers and of adapters.
void addKindRows(std::vector<Row>& r) {
    // The reasons name the place from the outside in: the controller or adapter, the member that
    // holds the bad one, then the bad one itself. An object or text is quoted by its key, a list
    // entry by its kind and index, as in "foreign 0".
    const PointerRows kinds = {
        {"/controllers/0/pci", "\"x\"", "controller 0: \"pci\" is not an object"},
        {"/controllers/0/info", "\"x\"", "controller 0: \"info\" is not an object"},
        {"/controllers/0/pci/slotNumber", "{}", "controller 0: pci: \"slotNumber\" is not a number"},
        {"/controllers/1/config/foreign/0", "\"x\"", "controller 1: config: foreign 0 is not an object"},
        {"/controllers/1/driver/version", "[]", "controller 1: driver: \"version\" is not a text"},
        {"/adapters/0/pci", "\"x\"", "adapter 0: \"pci\" is not an object"},
        {"/adapters/1/iocFacts", "\"x\"", "adapter 1: \"iocFacts\" is not an object"},
        {"/adapters/1/pci/deviceId", "{}", "adapter 1: pci: \"deviceId\" is not a number"},
        {"/adapters/0/driverVersion", "{}", "adapter 0: \"driverVersion\" is not a text"},
        {"/adapters/0/eventLog/entries/1", "\"x\"", "adapter 0: eventLog: entry 1 is not an object"},
    };
    addPointerRows(r, kinds);
    // null and the empty list are in the set because they are easily taken for "nothing given".
    // Both are refused like any other kind that is not an object.
    for (const char* value : {"\"x\"", "7", "true", "null", "[]"}) {
        r.push_back(content(
            std::string("adapter images of ") + value,
            [=](Json& w) { w["adapters"][0]["images"] = Json::parse(value); },
            "adapter 0: \"images\" is not an object"));
    }
    // false is left out of these values on purpose: it is the one value besides an object that is
    // accepted here, and a usable row further down covers it.
    for (const char* value : {"\"x\"", "7", "[]", "null", "true"}) {
        r.push_back(content(
            std::string("an adapter event log of ") + value,
            [=](Json& w) { w["adapters"][0]["eventLog"] = Json::parse(value); },
            "adapter 0: \"eventLog\" is not an object or false"));
    }
}

// Handles past 16 bits, and handles two devices, two volumes or two
// enclosures of one adapter share: the firmware would answer one for another.
void addHandleRows(std::vector<Row>& r) {
    // Cut down to 16 bits, these values would turn into small, plausible handles: 4294967298 and
    // 65538 into 2, 4294967305 and 65545 into 9, and 65536 into 0. The check has to look at the
    // full value before anything narrows it.
    const std::vector<std::tuple<std::string, std::string, std::string>> range = {
        {"/adapters/0/enclosures/1/handle", "4294967298", "adapter 0: enclosure 1: \"handle\""},
        {"/adapters/0/enclosures/1/sepHandle", "65536", "adapter 0: enclosure 1: \"sepHandle\""},
        {"/adapters/0/devices/1/enclosureHandle", "65538", "adapter 0: device 1: \"enclosureHandle\""},
        {"/adapters/0/devices/1/parentHandle", "4294967305", "adapter 0: device 1: \"parentHandle\""},
        {"/adapters/1/phys/0/attachedHandle", "65545", "adapter 1: phy 0: \"attachedHandle\""},
    };
    for (const auto& h : range) {
        const Json::json_pointer at(std::get<0>(h));
        // The text of the value is used twice, for the edit and inside the expected reason, so it
        // must be written just as the simulator prints it.
        const std::string value = std::get<1>(h);
        r.push_back(content(
            std::get<0>(h) + " " + value, [=](Json& w) { w[at] = Json::parse(value); },
            std::get<2>(h) + " " + value + " is not a handle (0..0xFFFE)"));
    }
    // The fault is laid on the later of the two: device 1 already has handle 10, so the reason is
    // about device 2 and points back to device 1.
    r.push_back(content(
        "two devices of one handle", [](Json& w) { w["adapters"][0]["devices"][2]["handle"] = 10; },
        "adapter 0: device 2: \"handle\" 10 is the handle of device 1 too"));
    // The handles are compared as numbers and not as written: the text "0x1" collides with the 1
    // of enclosure 0. The reason still quotes the text in its own form.
    r.push_back(content(
        "two enclosures of one handle", [](Json& w) { w["adapters"][0]["enclosures"][1]["handle"] = "0x1"; },
        "adapter 0: enclosure 1: \"handle\" \"0x1\" is the handle of enclosure 0 too"));
    // Active and foreign volumes share one set of handles within an adapter, so a volume of a
    // foreign configuration may not reuse 320, the handle of the active volume 0.
    r.push_back(content(
        "a foreign volume of an active volume's handle",
        [](Json& w) { w["adapters"][1]["raid"]["foreign"][0]["volumes"][0]["handle"] = 320; },
        "adapter 1: raid: foreign 0: volume 0: \"handle\" 320 is the handle of raid: volume 0 too"));
}

// Names used twice or left out, and references to nothing: each would
// answer for another object or for none.
void addNameRows(std::vector<Row>& r) {
    // The reason names the later entry and the earlier one it clashes with, or says that the
    // reference leads to nothing, as with enclosure 77. A physical disk belongs to one volume: [0,
    // 0] repeats a member within a volume, and [3, 1] takes disk 1 from the active volume 0.
    const PointerRows twice = {
        {"/controllers/0/config/virtualDrives/1/targetId", "0",
         "controller 0: config: virtualDrive 1: \"targetId\" 0 is the targetId of virtualDrive 0 too"},
        {"/controllers/0/drives/1/deviceId", "8",
         "controller 0: drive 1: \"deviceId\" 8 is the deviceId of drive 0 too"},
        {"/controllers/0/config/arrays/1/ref", "0",
         "controller 0: config: array 1: \"ref\" 0 is the ref of array 0 too"},
        {"/adapters/1/raid/physDisks/1/num", "0",
         "adapter 1: raid: physDisk 1: \"num\" 0 is the num of physDisk 0 too"},
        {"/adapters/1/raid/physDisks/1/handle", "10",
         "adapter 1: raid: physDisk 1: \"handle\" 10 is the handle of physDisk 0 too"},
        {"/adapters/0/devices/1/enclosureHandle", "77",
         "adapter 0: device 1: \"enclosureHandle\" 77 is the handle of no enclosure"},
        {"/adapters/0/devices/2/parentHandle", "8",
         "adapter 0: device 2: \"parentHandle\" 8 is the handle of no device"},
        {"/adapters/1/raid/volumes/0/members", "[0, 0]",
         "adapter 1: raid: volume 0: member 1 0 is the physical disk of raid: volume 0: member 0 too"},
        {"/adapters/1/raid/foreign/0/volumes/0/members", "[3, 1]",
         "adapter 1: raid: foreign 0: volume 0: member 1 1 is the physical disk of raid: volume 0: member 1 "
         "too"},
    };
    addPointerRows(r, twice);
    // The pointer leads to the object and the second text is the key to remove from it, unlike the
    // rows above, whose pointer leads to the member itself.
    const std::vector<std::tuple<std::string, std::string, std::string>> missing = {
        {"/adapters/0/devices/1", "handle", "adapter 0: device 1: \"handle\" is missing"},
        {"/adapters/1/devices/1", "handle", "adapter 1: device 1: \"handle\" is missing"},
        {"/adapters/1/raid/volumes/0", "handle", "adapter 1: raid: volume 0: \"handle\" is missing"},
        {"/adapters/1/raid/foreign/0/volumes/0", "handle",
         "adapter 1: raid: foreign 0: volume 0: \"handle\" is missing"},
        {"/adapters/0/enclosures/0", "handle", "adapter 0: enclosure 0: \"handle\" is missing"},
        {"/adapters/1/raid/physDisks/2", "num", "adapter 1: raid: physDisk 2: \"num\" is missing"},
        {"/controllers/0/drives/9", "deviceId", "controller 0: drive 9: \"deviceId\" is missing"},
        {"/controllers/0/enclosures/0", "id", "controller 0: enclosure 0: \"id\" is missing"},
        {"/controllers/0/config/virtualDrives/0", "targetId",
         "controller 0: config: virtualDrive 0: \"targetId\" is missing"},
        {"/controllers/1/config/foreign/0/arrays/0", "ref",
         "controller 1: config: foreign 0: array 0: \"ref\" is missing"},
    };
    for (const auto& row : missing) {
        const Json::json_pointer at(std::get<0>(row));
        const std::string key = std::get<1>(row);
        // The member is erased and not set to null, so the row tests a key that is truly absent.
        // The key is captured by copy because the edit runs after the loop.
        r.push_back(content(
            std::get<0>(row) + " without " + key, [=](Json& w) { w[at].erase(key); }, std::get<2>(row)));
    }
    // Two handles left out read as one absent handle each: still both missing.
    r.push_back(content(
        "two devices without a handle",
        [](Json& w) {
            // The reason has to be the missing handle of device 1, the first of the two, and not a
            // clash between two devices that seem to have the same handle.
            w["adapters"][0]["devices"][1].erase("handle");
            w["adapters"][0]["devices"][2].erase("handle");
        },
        "adapter 0: device 1: \"handle\" is missing"));
    // A foreign configuration names its own: the local configuration's target id is free in it.
    r.push_back(usable(
        "a foreign virtual drive of a local target id",
        [](Json& w) { w["controllers"][1]["config"]["foreign"][0]["virtualDrives"][0]["targetId"] = 0; }, "",
        4));
    // Decimal text with a leading zero is decimal: 13, no other device's 11.
    r.push_back(usable(
        "a device handle of \"013\"", [](Json& w) { w["adapters"][0]["devices"][1]["handle"] = "013"; }, "",
        4));
    // The limit belongs to the member and not to the kind of value: a drive's slot on a RAID
    // controller ends at 255, a device's slot on an adapter at 65535. Most rows sit one step
    // outside, such as 256, 65536, -1 or "0x100", which is 256.
    const PointerRows past = {
        {"/controllers/0/info/rocTemperature", "-1",
         "controller 0: info: \"rocTemperature\" -1 is not within 0..255"},
        {"/controllers/0/properties/rebuildRate", "256",
         "controller 0: properties: \"rebuildRate\" 256 is not within 0..255"},
        {"/controllers/0/pci/slotNumber", "\"0x100\"",
         "controller 0: pci: \"slotNumber\" \"0x100\" is not within 0..255"},
        {"/controllers/0/config/virtualDrives/1/targetId", "300",
         "controller 0: config: virtualDrive 1: \"targetId\" 300 is not within 0..255"},
        {"/controllers/0/drives/1/slot", "256", "controller 0: drive 1: \"slot\" 256 is not within 0..255"},
        {"/controllers/0/energyPack/temperature", "65536",
         "controller 0: energyPack: \"temperature\" 65536 is not within 0..65535"},
        {"/adapters/0/devices/1/slot", "-1", "adapter 0: device 1: \"slot\" -1 is not within 0..65535"},
    };
    addPointerRows(r, past);
    // The value is 2 to the power of 65. It is a floating-point number in the world, so the reason
    // shows it as 3.6893488147419103e+19. The expected text stops before the range, since a reason
    // given in part is compared as a start.
    r.push_back(content(
        "a number past 64 bits",
        [](Json& w) { w["controllers"][0]["drives"][0]["sectors"] = 36893488147419103232.0; },
        "controller 0: drive 0: \"sectors\" 3.6893488147419103e+19 is not within "));
}

void addDriveRows(std::vector<Row>& r) {
    // The bad drive is the second one, so the index in the reason has to be right and is not just
    // the 0 of a first entry.
    r.push_back(content(
        "a controller drive that is a text", [](Json& w) { w["controllers"][0]["drives"][1] = "x"; },
        "controller 0: drive 1 is not an object"));
    // This one changes controller 1, so the number of the controller in the reason is tested along
    // with the kind of the member.
    r.push_back(content(
        "a drive's sectors an object",
        [](Json& w) { w["controllers"][1]["drives"][0]["sectors"] = Json::object(); },
        "controller 1: drive 0: \"sectors\" is not a number"));
    // The kind is right here and the name is wrong, so the reason quotes the value, which the rows
    // about a wrong kind do not do.
    r.push_back(content(
        "a drive state of no name", [](Json& w) { w["controllers"][0]["drives"][0]["state"] = "Online"; },
        "controller 0: drive 0: \"state\" \"Online\" is not a known drive state"));
    r.push_back(content(
        "an enclosure's expander a text",
        [](Json& w) { w["controllers"][0]["enclosures"][0]["expander"] = "x"; },
        "controller 0: enclosure 0: \"expander\" is not an object"));
    r.push_back(content(
        "a fixture's data a number",
        [](Json& w) {
            // The outermost braces hold a single element, so the value becomes a list with one
            // fixture object in it. With one pair of braces fewer it would be the object itself,
            // and the row would test something else.
            w["controllers"][1]["fixtures"] = {{{"path", "scsi"}, {"data", 5}}};
        },
        "controller 1: fixture 0: \"data\" is not a text"));
}

// Builds the whole table anew at each call. The test picks rows by their index, so the order of
// the calls here decides which part runs a row, but not what is checked.
std::vector<Row> rows() {
    std::vector<Row> r;
    // Four names in three shapes give 12 rows, one for each file that the test lays beside the
    // world and each kind of thing that may stand in its place.
    for (const char* name : {"lock", "write.lock", "adapters.lock", "clock"}) {
        for (Shape shape : {Shape::Folder, Shape::Fifo, Shape::Link})
            r.push_back(beside(name, shape));
    }
    Row huge;
    huge.what = "a world of 5 GiB";
    // Growing a file with truncate writes no data, so the 5 GiB cost neither time nor disk space.
    // 5LL << 30 is 5368709120, the number in the reason, while the limit of 268435456 bytes is 256
    // MiB.
    huge.make = [](Kelvane& k) { ASSERT_EQ(truncate(k.worldPath().c_str(), 5LL << 30), 0); };
    huge.reason = "@: 5368709120 bytes, larger than a world may be (at most 268435456 bytes)";
    r.push_back(huge);
    r.push_back(trailing("a byte after the JSON", "\nx", ""));
    // The number of the line depends on how long the default world is, so the expected reason ends
    // just before it.
    r.back().reason = "@: [json.exception.parse_error.101] parse error at line "; // the world's last line
    // The length is given because a C string would end at the NUL. The four bytes are a line
    // break, the NUL and an empty object, so there is even valid JSON behind the NUL.
    r.push_back(trailing("a NUL after the JSON", std::string("\n\0{}", 4), "a NUL byte at offset "));
    r.push_back(trailing("a NUL alone after the JSON", std::string(1, '\0'), "a NUL byte at offset "));

    // The RAID library's content checks.
    r.push_back(content(
        "controllers not a list", [](Json& w) { w["controllers"] = 5; }, "\"controllers\" is not an array"));
    // The reason is about the world as a whole here, so it names the id and not the place of the
    // controller in the list.
    r.push_back(content(
        "a controller id used twice", [](Json& w) { w["controllers"][1]["id"] = 0; },
        "controller id 0 is used twice"));
    r.push_back(content(
        "a controller id of -1", [](Json& w) { w["controllers"][1]["id"] = -1; },
        "every controller needs an object with a numeric \"id\" from 0 to 0xFFFFFFFF (not -1)"));
    r.push_back(content(
        "a controller that is not an object", [](Json& w) { w["controllers"][1] = 1; },
        "controllers[1] is not an object"));
    // The flag is added at the end of the default list, which has 103 entries, so its index is
    // 103. A flag added to or removed from controller 0 of the default world changes the number in
    // this reason.
    r.push_back(content(
        "an unknown information flag",
        [](Json& w) { w["controllers"][0]["info"]["flags"].push_back("nosuch"); },
        "controller 0: info: flag 103 \"nosuch\" is not a known flag"));
    r.push_back(content(
        "information flags not a list", [](Json& w) { w["controllers"][1]["info"]["flags"] = "all"; },
        "controller 1: info: \"flags\" is not a list"));
    // The assignment replaces the whole list with a single entry, hence flag 0 in the reason,
    // unlike the row that appends to the information flags.
    r.push_back(content(
        "an unknown properties flag",
        [](Json& w) { w["controllers"][0]["properties"]["flags"] = {"nosuch"}; },
        "controller 0: properties: flag 0 \"nosuch\" is not a known flag"));
    r.push_back(content(
        "an unknown manufacturing flag", [](Json& w) { w["controllers"][0]["mfc"]["flags"] = {"nosuch"}; },
        "controller 0: mfc: flag 0 \"nosuch\" is not a known flag"));
    r.push_back(content(
        "an AEC state no firmware answers", [](Json& w) { w["controllers"][0]["aec"]["state"] = "paused"; },
        "controller 0: aec: \"state\" \"paused\" is not disabled, stopped or running"));
    r.push_back(content(
        "RAID faults not a list", [](Json& w) { w["faults"] = 5; }, "\"faults\" is not an array"));
    r.push_back(content(
        "a RAID fault that is not an object", [](Json& w) { w["faults"] = {5}; },
        "fault 0 is not an object"));
    r.push_back(content(
        "a RAID fault of an unknown command",
        [](Json& w) { w["faults"] = Json::parse(R"([{"command": "QV_NOSUCH", "status": 1}])"); },
        "fault 0: unknown command \"QV_NOSUCH\""));
    // A misspelt member is refused and not skipped over. Were it ignored, the fault would lose its
    // condition and apply to requests it was not written for.
    r.push_back(content(
        "a RAID fault of an unknown member",
        [](Json& w) { w["faults"] = Json::parse(R"([{"opcod": 1, "status": 1}])"); },
        "fault 0: unknown member \"opcod\""));
    r.push_back(content(
        "a RAID fault's call 0", [](Json& w) { w["faults"] = Json::parse(R"([{"call": 0, "status": 1}])"); },
        "fault 0: \"call\" 0 is not a call number from 1"));
    r.push_back(content(
        "a RAID fault's label not a text",
        [](Json& w) { w["faults"] = Json::parse(R"([{"label": 1, "status": 1}])"); },
        "fault 0: \"label\" is not a text"));
    // A fault has to change something, so one that merely says which request it is for is refused.
    // The reason lists the three members that count as an effect.
    r.push_back(content(
        "a RAID fault without effect", [](Json& w) { w["faults"] = Json::parse(R"([{"opcode": 1}])"); },
        "fault 0: no effect (status, busy or shortData)"));

    // The adapters' shape.
    r.push_back(content(
        "adapters not a list", [](Json& w) { w["adapters"] = 5; }, "\"adapters\" is not a list"));
    // null is not the same as leaving the member out: a world without "adapters" is usable, as a
    // row near the end of the table shows.
    r.push_back(content(
        "adapters of null", [](Json& w) { w["adapters"] = nullptr; }, "\"adapters\" is not a list"));
    r.push_back(content(
        "an adapter that is not an object", [](Json& w) { w["adapters"][1] = "IR"; },
        "adapter 1 is not an object"));
    r.push_back(content(
        "adapter faults not a list", [](Json& w) { w["adapters"][1]["faults"] = 5; },
        "adapter 1: \"faults\" is not a list"));
    // Its reason begins with "is not", so adapterFault() joins it without a colon. The next row
    // has the same wording but begins with the member's name, so it gets one.
    r.push_back(adapterFault("an adapter fault that is not an object", "5", "is not an object"));
    r.push_back(adapterFault("an after that is not an object", R"({"after": 5, "status": "EIO"})",
                             "\"after\" is not an object"));

    // Each member of an adapter fault the adapters cannot use.
    const std::vector<std::vector<std::string>> members = {
        {R"({"fucntion": 9, "status": "EIO"})", "unknown member \"fucntion\""},
        {R"({"function": 9, "stauts": "EIO"})", "unknown member \"stauts\""},
        {R"({"callback": "RESETT", "status": "EIO"})",
         "\"callback\" \"RESETT\" is not a callback name or a 32-bit number"},
        {R"({"callback": 4294967296, "status": "EIO"})",
         "\"callback\" 4294967296 is not a callback name or a 32-bit number"},
        {R"({"status": "EBUSY"})",
         "\"status\" \"EBUSY\" is not an errno name or a number from 1 to 2147483647"},
        {R"({"status": 0})", "\"status\" 0 is not an errno name or a number from 1 to 2147483647"},
        {R"({"status": 2147483648})",
         "\"status\" 2147483648 is not an errno name or a number from 1 to 2147483647"},
        {R"({"function": 256, "status": "EIO"})", "\"function\" 256 is not an 8-bit number"},
        {R"({"action": -1, "status": "EIO"})", "\"action\" -1 is not an 8-bit number"},
        {R"({"pageType": 1.5, "status": "EIO"})", "\"pageType\" 1.5 is not an 8-bit number"},
        {R"({"extPageType": true, "status": "EIO"})", "\"extPageType\" true is not an 8-bit number"},
        {R"({"pageNumber": "zz", "status": "EIO"})", "\"pageNumber\" \"zz\" is not an 8-bit number"},
        {R"({"handle": 65536, "status": "EIO"})", "\"handle\" 65536 is not a 16-bit number"},
        {R"({"function": 9, "iocStatus": "zz"})", "\"iocStatus\" \"zz\" is not a 16-bit number"},
        {R"({"function": 9, "logInfo": "0x100000000"})",
         "\"logInfo\" \"0x100000000\" is not a 32-bit number"},
        {R"({"function": 0, "scsiStatus": 256})", "\"scsiStatus\" 256 is not an 8-bit number"},
        {R"({"function": 0, "transferCount": -1})", "\"transferCount\" -1 is not a 32-bit number"},
        {R"({"call": 0, "status": "EIO"})", "\"call\" 0 is not a call number from 1"},
        {R"({"times": -1, "status": "EIO"})", "\"times\" -1 is not a count from 1"},
        {R"({"after": {"callback": "PCI_INFO"}, "afterCount": 0, "status": "EIO"})",
         "\"afterCount\" 0 is not a count from 1"},
        {R"({"match": "zz", "status": "EIO"})", "\"match\" \"zz\" is not hex bytes"},
        {R"({"function": 0, "sense": "70 0"})", "\"sense\" \"70 0\" is not hex bytes"},
        {R"({"label": 7, "status": "EIO"})", "\"label\" is not a text"},
        {R"({"after": {"status": "EIO"}, "status": "EIO"})", "after: unknown member \"status\""},
        {R"({"after": {"function": 300}, "status": "EIO"})",
         "after: \"function\" 300 is not an 8-bit number"},
        {R"({"after": {"callback": "PCI"}, "status": "EIO"})",
         "after: \"callback\" \"PCI\" is not a callback name or a 32-bit number"},
        {R"({"after": {"match": "0"}, "status": "EIO"})", "after: \"match\" \"0\" is not hex bytes"},
    };
    // The first text is the fault and also part of the row's name, the second its reason. The
    // numbers sit just outside their width: 256 for 8 bits, 65536 for 16, 4294967296 for 32, and
    // 2147483648 for a status. 1.5 and true are refused because a number has to be whole and
    // really a number.
    for (const auto& m : members)
        r.push_back(adapterFault("adapter fault " + m[0], m[0], m[1]));

    // Image sizes no flash holds (the default world's is 16 MiB), on either
    // kind of adapter: refused before any image is built, so never a hang
    // or an image of 4 GiB under the memory limit.
    const std::vector<std::pair<std::string, std::string>> firmwareSizes = {
        {"-1", "is not a size (0..0xFFFFFFFF)"},
        {"2147483648", "is larger than the flash (16777216)"},
        {"4294967296", "is not a size (0..0xFFFFFFFF)"},
        {"4294967295", "is larger than the flash (16777216)"},
        {"16777217", "is larger than the flash (16777216)"},
    };
    for (int adapter : {0, 1}) {
        // Two different reasons are kept apart: 4294967296 does not fit in 32 bits and is no size
        // at all, while 4294967295 is a size but exceeds the flash. 16777217 is a single byte more
        // than the 16 MiB flash.
        for (const auto& size : firmwareSizes) {
            r.push_back(content(
                "adapter " + std::to_string(adapter) + " firmware size " + size.first,
                [=](Json& w) {
                    w["adapters"][adapter]["images"]["firmware"]["size"] = Json::parse(size.first);
                },
                "adapter " + std::to_string(adapter) + ": images: firmware: \"size\" " + size.first + " " +
                    size.second));
        }
    }
    r.push_back(content(
        "a backup size of -1",
        [](Json& w) {
            // Two pairs of braces with a text first make an object with one member, {"size": -1}.
            // It replaces whatever was there, so the row does not depend on the default world
            // having a backup image.
            w["adapters"][0]["images"]["backup"] = {{"size", -1}};
        },
        "adapter 0: images: backup: \"size\" -1 is not a size (0..0xFFFFFFFF)"));
    r.push_back(content(
        "an MPB size of -1",
        [](Json& w) {
            w["adapters"][1]["images"]["mpb"] = {{"size", -1}};
        },
        "adapter 1: images: mpb: \"size\" -1 is not a size (0..0xFFFFFFFF)"));
    // 2 to the power of 32 is the first value past the range. The largest value within it,
    // 0xFFFFFFFF, is used by a usable row further down.
    r.push_back(content(
        "a flash size of 2^32", [](Json& w) { w["adapters"][0]["images"]["flash"]["size"] = 4294967296; },
        "adapter 0: images: flash: \"size\" 4294967296 is not a size (0..0xFFFFFFFF)"));
    r.push_back(content(
        "a flash of 4 MiB under a firmware image of 8 MiB",
        [](Json& w) {
            // 4 << 20 is 4194304 and 8 << 20 is 8388608. The firmware would fit in the default 16
            // MiB, so the row shows that it is measured against the flash size of its own adapter.
            w["adapters"][1]["images"]["flash"]["size"] = 4 << 20;
            w["adapters"][1]["images"]["firmware"]["size"] = 8 << 20;
        },
        "adapter 1: images: firmware: \"size\" 8388608 is larger than the flash (4194304)"));
    r.push_back(content(
        "an option ROM region of 257 images of 0xFFFF blocks",
        [](Json& w) {
            Json& rom = w["adapters"][0]["images"]["optionRom"];
            // The first image is copied until there are 257, and then all of them get the same
            // size. With blocks of 512 bytes that is 257 * 65535 * 512 = 8623357440 bytes, so the
            // sum has to be kept in more than 32 bits.
            while (rom.size() < 257)
                rom.push_back(rom[0]);
            for (Json& image : rom)
                image["blocks"] = "0xFFFF";
        },
        "adapter 0: images: \"optionRom\" of 8623357440 bytes is larger than the flash (16777216)"));
    // Images kept beside the world: each file a "kept" member names is
    // there, a regular file of its size, or the world names nothing.
    const Json keptBytes = {{"kept", 2 << 20}};
    // The file name is made up of the adapter's index, the image's place and the number in "kept".
    // The 2097152 in the names is the 2 << 20 of keptBytes, so the two have to be changed
    // together.
    const struct {
        const char* what;
        std::function<void(Json&)> edit;
        const char* file; // beside the world
        const char* place;
    } kept[] = {
        {"the firmware", [=](Json& w) { w["adapters"][1]["images"]["firmware"] = keptBytes; },
         "image.1.firmware.2097152", "adapter 1: images: firmware: \"kept\" 2097152"},
        {"an unfinished download",
         [=](Json& w) {
             w["adapters"][0]["flashed"] = {{"1", keptBytes}};
             // A total of 3 MiB with 2 MiB kept is what makes this download an unfinished one.
             // Just the kept part is compared with the file.
             w["adapters"][0]["flashed"]["1"]["total"] = 3 << 20;
         },
         "image.0.flashed.1.2097152", "adapter 0: flashed: 1: \"kept\" 2097152"},
        {"a raw image",
         [=](Json& w) {
             w["adapters"][0]["images"]["raw"] = {{"21", keptBytes}};
         },
         "image.0.raw.21.2097152", "adapter 0: images: raw: 21: \"kept\" 2097152"},
    };
    for (const auto& k : kept) {
        // These copies are captured by the functions stored in the rows. The helper below refers
        // to the loop's own entry instead, which is fine as it is called within the same pass.
        const std::string file = k.file, place = k.place;
        // Joins the entry's edit with a state of its file. content() puts the world's path in
        // front, and the reasons passed in name the file with a second "@", so the expected text
        // has two places to fill in.
        auto made = [&k](const std::string& what, std::function<void(Kelvane&)> make,
                         const std::string& reason) {
            Row row = content(what, k.edit, reason);
            row.make = std::move(make);
            return row;
        };
        // Returns a function that writes a file of the given size beside the world. The content
        // does not matter to these rows, so it is filled with x.
        auto sized = [file](size_t bytes) {
            return [file, bytes](Kelvane& k) {
                ASSERT_TRUE(simtest::writeFile(k.worldPath() + "." + file, std::string(bytes, 'x'), 0644));
            };
        };
        // Without a make function no file is created, so the world names an image that is not
        // there.
        r.push_back(made(std::string(k.what) + " kept without its file", nullptr,
                         place + ": @." + file + ": No such file or directory"));
        // The file is a regular one and readable, but 100 bytes are not the 2097152 that the world
        // says it kept.
        r.push_back(made(std::string(k.what) + " kept in a file of another size", sized(100),
                         place + ": @." + file + ": holds 100 bytes"));
        // beside() is used for its parts here: its function makes the folder, FIFO or link, and
        // its reason is placed behind the image's own place in the world.
        for (Shape shape : {Shape::Folder, Shape::Fifo, Shape::Link}) {
            Row row = beside(file, shape);
            r.push_back(
                made(std::string(k.what) + " kept in " + row.what, row.make, place + ": " + row.reason));
        }
        // The counterpart to the refusals: the same edit is accepted as soon as the file is a
        // regular one of exactly the size given.
        Row taken = usable(std::string(k.what) + " kept beside the world", k.edit, "", 4);
        taken.make = sized(2 << 20);
        r.push_back(taken);
    }
    // An image given as an object has to say how much is kept. An empty object says nothing, and
    // it is not read as an image of zero bytes.
    r.push_back(content(
        "a raw image of no bytes",
        [](Json& w) {
            w["adapters"][0]["images"]["raw"] = {{"21", Json::object()}};
        },
        "adapter 0: images: raw: \"21\" has no \"kept\" (a text holds the image's bytes, an object keeps "
        "them "
        "beside the world)"));
    // The key of a raw image is its type, a number from 0 to 255, so "x" cannot be one. The reason
    // is about the key, and no file is made for this row.
    r.push_back(content(
        "a raw image kept under a name that is no image type",
        [](Json& w) {
            w["adapters"][0]["images"]["raw"] = {{"x", {{"kept", 5}}}};
        },
        "adapter 0: images: raw: \"x\" keeps its image beside the world but is no image type (0 to 255)"));
    // The limit itself is allowed: 16 << 20 is 16777216, the size of the default flash, whereas
    // one byte more is among the refused sizes above.
    r.push_back(usable(
        "a firmware image as large as the flash",
        [](Json& w) { w["adapters"][1]["images"]["firmware"]["size"] = 16 << 20; }, "", 4));
    // The row is run under the 2 GiB limit like the others. It can only succeed if checking the
    // world and counting the controllers do not build this image in memory.
    r.push_back(usable(
        "a firmware image of almost 4 GiB in a flash of 4 GiB",
        [](Json& w) {
            w["adapters"][1]["images"]["flash"]["size"] = "0xFFFFFFFF";
            w["adapters"][1]["images"]["firmware"]["size"] = "0xFFFFFFF0";
        },
        "", 4));

    // Device handles the firmware cannot answer, on either kind of adapter
    // (0 the IT adapter, its expander first; 1 the IR adapter).
    const std::vector<std::tuple<int, int, std::string>> handles = {
        {0, 0, "65535"}, {0, 0, "4294967296"}, {0, 0, "-1"}, {1, 0, "4294967296"}, {1, 6, "65535"}};
    // 65535 is the first value outside the range, and 4294967296 is one that would turn into
    // handle 0 if it were cut to 16 bits. The device index is part of the reason, so both the
    // first device and a later one are tried.
    for (const auto& h : handles) {
        int adapter = std::get<0>(h), device = std::get<1>(h);
        const std::string value = std::get<2>(h);
        r.push_back(content(
            "adapter " + std::to_string(adapter) + " device " + std::to_string(device) + " handle " + value,
            [=](Json& w) { w["adapters"][adapter]["devices"][device]["handle"] = Json::parse(value); },
            "adapter " + std::to_string(adapter) + ": device " + std::to_string(device) + ": \"handle\" " +
                value + " is not a handle (0..0xFFFE)"));
    }

    // Adapter members of the wrong type, in its lists and in its RAID lists.
    r.push_back(content(
        "an adapter PHY that is a text", [](Json& w) { w["adapters"][0]["phys"][1] = "x"; },
        "adapter 0: phy 1 is not an object"));
    // An empty list is easily mistaken for an empty object, so it has a row of its own next to the
    // text.
    r.push_back(content(
        "an adapter PHY that is a list", [](Json& w) { w["adapters"][0]["phys"][1] = Json::array(); },
        "adapter 0: phy 1 is not an object"));
    r.push_back(content(
        "an adapter device that is a number", [](Json& w) { w["adapters"][1]["devices"][3] = 7; },
        "adapter 1: device 3 is not an object"));
    r.push_back(content(
        "adapter enclosures not a list", [](Json& w) { w["adapters"][0]["enclosures"] = true; },
        "adapter 0: \"enclosures\" is not a list"));
    // A null in a list counts as a wrong entry and is not passed over. The reason follows the
    // nesting down to the volume.
    r.push_back(content(
        "a foreign volume that is null",
        [](Json& w) { w["adapters"][1]["raid"]["foreign"][0]["volumes"][0] = nullptr; },
        "adapter 1: raid: foreign 0: volume 0 is not an object"));

    addDriveRows(r);
    addKindRows(r);
    addHandleRows(r);
    addNameRows(r);

    // RAID volume (active and foreign) and physical disk handles past 16 bits
    // or at 0xFFFF, which the firmware would answer as other devices.
    const std::vector<std::tuple<std::string, std::string, std::string>> raidHandles = {
        {"/adapters/1/raid/volumes/0/handle", "4294967296", "raid: volume 0"},
        {"/adapters/1/raid/volumes/0/handle", "65535", "raid: volume 0"},
        {"/adapters/1/raid/foreign/0/volumes/0/handle", "4294967296", "raid: foreign 0: volume 0"},
        {"/adapters/1/raid/physDisks/0/handle", "65535", "raid: physDisk 0"},
        {"/adapters/1/raid/physDisks/3/handle", "\"0x10000\"", "raid: physDisk 3"},
    };
    // The value goes into the reason as it stands, so the text "0x10000" is shown with its quotes
    // and the numbers without. That handle is 65536, the first that needs more than 16 bits.
    for (const auto& h : raidHandles) {
        const Json::json_pointer at(std::get<0>(h));
        const std::string value = std::get<1>(h);
        r.push_back(content(
            std::get<0>(h) + " " + value, [=](Json& w) { w[at] = Json::parse(value); },
            "adapter 1: " + std::get<2>(h) + ": \"handle\" " + value + " is not a handle (0..0xFFFE)"));
    }

    // Nesting deeper than a world may be, wherever it is.
    r.push_back(withText(
        "an array 100000 deep in an adapter's device",
        [](Json& w) { w["adapters"][0]["devices"][0]["deep"] = "@TEXT@"; }, nested(100000),
        "nested 100005" + kTooDeep));
    // The expected depth counts the levels around the value too: the world, the list of
    // controllers, the controller, its list of drives and the drive make 5, so the array of 100000
    // gives 100005.
    r.push_back(withText(
        "an array 100000 deep in a controller's drive",
        [](Json& w) { w["controllers"][0]["drives"][0]["deep"] = "@TEXT@"; }, nested(100000),
        "nested 100005" + kTooDeep));
    // At the top there is just the world's own object around the array, so the depth is 100001.
    r.push_back(withText(
        "an array 100000 deep at the top", [](Json& w) { w["deep"] = "@TEXT@"; }, nested(100000),
        "nested 100001" + kTooDeep));

    // Bytes that are not UTF-8: the reason quotes them readably.
    r.push_back(withText(
        "a VD name with byte 0xFF",
        [](Json& w) { w["controllers"][0]["config"]["virtualDrives"][0]["name"] = "@TEXT@"; },
        "\"sys\xfftem\"", kParseError, "\\xff"));
    // These are the two bytes C0 80, a longer form of NUL that UTF-8 does not allow. The "t" after
    // the escape matters: a C++ hex escape runs on for as long as hex digits follow, so a name
    // going on with a letter from a to f would be read differently.
    r.push_back(withText(
        "a VD name with an overlong NUL",
        [](Json& w) { w["controllers"][0]["config"]["virtualDrives"][0]["name"] = "@TEXT@"; },
        "\"sys\xc0\x80tem\"", kParseError, "\\xc0"));
    r.push_back(withText(
        "a driver version with byte 0xFE", [](Json& w) { w["adapters"][0]["driverVersion"] = "@TEXT@"; },
        "\"19.00\xfe\"", kParseError, "\\xfe"));
    // The marker stands as a key here. It is dumped with quotes like any other text, so the same
    // replacement works, and the new text brings its own quotes.
    r.push_back(withText(
        "a key with byte 0xFF", [](Json& w) { w["controllers"][1]["@TEXT@"] = 1; }, "\"k\xff\"", kParseError,
        "\\xff"));
    r.push_back(trailing("a byte 0xFF after the JSON", "\n\xff", kParseError));
    // trailing() has no parameter for the quoted piece, so it is set on the row just added. The
    // doubled backslash means that the reason must show the four characters \xff, not the raw
    // byte.
    r.back().quoted = "\\xff";

    // Worlds that stay usable.
    r.push_back(usable("JSON white space after the JSON", nullptr, " \n\t\r\n", 4));
    // Without the adapters two controllers are left, the RAID ones. Leaving the member out is
    // allowed, whereas null in its place is refused.
    r.push_back(usable(
        "no adapters", [](Json& w) { w.erase("adapters"); }, "", 2));
    r.push_back(usable(
        "no faults anywhere",
        [](Json& w) {
            // Both places that can hold faults are cleared: the list at the top of the world and
            // the one in each adapter.
            w.erase("faults");
            for (Json& a : w["adapters"])
                a.erase("faults");
        },
        "", 4));
    r.push_back(usable(
        "adapter faults of every member",
        [](Json& w) {
            // The row shows the forms a value may take: a number or a hex text, a callback by name
            // or by number, and hex bytes with blanks, colons or dashes between the pairs. An
            // empty "match" is accepted, while the half byte "0" is refused above. Handle "0xFFFF"
            // is fine in a fault, though no device may have it.
            w["adapters"][0]["faults"] = Json::parse(R"([{"callback": "MPI", "function": "0x07",
                "action": 0, "pageType": 15, "extPageType": 18, "pageNumber": 0, "handle": "0xFFFF",
                "match": "12 00", "call": 1000, "times": 1, "label": "late", "status": "ENOMEM",
                "iocStatus": "0x0020", "logInfo": "0x30010412", "scsiStatus": 2, "sense": "70:00-06",
                "transferCount": 0, "after": {"callback": 16, "function": 3, "action": 0, "pageType": 0,
                "extPageType": 0, "pageNumber": 0, "handle": 0, "match": ""}, "afterCount": 5}])");
        },
        "", 4));
    // false says that the adapter has no such page. It is accepted in place of the object, unlike
    // true and null.
    r.push_back(usable(
        "an adapter without the event log page", [](Json& w) { w["adapters"][0]["eventLog"] = false; }, "",
        4));
    // 0xFFFE is the top of the range and is given as a text, so the hex form is tried at the limit
    // too. The next value, 65535, is refused for this same device above.
    r.push_back(usable(
        "the highest device handle", [](Json& w) { w["adapters"][1]["devices"][6]["handle"] = "0xFFFE"; }, "",
        4));
    // Each member as deep as a world may be (512): a device's and a drive's
    // members add levels from 6, the top-level object's from 2.
    Row deepest = usable(
        "nesting as deep as a world may be, in an adapter, a controller and at the top",
        [](Json& w) {
            w["adapters"][0]["devices"][0]["deep"] = "@DEVICE@";
            w["controllers"][0]["drives"][0]["deep"] = "@DRIVE@";
            w["deep"] = "@TOP@";
        },
        "", 4);
    // The device and the drive lie 5 levels deep, so 5 + 507 = 512, and for the top member it is 1
    // + 511 = 512. One more level in any of the three would go past the limit.
    deepest.texts = {{"@DEVICE@", nested(507)}, {"@DRIVE@", nested(507)}, {"@TOP@", nested(511)}};
    r.push_back(deepest);
    return r;
}

// The table in four parts, each a test of its own, so that the sanitizer
// builds run them side by side.
const int kParts = 4;
// The parameter is the number of the part, from 0 up to kParts - 1.
class UnusableWorldTable : public ::testing::TestWithParam<int> {};

// First records how a broken world is answered, once for a RAID controller and once for an
// adapter. Then it writes each row's world, runs the same two commands and compares output,
// errors, calls and journal with that record, allowing only the reason to differ.
TEST_P(UnusableWorldTable, BothStandInsRefuseItAsAWorldThatIsNoJson) {
    // What a world that is not JSON gives: the reference every unusable world answers as.
    Kelvane reference;
    // prepare() returns the default world that all rows start from. It has to be taken before the
    // next step overwrites the world file of this object with text that is not JSON.
    const Json world = hbaworlds::prepare(reference);
    const std::string text = world.dump(2);
    // The object is opened and never closed, so the parser fails at the end of the text.
    reference.writeWorld("{\"format\": ");
    const std::vector<std::vector<std::string>> commands = {{"/c0", "restart"}, {"/c2", "restart"}};
    std::vector<simtest::RunResult> expected;
    std::vector<std::vector<std::string>> expectedCalls;
    for (const auto& command : commands) {
        // The calls are read directly after their run, in the same order as for the rows later on.
        // That way the entries with the same index belong together.
        expected.push_back(reference(command));
        expectedCalls.push_back(reference.calls());
        ASSERT_EQ(expected.back().exitCode, 26);
        // At least two lines are needed, or the later check that all lines give the same reason
        // would have nothing to compare.
        ASSERT_GE(std::count(expected.back().err.begin(), expected.back().err.end(), '\n'), 2);
        ASSERT_NE(
            expected.back().out.find("Description = Controller " + command[0].substr(2) + " not found\n"),
            std::string::npos)
            << expected.back().out;
    }

    const std::vector<Row> table = rows();
    // Part 1, for instance, takes the rows 1, 5, 9 and so on. Neighbouring rows are often of the
    // same cost, so this spreads the slow ones over the parts better than four blocks would.
    for (size_t at = static_cast<size_t>(GetParam()); at < table.size(); at += kParts) {
        const Row& row = table[at];
        SCOPED_TRACE(row.what);
        Kelvane k;
        k.linkLibrary(VMKMGMT_LIBRARY, "libvmkmgmt.so");
        // Each row edits its own copy, so no change carries over to the next one.
        Json edited = world;
        if (row.edit)
            row.edit(edited);
        std::string worldText = edited.dump(2) + row.suffix;
        for (const auto& text : row.texts) {
            // The marker is searched for with its quotes, so the string as a whole is replaced and
            // not just its content. If an edit forgot the marker, the assertion below stops the
            // test instead of running an unchanged world.
            const std::string marker = "\"" + text.first + "\"";
            size_t at = worldText.find(marker);
            ASSERT_NE(at, std::string::npos) << marker;
            worldText.replace(at, marker.size(), text.second);
        }
        k.writeWorld(worldText);
        // The files the default world's runs leave beside it.
        for (const char* name : {"lock", "write.lock", "adapters.lock", "clock"})
            simtest::writeFile(k.worldPath() + "." + name, std::string(8, '\0'), 0600);
        // This comes last because it may replace one of the files just written or change the size
        // of the world file itself.
        if (row.make)
            row.make(k);
        // An assertion that fails inside make() does not stop the test by itself. Without this
        // check the row would go on with a half-made world. The return ends the whole part, not
        // just the row.
        if (::testing::Test::HasFatalFailure())
            return;
        if (row.reason.empty()) {
            // Counting takes in the RAID controllers and the adapters alike, so one short run
            // shows that both accepted the world. Nothing may be written to the standard error.
            simtest::RunResult r = runLimited(k, {"show", "ctrlcount", "J"});
            EXPECT_EQ(r.exitCode, 0) << r.err;
            EXPECT_EQ(r.err, "");
            EXPECT_NE(r.out.find("\"Controller Count\" : " + std::to_string(row.controllers)),
                      std::string::npos)
                << r.out;
            continue;
        }
        // Taken after make(), so that its changes to the world file do not count, and before the
        // first run. It is compared with the state after both runs.
        struct stat before;
        ASSERT_EQ(stat(k.worldPath().c_str(), &before), 0);
        const std::string reason = replaced(row.reason, k.worldPath());
        std::string firstReason;
        for (size_t i = 0; i < commands.size(); ++i) {
            SCOPED_TRACE(commands[i][0]);
            simtest::RunResult r = runLimited(k, commands[i]);
            EXPECT_EQ(r.exitCode, 26) << r.err;
            EXPECT_EQ(r.out, expected[i].out);
            // The RAID library's start and each probe of the adapters give the reason.
            EXPECT_EQ(withReason(r.err), withReason(expected[i].err)) << r.err;
            // Position 0 means that the very first output is the reason. Just its start is
            // compared, which is why rows may leave off the end of a reason.
            EXPECT_EQ(r.err.find("kelvane-sim: " + reason), 0u) << r.err;
            if (!row.quoted.empty()) {
                EXPECT_NE(r.err.substr(0, r.err.find('\n')).find(row.quoted), std::string::npos) << r.err;
            }
            // The line keeps its line break, so that a longer line with the same beginning is not
            // counted as the same below.
            std::string line = r.err.substr(0, r.err.find('\n') + 1);
            size_t lines = static_cast<size_t>(std::count(r.err.begin(), r.err.end(), '\n'));
            size_t same = 0;
            // The first line is counted in the whole text and the number compared with that of the
            // line breaks. If they are equal, all lines are the same; one differing line leaves
            // the count short.
            for (size_t at = r.err.find(line); at != std::string::npos; at = r.err.find(line, at + 1))
                ++same;
            EXPECT_EQ(same, lines) << "every line gives the same reason: " << r.err;
            // The run on the RAID controller comes first and sets the reason; the run on the
            // adapter has to give the identical line.
            if (i == 0)
                firstReason = line;
            EXPECT_EQ(line, firstReason) << "the RAID-addressed run gave another reason";
            // No request reached a controller or an adapter.
            EXPECT_EQ(k.calls(), expectedCalls[i]);
            std::vector<Json> journal = k.journal();
            // The entry at index 0 is read next, so an empty journal is reported here and the loop
            // moves on to the next command.
            if (journal.empty()) {
                ADD_FAILURE() << "no journal";
                continue;
            }
            // The journal holds the reason without the prefix, which is 13 characters long, and
            // without the line break. "kelvane-sim: bad\n" has 17 characters, and 17 - 14 leaves
            // the 3 of "bad". The test of the length keeps the subtraction from going below zero.
            EXPECT_EQ(journal[0].value("error", ""),
                      line.size() > 14 ? line.substr(13, line.size() - 14) : "");
            // The first entry tells of the error, and the ones after it are the requests made all
            // the same. An entry without a status reads as 0 and so fails too.
            for (size_t j = 1; j < journal.size(); ++j)
                EXPECT_EQ(journal[j].value("status", 0u), kNotInitialised) << journal[j].dump();
        }
        struct stat after;
        ASSERT_EQ(stat(k.worldPath().c_str(), &after), 0);
        EXPECT_EQ(after.st_size, before.st_size);
        // Equal times, to the nanosecond and below to the second, show that the file was not
        // written again even with the same content, which the size alone would not tell.
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        // The path is the target of the links made by beside(). If it existed now, a run would
        // have opened a file through the link and created it there.
        EXPECT_NE(access(k.path("elsewhere").c_str(), F_OK), 0) << "nothing was made where a link points";
    }
}

INSTANTIATE_TEST_SUITE_P(UnusableWorldRun, UnusableWorldTable, ::testing::Range(0, kParts),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // The name becomes part of the test's name, where letters, digits and
                             // underscores are allowed, so "part0" to "part3" will do.
                             return "part" + std::to_string(info.param);
                         });

// The other commands that address the adapters, or the system, end alike on
// a world only the adapters' part of the check refuses.
TEST(UnusableWorldRun, EveryCommandEndsWithTheRefusal) {
    Kelvane k;
    Json world = hbaworlds::prepare(k);
    // The RAID library's own members are left as they were, so the refusal comes from the check of
    // the adapters' part. The world must be refused all the same for commands that do not address
    // an adapter.
    world["adapters"][0]["faults"] = Json::parse(R"([{"function": 9, "iocStatus": "zz"}])");
    k.writeWorld(world.dump(2));
    // This is the complete line with its line break, not just a start, and there is a single fault
    // here, so its index is 0.
    const std::string reason = "kelvane-sim: " + k.worldPath() +
                               ": adapter 0: fault 0: \"iocStatus\" \"zz\" is not a 16-bit number\n";
    // Each command stands with a piece of the output it has to give. The system commands still
    // answer, with no controllers counted, and the addressed ones say that the controller was not
    // found, in the form of their output mode.
    const std::vector<std::pair<std::vector<std::string>, std::string>> runs = {
        {{"show"}, "Number of Controllers = 0\n"},
        {{"show", "all", "J"}, "\"Number of Controllers\" : 0,"},
        {{"/c2", "show", "J"}, "\"Description\" : \"Controller 2 not found\""},
        {{"/c3", "show"}, "Description = Controller 3 not found\n"},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.first[0] + (run.first.size() > 1 ? " " + run.first[1] : ""));
        simtest::RunResult r = k(run.first);
        // The exit code is 26 even where the output itself looks like a normal answer with zero
        // controllers, so a script can tell the two apart.
        EXPECT_EQ(r.exitCode, 26);
        EXPECT_EQ(r.err.find(reason), 0u) << r.err;
        EXPECT_NE(r.out.find(run.second), std::string::npos) << r.out;
        // No journal line may name "hba" as its library. A line without that member reads as an
        // empty text and passes.
        for (const Json& line : k.journal())
            EXPECT_NE(line.value("lib", ""), "hba") << line.dump();
    }
}

} // namespace
