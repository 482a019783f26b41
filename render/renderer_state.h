// The renderer's process-wide state that only render/ sees: the effect maker a test put in
// place of the factory, and the polygon count behind render/polygon_count.h. The renderer's
// named process-wide globals are declared in the headers of their parts (frame_clock.h,
// afterglow.h, mirror_wedge.h, kaleidoscope_scene.h); renderer_state.cpp defines them all.
#pragma once

#include "render/effect.h"

// Null: the factory, createEffect, makes the effect.
extern EffectMaker effectMakerOverride;

// The polygons of the frame drawn so far and of the last whole frame, and those recorded in
// display list 1, which every call of the list adds again.
struct PolygonCount {
    int frame = 0;
    int lastFrame = 0;
    int wedgeList = 0;
};
extern PolygonCount polygonCount;
