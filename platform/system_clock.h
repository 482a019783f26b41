// The operating system's own high-resolution counter, one implementation file per OS.
#pragma once

#include <cstdint>

namespace platform {

std::int64_t systemCounterNow();
std::int64_t systemCounterFrequency();

}  // namespace platform
