// Comparison of a recorded drawing with the expected primitives, for GoogleTest.
//
// Besides mode, colour, point size and vertices it checks the immediate-mode discipline that
// every toolkit drawing follows: each primitive sets its own colour with exactly one call just
// before it, a point also sets its own point size, and no call misuses begin/end. A mismatch is
// reported at its first position only, so long streams (images) give short messages.
#pragma once

#include "gl_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

namespace glrec {

inline ::testing::AssertionResult sameDrawing(const std::vector<Primitive>& actual,
                                              const std::vector<Primitive>& expected) {
    if (!errors.empty()) {
        return ::testing::AssertionFailure() << "GL misuse: " << errors.front();
    }
    for (size_t k = 0; k < actual.size() && k < expected.size(); k++) {
        const Primitive& p = actual[k];
        if (!(p == expected[k])) {
            return ::testing::AssertionFailure()
                   << "primitive " << k << " is " << p << ", expected " << expected[k];
        }
        const int sizeCalls = p.mode == GL_POINTS ? 1 : 0;
        if (p.colourCalls != 1 || p.pointSizeCalls != sizeCalls) {
            return ::testing::AssertionFailure()
                   << "primitive " << k << " (" << p << ") follows " << p.colourCalls
                   << " colour calls and " << p.pointSizeCalls << " point size calls";
        }
    }
    if (actual.size() != expected.size()) {
        std::ostringstream more;
        const auto& longer = actual.size() > expected.size() ? actual : expected;
        more << (actual.size() > expected.size() ? "extra " : "missing ")
             << longer[std::min(actual.size(), expected.size())];
        return ::testing::AssertionFailure()
               << actual.size() << " primitives drawn, " << expected.size() << " expected; first "
               << more.str();
    }
    return ::testing::AssertionSuccess();
}

// The recorded drawing since reset() compared with expected.
inline ::testing::AssertionResult drew(const std::vector<Primitive>& expected) {
    return sameDrawing(primitives(), expected);
}

} // namespace glrec
