// The page's options, from the query part of its address: ?mirrors=off draws one wedge in
// its red outline, as the Windows dialog's option does; ?seed=N starts the show from the
// calendar time N (whole seconds) instead of now, so the same seed gives the same show;
// ?time=S holds the show still at S seconds of scene time (at most longestStillSeconds),
// reached in 10 ms steps as the saver's loop takes them. Portable, so it is tested natively.
#pragma once

#include <cstdint>
#include <string>

struct PageOptions {
    bool mirrors = true;
    bool seedPinned = false;
    std::uint32_t seed = 0;
    bool stillPinned = false;
    std::int64_t stillMilliseconds = 0;
    // Held still because the browser asks for reduced motion, not by the address.
    bool stillForReducedMotion = false;
};

struct ParsedPageOptions {
    PageOptions options;
    // The parameters not understood, "name=value" each (or the name alone, as given),
    // separated by spaces: ours with a value we do not take, left at their defaults, and
    // those of other names (a host may add its own), passed over. The page says which.
    std::string ignored;
};

// The latest still: the page steps there 10 ms at a time, 12,000 steps at most (about a
// second on Chromium's CPU renderer here), so a still is drawn within a few seconds on a
// slower machine too.
constexpr double longestStillSeconds = 120.0;
// Where the page holds the show when the browser asks for reduced motion and the address
// names no time: 21 s in, past the show's opening.
constexpr std::int64_t reducedMotionStillMilliseconds = 21000;

// query: the address's query part, with or without its leading '?'; null or empty for none.
ParsedPageOptions parsePageOptions(const char* query);

// With reduced motion asked for: held still, at the address's time if it gave one, else at
// reducedMotionStillMilliseconds.
void holdStillForReducedMotion(PageOptions& options);
