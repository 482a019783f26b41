// What tests use to reach inside the renderer. Front ends never include this header: what a
// front end may call is in render/kaleidoscope.h, render/frame_pacing.h and (to show a chosen
// moment) render/show_steps.h.
#pragma once

#include "render/effect.h"

// Returns the renderer's process-wide state (the clock, the forced clears, the afterglow's,
// the morph's, the effect maker below) to its values at program load.
void resetRendererState();

// Makes the next Kaleidoscopes build their effect with this function instead of
// createEffect (null restores the factory).
void overrideEffectMaker(EffectMaker maker);
