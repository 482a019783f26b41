// What tests use to reach inside the effects.
#pragma once

// Returns the effects' process-wide state (the active photo effect) to its value at program
// load.
void resetEffectState();
