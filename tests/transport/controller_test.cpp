// The controller object, its class levels, Controller::execute, the RAID
// provider's dispatch, and the discovery framework's registries.
#include <gtest/gtest.h>

#include "transport/Controller.h"
#include "transport/ControllerMgmt.h"
#include "transport/DpParams.h"
#include "transport/PellixItDp.h"
#include "transport/QmxDataProvider.h"

namespace {

// Flattens a controller's type list into a vector, so one expectation can compare both the codes
// and their order.
std::vector<uint16_t> codes(Controller& controller) {
    std::vector<uint16_t> out;
    ControllerTypeList* list = controller.getTypeList();
    for (uint16_t i = 0; i < list->getCount(); ++i)
        out.push_back(list->get(i));
    return out;
}

// A list made for 32 codes drops the 33rd add without an error, and reading at or past the count
// answers 255. Index 31 therefore still holds 31, while index 32 gives 255.
TEST(ControllerTypeList, BoundsAndCapacity) {
    ControllerTypeList list(32);
    for (uint16_t i = 0; i < 33; ++i)
        list.add(i);
    EXPECT_EQ(list.getCount(), 32);
    EXPECT_EQ(list.get(31), 31);
    EXPECT_EQ(list.get(32), 255);
    // Capacity 0 is accepted: the add stores nothing, and the first index is already out of range.
    ControllerTypeList empty(0);
    empty.add(1);
    EXPECT_EQ(empty.getCount(), 0);
    EXPECT_EQ(empty.get(0), 255);
}

TEST(ControllerIdentity, FreshIdentities) {
    QvCtrlId raid(42, kUnnumberedIndex);
    EXPECT_EQ(raid.getIndex(), 255);
    EXPECT_EQ(raid.getType(), 0u);
    EXPECT_EQ(raid.getCtrlId(), 42u);
    // The arguments are read back below as controller id 9, bus 3, device 4, function 5 and the
    // state; the closing 1 is not checked.
    QvItCtrlId hba(9, 3, 4, 5, kAdapterInvalidRecoverable, 1);
    hba.setType(kLibTypeIt);
    EXPECT_EQ(hba.getType(), 15u);
    // The id must read the same through the base class and through libraryCtrlId, so code holding
    // either view addresses the same controller.
    EXPECT_EQ(static_cast<QvCtrlId&>(hba).getCtrlId(), 9u);
    EXPECT_EQ(libraryCtrlId(&hba), 9u);
    EXPECT_EQ(hba.getBus(), 3u);
    EXPECT_EQ(hba.getDevice(), 4);
    EXPECT_EQ(hba.getFunction(), 5);
    EXPECT_EQ(hba.getState(), 0x8135u);
}

TEST(ControllerClasses, TypeListsCodesAndNames) {
    QvCtrlId id(0, 0);
    VekSasHwrController raid(&id);
    QvItController hba(&id);
    ITSasHwrController itSas(&id);
    // Order counts, because matchType walks this list from its end. Each list closes with the
    // class's own code: 7 for the RAID class and 15 for both IT classes. ITSasHwrController
    // therefore holds 15 twice, once after 0 and 1 as in QvItController's list, and once at the
    // end.
    EXPECT_EQ(codes(raid), (std::vector<uint16_t>{0, 1, 4, 2, 5, 10, 11, 7}));
    EXPECT_EQ(codes(hba), (std::vector<uint16_t>{0, 1, 15}));
    EXPECT_EQ(codes(itSas), (std::vector<uint16_t>{0, 1, 15, 2, 5, 10, 11, 15}));
    EXPECT_EQ(raid.getControllerType(), 7);
    EXPECT_EQ(hba.getControllerType(), 15);
    EXPECT_EQ(itSas.getControllerType(), 15);
    EXPECT_STREQ(raid.getName(), "VEK Sas Controller");
    EXPECT_STREQ(hba.getName(), "Pellix IT Controller");
    EXPECT_STREQ(itSas.getName(), "Zq Sas Controller");
    EXPECT_STREQ(raid.getVendorName(), "VEK");
    EXPECT_STREQ(hba.getVendorName(), "VEK");
    EXPECT_EQ(raid.getAttributes(), 0u);
    EXPECT_EQ(raid.getControllerId(), &id);
    // ControllerFactory hands out Controller pointers, so the derived class's code must also come
    // through a base reference.
    Controller& base = raid;
    EXPECT_EQ(base.getControllerType(), 7);
}

TEST(ControllerClasses, MatchTypeWalksOwnCodesFromTheEnd) {
    QvCtrlId id(0, 0);
    VekSasHwrController raid(&id);
    ControllerTypeList wanted(32);
    wanted.add(11);
    wanted.add(2);
    // Walking 0, 1, 4, 2, 5, 10, 11, 7 backwards, 7 is not wanted and 11 is, so 11 wins over 2.
    // The order inside the wanted list does not decide.
    EXPECT_EQ(raid.matchType(&wanted), 11);
    ControllerTypeList other(32);
    other.add(99);
    EXPECT_EQ(raid.matchType(&other), 255);
    ControllerTypeList empty(32);
    EXPECT_EQ(raid.matchType(&empty), 255);
    QvItController hba(&id);
    // The IT controller's codes 0, 1 and 15 hold neither 11 nor 2, yet it answers 0 where the RAID
    // controller answers 255 for no match.
    EXPECT_EQ(hba.matchType(&wanted), 0);
}

// A provider that records what it was given.
class FakeProvider : public DataProvider {
public:
    FakeProvider(uint16_t kind, int32_t answer) : kind(kind), answer(answer) {}
    int32_t process(DpParams* params) override {
        ++calls;
        seen = params;
        return answer;
    }
    // Accepts exactly one kind, so a test decides by the kind it passes which provider may take a
    // command.
    bool supports(uint16_t type) override { return type == kind; }
    uint16_t kind;
    int32_t answer;
    int calls = 0;
    // The address of the last parameters received, kept to check that the caller's own object
    // arrives and not a copy.
    DpParams* seen = nullptr;
};

TEST(ControllerExecute, FirstSupportingProviderOnly) {
    QvCtrlId id(3, 0);
    VekSasHwrController controller(&id);
    DcmdQmxDpParams params(0x01010000, 0, 0, 0, nullptr, 0);
    // With nobody to take the command the answer is -1, but execute has already put the
    // controller's identity into the parameters, as the next check shows.
    EXPECT_EQ(controller.execute(&params), -1); // no provider
    EXPECT_EQ(params.getControllerId(), &id);
    // The two DCMD providers differ only in their answers, so the result alone tells which one
    // ran: 17 for the first, 23 for the second.
    FakeProvider smp(kParamsSmp, 5), first(kParamsDcmd, 17), second(kParamsDcmd, 23);
    controller.setDataProvider(&smp);
    controller.setDataProvider(&first);
    controller.setDataProvider(&second);
    // The SMP provider was registered first but does not support the kind, so the search passes it
    // without calling process and stops at the next one. This call passes a reference, the others
    // a pointer; both forms must reach the same object.
    EXPECT_EQ(controller.execute(params), 17);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 0);
    EXPECT_EQ(smp.calls, 0);
    EXPECT_EQ(first.seen, &params);
    QV_LIB_CMD_PARAM record = {};
    PellixItDpParams hbaParams(&record);
    // None of the three providers supports the kind of the HBA parameters, so a filled list still
    // gives -1.
    EXPECT_EQ(controller.execute(&hbaParams), -1);
    for (int i = 0; i < 5; ++i)
        controller.setDataProvider(&second); // the list grows past its first 4
    // Growing to eight entries must keep the registration order; otherwise a copy of the second
    // provider would answer 23.
    EXPECT_EQ(controller.execute(&params), 17);
}

