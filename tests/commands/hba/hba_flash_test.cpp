// The adapter firmware flash processor against a fake library: what it does
// when the controller information it reads for the version rules fails.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "commands/hba/HbaLibCommands.h"
#include "commands/hba/ITCtFlshCp.h"
#include "grammar/TokenCodes.h"
#include "tests/commands/hba/HbaFixture.h"
#include "transport/abi/LibCmdRecord.h"

namespace {

const uint32_t kCtrlId = 5;
const uint8_t kFlash = 3;

struct FakeLibrary {
    int infoReads = 0;
    std::vector<std::vector<uint8_t>> flashed; // the data of each flash command

    uint32_t answer(QV_LIB_CMD_PARAM* r) {
        if (r->cmdType == QV_SYSTEM_CMD_TYPE)
            return 0;
        if (r->ctrlId != kCtrlId)
            return QV_ERR_INVALID_CTRL;
        if (r->cmdType == QV_CTRL_CMD_TYPE && r->cmd == QV_GET_CTRL_INFO) {
            ++infoReads;
            return QV_ERR_INVALID_COMMAND;
        }
        if (r->cmdType == QV_CTRL_CMD_TYPE && r->cmd == kFlash) {
            if (!r->pData)
                return QV_ERR_NULL_POINTER;
            const uint8_t* data = static_cast<const uint8_t*>(r->pData);
            flashed.emplace_back(data, data + r->dataSize);
            return 0;
        }
        return QV_ERR_INVALID_COMMAND;
    }
};

FakeLibrary gLibrary;
uint32_t entry(QV_LIB_CMD_PARAM* record) {
    return gLibrary.answer(record);
}

// An IT firmware image that passes the signature and checksum checks: the
// second word clear, the version header at 0x100 (major 24), the last word
// making the words add up to 0.
std::vector<uint8_t> validImage() {
    std::vector<uint8_t> image(0x400);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<uint8_t>(i * 7 + 3);
    hba::putU32(&image[4], 0);
    hba::putU32(&image[44], 0x100);
    image[0x117] = 0x18;
    hba::putU32(&image[image.size() - 4], 0);
    uint32_t sum = 0;
    for (size_t i = 0; i < image.size(); i += 4)
        sum += loadLe32(&image[i]);
    hba::putU32(&image[image.size() - 4], 0u - sum);
    return image;
}

class HbaFlashProcessor : public hbatest::Fixture {
protected:
    HbaFlashProcessor() : Fixture(kCtrlId, 2) {}
    void SetUp() override {
        gLibrary = FakeLibrary();
        begin(&entry);
        // One file per test process: ctest runs the cases side by side.
        path = testing::TempDir() + "hba_flash_image_" + std::to_string(getpid()) + ".bin";
        image = validImage();
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(std::fwrite(image.data(), 1, image.size(), f), image.size());
        std::fclose(f);
    }
    void TearDown() override {
        std::remove(path.c_str());
        Fixture::TearDown();
    }
    bool has(const std::string& text) const { return printed.find(text) != std::string::npos; }

    std::string path;
    std::vector<uint8_t> image;
};

// Without the adapter's versions an image cannot be told from an older one:
// refused before any flash command unless noverchk, which flashes it whole.
TEST_F(HbaFlashProcessor, UnreadableControllerInformationNeedsNoverchk) {
    const struct {
        const char* label;
        bool noverchk;
        int result;
        const char* status;
        const char* description;
        size_t flashes;
    } cases[] = {
        {"checked", false, -1, "Failure",
         "Failed to get controller information. The firmware is not flashed.", 0},
        {"noverchk", true, 0, "Success", "Firmware Flash Successful", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        SetUp();
        cmd.getKeyValueList()->clear();
        values.clear();
        option(TOKEN_FILEPATH, path);
        if (c.noverchk)
            option(TOKEN_NOVERCHK, "");
        ITCtFlshCp processor;
        EXPECT_EQ(run(processor), c.result) << printed;
        EXPECT_EQ(gLibrary.infoReads, 1);
        EXPECT_TRUE(has(std::string("\"Status\" : \"") + c.status + "\"")) << printed;
        EXPECT_TRUE(has(std::string("\"Description\" : \"") + c.description + "\"")) << printed;
        ASSERT_EQ(gLibrary.flashed.size(), c.flashes);
        if (c.flashes) {
            EXPECT_EQ(gLibrary.flashed[0], image);
        }
    }
}

} // namespace
