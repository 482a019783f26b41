// The effect factory: index 0 is the photo effect; any other index makes nothing.
#include <new>

#include "effects/photo_effect.h"
#include "render/effect.h"

std::unique_ptr<Effect> createEffect(int effectIndex, Kaleidoscope& owner)
{
    if (effectIndex != 0)
        return nullptr;
    // No exceptions: when memory runs out there is simply no effect.
    return std::unique_ptr<Effect>(new (std::nothrow) PhotoEffect(owner, "Photos\\", false));
}
