// The controller object, its class levels and Controller::execute.
#include "transport/Controller.h"

#include <cstring>
#include <new>

#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "transport/ControllerMgmt.h"
#include "transport/DpParams.h"

namespace {

// PCI vendor of the maker's controllers, and the device ids of its models.
enum : uint32_t { kMakerVendorId = 0x1D4B };
const uint32_t kRaidDeviceIds[15] = {0x0010, 0x0011, 0x0012, 0x0014, 0x0015, 0x0016, 0x0017, 0x0018,
                                     0x001A, 0x001B, 0x001C, 0x0020, 0x0021, 0x0022, 0x0024};
const uint32_t kItDeviceIds[2] = {0x0090, 0x0091};

// N comes from the array itself, so the list's capacity follows the table when models are added. A
// pair that cannot be allocated is left out; null is returned only when the list itself cannot be.
template <size_t N> ArrayList<CtVendorDeviceId*>* newVendorDeviceList(const uint32_t (&deviceIds)[N]) {
    ArrayList<CtVendorDeviceId*>* list = new (std::nothrow) ArrayList<CtVendorDeviceId*>(N);
    if (!list)
        return nullptr;
    for (size_t i = 0; i < N; ++i) {
        CtVendorDeviceId* id = new (std::nothrow) CtVendorDeviceId(kMakerVendorId, deviceIds[i]);
        if (id)
            list->add(id);
    }
    return list;
}

} // namespace

// ---------------------------------------------------------------------------

ControllerTypeList::ControllerTypeList(uint16_t capacity)
    : capacity(capacity), count(0), codes(capacity ? new (std::nothrow) uint16_t[capacity] : nullptr) {
    // A failed allocation becomes a capacity of 0: add then drops each code and get answers 255,
    // so neither has to test the pointer.
    if (!codes)
        this->capacity = 0;
}

ControllerTypeList::~ControllerTypeList() {
    delete[] codes;
}

void ControllerTypeList::add(uint16_t code) {
    if (count < capacity)
        codes[count++] = code;
}

uint16_t ControllerTypeList::get(uint16_t index) const {
    return index < count ? codes[index] : static_cast<uint16_t>(kCtrlTypeNone);
}

// ---------------------------------------------------------------------------

Controller::Controller(ControllerId* id)
    : typeList(32), controllerId(id), providers(new (std::nothrow) ArrayList<DataProvider*>(4)) {
    // getPciInfo copies out all 112 bytes, but the detector data provider fills in only the bus,
    // device and function fields. The others stay at the zeros set here.
    std::memset(pciInfo, 0, sizeof(pciInfo));
    // Each constructor appends its own code after its bases have run, so the list goes from
    // general to specific. matchOwnType depends on that order.
    typeList.add(kCtrlTypeController);
}

Controller::~Controller() {
    // Only the list is released here; the controller id and the providers are not deleted by this
    // class.
    delete providers;
}

int32_t Controller::execute(DpParams* params) {
    DebugScope scope("Controller::execute");
    if (!params) {
        return -1;
    }
    uint8_t kind = static_cast<uint8_t>(params->getType());
    // Set before a provider is looked for, since process receives nothing but the parameters and
    // has to find the target controller in them.
    params->setControllerId(getControllerId());
    // Providers are asked in the order they were added. The first that supports the kind settles
    // the result: its failure is returned as it is and no later provider is tried.
    for (uint16_t i = 0; providers && i < providers->getCount(); ++i) {
        DataProvider* provider = providers->get(i);
        if (provider && provider->supports(kind)) {
            int32_t status = provider->process(params);
            return status;
        }
    }
    return -1;
}

void Controller::setDataProvider(DataProvider* provider) {
    if (providers)
        providers->add(provider);
}

