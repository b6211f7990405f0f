// The controller's firmware flash transfer reads the members a world holds
// (the open flag, the size, the pieces, the count of closes, the scripted
// open) in every form a number of the world takes: "0x" and decimal text
// answer as the numbers they are, where the JSON library's own getters once
// ended the run on them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "sim/Dcmd.h"
#include "sim/SimStatus.h"
#include "sim/World.h"

namespace {

using sim::Json;

const uint32_t kClose = 0x010F0400, kOpen = 0x010F0100, kDownload = 0x010F0200, kFlash = 0x010F0300;
const char* const kForceFlash = "adapterOperations3.supportForceFlash";

struct Transfer {
    sim::World world;
    Json controller;

    // One DCMD of the transfer; mbox0 its mailbox word 0, length the bytes sent.
    uint32_t send(uint32_t opcode, uint32_t mbox0 = 0, uint32_t length = 0) {
        sim::DcmdHandler handler = sim::dcmdTable().find(opcode);
        if (!handler) {
            ADD_FAILURE() << "no handler of " << opcode;
            return ~0u;
        }
        sim::DcmdRequest request;
        request.opcode = opcode;
        request.mbox[0] = mbox0;
        request.length = length;
        request.in.assign(length, 0x5A);
        std::vector<uint8_t> reply;
        sim::DcmdContext context{world, controller, request, reply};
        return handler(context);
    }
    Json& state() { return controller["flashTransfer"]; }
};

TEST(FlashTransfer, MembersWrittenAsNumberTextAnswerAsTheirNumbers) {
    struct Form {
        const char* name;
        // A flag each way, the image's size, half of it, one byte more, a
        // count of closes and a file's size.
        Json yes, no, size, half, beyond, closes, cut;
    };
    const Form forms[] = {
        {"hex text", "0x1", "0x0", "0x10000", "0x8000", "0x10001", "0x2", "0x10"},
        {"decimal text", "1", "0", "65536", "32768", "65537", "2", "16"},
    };
    for (const Form& f : forms) {
        SCOPED_TRACE(f.name);
        Json open = {
            {"open", f.yes},
            {"size", f.size},
            {"closes", f.closes},
            {"pieces", {{{"offset", "0"}, {"length", f.half}}, {{"offset", f.half}, {"length", f.half}}}}};
        // Open: a piece is taken, and the two pieces written cover the size.
        Transfer piece;
        piece.controller["flashTransfer"] = open;
        EXPECT_EQ(piece.send(kDownload, 65536, 512), sim::kFwSuccess);
        EXPECT_EQ(piece.state()["pieces"].size(), 3u);
        Transfer flash;
        flash.controller["flashTransfer"] = open;
        EXPECT_EQ(flash.send(kFlash), sim::kFwSuccess);
        EXPECT_EQ(flash.state()["flashed"]["complete"], true);
        EXPECT_EQ(flash.send(kClose), sim::kFwSuccess);
        EXPECT_EQ(flash.state()["closes"], 3);
        // Closed: neither a piece nor a flash is taken.
        Transfer closed;
        closed.controller["flashTransfer"] = open;
        closed.state()["open"] = f.no;
        EXPECT_EQ(closed.send(kDownload, 0, 512), sim::kFwInvalidArguments);
        EXPECT_EQ(closed.send(kFlash), sim::kFwInvalidArguments);
        // A size the pieces do not cover is no image to flash.
        Transfer larger;
        larger.controller["flashTransfer"] = open;
        larger.state()["size"] = f.beyond;
        EXPECT_EQ(larger.send(kFlash), sim::kFwInvalidArguments);
        // The scripted open: the file cut to its size, the force flag dropped.
        char path[] = "/tmp/kelvane-flash-XXXXXX";
        int fd = mkstemp(path);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, 100000), 0);
        close(fd);
        Transfer scripted;
        scripted.controller["info"]["flags"] = {kForceFlash, "adapterOperations2.supportResetNow"};
        scripted.controller["flashTransfer"] = {{"dropForceOnOpen", f.yes},
                                                {"resizeOnOpen", {{"path", path}, {"size", f.cut}}}};
        EXPECT_EQ(scripted.send(kOpen, 65536), sim::kFwSuccess);
        struct stat info;
        ASSERT_EQ(stat(path, &info), 0);
        EXPECT_EQ(info.st_size, 16);
        unlink(path);
        EXPECT_EQ(scripted.controller["info"]["flags"], Json({"adapterOperations2.supportResetNow"}));
        Transfer kept;
        kept.controller["info"]["flags"] = {kForceFlash};
        kept.controller["flashTransfer"] = {{"dropForceOnOpen", f.no}};
        EXPECT_EQ(kept.send(kOpen, 65536), sim::kFwSuccess);
        EXPECT_EQ(kept.controller["info"]["flags"], Json({kForceFlash}));
    }
}

} // namespace
