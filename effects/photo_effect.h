// The photo effect: eight sprites cut from the picture atlas cross the mirror wedge over a
// slowly turning backdrop, steered by a director.
#pragma once

#include <string>

#include "render/effect.h"

class PhotoEffect : public Effect {
public:
    PhotoEffect(Kaleidoscope& owner, const char* effectName, bool useRandomCells);
    ~PhotoEffect() override;

    bool randomCells = false;
    std::string name;
};

// The one photo effect of the process, set by its constructor.
extern PhotoEffect* activePhotoEffect;
