// What input ends a run, by mode: the saver ends on any key, button or touch and on a pointer
// moved past the threshold; the window on q or Escape (and on the compositor's close); the
// wallpaper never. The Wayland glue hands every event here and carries out the answer.
// Portable, so it is unit-tested natively.
#pragma once

#include <cstdint>

#include "wayland/wayland_options.h"

// How far the pointer may move from where it first appeared, along either axis, in surface
// coordinates, before the saver ends: strictly more than this ends it.
constexpr double motionThreshold = 50.0;

// The keysyms (xkbcommon's numbers) that end a window.
constexpr std::uint32_t keysymLowerQ = 0x0071;
constexpr std::uint32_t keysymUpperQ = 0x0051;
constexpr std::uint32_t keysymEscape = 0xff1b;

// Where the pointer first appeared: set by the first enter or motion, on one surface. The
// surfaces of two outputs share no coordinates the client knows (the compositor keeps their
// layout), so the pointer entering another surface sets the reference afresh there.
struct PointerReference {
    bool set = false;
    std::uintptr_t surface = 0;
    double x = 0.0;
    double y = 0.0;
};

// The pointer is at (x, y) on the surface (an enter or a motion event): true when that ends
// the run. Only the saver ends on motion; the first position seen sets the reference.
bool pointerEndsRun(RunMode mode, PointerReference& reference, std::uintptr_t surface, double x,
                    double y);

// A key pressed, with its keysym (0 when there is no keymap to read it with).
bool keyEndsRun(RunMode mode, std::uint32_t keysym);

// A pointer button pressed or a touch begun.
bool pressEndsRun(RunMode mode);
