// The effects' process-wide state, defined in one place, and the reset that puts it back.
#include "effects/photo_effect.h"
#include "effects/test_seams.h"

PhotoEffect* activePhotoEffect = nullptr;

void resetEffectState() { activePhotoEffect = nullptr; }
