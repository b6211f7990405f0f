// The drive-mix matrix. Its flags are process-wide and taken once, so each case
// runs in its own process under CTest; a case that finds another flag set
// already built is skipped.
#include <gtest/gtest.h>

#include "model/DriveMixMatrix.h"

namespace {

TEST(DriveMixMatrixTest, NothingMixesBeforeTheFlagsAreTaken) {
    DriveMixMatrix* matrix = DriveMixMatrix::getInstance();
    if (matrix->isBuilt())
        GTEST_SKIP() << "needs a fresh process (run through ctest)";
    for (int i = 0; i < kMixKindCount; ++i)
        for (int j = 0; j < kMixKindCount; ++j)
            EXPECT_EQ(matrix->isAllowed(i, j), 0) << i << "," << j;
}

TEST(DriveMixMatrixTest, FlagsDecideTheHalvesAndOnlyTheFirstCallCounts) {
    DriveMixMatrix* matrix = DriveMixMatrix::getInstance();
    if (matrix->isBuilt())
        GTEST_SKIP() << "needs a fresh process (run through ctest)";
    EXPECT_EQ(matrix->setFlags(0, 1, 0), 0);
    EXPECT_EQ(matrix->isAllowed(kMixSasSsd, kMixSataSsd), 1);
    EXPECT_EQ(matrix->isAllowed(kMixSataSsd, kMixSasSsd), 1);
    EXPECT_EQ(matrix->isAllowed(kMixSasHdd, kMixSataHdd), 0);
    EXPECT_EQ(matrix->isAllowed(kMixSasHdd, kMixSasSsd), 0);
    EXPECT_EQ(matrix->isAllowed(kMixSataSsd, kMixSataHdd), 0);
    for (int i = 0; i < kMixKindCount; ++i)
        EXPECT_EQ(matrix->isAllowed(i, i), 1);
    EXPECT_EQ(matrix->isAllowed(4, 0), 0);
    EXPECT_EQ(matrix->isAllowed(0, 7), 0);
    EXPECT_EQ(matrix->isAllowed(-1, 0), 0);

    EXPECT_EQ(matrix->setFlags(1, 0, 1), 0); // ignored
    EXPECT_EQ(matrix->isHddSsdMixAllowed(), 0);
    EXPECT_EQ(matrix->isSsdInterfaceMixAllowed(), 1);
    EXPECT_EQ(matrix->isHddInterfaceMixAllowed(), 0);
    EXPECT_EQ(matrix->isAllowed(kMixSasHdd, kMixSataHdd), 0);
}

TEST(DriveMixMatrixTest, AnyNonZeroFlagAllows) {
    DriveMixMatrix* matrix = DriveMixMatrix::getInstance();
    if (matrix->isBuilt())
        GTEST_SKIP() << "needs a fresh process (run through ctest)";
    matrix->setFlags(2, 0, 5);
    EXPECT_EQ(matrix->isAllowed(kMixSasHdd, kMixSataSsd), 1);
    EXPECT_EQ(matrix->isAllowed(kMixSasHdd, kMixSataHdd), 1);
    EXPECT_EQ(matrix->isAllowed(kMixSasSsd, kMixSataSsd), 0);
    EXPECT_EQ(matrix->isHddSsdMixAllowed(), 2); // the raw flag is kept
}

} // namespace
