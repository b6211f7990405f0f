// Forwarding methods of the VirtualDisk facade: each passes its arguments unchanged to the
// data object and returns its result.
#include "model/VirtualDisk.h"

uint32_t VirtualDisk::VdInfo(json::Object* rows) {
    return vdData->VdInfo(rows);
}
uint32_t VirtualDisk::getVdInfo(json::Object* rows) {
    return vdData->getVdInfo(rows);
}
uint32_t VirtualDisk::getForeignVdInfo(json::Object* rows) {
    return vdData->getForeignVdInfo(rows);
}
uint32_t VirtualDisk::getVdDetldInfo(json::Object* rows) {
    return vdData->getVdDetldInfo(rows);
}
uint32_t VirtualDisk::getJbodDetldInfo(json::Object* rows) {
    return vdData->getJbodDetldInfo(rows);
}
uint32_t VirtualDisk::getJbodInfo(json::Object* rows) {
    return vdData->getJbodInfo(rows);
}
uint32_t VirtualDisk::getVDOverAllHealth(uint32_t* health, uint32_t* reason) {
    return vdData->getVDOverAllHealth(health, reason);
}
std::string VirtualDisk::getVdLegend(uint32_t value) {
    return vdData->getVdLegend(value);
}
std::string VirtualDisk::getJbodLegend(uint8_t value) {
    return vdData->getJbodLegend(value);
}
uint32_t VirtualDisk::getName(char** name) {
    return vdData->getName(name);
}
uint32_t VirtualDisk::getDefaultCachePolicy(uint8_t* out) {
    return vdData->getDefaultCachePolicy(out);
}
uint32_t VirtualDisk::getAccessPolicy(uint8_t* out) {
    return vdData->getAccessPolicy(out);
}
uint32_t VirtualDisk::getDiskCachePolicy(uint8_t* out) {
    return vdData->getDiskCachePolicy(out);
}
uint32_t VirtualDisk::getCurrentCachePolicy(uint8_t* out) {
    return vdData->getCurrentCachePolicy(out);
}
uint32_t VirtualDisk::getPrlR1E(uint8_t* out) {
    return vdData->getPrlR1E(out);
}
uint32_t VirtualDisk::getPrl(uint8_t* out) {
    return vdData->getPrl(out);
}
uint32_t VirtualDisk::getRlq(uint8_t* out) {
    return vdData->getRlq(out);
}
uint32_t VirtualDisk::getSrl(uint8_t* out) {
    return vdData->getSrl(out);
}
uint32_t VirtualDisk::getStripeSize(uint8_t* out) {
    return vdData->getStripeSize(out);
}
uint32_t VirtualDisk::getNumDrivesPerSpan(uint8_t* out) {
    return vdData->getNumDrivesPerSpan(out);
}
uint32_t VirtualDisk::getSpanDepth(uint8_t* out) {
    return vdData->getSpanDepth(out);
}
uint32_t VirtualDisk::getState(uint8_t* out) {
    return vdData->getState(out);
}
uint32_t VirtualDisk::getConsistentState(uint8_t* out) {
    return vdData->getConsistentState(out);
}
uint32_t VirtualDisk::getNoBgi(uint8_t* out) {
    return vdData->getNoBgi(out);
}
uint32_t VirtualDisk::getScsiUnmapConfig(uint8_t* out) {
    return vdData->getScsiUnmapConfig(out);
}
uint32_t VirtualDisk::setConsistentState(uint32_t value) {
    return vdData->setConsistentState(value);
}
uint32_t VirtualDisk::getProgress(void* progress) {
    return vdData->getProgress(progress);
}
uint32_t VirtualDisk::getAllowedOps(void* allowedOps) {
    return vdData->getAllowedOps(allowedOps);
}
uint32_t VirtualDisk::getVdSize(uint64_t* out) {
    return vdData->getVdSize(out);
}
uint32_t VirtualDisk::getDataAndParitySize(uint64_t* data, uint64_t* parity) {
    return vdData->getDataAndParitySize(data, parity);
}
uint32_t VirtualDisk::getSpanList(ArrayList<Span*>** spans) {
    return vdData->getSpanList(spans);
}
uint32_t VirtualDisk::getStartBlock(uint64_t* startBlock) {
    return vdData->getStartBlock(startBlock);
}
uint32_t VirtualDisk::getSpanNumBlocks(uint64_t* blocks, uint8_t span) {
    return vdData->getSpanNumBlocks(blocks, span);
}
uint32_t VirtualDisk::getEncryptionType(uint8_t* out) {
    return vdData->getEncryptionType(out);
}
uint32_t VirtualDisk::getBadBlockStatus(uint8_t* out) {
    return vdData->getBadBlockStatus(out);
}
uint32_t VirtualDisk::getSscdTargetIdsList(void** list) {
    return vdData->getSscdTargetIdsList(list);
}
uint32_t VirtualDisk::clearVdBadBlock() {
    return vdData->clearVdBadBlock();
}
uint32_t VirtualDisk::beginUpdate() {
    return vdData->beginUpdate();
}
uint32_t VirtualDisk::endUpdate() {
    return vdData->endUpdate();
}
uint32_t VirtualDisk::setName(const char* name) {
    return vdData->setName(name);
}
uint32_t VirtualDisk::setdefaultCachePolicy(uint8_t value) {
    return vdData->setdefaultCachePolicy(value);
}
uint32_t VirtualDisk::setAccessPolicy(uint8_t value) {
    return vdData->setAccessPolicy(value);
}
uint32_t VirtualDisk::setRemoveBlockedAccess(uint8_t value) {
    return vdData->setRemoveBlockedAccess(value);
}
uint32_t VirtualDisk::setDiskCachePolicy(uint8_t value) {
    return vdData->setDiskCachePolicy(value);
}
uint32_t VirtualDisk::setCurrentCachePolicy(uint8_t value) {
    return vdData->setCurrentCachePolicy(value);
}
uint32_t VirtualDisk::setNoBgi(uint8_t value) {
    return vdData->setNoBgi(value);
}
uint32_t VirtualDisk::startCC() {
    return vdData->startCC();
}
uint32_t VirtualDisk::stopCC() {
    return vdData->stopCC();
}
uint32_t VirtualDisk::startFastInit() {
    return vdData->startFastInit();
}
uint32_t VirtualDisk::startFullInit() {
    return vdData->startFullInit();
}
uint32_t VirtualDisk::stopInit() {
    return vdData->stopInit();
}
uint32_t VirtualDisk::startRecons(uint8_t raidLevel, uint8_t operation, ArrayList<PhysicalDevice*>* drives,
                                  uint8_t percentage) {
    return vdData->startRecons(raidLevel, operation, drives, percentage);
}
uint32_t VirtualDisk::addSpan(Span* out) {
    return vdData->addSpan(out);
}
uint32_t VirtualDisk::isVdValidToStartInit(uint8_t* out) {
    return vdData->isVdValidToStartInit(out);
}
uint32_t VirtualDisk::isVdValidToFullFGInit(uint8_t* out) {
    return vdData->isVdValidToFullFGInit(out);
}
uint32_t VirtualDisk::isVdValidToStopInit(uint8_t* out) {
    return vdData->isVdValidToStopInit(out);
}
uint32_t VirtualDisk::isVdValidToStartCC(uint8_t* out) {
    return vdData->isVdValidToStartCC(out);
}
uint32_t VirtualDisk::isVdValidToStopCC(uint8_t* out) {
    return vdData->isVdValidToStopCC(out);
}
uint32_t VirtualDisk::isVdValidToStartRecon(uint8_t* out) {
    return vdData->isVdValidToStartRecon(out);
}
uint32_t VirtualDisk::isVdValidToDelete(uint8_t* out) {
    return vdData->isVdValidToDelete(out);
}
uint32_t VirtualDisk::isVdValidToMakeSecure(uint8_t* out) {
    return vdData->isVdValidToMakeSecure(out);
}
uint32_t VirtualDisk::stubQuery(uint32_t value) {
    return vdData->stubQuery(value);
}
uint32_t VirtualDisk::setUseCachedInfo() {
    return vdData->setUseCachedInfo();
}
uint32_t VirtualDisk::makeSecure() {
    return vdData->makeSecure();
}
uint32_t VirtualDisk::hideVd() {
    return vdData->hideVd();
}
uint32_t VirtualDisk::unhideVd() {
    return vdData->unhideVd();
}
uint32_t VirtualDisk::hideDG() {
    return vdData->hideDG();
}
uint32_t VirtualDisk::unhideDG() {
    return vdData->unhideDG();
}
uint32_t VirtualDisk::VdBreakMirror() {
    return vdData->VdBreakMirror();
}
uint32_t VirtualDisk::setNonShared(uint8_t value) {
    return vdData->setNonShared(value);
}
uint32_t VirtualDisk::VdJoinMirror(uint8_t value) {
    return vdData->VdJoinMirror(value);
}
uint32_t VirtualDisk::getExclusiveAccess(uint8_t* out) {
    return vdData->getExclusiveAccess(out);
}
uint32_t VirtualDisk::isSnapshotEnabled() {
    return vdData->isSnapshotEnabled();
}
uint32_t VirtualDisk::isVdSSCD() {
    return vdData->isVdSSCD();
}
uint32_t VirtualDisk::isJoinMirrorSet() {
    return vdData->isJoinMirrorSet();
}
uint32_t VirtualDisk::isBreakMirrorSet() {
    return vdData->isBreakMirrorSet();
}
uint32_t VirtualDisk::getMirrorConfig(uint16_t** buffer) {
    return vdData->getMirrorConfig(buffer);
}
uint32_t VirtualDisk::getNumBlocks(uint64_t* blocks) {
    return vdData->getNumBlocks(blocks);
}
uint32_t VirtualDisk::canBeAsstdToSSC(uint8_t* out) {
    return vdData->canBeAsstdToSSC(out);
}
uint32_t VirtualDisk::isDisassociatedSSC(uint8_t* out) {
    return vdData->isDisassociatedSSC(out);
}
uint32_t VirtualDisk::getPowerPolicy(uint8_t* out) {
    return vdData->getPowerPolicy(out);
}
uint32_t VirtualDisk::getCurrentPowerSavingsPolicy(uint8_t* out) {
    return vdData->getCurrentPowerSavingsPolicy(out);
}
uint32_t VirtualDisk::setPowerPolicy(uint8_t value) {
    return vdData->setPowerPolicy(value);
}
uint32_t VirtualDisk::isStartSecureEraseAllowed() {
    return vdData->isStartSecureEraseAllowed();
}
uint32_t VirtualDisk::isStopSecureEraseAllowed() {
    return vdData->isStopSecureEraseAllowed();
}
uint32_t VirtualDisk::isDisablePIAllowed() {
    return vdData->isDisablePIAllowed();
}
uint32_t VirtualDisk::startSecureErase(uint8_t eraseType, uint8_t extra, uint8_t patternA, uint8_t patternB) {
    return vdData->startSecureErase(eraseType, extra, patternA, patternB);
}
uint32_t VirtualDisk::stopSecureErase() {
    return vdData->stopSecureErase();
}
uint32_t VirtualDisk::disablePI() {
    return vdData->disablePI();
}
uint32_t VirtualDisk::suspendCCBGI() {
    return vdData->suspendCCBGI();
}
uint32_t VirtualDisk::resumeCCBGI() {
    return vdData->resumeCCBGI();
}
uint32_t VirtualDisk::suspendRecon() {
    return vdData->suspendRecon();
}
uint32_t VirtualDisk::resumeRecon() {
    return vdData->resumeRecon();
}
uint32_t VirtualDisk::getDsblPIInfo(uint8_t* out) {
    return vdData->getDsblPIInfo(out);
}
uint32_t VirtualDisk::getCurrentAccessPolicy(uint8_t* out) {
    return vdData->getCurrentAccessPolicy(out);
}
uint32_t VirtualDisk::getAccessPolicyStatus(uint8_t* out) {
    return vdData->getAccessPolicyStatus(out);
}
uint32_t VirtualDisk::getPowerSavingsOptions(uint8_t* out) {
    return vdData->getPowerSavingsOptions(out);
}
uint32_t VirtualDisk::setDsblPIInfo(uint8_t value) {
    return vdData->setDsblPIInfo(value);
}
uint32_t VirtualDisk::readVdBlocks(void* buffer, uint32_t firstBlock, int32_t blockCount) {
    return vdData->readVdBlocks(buffer, firstBlock, blockCount);
}
uint32_t VirtualDisk::hasBootPartition() {
    return vdData->hasBootPartition();
}
uint32_t VirtualDisk::hasUserPartition() {
    return vdData->hasUserPartition();
}
uint32_t VirtualDisk::hasOsOrFs() {
    return vdData->hasOsOrFs();
}
uint32_t VirtualDisk::isFGIInProgress(uint8_t* out) {
    return vdData->isFGIInProgress(out);
}
uint32_t VirtualDisk::isCCInProgress(uint8_t* out) {
    return vdData->isCCInProgress(out);
}
uint32_t VirtualDisk::isBGIInProgress(uint8_t* out) {
    return vdData->isBGIInProgress(out);
}
uint32_t VirtualDisk::isERASEInProgress(uint8_t* out) {
    return vdData->isERASEInProgress(out);
}
uint32_t VirtualDisk::isReconInProgress(uint8_t* out) {
    return vdData->isReconInProgress(out);
}
uint32_t VirtualDisk::validToSuspendCCBGI(uint8_t* out) {
    return vdData->validToSuspendCCBGI(out);
}
uint32_t VirtualDisk::validToSuspendRecon(uint8_t* out) {
    return vdData->validToSuspendRecon(out);
}
uint32_t VirtualDisk::validToResumeCCBGI(uint8_t* out) {
    return vdData->validToResumeCCBGI(out);
}
uint32_t VirtualDisk::validToResumeRecon(uint8_t* out) {
    return vdData->validToResumeRecon(out);
}
uint32_t VirtualDisk::getEmulationType(uint8_t* out) {
    return vdData->getEmulationType(out);
}
uint32_t VirtualDisk::getForceEmulation(uint8_t* out) {
    return vdData->getForceEmulation(out);
}
uint32_t VirtualDisk::getBlockSizeOfVd(uint16_t* out) {
    return vdData->getBlockSizeOfVd(out);
}
uint32_t VirtualDisk::isVdEmulated(uint16_t* out) {
    return vdData->isVdEmulated(out);
}
uint32_t VirtualDisk::convertSecondsToDateTime(uint32_t seconds, uint8_t* dateTime) {
    return vdData->convertSecondsToDateTime(seconds, dateTime);
}
uint32_t VirtualDisk::getVdCreatedDateTime(char* date, char* time) {
    return vdData->getVdCreatedDateTime(date, time);
}
uint32_t VirtualDisk::getCachebypassType(uint8_t* size, uint8_t* mode) {
    return vdData->getCachebypassType(size, mode);
}
uint32_t VirtualDisk::setEmulationType(uint8_t value) {
    return vdData->setEmulationType(value);
}
uint32_t VirtualDisk::setForceEmulation(uint8_t value) {
    return vdData->setForceEmulation(value);
}
uint32_t VirtualDisk::setScsiUnmap(uint8_t value) {
    return vdData->setScsiUnmap(value);
}
uint32_t VirtualDisk::setCacheBypass(uint8_t size, uint8_t mode) {
    return vdData->setCacheBypass(size, mode);
}
uint32_t VirtualDisk::getLdInfoFlag303Bit2() {
    return vdData->getLdInfoFlag303Bit2();
}
uint32_t VirtualDisk::getLdInfoFlag303Bit3() {
    return vdData->getLdInfoFlag303Bit3();
}
uint32_t VirtualDisk::isAllowedOp39Bit5() {
    return vdData->isAllowedOp39Bit5();
}
uint32_t VirtualDisk::isAllowedOp39Bit6() {
    return vdData->isAllowedOp39Bit6();
}
uint32_t VirtualDisk::isVolumeEPD() {
    return vdData->isVolumeEPD();
}
uint32_t VirtualDisk::isAllowedOp44Bit0() {
    return vdData->isAllowedOp44Bit0();
}
uint32_t VirtualDisk::isAllowedOp44Bit2() {
    return vdData->isAllowedOp44Bit2();
}
uint32_t VirtualDisk::transportDG(uint32_t value) {
    return vdData->transportDG(value);
}
uint32_t VirtualDisk::clearTransportDG() {
    return vdData->clearTransportDG();
}
