// The renderer's process-wide state that only render/ sees: the effect maker a test put in
// place of the factory. The design's named globals are declared in the headers of their
// parts (frame_clock.h, afterglow.h, mirror_wedge.h, kaleidoscope_scene.h); renderer_state.cpp
// defines them all.
#pragma once

#include "render/effect.h"

// Null: the factory, createEffect, makes the effect.
extern EffectMaker effectMakerOverride;
