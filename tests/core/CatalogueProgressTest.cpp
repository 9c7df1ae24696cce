// The one progress formula of the window's bar and of `scan`.
#include "core/CatalogueProgress.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

TEST(CatalogueProgress, ExtendedPrecisionDivisionFirst) {
    EXPECT_EQ(CatalogueProgress(0, 1), 100);
    EXPECT_EQ(CatalogueProgress(52, 100), 52);
    EXPECT_EQ(CatalogueProgress(58, 100), 58);
    EXPECT_EQ(CatalogueProgress(53, 100), 54);
    EXPECT_EQ(CatalogueProgress(99, 100), 100);
}

} // namespace
} // namespace morvane
