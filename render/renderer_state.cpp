// The renderer's process-wide state, one of each, defined in one place, and the reset that
// puts every piece back as it was at program load.
#include "render/renderer_state.h"

#include "render/afterglow.h"
#include "render/frame_clock.h"
#include "render/kaleidoscope_scene.h"
#include "render/mirror_wedge.h"
#include "render/test_seams.h"

FrameClock frameClock;
int forcedClearFrames = initialForcedClearFrames;
bool glowSupported = false;
unsigned int glowTexture = 0;
AngleMorph angleMorph;
MirrorWedge morphWedge;
EffectMaker effectMakerOverride = nullptr;
PolygonCount polygonCount;

void resetRendererState()
{
    frameClock = FrameClock{};
    forcedClearFrames = initialForcedClearFrames;
    glowSupported = false;
    glowTexture = 0;
    angleMorph = AngleMorph{};
    morphWedge = MirrorWedge{};
    effectMakerOverride = nullptr;
    polygonCount = PolygonCount{};
}

void overrideEffectMaker(EffectMaker maker) { effectMakerOverride = maker; }
