// Forwarding methods of the PhysicalDevice facade: each passes its arguments unchanged to the
// data object and returns its result.
#include "model/PhysicalDevice.h"

uint32_t PhysicalDevice::PdInfo(json::Object* rows) {
    return pdData->PdInfo(rows);
}
uint32_t PhysicalDevice::PdJbodInfo(json::Object* rows) {
    return pdData->PdJbodInfo(rows);
}
uint32_t PhysicalDevice::PdInfoDetail(json::Object* rows) {
    return pdData->PdInfoDetail(rows);
}
uint32_t PhysicalDevice::PdFailureInfo(json::Object* rows) {
    return pdData->PdFailureInfo(rows);
}
uint32_t PhysicalDevice::getPDPowerOnHours(uint64_t* hours, std::string* message, uint8_t ignoreSelfTest) {
    return pdData->getPDPowerOnHours(hours, message, ignoreSelfTest);
}
std::string PhysicalDevice::getPdLegend() {
    return pdData->getPdLegend();
}
std::string PhysicalDevice::getJbodLegend() {
    return pdData->getJbodLegend();
}
uint32_t PhysicalDevice::PdSmartInfo(uint8_t* buffer, uint32_t length) {
    return pdData->PdSmartInfo(buffer, length);
}
uint32_t PhysicalDevice::setState(uint8_t value) {
    return pdData->setState(value);
}
uint32_t PhysicalDevice::getEnclIndex(uint8_t* out) {
    return pdData->getEnclIndex(out);
}
uint32_t PhysicalDevice::getSlotNumber(uint8_t* out) {
    return pdData->getSlotNumber(out);
}
uint32_t PhysicalDevice::getEnclDeviceId(uint16_t* out) {
    return pdData->getEnclDeviceId(out);
}
uint32_t PhysicalDevice::getSeqNum(uint16_t* out) {
    return pdData->getSeqNum(out);
}
uint32_t PhysicalDevice::getDeviceId(uint16_t* out) {
    return pdData->getDeviceId(out);
}
uint32_t PhysicalDevice::getEnclosurePosition(uint8_t* position, uint8_t force) {
    return pdData->getEnclosurePosition(position, force);
}
uint32_t PhysicalDevice::getEnclosureConnectorIndex(uint8_t* index, uint8_t force) {
    return pdData->getEnclosureConnectorIndex(index, force);
}
uint32_t PhysicalDevice::getEnclosureConnectorName(void** name, uint8_t force) {
    return pdData->getEnclosureConnectorName(name, force);
}
uint32_t PhysicalDevice::isPdInEnclosure() {
    return pdData->isPdInEnclosure();
}
uint32_t PhysicalDevice::isPdInBackPlaneEnclosure() {
    return pdData->isPdInBackPlaneEnclosure();
}
uint32_t PhysicalDevice::isPdWidePortCapable() {
    return pdData->isPdWidePortCapable();
}
uint32_t PhysicalDevice::getMediaErrorCount(uint32_t* out) {
    return pdData->getMediaErrorCount(out);
}
uint32_t PhysicalDevice::getOtherErrorCount(uint32_t* out) {
    return pdData->getOtherErrorCount(out);
}
uint32_t PhysicalDevice::getPredFailCount(uint32_t* out) {
    return pdData->getPredFailCount(out);
}
uint32_t PhysicalDevice::getLastPredFailEventSeqnum(uint32_t* out) {
    return pdData->getLastPredFailEventSeqnum(out);
}
uint32_t PhysicalDevice::getRawSize(uint64_t* out) {
    return pdData->getRawSize(out);
}
uint32_t PhysicalDevice::getNonCoercedSize(uint64_t* out) {
    return pdData->getNonCoercedSize(out);
}
uint32_t PhysicalDevice::getCoercedSize(uint64_t* out) {
    return pdData->getCoercedSize(out);
}
uint32_t PhysicalDevice::getFwState(uint16_t* out) {
    return pdData->getFwState(out);
}
uint32_t PhysicalDevice::getPathInfoSasAddr(uint8_t** sasAddresses) {
    return pdData->getPathInfoSasAddr(sasAddresses);
}
uint32_t PhysicalDevice::getInquiryData(uint8_t** inquiryData) {
    return pdData->getInquiryData(inquiryData);
}
uint32_t PhysicalDevice::getKeyID(std::string* text) {
    return pdData->getKeyID(text);
}
uint32_t PhysicalDevice::startRebuild() {
    return pdData->startRebuild();
}
uint32_t PhysicalDevice::abortRebuild() {
    return pdData->abortRebuild();
}
uint32_t PhysicalDevice::startClear() {
    return pdData->startClear();
}
uint32_t PhysicalDevice::abortClear() {
    return pdData->abortClear();
}
uint32_t PhysicalDevice::stopLocate() {
    return pdData->stopLocate();
}
uint32_t PhysicalDevice::spinUp() {
    return pdData->spinUp();
}
uint32_t PhysicalDevice::spinDown() {
    return pdData->spinDown();
}
uint32_t PhysicalDevice::markMissing() {
    return pdData->markMissing();
}
uint32_t PhysicalDevice::prepareForRemoval() {
    return pdData->prepareForRemoval();
}
uint32_t PhysicalDevice::undoPrepareForRemoval() {
    return pdData->undoPrepareForRemoval();
}
uint32_t PhysicalDevice::startLocate(uint16_t value) {
    return pdData->startLocate(value);
}
uint32_t PhysicalDevice::getProgress(void* progress) {
    return pdData->getProgress(progress);
}
uint32_t PhysicalDevice::getDpmDataSum(uint32_t dataType, void* buffer) {
    return pdData->getDpmDataSum(dataType, buffer);
}
uint32_t PhysicalDevice::getDpmDataEx(uint32_t dataType, void* buffer) {
    return pdData->getDpmDataEx(dataType, buffer);
}
uint32_t PhysicalDevice::getDeviceType(uint8_t* out) {
    return pdData->getDeviceType(out);
}
uint32_t PhysicalDevice::isPdMissing(uint8_t* out) {
    return pdData->isPdMissing(out);
}
uint32_t PhysicalDevice::getDeviceInterface(uint8_t* out) {
    return pdData->getDeviceInterface(out);
}
uint32_t PhysicalDevice::getPhyDeviceType(uint8_t* out) {
    return pdData->getPhyDeviceType(out);
}
uint32_t PhysicalDevice::getPdSpeed(uint8_t* out) {
    return pdData->getPdSpeed(out);
}
uint32_t PhysicalDevice::getPdLinkSpeed(uint8_t* out) {
    return pdData->getPdLinkSpeed(out);
}
uint32_t PhysicalDevice::getPdCertfiedStatus(uint8_t* out) {
    return pdData->getPdCertfiedStatus(out);
}
uint32_t PhysicalDevice::getPdSuppordedStatus(uint8_t* out) {
    return pdData->getPdSuppordedStatus(out);
}
uint32_t PhysicalDevice::getSATAIdentifyData(void* buffer) {
    return pdData->getSATAIdentifyData(buffer);
}
uint32_t PhysicalDevice::getBlockSize(uint16_t* out) {
    return pdData->getBlockSize(out);
}
uint32_t PhysicalDevice::getEmulatedBlockSize(uint16_t* out) {
    return pdData->getEmulatedBlockSize(out);
}
uint32_t PhysicalDevice::getCpyBkPartnerPD(uint32_t* out) {
    return pdData->getCpyBkPartnerPD(out);
}
uint32_t PhysicalDevice::removeHsp() {
    return pdData->removeHsp();
}
uint32_t PhysicalDevice::makeSpare(ArrayList<Array*>* arrays, uint8_t isRevertible, uint8_t isEnclAffinity) {
    return pdData->makeSpare(arrays, isRevertible, isEnclAffinity);
}
uint32_t PhysicalDevice::isConfigurable(uint8_t* out) {
    return pdData->isConfigurable(out);
}
uint32_t PhysicalDevice::doesPdContainFrnCfg(uint8_t* out) {
    return pdData->doesPdContainFrnCfg(out);
}
uint32_t PhysicalDevice::isPdValidToMakeOnLine(uint8_t* out) {
    return pdData->isPdValidToMakeOnLine(out);
}
uint32_t PhysicalDevice::isPdValidToMakeOffLine(uint8_t* out) {
    return pdData->isPdValidToMakeOffLine(out);
}
uint32_t PhysicalDevice::isPdValidToMakeFailed(uint8_t* out) {
    return pdData->isPdValidToMakeFailed(out);
}
uint32_t PhysicalDevice::isPdValidToMakeBad(uint8_t* out) {
    return pdData->isPdValidToMakeBad(out);
}
uint32_t PhysicalDevice::isPdValidToMakeUnConigured(uint8_t* out) {
    return pdData->isPdValidToMakeUnConigured(out);
}
uint32_t PhysicalDevice::isPdValidToMakeSpare(uint8_t* out) {
    return pdData->isPdValidToMakeSpare(out);
}
uint32_t PhysicalDevice::isPdValidToRemoveSpare(uint8_t* out) {
    return pdData->isPdValidToRemoveSpare(out);
}
uint32_t PhysicalDevice::isPdValidToReplaceMissing(uint8_t* out) {
    return pdData->isPdValidToReplaceMissing(out);
}
uint32_t PhysicalDevice::isPdValidToMarkMising(uint8_t* out) {
    return pdData->isPdValidToMarkMising(out);
}
uint32_t PhysicalDevice::isPdValidToStartRebuild(uint8_t* out) {
    return pdData->isPdValidToStartRebuild(out);
}
uint32_t PhysicalDevice::isPdValidToStopRebuild(uint8_t* out) {
    return pdData->isPdValidToStopRebuild(out);
}
uint32_t PhysicalDevice::isPdValidToLocate(uint8_t* out) {
    return pdData->isPdValidToLocate(out);
}
uint32_t PhysicalDevice::isPdValidToClear(uint8_t* out) {
    return pdData->isPdValidToClear(out);
}
void PhysicalDevice::setFrnFwState(uint16_t value) {
    pdData->setFrnFwState(value);
}
uint32_t PhysicalDevice::getFrnFwState(uint16_t* out) {
    return pdData->getFrnFwState(out);
}
uint32_t PhysicalDevice::getBoxNumber(uint16_t* out) {
    return pdData->getBoxNumber(out);
}
uint32_t PhysicalDevice::getEnclPartnerDevId(uint16_t* out) {
    return pdData->getEnclPartnerDevId(out);
}
uint32_t PhysicalDevice::isZeroSeqNumMarked() {
    return pdData->isZeroSeqNumMarked();
}
uint32_t PhysicalDevice::isForeign() {
    return pdData->isForeign();
}
uint32_t PhysicalDevice::isCommissionedSpare() {
    return pdData->isCommissionedSpare();
}
uint32_t PhysicalDevice::isEmergencySpare() {
    return pdData->isEmergencySpare();
}
uint32_t PhysicalDevice::isForeignSupported() {
    return pdData->isForeignSupported();
}
void PhysicalDevice::markZeroSeqNum() {
    pdData->markZeroSeqNum();
}
uint32_t PhysicalDevice::startCopyBack(PhysicalDevice* target) {
    return pdData->startCopyBack(target);
}
uint32_t PhysicalDevice::abortCopyBack() {
    return pdData->abortCopyBack();
}
uint32_t PhysicalDevice::setJBODSecure() {
    return pdData->setJBODSecure();
}
uint32_t PhysicalDevice::pdReprovision() {
    return pdData->pdReprovision();
}
uint32_t PhysicalDevice::getPdRef(uint32_t* out) {
    return pdData->getPdRef(out);
}
uint32_t PhysicalDevice::isCopyBackAllowedToStart(uint8_t* out) {
    return pdData->isCopyBackAllowedToStart(out);
}
uint32_t PhysicalDevice::isCopyBackAllowedToStop(uint8_t* out) {
    return pdData->isCopyBackAllowedToStop(out);
}
uint32_t PhysicalDevice::isReprovisionAllowed(uint8_t* out) {
    return pdData->isReprovisionAllowed(out);
}
uint32_t PhysicalDevice::isMakesystemAllowed(uint8_t* out) {
    return pdData->isMakesystemAllowed(out);
}
uint32_t PhysicalDevice::isenableSecurityOnJBODAllowed(uint8_t* out) {
    return pdData->isenableSecurityOnJBODAllowed(out);
}
uint32_t PhysicalDevice::isPdFwDownloadNotAllowed(uint8_t* out) {
    return pdData->isPdFwDownloadNotAllowed(out);
}
uint32_t PhysicalDevice::getPDPowerState(uint16_t* out) {
    return pdData->getPDPowerState(out);
}
uint32_t PhysicalDevice::getPDfdeState(uint16_t* out) {
    return pdData->getPDfdeState(out);
}
uint32_t PhysicalDevice::getPDSecuredState(uint16_t* out) {
    return pdData->getPDSecuredState(out);
}
uint32_t PhysicalDevice::isPDPIEligibile(uint16_t* out) {
    return pdData->isPDPIEligibile(out);
}
uint32_t PhysicalDevice::getPDPIType(uint16_t* out) {
    return pdData->getPDPIType(out);
}
uint32_t PhysicalDevice::isLockedByForeignKey(uint8_t* out) {
    return pdData->isLockedByForeignKey(out);
}
uint32_t PhysicalDevice::isLocked(uint8_t* out) {
    return pdData->isLocked(out);
}
uint32_t PhysicalDevice::isSatBridgeExists(uint8_t* out) {
    return pdData->isSatBridgeExists(out);
}
uint32_t PhysicalDevice::isLockedByEKM(uint8_t* out) {
    return pdData->isLockedByEKM(out);
}
uint32_t PhysicalDevice::isPdServiceable(uint8_t* out) {
    return pdData->isPdServiceable(out);
}
uint32_t PhysicalDevice::getPdTemperatureValue(uint8_t* out) {
    return pdData->getPdTemperatureValue(out);
}
uint32_t PhysicalDevice::getWidePortCapable(uint8_t* out) {
    return pdData->getWidePortCapable(out);
}
uint32_t PhysicalDevice::RecoverLocked() {
    return pdData->RecoverLocked();
}
uint32_t PhysicalDevice::getEnclosureConnectorLocation(uint8_t* location) {
    return pdData->getEnclosureConnectorLocation(location);
}
uint32_t PhysicalDevice::getDpmHistDataSum(void* history) {
    return pdData->getDpmHistDataSum(history);
}
uint32_t PhysicalDevice::isStartSecureEraseAllowed() {
    return pdData->isStartSecureEraseAllowed();
}
uint32_t PhysicalDevice::isStopSecureEraseAllowed() {
    return pdData->isStopSecureEraseAllowed();
}
uint32_t PhysicalDevice::startSanitize(uint8_t type, uint8_t* unrestrictedExit) {
    return pdData->startSanitize(type, unrestrictedExit);
}
uint32_t PhysicalDevice::startSecureErase(uint8_t eraseType, uint8_t patternA, uint8_t patternB) {
    return pdData->startSecureErase(eraseType, patternA, patternB);
}
uint32_t PhysicalDevice::issuePdRefCommand() {
    return pdData->issuePdRefCommand();
}
uint32_t PhysicalDevice::stopSecureErase() {
    return pdData->stopSecureErase();
}
uint32_t PhysicalDevice::suspendRebuild() {
    return pdData->suspendRebuild();
}
uint32_t PhysicalDevice::resumeRebuild() {
    return pdData->resumeRebuild();
}
uint32_t PhysicalDevice::suspendCopyBack() {
    return pdData->suspendCopyBack();
}
uint32_t PhysicalDevice::resumeCopyBack() {
    return pdData->resumeCopyBack();
}
uint32_t PhysicalDevice::isRebuildSuspendAllowed(uint8_t* out) {
    return pdData->isRebuildSuspendAllowed(out);
}
uint32_t PhysicalDevice::isRebuildResumeAllowed(uint8_t* out) {
    return pdData->isRebuildResumeAllowed(out);
}
uint32_t PhysicalDevice::isCopyBackSuspendAllowed(uint8_t* out) {
    return pdData->isCopyBackSuspendAllowed(out);
}
uint32_t PhysicalDevice::isCopyBackResumeAllowed(uint8_t* out) {
    return pdData->isCopyBackResumeAllowed(out);
}
uint32_t PhysicalDevice::checkifMORVATdrive(uint8_t* result, uint32_t value) {
    return pdData->checkifMORVATdrive(result, value);
}
uint32_t PhysicalDevice::checkifMORVATEnclosure(uint8_t* qualified, uint8_t* serial, uint8_t* field3,
                                                uint8_t* fru, uint8_t* esm, uint8_t* zoning) {
    return pdData->checkifMORVATEnclosure(qualified, serial, field3, fru, esm, zoning);
}
uint32_t PhysicalDevice::isPDprepareforRemoval() {
    return pdData->isPDprepareforRemoval();
}
uint32_t PhysicalDevice::isPDdisabledForRemoval() {
    return pdData->isPDdisabledForRemoval();
}
uint32_t PhysicalDevice::isGlobalHSP() {
    return pdData->isGlobalHSP();
}
uint32_t PhysicalDevice::isDedicatedHSP() {
    return pdData->isDedicatedHSP();
}
uint32_t PhysicalDevice::isPartOfVD() {
    return pdData->isPartOfVD();
}
uint32_t PhysicalDevice::doesItNdAttn(uint8_t* out) {
    return pdData->doesItNdAttn(out);
}
uint32_t PhysicalDevice::getDeviceInterfaceType(uint8_t* out) {
    return pdData->getDeviceInterfaceType(out);
}
uint32_t PhysicalDevice::isPdValidToMakeGHS(uint8_t* out) {
    return pdData->isPdValidToMakeGHS(out);
}
uint32_t PhysicalDevice::replaceMissingDrive(uint16_t arrayRef, uint8_t row) {
    return pdData->replaceMissingDrive(arrayRef, row);
}
uint32_t PhysicalDevice::scanPdPartitions() {
    return pdData->scanPdPartitions();
}
uint32_t PhysicalDevice::getPDConnectorIndexes(uint8_t* path0, uint8_t* path1) {
    return pdData->getPDConnectorIndexes(path0, path1);
}
uint32_t PhysicalDevice::getPDInfo(void* driveInfo) {
    return pdData->getPDInfo(driveInfo);
}
void PhysicalDevice::getVPDPage80SNo(char* serialNumber) {
    pdData->getVPDPage80SNo(serialNumber);
}
uint32_t PhysicalDevice::getDrvErrCounters(void** counters) {
    return pdData->getDrvErrCounters(counters);
}
uint32_t PhysicalDevice::getPhyEnclErrorCounters(uint64_t sasAddress, uint8_t phy, uint8_t** response) {
    return pdData->getPhyEnclErrorCounters(sasAddress, phy, response);
}
uint32_t PhysicalDevice::getEnclExpanderData(uint8_t* buffer, uint8_t target) {
    return pdData->getEnclExpanderData(buffer, target);
}
uint32_t PhysicalDevice::resetDrvErrCounters() {
    return pdData->resetDrvErrCounters();
}
uint32_t PhysicalDevice::makeDriveAsEPD() {
    return pdData->makeDriveAsEPD();
}
uint32_t PhysicalDevice::getDiskCacheInfo(uint8_t* out) {
    return pdData->getDiskCacheInfo(out);
}
uint32_t PhysicalDevice::getDedicatedDGList(ArrayList<uint8_t>* groups) {
    return pdData->getDedicatedDGList(groups);
}
uint32_t PhysicalDevice::getPDConnectorName(char* name) {
    return pdData->getPDConnectorName(name);
}
uint32_t PhysicalDevice::getPDVendorName(char* name) {
    return pdData->getPDVendorName(name);
}
uint32_t PhysicalDevice::isPdEpd(uint32_t* out) {
    return pdData->isPdEpd(out);
}
uint32_t PhysicalDevice::getOwnerVd(VirtualDisk** vd) {
    return pdData->getOwnerVd(vd);
}
uint32_t PhysicalDevice::getDrvPhyErrorCounters(uint32_t* first, uint32_t* second) {
    return pdData->getDrvPhyErrorCounters(first, second);
}
uint32_t PhysicalDevice::resetDrvPhyErrorCounters(uint32_t path) {
    return pdData->resetDrvPhyErrorCounters(path);
}
