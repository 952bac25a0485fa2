// Two's-complement arithmetic on 32-bit values, without signed overflow: pixels and frames wrap
// as the model's 32-bit integers do, where C++ would leave the overflow undefined.
#pragma once

#include <cstdint>

namespace doppler {

constexpr std::int32_t wrap32(std::int64_t value)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}
constexpr std::int32_t wrappingAdd(std::int32_t a, std::int32_t b)
{
    return wrap32(static_cast<std::int64_t>(a) + b);
}
constexpr std::int32_t wrappingMul(std::int32_t a, std::int32_t b)
{
    return wrap32(static_cast<std::int64_t>(a) * b);
}

} // namespace doppler
