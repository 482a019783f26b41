// Which output shows what: the saver's show on one output (the one --output names, else the
// first the compositor announced), black on the others; the wallpaper on every output or on
// the named one. Asked again whenever an output comes or goes. Portable, unit-tested natively.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct OutputEntry {
    std::uint32_t id = 0;  // the registry's name for the global: announcement order
    std::string name;      // wl_output's name ("HEADLESS-1"); empty until told
};

constexpr int noOutput = -1;

// The index in outputs (in announcement order) of the output for the saver's show: the one
// named `wanted` while it is there; else the one showing it now (currentId, when hasCurrent)
// while that is there, so the show does not jump to an output that is plugged in; else the
// first. noOutput when there is no output.
int chooseShowOutput(const std::vector<OutputEntry>& outputs, const std::string& wanted,
                     bool hasCurrent, std::uint32_t currentId);

// Whether an output gets a wallpaper: every one, or only the one named.
bool wallpaperOnOutput(const std::string& outputName, const std::string& wanted);

// Whether some output has the name.
bool hasOutputNamed(const std::vector<OutputEntry>& outputs, const std::string& name);

// The names of the outputs, for a message: "HEADLESS-1, HEADLESS-2", or "none".
std::string outputNames(const std::vector<OutputEntry>& outputs);