// The RAID provider's dispatch, with send operations that answer fixed values.
class FakeQmxProvider : public QmxDataProvider {
public:
    // Wider than 16 bits on purpose: process must return 0x2345 and lose the leading 1.
    uint32_t sendDcmd(DpParams*) override { return 0x12345; }
    // Only the low half may survive, so the answer becomes 1 and not a negative number.
    uint32_t sendDcdb(DpParams*) override { return 0xFFFF0001; }
    uint32_t sendDriverCmd(DpParams*) override { return 2; }
    uint32_t sendStp(DpParams*) override { return 3; }
    uint32_t sendSmp(DpParams*) override { return 5; }
    uint32_t sendNvme(DpParams*) override { return 6; }
};

TEST(QmxDataProvider, DispatchesByKindAndKeeps16Bits) {
    FakeQmxProvider provider;
    for (uint16_t kind : {0, 1, 2, 3, 5, 6})
        EXPECT_TRUE(provider.supports(kind)) << kind;
    EXPECT_FALSE(provider.supports(4));
    EXPECT_FALSE(provider.supports(7));
    DcmdQmxDpParams dcmd(0x01010000, 0, 0, 0, nullptr, 0);
    EXPECT_EQ(provider.process(&dcmd), 0x2345);
    uint8_t cdb[6] = {0x12};
    DcdbQmxDpParams dcdb(4, 0, 0, 6, cdb, 0, nullptr, 0, 0, 0, 0, 0);
    EXPECT_EQ(provider.process(&dcdb), 1);
    QV_LIB_CMD_PARAM record = {};
    PellixItDpParams hba(&record);
    // Parameters of the HBA kind and a null pointer both end in -1, without a send operation's
    // answer.
    EXPECT_EQ(provider.process(&hba), -1);
    EXPECT_EQ(provider.process(nullptr), -1);
    QvCtrlId id(0, 0);
    VekSasHwrController controller(&id);
    controller.setDataProvider(&provider);
    // Controller::execute hands the provider's shortened status on unchanged.
    EXPECT_EQ(controller.execute(&dcmd), 0x2345);
}

