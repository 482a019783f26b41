// The platform layer's process-wide state, all of it in one record: the random generator,
// the scripted counter, the pinned calendar, the resource module and the resources tests put
// in place. Only platform/ includes this header; resetPlatformState (platform/test_seams.h)
// puts the record back as it was at program load.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

struct ResourceOverride {
    const char* name;
    const unsigned char* data;
    std::uint32_t length;
};

constexpr int maxResourceOverrides = 32;

struct PlatformState {
    // The 15-bit generator.
    std::uint32_t randomState = 1;
    const int* randomScript = nullptr;
    std::size_t randomScriptLeft = 0;
    std::uint64_t randomDraws = 0;
    bool calendarPinned = false;
    std::uint32_t pinnedSeconds = 0;
    // The high-resolution counter.
    bool counterScripted = false;
    std::int64_t scriptedNow = 0;
    std::int64_t scriptedFrequency = 0;
    // Named resources: the module searched (Windows), the fixtures in place (elsewhere).
    void* resourceModule = nullptr;
    ResourceOverride resourceOverrides[maxResourceOverrides] = {};
    int resourceOverrideCount = 0;
};

extern PlatformState platformState;

}  // namespace platform
