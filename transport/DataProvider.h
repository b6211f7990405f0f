// A data provider carries commands of some parameter kinds to a controller:
// the RAID library's provider (QmxDataProvider.h) or an HBA library's
// (PellixItDp.h). Providers are process-wide singletons, never owned by the
// controllers they are attached to.
#pragma once
#include <cstdint>

class DpParams;

class DataProvider {
public:
    // Sends one command; the status of the provider's library, or -1.
    virtual int32_t process(DpParams* params) = 0;
    // Whether the provider sends parameters of this kind (DpParams::getType).
    virtual bool supports(uint16_t type) = 0;
    virtual ~DataProvider() {}
};
