// Operations of the virtual-drive data interface that are not built yet:
// background operations, validity checks, block reads, displays and the
// remaining queries. Each answers failure until its implementation replaces it.
#include "firmware/config/Trace.h"
#include "firmware/config/VdDataQmx.h"

namespace {

const uint32_t kNotBuilt = static_cast<uint32_t>(-1);

uint32_t notBuilt(const char* name) {
    debugLog(3, "%s: not built yet", name);
    return kNotBuilt;
}

} // namespace

uint32_t VdDataQmx::VdInfo(json::Object*) {
    return notBuilt("VdDataQmx::VdInfo");
}

uint32_t VdDataQmx::getVdDetldInfo(json::Object*) {
    return notBuilt("VdDataQmx::getVdDetldInfo");
}

uint32_t VdDataQmx::getJbodDetldInfo(json::Object*) {
    return notBuilt("VdDataQmx::getJbodDetldInfo");
}

uint32_t VdDataQmx::getJbodInfo(json::Object*) {
    return notBuilt("VdDataQmx::getJbodInfo");
}

std::string VdDataQmx::getJbodLegend(uint8_t) {
    notBuilt("VdDataQmx::getJbodLegend");
    return std::string();
}

uint32_t VdDataQmx::setConsistentState(uint32_t) {
    return notBuilt("VdDataQmx::setConsistentState");
}

uint32_t VdDataQmx::getProgress(void*) {
    return notBuilt("VdDataQmx::getProgress");
}

uint32_t VdDataQmx::getAllowedOps(void*) {
    return notBuilt("VdDataQmx::getAllowedOps");
}

uint32_t VdDataQmx::getSscdTargetIdsList(void**) {
    return notBuilt("VdDataQmx::getSscdTargetIdsList");
}

uint32_t VdDataQmx::clearVdBadBlock() {
    return notBuilt("VdDataQmx::clearVdBadBlock");
}

uint32_t VdDataQmx::setRemoveBlockedAccess(uint8_t) {
    return notBuilt("VdDataQmx::setRemoveBlockedAccess");
}

uint32_t VdDataQmx::startCC() {
    return notBuilt("VdDataQmx::startCC");
}

uint32_t VdDataQmx::stopCC() {
    return notBuilt("VdDataQmx::stopCC");
}

uint32_t VdDataQmx::startFastInit() {
    return notBuilt("VdDataQmx::startFastInit");
}

uint32_t VdDataQmx::startFullInit() {
    return notBuilt("VdDataQmx::startFullInit");
}

uint32_t VdDataQmx::stopInit() {
    return notBuilt("VdDataQmx::stopInit");
}

uint32_t VdDataQmx::startRecons(uint8_t, uint8_t, ArrayList<PhysicalDevice*>*, uint8_t) {
    return notBuilt("VdDataQmx::startRecons");
}

uint32_t VdDataQmx::isVdValidToStartInit(uint8_t*) {
    return notBuilt("VdDataQmx::isVdValidToStartInit");
}

uint32_t VdDataQmx::isVdValidToFullFGInit(uint8_t*) {
    return notBuilt("VdDataQmx::isVdValidToFullFGInit");
}

uint32_t VdDataQmx::isVdValidToStopInit(uint8_t*) {
    return notBuilt("VdDataQmx::isVdValidToStopInit");
}

uint32_t VdDataQmx::isVdValidToStartCC(uint8_t*) {
    return notBuilt("VdDataQmx::isVdValidToStartCC");
}

uint32_t VdDataQmx::isVdValidToStopCC(uint8_t*) {
    return notBuilt("VdDataQmx::isVdValidToStopCC");
}

uint32_t VdDataQmx::isVdValidToStartRecon(uint8_t*) {
    return notBuilt("VdDataQmx::isVdValidToStartRecon");
}

uint32_t VdDataQmx::isVdValidToDelete(uint8_t*) {
    return notBuilt("VdDataQmx::isVdValidToDelete");
}

uint32_t VdDataQmx::isVdValidToMakeSecure(uint8_t*) {
    return notBuilt("VdDataQmx::isVdValidToMakeSecure");
}

uint32_t VdDataQmx::stubQuery(uint32_t) {
    return notBuilt("VdDataQmx::stubQuery");
}

uint32_t VdDataQmx::makeSecure() {
    return notBuilt("VdDataQmx::makeSecure");
}

uint32_t VdDataQmx::hideVd() {
    return notBuilt("VdDataQmx::hideVd");
}

uint32_t VdDataQmx::unhideVd() {
    return notBuilt("VdDataQmx::unhideVd");
}

uint32_t VdDataQmx::hideDG() {
    return notBuilt("VdDataQmx::hideDG");
}

uint32_t VdDataQmx::unhideDG() {
    return notBuilt("VdDataQmx::unhideDG");
}

uint32_t VdDataQmx::VdBreakMirror() {
    return notBuilt("VdDataQmx::VdBreakMirror");
}

uint32_t VdDataQmx::VdJoinMirror(uint8_t) {
    return notBuilt("VdDataQmx::VdJoinMirror");
}