TEST(QmxDataProvider, InstanceKinds) {
    // Kinds 1 and 16 give null here, so a caller has to check the result before using it.
    EXPECT_EQ(QmxDataProvider::getInstance(1), nullptr);
    EXPECT_EQ(QmxDataProvider::getInstance(16), nullptr);
}

// 255 means that a method does not recognise the device, so the search goes on to the next one.
uint16_t answer255(CddpData*) {
    return 255;
}
uint16_t answer9(CddpData*) {
    return 9;
}
uint16_t answer3(CddpData*) {
    return 3;
}

TEST(DetectMethods, FirstAnswerOtherThan255) {
    DetectMethod* kind = nullptr;
    ControllerDetectMethodList list;
    CddpData data(1, 2, 3, 4);
    // An empty list gives the same answer as a list in which nobody recognises the device.
    EXPECT_EQ(list.detect(&data), 255);
    list.add(makeFunctor(kind, &answer255));
    list.add(makeFunctor(kind, &answer9));
    list.add(makeFunctor(kind, &answer3));
    // The first method's 255 is passed over and 9 ends the search, so the later 3 is not the
    // result.
    EXPECT_EQ(list.detect(&data), 9);
    for (int i = 0; i < 40; ++i)
        list.add(makeFunctor(kind, &answer3));
    // Forty more are offered to the three already there, but the list stops at 32 and ignores the
    // rest.
    EXPECT_EQ(list.getCount(), 32);
}

TEST(Discovery, RegistrationsDetectAndFactory) {
    ControllerMgmt::getInstance(); // runs the class registrations once
    CddpData data(0x1D4B, 0x17, 0, 0);
    EXPECT_EQ(Controller::detect(&data), 7);
    EXPECT_EQ(QvItController::detect(&data), 15);
    EXPECT_EQ(VekSasHwrController::detect(&data), 7);
    ArrayList<CtVendorDeviceId*>* ids = ControllerMgmt::getVendorDeviceIds();
    ASSERT_NE(ids, nullptr);
    EXPECT_EQ(ids->getCount(), 17); // 15 RAID models, then 2 IT models
    QvCtrlId id(0, 0);
    // Neither index 3 nor index 40 yields a controller; both give null instead of failing.
    EXPECT_EQ(ControllerFactory::getInstance()->create(3, &id), nullptr);
    EXPECT_EQ(ControllerFactory::getInstance()->create(40, &id), nullptr);
    Controller* raid = ControllerFactory::getInstance()->create(7, &id);
    ASSERT_NE(raid, nullptr);
    EXPECT_STREQ(raid->getName(), "VEK Sas Controller");
    // The test gives back each controller the factory created through release.
    raid->release();
    // The HBA manager replaces the creator at index 15.
    QvItControllerMgmt::getInstance(0);
    Controller* hba = ControllerFactory::getInstance()->create(15, &id);
    ASSERT_NE(hba, nullptr);
    EXPECT_STREQ(hba->getName(), "Pellix IT Controller");
    hba->release();
    // Types 15 and 16 share one HBA manager object, while type 0 leads to the RAID manager.
    EXPECT_EQ(ControllerMgmt::getControllerMgmt(15), QvItControllerMgmt::getInstance(0));
    EXPECT_EQ(ControllerMgmt::getControllerMgmt(16), QvItControllerMgmt::getInstance(0));
    EXPECT_EQ(ControllerMgmt::getControllerMgmt(0), QvControllerMgmt::getInstance(0));
    EXPECT_EQ(QvControllerMgmt::getInstance(1), nullptr);
    // Index 255 is answered with the same object as index 0, unlike index 1, which gives null.
    EXPECT_EQ(QvControllerMgmt::getInstance(255), QvControllerMgmt::getInstance(0));
    EXPECT_EQ(ControllerMgmt::getInstance()->createControllers(nullptr), nullptr);
}

TEST(Discovery, ErrorWordAndExposedDriveHook) {
    EXPECT_EQ(BrisError::takeLastError(), 0u);
    // Taking the error also clears it: 77 comes out once and the next take gives 0. A caller that
    // needs the value twice has to keep it.
    BrisError::setLastError(77);
    EXPECT_EQ(BrisError::takeLastError(), 77u);
    EXPECT_EQ(BrisError::takeLastError(), 0u);
    EXPECT_EQ(BrisError::getConstA(), 1184u);
    EXPECT_EQ(BrisError::getConstB(), 1256u);
    QvExpLd* hook = QvExpLd::getInstance(3);
    char name[100] = "kept";
    EXPECT_EQ(hook->prepareLdChange(nullptr, 5, 1), 0);
    // The hook answers 0 without touching the name buffer, so what the caller put there beforehand
    // stays.
    EXPECT_EQ(hook->getPdOsDriveName(1, name, nullptr), 0);
    EXPECT_STREQ(name, "kept");
}

} // namespace
