// The close decision of each mode, over the values the Wayland glue gathers.
#include "wayland/input_policy.h"

#include <cmath>

// Each function answers from its arguments alone. The only state is the reference the caller
// passes in: the saver's first position on a surface fills it, and later ones are measured against
// it.
bool pointerEndsRun(RunMode mode, PointerReference& reference, std::uintptr_t surface, double x,
                    double y)
{
    if (mode != RunMode::Saver)
        return false;
    if (!reference.set || reference.surface != surface) {
        reference = PointerReference{true, surface, x, y};
        return false;
    }
    // Each axis is tested alone: from (100, 100), a move to (150, 150) goes on and one to (151,
    // 100) ends the run.
    return std::fabs(x - reference.x) > motionThreshold ||
           std::fabs(y - reference.y) > motionThreshold;
}

bool keyEndsRun(RunMode mode, std::uint32_t keysym)
{
    switch (mode) {
    case RunMode::Saver:
        return true;
    case RunMode::Window:
        return keysym == keysymLowerQ || keysym == keysymUpperQ || keysym == keysymEscape;
    case RunMode::Background:
        return false;
    }
    return false;
}

bool pressEndsRun(RunMode mode) { return mode == RunMode::Saver; }
