// The firmware frame and the parameter kinds: frame layout per kind, kind
// codes, flags, lengths and the rules of the frame setters.
#include <cstring>
#include <gtest/gtest.h>

#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"
#include "transport/PellixItDp.h"

namespace {

// Reduces a pointer to the 32 bits that an address word in the frame is compared with. On a 64-bit
// build the upper half is dropped, so these tests don't check it.
uint32_t low32(const void* p) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p));
}

// Builds several frames because a single allocation could land on a 64 KiB boundary by chance.
TEST(QmxFrame, StartsOnA64KiBBoundaryCleared) {
    for (int i = 0; i < 4; ++i) {
        QmxFrame frame;
        ASSERT_NE(frame.getFrame(), nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(frame.getFrame()) % 0x10000, 0u);
        for (uint32_t b = 0; b < QmxFrame::kFrameSize; ++b)
            EXPECT_EQ(frame.getU8(b), 0) << b;
    }
}

// The setters drop a bad offset silently, so each rejected write is proved by reading back the
// bytes it would have changed.
TEST(QmxFrame, SettersIgnoreMisalignedAndOutOfRangeOffsets) {
    QmxFrame frame;
    frame.setU8(63, 0xAB);
    frame.setU8(64, 0xCD); // past the frame
    frame.setU16(2, 0x1234);
    frame.setU16(3, 0xFFFF); // odd
    frame.setU32(8, 0xA1B2C3D4);
    frame.setU32(10, 0xFFFFFFFF); // not a multiple of 4
    frame.setU32(64, 0xFFFFFFFF);
    // The first value goes to offset 16 and the second to 20. The rejected write at 20 would
    // therefore show up in the second value.
    frame.setU64(16, 0x11223344, 0x55667788);
    frame.setU64(20, 0xFFFFFFFF, 0xFFFFFFFF); // not a multiple of 8
    const uint8_t* f = frame.getFrame();
    EXPECT_EQ(f[63], 0xAB);
    EXPECT_EQ(f[64], 0); // the allocation continues behind the frame
    EXPECT_EQ(f[2], 0x34);
    EXPECT_EQ(f[3], 0x12);
    // Had the 16-bit write at offset 3 been accepted, it would have reached this byte as well.
    EXPECT_EQ(f[4], 0);
    EXPECT_EQ(frame.getU32(8), 0xA1B2C3D4u);
    // The word at 8 is stored low byte first as D4 C3 B2 A1, so the 16 bits at offset 10 are its
    // upper half, 0xA1B2.
    EXPECT_EQ(frame.getU16(10), 0xA1B2u); // unchanged by the misaligned write
    EXPECT_EQ(frame.getU32(16), 0x11223344u);
    EXPECT_EQ(frame.getU32(20), 0x55667788u);
    frame.clear();
    EXPECT_EQ(frame.getU32(16), 0u);
}

TEST(DcmdParams, ControllerInfoGetsDefaultsAndForcedMailboxByte) {
    uint8_t buffer[2384];
    // The length argument is 0, so the 2384 expected below comes from the opcode's defaults and
    // not from the size of the array.
    DcmdQmxDpParams params(HX_DCMD_CTRL_GET_INFO, 0, 0, 0, buffer, 0, 0, 0);
    EXPECT_EQ(params.getType(), kParamsDcmd);
    EXPECT_EQ(params.getFrameCmd(), 5u);
    EXPECT_EQ(params.getDataLength(), 2384u);
    EXPECT_EQ(params.getFlags(), 0x11);
    // The caller passed 0 in all three mailbox words. The default sets byte 0 to 1, which reads as
    // 1 in the little-endian word, and the frame must carry it at offset 28.
    EXPECT_EQ(params.getMboxWord0(), 1u);
    QmxFrame* f = params.getFrame();
    EXPECT_EQ(f->getU8(0), 5);
    EXPECT_EQ(f->getU8(2), 0xFF);
    EXPECT_EQ(f->getU8(7), 1);
    // The frame holds its own address here, so two frames with equal commands still differ in this
    // word.
    EXPECT_EQ(f->getU32(8), low32(f->getFrame()));
    EXPECT_EQ(f->getU16(16), 0x11);
    EXPECT_EQ(f->getU16(18), 0);
    EXPECT_EQ(f->getU32(20), 2384u);
    EXPECT_EQ(f->getU32(24), HX_DCMD_CTRL_GET_INFO);
    EXPECT_EQ(f->getU32(28), 1u);
    EXPECT_EQ(f->getU32(40), low32(buffer));
    EXPECT_EQ(f->getU32(44), 2384u);
    EXPECT_EQ(params.getControllerId(), nullptr);
}

