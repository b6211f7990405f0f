// Data objects of the RAID model whose every operation answers "not faked":
// statuses -1 (answers 0, texts empty). Test fakes derive from them and override
// what a test needs.
#pragma once
#include <cstdint>
#include <string>

#include "model/AdapterData.h"
#include "model/PdData.h"
#include "model/VdData.h"

namespace modeltest {

const uint32_t kNotFaked = static_cast<uint32_t>(-1);

class StubAdapterData : public AdapterData {
public:
    StubAdapterData(Controller* controller, RaidElementId* id) : AdapterData(controller, id) {}
    ~StubAdapterData() override {}
#define ADAPTER_OP DATA_OP_NOT_BUILT
#include "model/AdapterData.def"
};

class StubPdData : public PdData {
public:
    StubPdData(Controller* controller, RaidElementId* id) : PdData(controller, id) {}
    ~StubPdData() override {}
#define PD_OP DATA_OP_NOT_BUILT
#include "model/PdData.def"
};

class StubVdData : public VdData {
public:
    StubVdData(Controller* controller, RaidElementId* id) : VdData(controller, id) {}
    ~StubVdData() override {}
#define VD_OP DATA_OP_NOT_BUILT
#include "model/VdData.def"
};

} // namespace modeltest
