// Command parameter objects and the firmware frames they build. Frame offsets
// are bytes from the frame start; address fields hold the low 32 bits.
#include "transport/DpParams.h"

#include <cstring>
#include <new>

#include "base/ByteOrder.h"
#include "transport/DcmdTables.h"
#include "transport/ReadLengths.h"

namespace {

// Frame offsets shared by the kinds (a kind-specific meaning is noted per builder).
enum : uint32_t {
    kFrameCmd = 0,
    kFrameSenseLength = 1,
    kFrameStatusFill = 2, // 0xFF for DCMD, driver, DCDB and STP
    kFrameTarget = 4,
    kFrameLun = 5,
    kFrameCdbLength = 6,
    kFrameSgeCount = 7,
    kFrameSelfAddress = 8,
    kFrameFlags = 16,
    kFrameTimeout = 18,
    kFrameDataLength = 20,
    kFrameOpcode = 24,
    kFrameMbox = 28,
    kFrameDcmdBuffer = 40,
    kFrameDcmdLength = 44,
};

HX_DCMD_MBOX makeMbox(uint32_t w0, uint32_t w1, uint32_t w2) {
    HX_DCMD_MBOX mbox;
    mbox.w[0] = w0;
    mbox.w[1] = w1;
    mbox.w[2] = w2;
    return mbox;
}

// The DCMD-shaped frame of DCMD, private DCMD and driver commands.
void buildDcmdShapedFrame(QmxFrame* frame, uint8_t sgeCount, uint16_t flags, uint32_t dataLength,
                          uint32_t opcode, const HX_DCMD_MBOX& mbox, uint32_t bufferAddress,
                          uint32_t selfAddress) {
    frame->setU8(kFrameCmd, kFrameCmdDcmd);
    frame->setU8(kFrameStatusFill, 0xFF);
    frame->setU8(kFrameSgeCount, sgeCount);
    frame->setU32(kFrameSelfAddress, selfAddress);
    frame->setU16(kFrameFlags, flags);
    frame->setU16(kFrameTimeout, 0);
    frame->setU32(kFrameDataLength, dataLength);
    frame->setU32(kFrameOpcode, opcode);
    for (uint32_t i = 0; i < 3; ++i)
        frame->setU32(kFrameMbox + 4 * i, mbox.w[i]);
    frame->setU32(kFrameDcmdBuffer, bufferAddress);
    frame->setU32(kFrameDcmdLength, dataLength);
}

} // namespace

// ---------------------------------------------------------------------------

QmxDpParams::QmxDpParams(uint32_t frameCmd, void* buffer)
    : DpParams(buffer), frameCmd(frameCmd), frame(new (std::nothrow) QmxFrame()) {}

QmxDpParams::~QmxDpParams() {
    delete frame;
}

uint32_t QmxDpParams::addressLow(const void* address) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address));
}

// ---------------------------------------------------------------------------

DcmdQmxDpParams::DcmdQmxDpParams(uint32_t opcode, uint32_t mbox0, uint32_t mbox1, uint32_t mbox2,
                                 void* buffer, uint32_t dataLength, uint16_t timeout, uint32_t classWord)
    : DcmdQmxDpParams(opcode, makeMbox(mbox0, mbox1, mbox2), buffer, dataLength, timeout, classWord) {}

DcmdQmxDpParams::DcmdQmxDpParams(uint32_t opcode, const HX_DCMD_MBOX& mailbox, void* buffer,
                                 uint32_t dataLength, uint16_t timeout, uint32_t classWord)
    : QmxDpParams(kFrameCmdDcmd, buffer), opcode(opcode), mbox(mailbox), dataLength(dataLength),
      timeout(timeout), classWord(classWord) {
    // Both calls bind to this class's versions while it is being constructed.
    setDefaultMbox();
    buildFrame();
}

void DcmdQmxDpParams::setDefaultMbox() {
    int byte = dcmdtables::generalMboxDefault(opcode);
    if (byte >= 0)
        mbox.b[byte] = 1;
}

uint32_t DcmdQmxDpParams::getDataLength() {
    return dcmdtables::resolveGeneral(opcode, dataLength).length;
}

uint16_t DcmdQmxDpParams::getFlags() {
    return makeFlagsWord(true, dcmdtables::resolveGeneral(opcode, dataLength).direction);
}

bool DcmdQmxDpParams::answerHolds(uint32_t expected) {
    if (!expected || transferred == kTransferNotReported)
        return true;
    const uint32_t delivered = transferred < expected ? transferred : expected;
    const uint32_t mbox0 = mbox.w[0], mbox1 = mbox.w[1];
    if (!readlengths::findShape(opcode, mbox0, mbox1) && !readlengths::findShorter(opcode, mbox0, mbox1))
        return delivered >= expected;
    return delivered >= readlengths::dcmdRequired(opcode, mbox0, mbox1,
                                                  flagsDirection(getFlags()) == kDirBoth,
                                                  static_cast<const uint8_t*>(buffer), delivered, expected);
}