TEST(DcmdParams, MailboxValueConstructorBuildsTheSameFrame) {
    HX_DCMD_MBOX mbox;
    mbox.w[0] = 0x00000004;
    mbox.w[1] = 0xAABBCCDD;
    mbox.w[2] = 7;
    DcmdQmxDpParams words(HX_DCMD_LD_DELETE, 4, 0xAABBCCDD, 7, nullptr, 0);
    DcmdQmxDpParams value(HX_DCMD_LD_DELETE, mbox, nullptr, 0);
    // Compares bytes 16 to 43: flags, length, opcode, mailbox and buffer address. Starting at 16
    // leaves out the frame's own address at 8, which differs between the two objects.
    EXPECT_EQ(std::memcmp(words.getFrame()->getFrame() + 16, value.getFrame()->getFrame() + 16, 28), 0);
    // LD delete forces byte 5 and keeps the caller's target id in byte 0.
    EXPECT_EQ(value.getMbox().b[0], 4);
    EXPECT_EQ(value.getMbox().b[5], 1);
    // Mailbox byte 5 is the second-lowest byte of word 1, so forcing it to 1 turns 0xAABBCCDD into
    // 0xAABB01DD.
    EXPECT_EQ(value.getMboxWord1(), 0xAABB01DDu);
    EXPECT_EQ(value.getDataLength(), 0u);
    EXPECT_EQ(value.getFlags(), 0x01);
}

TEST(DcmdParams, CallerLengthOnlyWhereTheTableAllowsIt) {
    DcmdQmxDpParams eventDefault(HX_DCMD_CTRL_EVENT_GET, 0, 0, 0, nullptr, 0);
    DcmdQmxDpParams eventSized(HX_DCMD_CTRL_EVENT_GET, 0, 0, 0, nullptr, 4096);
    DcmdQmxDpParams pdInfo(HX_DCMD_PD_GET_INFO, 0, 0, 0, nullptr, 100);
    EXPECT_EQ(eventDefault.getDataLength(), 20u);
    EXPECT_EQ(eventSized.getDataLength(), 4096u);
    EXPECT_EQ(eventSized.getFrame()->getU32(20), 4096u);
    EXPECT_EQ(pdInfo.getDataLength(), 512u);
    EXPECT_EQ(pdInfo.getFrame()->getU32(44), 512u);
    // The refused length stays readable for the caller, while the effective length and the frame
    // use the table's 512.
    EXPECT_EQ(pdInfo.getRequestedLength(), 100u);
}

TEST(DcmdParams, UnknownOpcodeReadsFromTheControllerWith65535) {
    DcmdQmxDpParams params(0x01FF0000, 0, 0, 0, nullptr, 12);
    EXPECT_EQ(params.getFlags(), 0x11);
    EXPECT_EQ(params.getDataLength(), 65535u);
    // Direction and length are resolved separately: this opcode gets flags 0x01 yet still falls
    // back to 65535 bytes.
    DcmdQmxDpParams aec(HX_DCMD_CTRL_AEC_SET, 0, 0, 0, nullptr, 0);
    EXPECT_EQ(aec.getFlags(), 0x01);
    EXPECT_EQ(aec.getDataLength(), 65535u);
}

TEST(DcmdPrvParams, PrivateDirectionAndLengthGeneralFlagsInTheFrame) {
    DcmdQmxDpPrvParams prv(0x010E0182, 0, 0, 0, nullptr, 0);
    DcmdQmxDpParams plain(0x010E0182, 0, 0, 0, nullptr, 0);
    // The object's flags and the frame's flags differ here on purpose: 0x09 from the accessor,
    // 0x11 at offset 16. Code that needs the private direction must ask the object.
    EXPECT_EQ(prv.getFlags(), 0x09);
    EXPECT_EQ(prv.getDataLength(), 8u);
    EXPECT_EQ(prv.getFrame()->getU16(16), 0x11); // built with the general tables
    // Unlike the flags, the private length does reach the frame, in both places that hold it.
    EXPECT_EQ(prv.getFrame()->getU32(20), 8u);
    EXPECT_EQ(prv.getFrame()->getU32(44), 8u);
    EXPECT_EQ(plain.getFlags(), 0x11);
    EXPECT_EQ(plain.getDataLength(), 65535u);
    // A private opcode without a row: from, 65535.
    DcmdQmxDpPrvParams none(0x01FF0001, 0, 0, 0, nullptr, 16);
    EXPECT_EQ(none.getFlags(), 0x11);
    EXPECT_EQ(none.getDataLength(), 65535u);
}