uint32_t VdDataQmx::isJoinMirrorSet() {
    return notBuilt("VdDataQmx::isJoinMirrorSet");
}

uint32_t VdDataQmx::isBreakMirrorSet() {
    return notBuilt("VdDataQmx::isBreakMirrorSet");
}

uint32_t VdDataQmx::getMirrorConfig(uint16_t**) {
    return notBuilt("VdDataQmx::getMirrorConfig");
}

uint32_t VdDataQmx::canBeAsstdToSSC(uint8_t*) {
    return notBuilt("VdDataQmx::canBeAsstdToSSC");
}

uint32_t VdDataQmx::isDisassociatedSSC(uint8_t*) {
    return notBuilt("VdDataQmx::isDisassociatedSSC");
}

uint32_t VdDataQmx::isStartSecureEraseAllowed() {
    return notBuilt("VdDataQmx::isStartSecureEraseAllowed");
}

uint32_t VdDataQmx::isStopSecureEraseAllowed() {
    return notBuilt("VdDataQmx::isStopSecureEraseAllowed");
}

uint32_t VdDataQmx::isDisablePIAllowed() {
    return notBuilt("VdDataQmx::isDisablePIAllowed");
}

uint32_t VdDataQmx::startSecureErase(uint8_t, uint8_t, uint8_t, uint8_t) {
    return notBuilt("VdDataQmx::startSecureErase");
}

uint32_t VdDataQmx::stopSecureErase() {
    return notBuilt("VdDataQmx::stopSecureErase");
}

uint32_t VdDataQmx::disablePI() {
    return notBuilt("VdDataQmx::disablePI");
}

uint32_t VdDataQmx::suspendCCBGI() {
    return notBuilt("VdDataQmx::suspendCCBGI");
}

uint32_t VdDataQmx::resumeCCBGI() {
    return notBuilt("VdDataQmx::resumeCCBGI");
}

uint32_t VdDataQmx::suspendRecon() {
    return notBuilt("VdDataQmx::suspendRecon");
}

uint32_t VdDataQmx::resumeRecon() {
    return notBuilt("VdDataQmx::resumeRecon");
}

uint32_t VdDataQmx::readVdBlocks(void*, uint32_t, int32_t) {
    return notBuilt("VdDataQmx::readVdBlocks");
}

uint32_t VdDataQmx::hasBootPartition() {
    return notBuilt("VdDataQmx::hasBootPartition");
}

uint32_t VdDataQmx::hasUserPartition() {
    return notBuilt("VdDataQmx::hasUserPartition");
}

uint32_t VdDataQmx::hasOsOrFs() {
    return notBuilt("VdDataQmx::hasOsOrFs");
}

uint32_t VdDataQmx::isFGIInProgress(uint8_t*) {
    return notBuilt("VdDataQmx::isFGIInProgress");
}

uint32_t VdDataQmx::isCCInProgress(uint8_t*) {
    return notBuilt("VdDataQmx::isCCInProgress");
}

uint32_t VdDataQmx::isBGIInProgress(uint8_t*) {
    return notBuilt("VdDataQmx::isBGIInProgress");
}

uint32_t VdDataQmx::isERASEInProgress(uint8_t*) {
    return notBuilt("VdDataQmx::isERASEInProgress");
}

uint32_t VdDataQmx::isReconInProgress(uint8_t*) {
    return notBuilt("VdDataQmx::isReconInProgress");
}

uint32_t VdDataQmx::validToSuspendCCBGI(uint8_t*) {
    return notBuilt("VdDataQmx::validToSuspendCCBGI");
}

uint32_t VdDataQmx::validToSuspendRecon(uint8_t*) {
    return notBuilt("VdDataQmx::validToSuspendRecon");
}

uint32_t VdDataQmx::validToResumeCCBGI(uint8_t*) {
    return notBuilt("VdDataQmx::validToResumeCCBGI");
}

uint32_t VdDataQmx::validToResumeRecon(uint8_t*) {
    return notBuilt("VdDataQmx::validToResumeRecon");
}

uint32_t VdDataQmx::convertSecondsToDateTime(uint32_t, uint8_t*) {
    return notBuilt("VdDataQmx::convertSecondsToDateTime");
}

uint32_t VdDataQmx::getVdCreatedDateTime(char*, char*) {
    return notBuilt("VdDataQmx::getVdCreatedDateTime");
}

uint32_t VdDataQmx::isAllowedOp39Bit5() {
    return notBuilt("VdDataQmx::isAllowedOp39Bit5");
}

uint32_t VdDataQmx::isAllowedOp39Bit6() {
    return notBuilt("VdDataQmx::isAllowedOp39Bit6");
}

uint32_t VdDataQmx::isAllowedOp44Bit0() {
    return notBuilt("VdDataQmx::isAllowedOp44Bit0");
}

uint32_t VdDataQmx::isAllowedOp44Bit2() {
    return notBuilt("VdDataQmx::isAllowedOp44Bit2");
}

uint32_t VdDataQmx::transportDG(uint32_t) {
    return notBuilt("VdDataQmx::transportDG");
}

uint32_t VdDataQmx::clearTransportDG() {
    return notBuilt("VdDataQmx::clearTransportDG");
}
