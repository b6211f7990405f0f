/*
 * Supplies fake controller and drive data objects to test programs of the configuration layer,
 * steered by shared tables that a test fills in. A static object registers the creators before
 * main runs, so linking is enough to put the fakes in place. The layer then calls the creators,
 * which build a fake adapter or a fake drive. Some settings are copied into a drive when it is
 * created and others are looked up at each call, which decides whether a later change still
 * reaches existing objects.
 */
#include "tests/firmware/config/TestDataObjects.h"

#include <new>

#include "firmware/FirmwareObjects.h"
#include "firmware/config/ElementIds.h"
#include "firmware/config/RmDataQmx.h"
#include "model/RaidFactories.h"
#include "tests/model/ModelFakes.h"

namespace configtest {

// One set of flags for the whole process, made on first use. The fake adapters read it at each
// call, so a change also reaches adapters that already exist; only createFails acts at creation.
AdapterFlags& adapterFlags() {
    static AdapterFlags flags;
    return flags;
}

// Copied into a drive when testPdData() creates it, as are the device types and the missing marks.
// A test must set these before the drives are built.
std::map<uint16_t, uint16_t>& driveStates() {
    static std::map<uint16_t, uint16_t> states;
    return states;
}

std::map<uint16_t, uint8_t>& deviceTypes() {
    static std::map<uint16_t, uint8_t> types;
    return types;
}

// Looked up at each call, like the predictive-failure counts, so a change reaches drives that
// already exist.
std::map<uint16_t, uint16_t>& powerStates() {
    static std::map<uint16_t, uint16_t> states;
    return states;
}

std::map<uint16_t, uint32_t>& predFailCounts() {
    static std::map<uint16_t, uint32_t> counts;
    return counts;
}

std::map<uint16_t, bool>& missingDrives() {
    static std::map<uint16_t, bool> missing;
    return missing;
}

std::vector<uint16_t>& spunUpDrives() {
    static std::vector<uint16_t> ids;
    return ids;
}

modeltest::AdapterConfig& adapterConfig() {
    static modeltest::AdapterConfig config;
    return config;
}

namespace {

// The first two overrides return the capability itself. The others return a status, 0 for success,
// and deliver the value through out.
class TestAdapterData : public modeltest::FakeAdapterData {
public:
    explicit TestAdapterData(Controller* controller) : FakeAdapterData(controller, &adapterConfig()) {}
    uint32_t isSupportHxArrayExt() override { return adapterFlags().extendedArrays; }
    uint32_t isSupportEnclExt() override { return adapterFlags().extendedEnclosures; }
    uint32_t isEnclPartnerDevIdSupported(uint8_t* out) override {
        *out = adapterFlags().partnerIds;
        return 0;
    }
    uint32_t getBatteryState(uint32_t* out) override {
        *out = adapterFlags().batteryState;
        return 0;
    }
    uint32_t getseqNum(uint16_t* out) override {
        *out = adapterFlags().propsSeqNum;
        return 0;
    }
    uint32_t getMaxAllowedVd(uint8_t* out) override {
        *out = adapterFlags().maxAllowedVd;
        return 0;
    }
    uint32_t isSSCSupported(uint8_t* out) override { return answer(out, adapterFlags().sscSupported); }
    uint32_t getCcSchedMode(uint8_t* out) override { return answer(out, adapterFlags().ccSchedMode); }
    uint32_t isTreatR1EAsR10(uint8_t* out) override { return answer(out, 0); }
    uint32_t isSupportEmulatedDrives(uint8_t* out) override {
        return answer(out, adapterFlags().emulatedDrives);
    }
    uint32_t isPISupported(uint8_t* out) override {
        // A non-zero piStatus makes the query fail with that status and leaves out untouched; only
        // otherwise is piSupported delivered.
        return adapterFlags().piStatus ? adapterFlags().piStatus : answer(out, adapterFlags().piSupported);
    }
    uint32_t getMaxHANodes(uint8_t* out) override { return answer(out, adapterFlags().haNodes); }
    uint32_t isForceEmulationSupported(uint8_t* out) override {
        return answer(out, adapterFlags().forceEmulation);
    }
    uint32_t isCbsupported(uint8_t* out) override { return answer(out, adapterFlags().cacheBypass); }
    uint32_t isUnmapVDSupported(uint8_t* out) override { return answer(out, adapterFlags().unmapVd); }
    uint32_t getScsiUnmap(uint8_t* out) override { return answer(out, adapterFlags().scsiUnmap); }

private:
    static uint32_t answer(uint8_t* out, uint8_t value) {
        *out = value;
        return 0;
    }
};

// A fake drive that also answers its sequence number (its device id's low
// byte, so that records show where each value came from).
class TestPd : public modeltest::FakePd {
public:
    TestPd(Controller* controller, const modeltest::PdState& state) : FakePd(controller, state) {}
    uint32_t getSeqNum(uint16_t* out) override {
        *out = static_cast<uint16_t>(s.deviceId & 0xFF);
        return 0;
    }
    uint32_t getPredFailCount(uint32_t* out) override {
        // Uses find rather than the index operator, which would add an entry for each drive asked
        // about.
        auto it = predFailCounts().find(s.deviceId);
        *out = it == predFailCounts().end() ? 0 : it->second;
        return 0;
    }
    uint32_t spinUp() override {
        // Every call is recorded, so a drive spun up twice appears twice.
        spunUpDrives().push_back(s.deviceId);
        return 0;
    }
    uint32_t getPDPowerState(uint16_t* out) override {
        auto it = powerStates().find(s.deviceId);
        *out = it == powerStates().end() ? 0 : it->second;
        return 0;
    }
};

} // namespace

} // namespace configtest

namespace {

// With createFails set it returns null, which lets a test see how the layer copes without adapter
// data.
AdapterData* testAdapterData(Controller* controller) {
    if (configtest::adapterFlags().createFails)
        return nullptr;
    return new (std::nothrow) configtest::TestAdapterData(controller);
}

// Takes ownership of id and deletes it whatever its type, so the values needed are copied into
// state first. An id that is not a PdIdQmx gives a drive with the default PdState.
PdData* testPdData(Controller* controller, RaidElementId* id) {
    PdIdQmx* pdId = dynamic_cast<PdIdQmx*>(id);
    modeltest::PdState state;
    if (pdId) {
        state.deviceId = pdId->getDeviceId();
        state.enclId = pdId->getEnclDeviceId();
        state.slot = pdId->getSlotNumber();
        auto it = configtest::driveStates().find(state.deviceId);
        state.fwState = it == configtest::driveStates().end() ? 0 : it->second;
        auto type = configtest::deviceTypes().find(state.deviceId);
        state.deviceType = type == configtest::deviceTypes().end() ? 0 : type->second;
        // Only the presence of the key counts: a drive entered with the value false is missing
        // too.
        state.missing = configtest::missingDrives().count(state.deviceId) ? 1 : 0;
    }
    delete id;
    return new (std::nothrow) configtest::TestPd(controller, state);
}

// The configuration layer's creators, as the product registers them, with the
// fakes above for the controller and drive data objects.
struct Registrar {
    // Runs during static initialisation, before main and so before any discovery asks for a data
    // object. The RaidManager data creator is the layer's own, not a fake.
    Registrar() {
        registerFirmwareObjectCreators(&testAdapterData, &testPdData);
        RmDataFactory::getInstance()->registerCreator(makeFunctor((RmDataCreator*)nullptr, &createRmDataQmx));
    }
} gRegistrar;

} // namespace
