// The platform layer's state, defined once, and the reset that puts it back.
#include "platform/platform_state.h"

#include "platform/test_seams.h"

namespace platform {

PlatformState platformState;

void resetPlatformState() { platformState = PlatformState{}; }

}  // namespace platform