TEST(DcmdPrvParams, PrivateMailboxDefaultsOnlyWhenAsked) {
    DcmdQmxDpPrvParams prv(0x01170700, 0, 0, 0, nullptr, 0);
    EXPECT_EQ(prv.getMbox().b[4], 0);
    // Construction leaves the private default out, so a caller that needs it must make this call
    // itself.
    prv.setDefaultMbox();
    EXPECT_EQ(prv.getMbox().b[4], 1);
    DcmdQmxDpPrvParams other(0x0300E101, 0, 0, 0, nullptr, 0);
    other.setDefaultMbox();
    EXPECT_EQ(other.getMbox().b[2], 1);
    // The general default still applies at construction.
    DcmdQmxDpPrvParams info(HX_DCMD_CTRL_GET_INFO, 0, 0, 0, nullptr, 0);
    EXPECT_EQ(info.getMbox().b[0], 1);
}

TEST(DriverParams, TableClassWordAndTimeout) {
    uint8_t buffer[112];
    // Neither 99 nor 77 becomes the timeout, which is expected to be 180.
    DriverQmxDPParams params(0xF0010100, 1, 2, 3, buffer, 0, 99, 77);
    EXPECT_EQ(params.getType(), kParamsDriver);
    EXPECT_EQ(params.getDataLength(), 112u);
    EXPECT_EQ(params.getFlags(), 0x11);
    // The class word keeps the upper half of the opcode: 0xF0010100 gives 0xF0010000.
    EXPECT_EQ(params.getClassWord(), 0xF0010000u);
    EXPECT_EQ(params.getTimeout(), 180);
    EXPECT_EQ(params.getFrame()->getU8(7), 0);
    EXPECT_EQ(params.getFrame()->getU32(24), 0xF0010100u);
    EXPECT_EQ(params.getFrame()->getU32(36), 3u);
    // An unknown driver opcode differs from an unknown firmware one: its flags are 0x01 instead of
    // 0x11, and a nonzero caller length is accepted, as the 40 below shows.
    DriverQmxDPParams unknown(0xF0990000, 0, 0, 0, nullptr, 0);
    EXPECT_EQ(unknown.getFlags(), 0x01);
    EXPECT_EQ(unknown.getDataLength(), 65535u);
    DriverQmxDPParams sized(0xF0990000, 0, 0, 0, nullptr, 40);
    EXPECT_EQ(sized.getDataLength(), 40u);
}

TEST(DcdbParams, FrameAndCdbCap) {
    uint8_t cdb[20];
    for (int i = 0; i < 20; ++i)
        cdb[i] = static_cast<uint8_t>(0x10 + i);
    uint8_t buffer[36];
    DcdbQmxDpParams params(4, 9, 2, 20, cdb, 36, buffer, 2, 18, 0xCAFE, 0, 5);
    EXPECT_EQ(params.getType(), kParamsDcdb);
    // The CDB occupies offsets 32 to 47 and the buffer address follows at 48, so copying all 20
    // bytes would run into the address and length.
    EXPECT_EQ(params.getCdbLength(), 16);
    EXPECT_EQ(params.getFlags(), 0x11);
    EXPECT_EQ(params.getClassWord(), 5u);
    QmxFrame* f = params.getFrame();
    EXPECT_EQ(f->getU8(0), 4);
    EXPECT_EQ(f->getU8(1), 18);
    EXPECT_EQ(f->getU8(2), 0xFF);
    EXPECT_EQ(f->getU8(4), 9);
    EXPECT_EQ(f->getU8(5), 2);
    EXPECT_EQ(f->getU8(6), 16);
    EXPECT_EQ(f->getU8(7), 1);
    // No argument is 30, so the constructor supplies this value.
    EXPECT_EQ(f->getU16(18), 30);
    EXPECT_EQ(f->getU32(20), 36u);
    EXPECT_EQ(f->getU32(24), 0xCAFEu);
    EXPECT_EQ(f->getU8(32), 0x10);
    EXPECT_EQ(f->getU8(47), 0x1F);
    EXPECT_EQ(f->getU32(48), low32(buffer));
    EXPECT_EQ(f->getU32(52), 36u);
}

