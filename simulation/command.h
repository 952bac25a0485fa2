// The commands a user gives the animation, in the order the window defines them.
#pragma once

#include <cstddef>

namespace doppler {

enum class Command { Start, Pause, Step, Reset, Options, Exit };

inline constexpr std::size_t CommandCount = 6;

constexpr std::size_t indexOf(Command command)
{
    return static_cast<std::size_t>(command);
}

} // namespace doppler
