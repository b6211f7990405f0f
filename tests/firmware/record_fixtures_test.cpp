// The truncated and corrupt records of tests/fixtures/records/, each fed to the
// decoder that must refuse it: the refusal is checked, and the sanitizer build
// shows that no decoder reads past the bytes it was given. Every file of the
// folder has its row here (the MPI configuration pages, mpi-*, in the HBA
// library's tests), so a new fixture cannot go untested.
#include <gtest/gtest.h>

#include <dirent.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "firmware/config/ConfigRecord.h"
#include "firmware/config/SavedConfig.h"
#include "firmware/controller/AdapterDataQmx.h"
#include "firmware/drive/DriveDecode.h"
#include "model/RaidManager.h"
#include "output/Json.h"
#include "tests/firmware/controller/FakeFirmware.h"
#include "tests/support/Support.h"
#include "transport/DcmdOpcodes.h"

namespace {

typedef std::vector<uint8_t> Bytes;

std::string fixtureFolder() {
    return support::sourceDir() + "/tests/fixtures/records/";
}

// The file's bytes in a buffer of exactly that size, so that a read past the
// end is a sanitizer report.
Bytes fixture(const std::string& name) {
    const std::string text = support::readFile(fixtureFolder() + name);
    return Bytes(text.begin(), text.end());
}

bool configRefused(const Bytes& bytes) {
    const HX_CONFIG_DATA* header = bytes.size() >= sizeof(HX_CONFIG_DATA)
                                       ? reinterpret_cast<const HX_CONFIG_DATA*>(bytes.data())
                                       : nullptr;
    ConfigRecord record(header, static_cast<uint32_t>(bytes.size()));
    return !record.isValid() && record.arrayCount() == 0 && record.ldCount() == 0 &&
           record.spareCount() == 0 && record.array(0) == nullptr && record.ld(0) == nullptr &&
           record.spare(0) == nullptr;
}

uint32_t loadLe32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
           static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

// A saved-configuration file is refused by its header check or, behind a sound
// header, by the check of its configuration part.
bool savedConfigRefused(const Bytes& bytes) {
    if (bytes.size() < kSavedHeaderSize)
        return true; // the reader takes no file shorter than the header
    if (checkSavedHeader(bytes.data(), bytes.size()) != 0)
        return true;
    const uint32_t size = loadLe32(bytes.data() + kSavedConfigSizeAt);
    const uint32_t checksum = loadLe32(bytes.data() + kSavedChecksumAt);
    return checkSavedConfig(bytes.data() + kSavedHeaderSize, size, checksum) == -1;
}

// A controller information record shorter than the record: the read fails,
// and so does a report section built on it.
bool ctrlInfoRefused(const Bytes& bytes) {
    fwtest::FakeFirmware firmware;
    fwtest::FakeController controller(&firmware);
    firmware.answer(HX_DCMD_CTRL_GET_INFO, bytes);
    bool refused = false;
    {
        AdapterDataQmx adapter(&controller, nullptr);
        HX_CTRL_INFO info;
        json::Object rows;
        refused = adapter.getControllerInfo(&info) != 0 && adapter.getShowVersion(&rows) != 0 &&
                  rows.Begin().isEnd();
    }
    RaidManager::releaseAll();
    return refused;
}

bool sasHoursRefused(const Bytes& bytes) {
    uint64_t hours = 77;
    return !drivedecode::sasPowerOnHours(bytes.data(), bytes.size(), &hours) && hours == 77;
}

bool temperatureRefused(const Bytes& bytes) {
    return drivedecode::logPageTemperature(bytes.data(), bytes.size()) == 0;
}

struct Refusal {
    const char* file;
    std::function<bool(const Bytes&)> refused;
};

const std::vector<Refusal>& refusals() {
    static const std::vector<Refusal> table = {
        {"ctrl-info-short-100.bin", ctrlInfoRefused},
        {"ctrl-info-short-2383.bin", ctrlInfoRefused},
        {"config-header-short-20.bin", configRefused},
        {"config-array-count-past-end.bin", configRefused},
        {"config-array-size-unusable.bin", configRefused},
        {"config-ld-size-short.bin", configRefused},
        {"config-truncated-1000.bin", configRefused},
        {"config-spare-size-odd-45.bin", configRefused},
        {"config-ld-size-odd-257.bin", configRefused},
        {"config-array-size-odd-289.bin", configRefused},
        {"saved-truncated-200.cfg", savedConfigRefused},
        {"saved-checksum-wrong.cfg", savedConfigRefused},
        {"saved-config-size-past-end.cfg", savedConfigRefused},
        {"selftest-short-11.bin", sasHoursRefused},
        {"selftest-page-length-4.bin", sasHoursRefused},
        {"temperature-short-9.bin", temperatureRefused},
        {"temperature-wrong-page.bin", temperatureRefused},
        {"ata-identify-short-93.bin",
         [](const Bytes& b) {
             char strings[68];
             std::memset(strings, 'x', sizeof(strings));
             return !drivedecode::ataIdentifyStrings(b.data(), b.size(), strings) && strings[0] == 'x';
         }},
        {"smart-short-13.bin",
         [](const Bytes& b) {
             uint64_t hours = 77;
             return !drivedecode::sataPowerOnHours(b.data(), b.size(), &hours) && hours == 77;
         }},
        {"vpd00-truncated-5.bin",
         [](const Bytes& b) {
             return !drivedecode::vpdPageListed(b.data(), b.size(), 0x80) &&
                    !drivedecode::vpdPageListed(b.data(), b.size(), 0x83);
         }},
    };
    return table;
}

TEST(RecordFixtures, EveryCorruptRecordIsRefused) {
    for (const Refusal& r : refusals()) {
        SCOPED_TRACE(r.file);
        const Bytes bytes = fixture(r.file);
        ASSERT_FALSE(bytes.empty()) << "no fixture " << fixtureFolder() << r.file;
        EXPECT_TRUE(r.refused(bytes));
    }
}

TEST(RecordFixtures, EveryFileOfTheFolderHasARow) {
    std::set<std::string> listed;
    for (const Refusal& r : refusals())
        listed.insert(r.file);
    DIR* folder = opendir(fixtureFolder().c_str());
    ASSERT_NE(folder, nullptr) << fixtureFolder();
    std::set<std::string> files;
    while (dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        // The MPI pages go to the HBA library's tests.
        if (name != "." && name != ".." && name != "README.md" && name.compare(0, 4, "mpi-") != 0)
            files.insert(name);
    }
    closedir(folder);
    EXPECT_EQ(files, listed);
    // Each file is described in the folder's table too.
    const std::string readme = support::readFile(fixtureFolder() + "README.md");
    for (const std::string& name : files)
        EXPECT_NE(readme.find("| `" + name + "` |"), std::string::npos)
            << name << " has no line in README.md";
}

// The same decoders accept the sound records the fixtures were cut from.
TEST(RecordFixtures, TheSoundOriginalsAreAccepted) {
    const std::string corpus = support::sourceDir() + "/tests/fuzz/corpus/";
    const std::string config = support::readFile(corpus + "config_record/standard.bin");
    Bytes bytes(config.begin(), config.end());
    EXPECT_FALSE(configRefused(bytes));
    const std::string saved = support::readFile(corpus + "saved_config/standard_with_ssc.cfg");
    EXPECT_FALSE(savedConfigRefused(Bytes(saved.begin(), saved.end())));
    const std::string selftest = support::readFile(corpus + "logpages/selftest");
    uint64_t hours = 0;
    EXPECT_TRUE(drivedecode::sasPowerOnHours(reinterpret_cast<const uint8_t*>(selftest.data()),
                                             selftest.size(), &hours));
    const std::string temperature = support::readFile(corpus + "logpages/temperature");
    EXPECT_NE(drivedecode::logPageTemperature(reinterpret_cast<const uint8_t*>(temperature.data()),
                                              temperature.size()),
              0);
}

} // namespace
