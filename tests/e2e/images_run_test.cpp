// show file=<image> through the binary: controller images (components, the
// SBR PnP ID, the package version), adapter firmware with and without NVDATA,
// a broken checksum, a complete flash image with its option ROMs, and the
// files that are no image at all. The images are built by the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/commands/system/ImageBuilder.h"
#include "tests/e2e/GoldenRunner.h"
#include "tests/e2e/KelvaneRun.h"

using e2e::Kelvane;

namespace {

std::string text(const imagetest::Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

imagetest::Bytes flipped(imagetest::Bytes bytes, size_t at) {
    bytes[at] ^= 0x01;
    return bytes;
}

imagetest::Bytes mpi2FirstHeader() {
    imagetest::Bytes b = imagetest::adapterFirmware(true);
    imagetest::adapterHeader(b, 0, fwimage::kMpi2Signature, 0x18000100, 0);
    return b;
}

TEST(ImagesRun, Golden) {
    struct Case {
        const char* name;
        imagetest::Bytes image; // empty: no file is written
        std::vector<std::string> args;
        int exitCode;
        const char* golden;
    } cases[] = {
        {"adapter firmware with NVDATA",
         imagetest::adapterFirmware(true),
         {"show", "file=img.bin", "J"},
         0,
         "images/it-nvdata.json"},
        {"adapter firmware without NVDATA",
         imagetest::adapterFirmware(false),
         {"show", "file=img.bin"},
         0,
         "images/it-no-nvdata.txt"},
        {"one byte flipped: the checksum fails",
         flipped(imagetest::adapterFirmware(true), 2000),
         {"show", "file=img.bin", "J"},
         0,
         "images/it-checksum.json"},
        {"complete flash image",
         imagetest::completeFlashImage(),
         {"show", "file=img.bin", "J"},
         0,
         "images/it-complete.json"},
        {"controller image",
         imagetest::standardControllerImage(),
         {"show", "file=img.bin", "J"},
         0,
         "images/controller.json"},
        {"an MPI 2 first header", mpi2FirstHeader(), {"show", "file=img.bin"}, 255, "images/it-cbb.txt"},
        {"no image at all",
         imagetest::Bytes(600, 0x42),
         {"show", "file=img.bin"},
         255,
         "images/not-an-image.txt"},
        {"missing file", {}, {"show", "file=img.bin"}, 255, "images/missing.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kelvane k;
        if (!c.image.empty()) {
            ASSERT_TRUE(simtest::writeFile(k.path("img.bin"), text(c.image)));
        }
        e2e::expectGolden(k(c.args), c.exitCode, c.golden);
    }
}

} // namespace
