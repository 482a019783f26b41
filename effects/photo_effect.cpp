// The photo effect.
#include "effects/photo_effect.h"

PhotoEffect* activePhotoEffect = nullptr;

PhotoEffect::PhotoEffect(Kaleidoscope& owner, const char* effectName, bool useRandomCells)
    : Effect(owner), randomCells(useRandomCells), name(effectName)
{
    activePhotoEffect = this;
}

PhotoEffect::~PhotoEffect() = default;
