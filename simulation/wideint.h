// 128-bit integers for exact products of 64-bit values (a GCC and Clang extension).
#pragma once

#include <cstdint>

namespace doppler {

__extension__ typedef unsigned __int128 UInt128;
__extension__ typedef __int128 Int128;

// Number of significant bits: 0 for 0, 1 for 1, 64 for 2^63.
inline int bitLength(UInt128 value)
{
    int bits = 0;
    while (value != 0) {
        value >>= 1;
        ++bits;
    }
    return bits;
}

} // namespace doppler
