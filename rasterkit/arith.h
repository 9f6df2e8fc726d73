// rasterkit arithmetic helpers: defined results where plain int or float arithmetic would not
// have one.
//
// Sums and products of pixel coordinates wrap around modulo 2^32 instead of overflowing, and a
// float that becomes a pixel is truncated toward zero and saturated to the int range (NaN gives
// 0). Within the range that the programs use these are exactly the plain operations.
#pragma once

#include <climits>

namespace rasterkit {

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// a + b, wrapping around modulo 2^32.
constexpr int wrapAdd(int a, int b) {
    return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b));
}

// a - b, wrapping around modulo 2^32.
constexpr int wrapSub(int a, int b) {
    return static_cast<int>(static_cast<unsigned>(a) - static_cast<unsigned>(b));
}

// a * b, wrapping around modulo 2^32.
constexpr int wrapMul(int a, int b) {
    return static_cast<int>(static_cast<unsigned>(a) * static_cast<unsigned>(b));
}

// v truncated toward zero; values beyond the int range saturate, NaN gives 0.
constexpr int truncToInt(float v) {
    if (!(v == v)) {
        return 0;
    }
    if (v >= 2147483648.0f) {
        return INT_MAX;
    }
    if (v <= -2147483648.0f) {
        return INT_MIN;
    }
    return static_cast<int>(v);
}

// v truncated toward zero; values beyond the int range saturate, NaN gives 0.
constexpr int truncToInt(double v) {
    if (!(v == v)) {
        return 0;
    }
    if (v >= 2147483648.0) {
        return INT_MAX;
    }
    if (v <= -2147483649.0) {
        return INT_MIN;
    }
    return static_cast<int>(v);
}

} // namespace rasterkit
