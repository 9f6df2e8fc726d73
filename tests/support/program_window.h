// What every program's main hands to the window manager, checked after it ran against the
// recording doubles: the program's own icon at 16, 32, 48 and 64 pixels, and its window's size
// as both the least and the greatest.
#pragma once

#include "rasterkit/window_hints.h"
#include "x11_recorder.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace programwindow {

// Checks the icon and size hints that main set against icon and width x height.
inline void expectHints(const rasterkit::WindowIcon& icon, int width, int height) {
    const x11rec::Property* set = x11rec::property("_NET_WM_ICON");
    ASSERT_NE(set, nullptr) << "no _NET_WM_ICON";
    EXPECT_EQ(set->values, std::vector<unsigned long>(icon.values, icon.values + icon.count));
    const std::vector<std::pair<long, long>> sizes = {{16, 16}, {32, 32}, {48, 48}, {64, 64}};
    EXPECT_EQ(x11rec::iconSizes(set->values), sizes);
    ASSERT_EQ(x11rec::normalHints.size(), 1u);
    const x11rec::SizeHints& hints = x11rec::normalHints[0].hints;
    EXPECT_EQ((std::vector<int>{hints.minWidth, hints.minHeight, hints.maxWidth, hints.maxHeight}),
              (std::vector<int>{width, height, width, height}));
}

} // namespace programwindow