TEST(StpParams, FrameAndFisCap) {
    uint8_t fis[24] = {0x27, 0x80, 0xEC};
    // Marks the first byte beyond the 20 that fit, at frame offset 44 if it were copied.
    fis[20] = 0x99;
    uint8_t response[20];
    uint8_t buffer[512];
    StpQmxDpParams params(8, 11, 0, fis, 24, response, 512, buffer, 2, 0x1234, 0, 0, 0, 0);
    EXPECT_EQ(params.getType(), kParamsStp);
    EXPECT_EQ(params.getFisLength(), 20u);
    EXPECT_EQ(params.getFlags(), 0x11);
    QmxFrame* f = params.getFrame();
    EXPECT_EQ(f->getU8(0), 8);
    EXPECT_EQ(f->getU8(4), 11);
    EXPECT_EQ(f->getU8(7), 2);
    EXPECT_EQ(f->getU16(18), 30);
    EXPECT_EQ(f->getU8(24), 0x27);
    EXPECT_EQ(f->getU8(26), 0xEC);
    EXPECT_EQ(f->getU32(44), 0x1234u); // the byte past the 20 FIS bytes is not copied
    // Two address and length pairs close the frame: the response at 48 and the data at 56, ending
    // exactly at byte 64.
    EXPECT_EQ(f->getU32(48), low32(response));
    EXPECT_EQ(f->getU32(52), 20u);
    EXPECT_EQ(f->getU32(56), low32(buffer));
    EXPECT_EQ(f->getU32(60), 512u);
}

TEST(SmpParams, TimeoutIsAlways180) {
    uint8_t request[4] = {0x40, 0x00};
    uint8_t response[1032];
    SMPQmxDpParams params(7, 0x89ABCDEF, 0x01234567, 3, request, response, 4, 1032, 0, 64, 0, 0, 0);
    EXPECT_EQ(params.getType(), kParamsSmp);
    EXPECT_EQ(params.getTimeout(), 180);
    // The data length describes the response, whereas the buffer accessor returns the request. The
    // two must not be paired.
    EXPECT_EQ(params.getDataLength(), 1032u);
    EXPECT_EQ(params.getFlags(), 0x18); // bit 0 clear
    EXPECT_EQ(params.getBuffer(), request);
    // The address is passed and stored low word first, then joined as 0x01234567 above 0x89ABCDEF.
    EXPECT_EQ(params.getSasAddress(), 0x0123456789ABCDEFull);
    QmxFrame* f = params.getFrame();
    EXPECT_EQ(f->getU8(0), 7);
    EXPECT_EQ(f->getU8(2), 0);
    // An SMP frame leaves this word 0, where a DCMD frame stores its own address.
    EXPECT_EQ(f->getU32(8), 0u);
    EXPECT_EQ(f->getU16(18), 180);
    EXPECT_EQ(f->getU32(20), 1032u);
    EXPECT_EQ(f->getU32(24), 0x89ABCDEFu);
    EXPECT_EQ(f->getU32(28), 0x01234567u);
    EXPECT_EQ(f->getU32(32), low32(response));
    EXPECT_EQ(f->getU32(40), low32(request));
    EXPECT_EQ(f->getU32(44), 4u);
}

TEST(NvmeParams, Frame) {
    // At 212 bytes the block is larger than the whole 64-byte frame, so it cannot be carried
    // inline.
    uint8_t block[212] = {};
    uint8_t buffer[4096];
    NvmeQmxDpParams params(9, 0x21, sizeof(block), block, 4096, buffer, 2, 0x0102, 0, 0, 0, 0);
    EXPECT_EQ(params.getType(), kParamsNvme);
    EXPECT_EQ(params.getFlags(), 0x10);
    QmxFrame* f = params.getFrame();
    EXPECT_EQ(f->getU8(0), 9);
    // The target id is read as 16 bits here, while the DCDB and STP frames are checked with a
    // single byte at this offset.
    EXPECT_EQ(f->getU16(4), 0x21);
    EXPECT_EQ(f->getU8(7), 2);
    EXPECT_EQ(f->getU16(18), 30);
    EXPECT_EQ(f->getU32(20), 0x0102u);
    EXPECT_EQ(f->getU32(24), 4096u);
    EXPECT_EQ(f->getU32(28), low32(buffer));
    EXPECT_EQ(f->getU32(32), 4096u);
}

TEST(HbaParams, CarriesTheRecord) {
    QV_LIB_CMD_PARAM record = {};
    PellixItDpParams params(&record);
    EXPECT_EQ(params.getType(), kParamsHbaLib);
    // The parameters keep the caller's pointer and make no copy, so the record must outlive them.
    EXPECT_EQ(params.getRecord(), &record);
    EXPECT_EQ(params.getBuffer(), nullptr);
}

} // namespace
