// korvamin's logo: a 96 x 96 picture of bytes whose edge blends into the white window.
#include "programs/korvamin/logo.h"

#include <gtest/gtest.h>

using namespace korvamin;

namespace {

TEST(KorvaminLogo, IsNinetySixSquareOfByteValues) {
    EXPECT_EQ(logoSize, 96);
    EXPECT_EQ(sizeof(logo) / sizeof(logo[0]), 96u * 96u * 3u);
    for (int v : logo) {
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 255);
    }
}

TEST(KorvaminLogo, EdgePixelsAreWhiteOrNearlyWhite) {
    for (int r = 0; r < 96; r++) {
        for (int c = 0; c < 96; c++) {
            if (r != 0 && r != 95 && c != 0 && c != 95) {
                continue;
            }
            for (int k = 0; k < 3; k++) {
                EXPECT_GE(logo[(r * 96 + c) * 3 + k], 232) << "row " << r << " column " << c;
            }
        }
    }
}

TEST(KorvaminLogo, HasAMarkOnItsWhiteGround) {
    // Not a blank square: a good part of it is clearly darker than the ground.
    int dark = 0;
    for (int p = 0; p < 96 * 96; p++) {
        dark += logo[p * 3] + logo[p * 3 + 1] + logo[p * 3 + 2] < 3 * 128;
    }
    EXPECT_GT(dark, 96 * 96 / 10);
}

} // namespace
