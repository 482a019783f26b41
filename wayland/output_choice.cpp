// The choice of outputs for the show and the wallpaper.
#include "wayland/output_choice.h"

// Works on a list of ids and names in announcement order, where a wish that matches nothing falls
// through to the next rule instead of failing.
int chooseShowOutput(const std::vector<OutputEntry>& outputs, const std::string& wanted,
                     bool hasCurrent, std::uint32_t currentId)
{
    if (outputs.empty())
        return noOutput;
    const int count = static_cast<int>(outputs.size());
    // An empty wish skips the loop, so it can't match an output whose name is still empty.
    for (int i = 0; i < count && !wanted.empty(); ++i) {
        if (outputs[static_cast<std::size_t>(i)].name == wanted)
            return i;
    }
    // With ids 5 and 8 and currentId 8, this gives index 1, also when the wanted name is absent.
    for (int i = 0; i < count && hasCurrent; ++i) {
        if (outputs[static_cast<std::size_t>(i)].id == currentId)
            return i;
    }
    return 0;
}

bool wallpaperOnOutput(const std::string& outputName, const std::string& wanted)
{
    // While a name is wanted, an output not yet named gets no wallpaper.
    return wanted.empty() || outputName == wanted;
}

bool hasOutputNamed(const std::vector<OutputEntry>& outputs, const std::string& name)
{
    for (const OutputEntry& output : outputs) {
        if (output.name == name)
            return true;
    }
    return false;
}

std::string outputNames(const std::vector<OutputEntry>& outputs)
{
    std::string names;
    for (const OutputEntry& output : outputs) {
        if (!names.empty())
            names += ", ";
        names += output.name.empty() ? "(unnamed)" : output.name;
    }
    return names.empty() ? "none" : names;
}
