// The effect factory: a table of the effects there are, each with the number that selects it
// and the function that makes it. Effect 0 is the photo effect; any other number makes nothing.
#include <new>

#include "effects/photo_effect.h"
#include "render/effect.h"

namespace {

// No exceptions: when memory runs out there is simply no effect.
std::unique_ptr<Effect> makePhotoEffect(KaleidoscopeScene& owner)
{
    return std::unique_ptr<Effect>(new (std::nothrow) PhotoEffect(owner, "Photos\\", false));
}

struct EffectEntry {
    int effectIndex;
    EffectMaker make;
};

constexpr EffectEntry effectTable[] = {
    {0, makePhotoEffect},
};

}  // namespace

std::unique_ptr<Effect> createEffect(int effectIndex, KaleidoscopeScene& owner)
{
    for (const EffectEntry& entry : effectTable)
        if (entry.effectIndex == effectIndex)
            return entry.make(owner);
    return nullptr;
}