void DcmdQmxDpParams::buildFrame() {
    if (!hasFrame())
        return;
    buildDcmdShapedFrame(frame, 1, getFlags(), getDataLength(), opcode, mbox, addressLow(buffer),
                         addressLow(frame->getFrame()));
}

// ---------------------------------------------------------------------------

DcmdQmxDpPrvParams::DcmdQmxDpPrvParams(uint32_t opcode, uint32_t mbox0, uint32_t mbox1, uint32_t mbox2,
                                       void* buffer, uint32_t dataLength, uint16_t timeout,
                                       uint32_t classWord)
    : DcmdQmxDpParams(opcode, mbox0, mbox1, mbox2, buffer, dataLength, timeout, classWord) {
    writePrivateLength();
}

DcmdQmxDpPrvParams::DcmdQmxDpPrvParams(uint32_t opcode, const HX_DCMD_MBOX& mailbox, void* buffer,
                                       uint32_t dataLength, uint16_t timeout, uint32_t classWord)
    : DcmdQmxDpParams(opcode, mailbox, buffer, dataLength, timeout, classWord) {
    writePrivateLength();
}

void DcmdQmxDpPrvParams::writePrivateLength() {
    if (!hasFrame())
        return;
    uint32_t length = getDataLength();
    frame->setU32(kFrameDataLength, length);
    frame->setU32(kFrameDcmdLength, length);
}

uint32_t DcmdQmxDpPrvParams::getDataLength() {
    return dcmdtables::resolvePrivate(opcode, dataLength).length;
}

uint16_t DcmdQmxDpPrvParams::getFlags() {
    return makeFlagsWord(true, dcmdtables::resolvePrivate(opcode, dataLength).direction);
}

void DcmdQmxDpPrvParams::setDefaultMbox() {
    int byte = dcmdtables::privateMboxDefault(opcode);
    if (byte >= 0)
        mbox.b[byte] = 1;
}

// ---------------------------------------------------------------------------

DriverQmxDPParams::DriverQmxDPParams(uint32_t opcode, uint32_t mbox0, uint32_t mbox1, uint32_t mbox2,
                                     void* buffer, uint32_t dataLength, uint16_t timeout, uint32_t classWord)
    : QmxDpParams(kFrameCmdDcmd, buffer), opcode(opcode), mbox(makeMbox(mbox0, mbox1, mbox2)),
      dataLength(dataLength), storedTimeout(timeout), storedClassWord(classWord) {
    buildFrame();
}

uint32_t DriverQmxDPParams::getDataLength() {
    return dcmdtables::resolveDriver(opcode, dataLength).length;
}

uint16_t DriverQmxDPParams::getFlags() {
    return makeFlagsWord(true, dcmdtables::resolveDriver(opcode, dataLength).direction);
}

void DriverQmxDPParams::buildFrame() {
    if (!hasFrame())
        return;
    buildDcmdShapedFrame(frame, 0, getFlags(), getDataLength(), opcode, mbox, addressLow(buffer),
                         addressLow(frame->getFrame()));
}

// ---------------------------------------------------------------------------

DcdbQmxDpParams::DcdbQmxDpParams(uint32_t frameCmd, uint8_t targetId, uint8_t lun, uint8_t cdbLength,
                                 const uint8_t* cdbBytes, uint32_t dataLength, void* buffer,
                                 uint32_t direction, uint8_t senseLength, uint32_t senseAddress,
                                 uint16_t timeout, uint32_t classWord)
    : QmxDpParams(frameCmd, buffer), targetId(targetId), lun(lun), senseLength(senseLength),
      senseAddress(senseAddress), dataLength(dataLength), flags(makeFlagsWord(true, direction)),
      cdbLength(cdbLength > kMaxCdb ? static_cast<uint8_t>(kMaxCdb) : cdbLength), timeout(timeout),
      classWord(classWord) {
    std::memset(cdb, 0, sizeof(cdb));
    if (cdbBytes)
        std::memcpy(cdb, cdbBytes, this->cdbLength);
    buildFrame();
}

void DcdbQmxDpParams::buildFrame() {
    if (!hasFrame())
        return;
    frame->setU8(kFrameCmd, static_cast<uint8_t>(frameCmd));
    frame->setU8(kFrameSenseLength, senseLength);
    frame->setU8(kFrameStatusFill, 0xFF);
    frame->setU8(kFrameTarget, targetId);
    frame->setU8(kFrameLun, lun);
    frame->setU8(kFrameCdbLength, cdbLength);
    frame->setU8(kFrameSgeCount, 1);
    frame->setU32(kFrameSelfAddress, addressLow(frame->getFrame()));
    frame->setU16(kFrameFlags, flags);
    frame->setU16(kFrameTimeout, getFrameTimeout());
    frame->setU32(kFrameDataLength, getDataLength());
    frame->setU32(24, senseAddress);
    for (uint32_t i = 0; i < kMaxCdb; i += 4)
        frame->setU32(32 + i, loadLe32(cdb + i));
    frame->setU32(48, addressLow(buffer));
    frame->setU32(52, getDataLength());
}

