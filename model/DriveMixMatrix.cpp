/*
 * Answers whether two kinds of drive may be mixed, using a table filled once from three capability
 * flags. setFlags has to run before isAllowed can return 1, and later calls change nothing.
 */
#include "model/DriveMixMatrix.h"

#include <cstring>

DriveMixMatrix::DriveMixMatrix() : hddSsdMix(0), ssdInterfaceMix(0), hddInterfaceMix(0), built(0) {
    memset(matrix, 0, sizeof(matrix));
}

DriveMixMatrix* DriveMixMatrix::getInstance() {
    static DriveMixMatrix instance;
    return &instance;
}

int32_t DriveMixMatrix::setFlags(uint8_t hddSsd, uint8_t ssdInterface, uint8_t hddInterface) {
    // Still returns 0 when the new flags are ignored, so callers cannot tell.
    if (built)
        return 0;
    hddSsdMix = hddSsd;
    ssdInterfaceMix = ssdInterface;
    hddInterfaceMix = hddInterface;
    build();
    built = 1;
    return 0;
}

void DriveMixMatrix::build() {
    for (int i = 0; i < kMixKindCount; ++i) {
        for (int j = 0; j < kMixKindCount; ++j) {
            // Relies on the enum order, with SSD kinds from 2 upwards. SAS HDD with SATA SSD (0,
            // 3) therefore follows hddSsdMix.
            const bool firstSsd = i >= kMixSasSsd;
            const bool secondSsd = j >= kMixSasSsd;
            uint8_t allowed;
            if (i == j)
                allowed = 1;
            else if (firstSsd != secondSsd)
                allowed = hddSsdMix;
            else if (firstSsd)
                allowed = ssdInterfaceMix;
            else
                allowed = hddInterfaceMix;
            matrix[i][j] = allowed ? 1 : 0;
        }
    }
}

uint8_t DriveMixMatrix::isAllowed(int32_t first, int32_t second) const {
    if (first < 0 || second < 0 || first >= kMixKindCount || second >= kMixKindCount)
        return 0;
    return matrix[first][second];
}
