// Whether two drives of given kinds may share a virtual drive, from three
// controller capabilities. One process-wide instance; the flags of the first
// controller refreshed stay in force for the whole run.
#pragma once
#include <cstdint>

// Drive-mix kinds: hard disks in the lower half, SSDs in the upper; SAS even, SATA odd.
enum DriveMixKind : int32_t {
    kMixSasHdd = 0,
    kMixSataHdd = 1,
    kMixSasSsd = 2,
    kMixSataSsd = 3,
    kMixKindCount = 4,
};

class DriveMixMatrix {
public:
    static DriveMixMatrix* getInstance();
    // Takes the flags and builds the matrix on the first call only; always 0.
    int32_t setFlags(uint8_t hddSsdMix, uint8_t ssdInterfaceMix, uint8_t hddInterfaceMix);
    // The matrix cell; 0 before the matrix is built and for a kind of 4 or above.
    uint8_t isAllowed(int32_t first, int32_t second) const;
    uint8_t isHddSsdMixAllowed() const { return hddSsdMix; }
    uint8_t isSsdInterfaceMixAllowed() const { return ssdInterfaceMix; }
    uint8_t isHddInterfaceMixAllowed() const { return hddInterfaceMix; }
    bool isBuilt() const { return built != 0; }

    DriveMixMatrix(const DriveMixMatrix&) = delete;
    DriveMixMatrix& operator=(const DriveMixMatrix&) = delete;

private:
    DriveMixMatrix();
    void build();

    uint8_t hddSsdMix;
    uint8_t ssdInterfaceMix;
    uint8_t hddInterfaceMix;
    uint8_t matrix[kMixKindCount][kMixKindCount];
    uint8_t built;
};