// ---------------------------------------------------------------------------

StpQmxDpParams::StpQmxDpParams(uint32_t frameCmd, uint8_t targetId, uint8_t secondId, const uint8_t* fisBytes,
                               uint32_t fisLength, void* responseFis, uint32_t dataLength, void* buffer,
                               uint32_t direction, uint32_t stpFlags, uint8_t value8, uint32_t value32,
                               uint16_t timeout, uint32_t classWord)
    : QmxDpParams(frameCmd, buffer), targetId(targetId), secondId(secondId), value8(value8), value32(value32),
      dataLength(dataLength), flags(makeFlagsWord(true, direction)),
      fisLength(fisLength > kMaxFis ? static_cast<uint32_t>(kMaxFis) : fisLength), responseFis(responseFis),
      timeout(timeout), classWord(classWord), stpFlags(stpFlags) {
    std::memset(fis, 0, sizeof(fis));
    if (fisBytes)
        std::memcpy(fis, fisBytes, this->fisLength);
    buildFrame();
}

void StpQmxDpParams::buildFrame() {
    if (!hasFrame())
        return;
    frame->setU8(kFrameCmd, static_cast<uint8_t>(frameCmd));
    frame->setU8(kFrameStatusFill, 0xFF);
    frame->setU8(kFrameTarget, targetId);
    frame->setU8(kFrameSgeCount, 2);
    frame->setU32(kFrameSelfAddress, addressLow(frame->getFrame()));
    frame->setU16(kFrameFlags, flags);
    frame->setU16(kFrameTimeout, 30);
    frame->setU32(kFrameDataLength, getDataLength());
    for (uint32_t i = 0; i < kMaxFis; i += 4)
        frame->setU32(24 + i, loadLe32(fis + i));
    frame->setU32(44, stpFlags);
    frame->setU32(48, addressLow(responseFis));
    frame->setU32(52, fisLength);
    frame->setU32(56, addressLow(buffer));
    frame->setU32(60, getDataLength());
}

// ---------------------------------------------------------------------------

SMPQmxDpParams::SMPQmxDpParams(uint32_t frameCmd, uint32_t sasAddressLow, uint32_t sasAddressHigh,
                               uint32_t direction, void* requestBuffer, void* responseBuffer,
                               uint32_t requestLength, uint32_t responseLength, uint8_t value1,
                               uint8_t value2, uint8_t value3, uint16_t timeout, uint32_t classWord)
    : QmxDpParams(frameCmd, requestBuffer), timeout(timeout),
      sasAddress((static_cast<uint64_t>(sasAddressHigh) << 32) | sasAddressLow), requestLength(requestLength),
      responseLength(responseLength), requestBuffer(requestBuffer), responseBuffer(responseBuffer),
      classWord(classWord), values{value1, value2, value3}, flags(makeFlagsWord(false, direction)) {
    buildFrame();
}

void SMPQmxDpParams::buildFrame() {
    if (!hasFrame())
        return;
    frame->setU8(kFrameCmd, static_cast<uint8_t>(frameCmd));
    frame->setU8(kFrameSgeCount, 2);
    frame->setU16(kFrameFlags, flags);
    frame->setU16(kFrameTimeout, getTimeout());
    frame->setU32(kFrameDataLength, responseLength);
    frame->setU64(24, static_cast<uint32_t>(sasAddress), static_cast<uint32_t>(sasAddress >> 32));
    frame->setU32(32, addressLow(responseBuffer));
    frame->setU32(36, responseLength);
    frame->setU32(40, addressLow(requestBuffer));
    frame->setU32(44, requestLength);
}

// ---------------------------------------------------------------------------

NvmeQmxDpParams::NvmeQmxDpParams(uint32_t frameCmd, uint8_t targetId, uint32_t requestSize,
                                 const void* requestBlock, uint32_t dataLength, void* buffer,
                                 uint32_t direction, uint16_t nvmeValue, uint8_t extraId, uint32_t extraWord,
                                 uint16_t timeout, uint32_t classWord)
    : QmxDpParams(frameCmd, buffer), targetId(targetId), extraId(extraId), extraWord(extraWord),
      requestSize(requestSize), dataLength(dataLength), nvmeValue(nvmeValue),
      flags(makeFlagsWord(false, direction)), requestBlock(requestBlock), timeout(timeout),
      classWord(classWord) {
    buildFrame();
}

void NvmeQmxDpParams::buildFrame() {
    if (!hasFrame())
        return;
    frame->setU8(kFrameCmd, static_cast<uint8_t>(frameCmd));
    frame->setU16(kFrameTarget, targetId);
    frame->setU8(kFrameSgeCount, 2);
    frame->setU32(kFrameSelfAddress, addressLow(frame->getFrame()));
    frame->setU16(kFrameFlags, flags);
    frame->setU16(kFrameTimeout, 30);
    frame->setU32(kFrameDataLength, nvmeValue);
    frame->setU32(24, dataLength);
    frame->setU32(28, addressLow(buffer));
    frame->setU32(32, dataLength);
}