int32_t Controller::getPciInfo(void* out) {
    QvCddp* cddp = QvCddp::getInstance();
    if (!cddp)
        return -1;
    int32_t status = cddp->getPciInfo(getControllerId(), pciInfo) & 0xFF;
    if (status != 0)
        return status;
    // Reached only with status 0, so a failed read leaves the caller's buffer untouched. The
    // buffer must have room for the whole block.
    std::memcpy(out, pciInfo, sizeof(pciInfo));
    return 0;
}

// ---------------------------------------------------------------------------

OemController::OemController(ControllerId* id) : Controller(id) {
    typeList.add(kCtrlTypeOem);
}

// Own codes are tried from the last, most derived one, so the order of the wanted list does not
// matter. With own codes [0, 1, 4, 2, 5, 10, 11, 7] and wanted [1, 11], 7 finds nothing and 11 is
// returned, although 1 is named first.
uint16_t OemController::matchOwnType(ControllerTypeList* wanted) {
    if (!wanted)
        return kCtrlTypeNone;
    // The index is a signed int so that the countdown can reach -1 and stop; an unsigned one would
    // wrap around.
    for (int own = typeList.getCount() - 1; own >= 0; --own) {
        uint16_t code = typeList.get(static_cast<uint16_t>(own));
        for (uint16_t i = 0; i < wanted->getCount(); ++i) {
            if (wanted->get(i) == code)
                return code;
        }
    }
    return kCtrlTypeNone;
}

ProtocolController::ProtocolController(ControllerId* id) : Controller(id) {
    typeList.add(kCtrlTypeProtocol);
}

RaidBaseController::RaidBaseController(ControllerId* id) : Controller(id) {
    typeList.add(kCtrlTypeRaidBase);
}

// Controller is a virtual base, so the most derived class constructs it and must name it here.
// When a subclass is built, this initializer is skipped and all levels append to the one shared
// type list.
VekController::VekController(ControllerId* id) : Controller(id), OemController(id) {
    typeList.add(kCtrlTypeVek);
}

SasController::SasController(ControllerId* id) : Controller(id), ProtocolController(id) {
    typeList.add(kCtrlTypeSas);
}

HwrController::HwrController(ControllerId* id) : Controller(id), RaidBaseController(id) {
    typeList.add(kCtrlTypeHwr);
}

VekSasHwrController::VekSasHwrController(ControllerId* id)
    : Controller(id), VekController(id), SasController(id), HwrController(id) {
    // The virtual base has added 0, then the bases ran in declaration order: 1 and 4, 2 and 5, 10
    // and 11. Reordering the bases in the class would reorder the list.
    typeList.add(kCtrlTypeVekSasHwr);
}

const char* VekSasHwrController::getName() {
    static const char* const name = "VEK Sas Controller";
    return name;
}

Controller* VekSasHwrController::create(ControllerId* id) {
    return new (std::nothrow) VekSasHwrController(id);
}

ArrayList<CtVendorDeviceId*>* VekSasHwrController::getVendorDeviceIds() {
    return newVendorDeviceList(kRaidDeviceIds);
}

QvItController::QvItController(ControllerId* id) : Controller(id), OemController(id) {
    typeList.add(kCtrlTypeQvIt);
}

const char* QvItController::getName() {
    static const char* const name = "Pellix IT Controller";
    return name;
}

Controller* QvItController::create(ControllerId* id) {
    return new (std::nothrow) QvItController(id);
}

ITSasHwrController::ITSasHwrController(ControllerId* id)
    : Controller(id), QvItController(id), SasController(id), HwrController(id) {
    // QvItController has already added 15. Adding it again puts it last as well, where
    // matchOwnType looks first.
    typeList.add(kCtrlTypeQvIt);
}

const char* ITSasHwrController::getName() {
    static const char* const name = "Zq Sas Controller";
    return name;
}

Controller* ITSasHwrController::create(ControllerId* id) {
    return new (std::nothrow) ITSasHwrController(id);
}

ArrayList<CtVendorDeviceId*>* ITSasHwrController::getVendorDeviceIds() {
    return newVendorDeviceList(kItDeviceIds);
}
