// The photo effect: eight sprites cut from the picture atlas cross the mirror wedge over a
// slowly turning backdrop, steered by a director that moves their size and spin levels
// through cycles and now and then asks for a new wedge.
//
// Construct with the GL context current and the random generator seeded; start once
// before the first frame; destroy with the context still current.
#pragma once

#include <memory>
#include <string>

#include "assets/texture_loader.h"
#include "effects/sprite.h"
#include "render/effect.h"

constexpr int spriteCount = 8;

class PhotoEffect : public Effect {
  public:
    // Draws sizeLevel, spinLevel and uniformMode, in that order, and becomes
    // activePhotoEffect.
    PhotoEffect(KaleidoscopeScene& owner, const char* effectName, bool useRandomCells);
    ~PhotoEffect() override;

    // Creates the sprites and loads the atlas. When memory for the sprites cannot be had
    // the effect stays inert (backdrop only); without the atlas record the sprites are
    // drawn untextured.
    void start() override;
    void update() override;
    void drawWedge() override;
    void beginDraw() override;
    void endDraw() override;
    // Moves every sprite's birth time back with the clock's origin.
    void shiftSceneTimes(float seconds) override;

    // One step of the choreography, taken at every sprite respawn.
    void directorStep();

    std::unique_ptr<Sprite[]> sprites;  // spriteCount of them once started
    float sizeLevel = 0.0f;
    float spinLevel = 0.0f;  // degrees per pass
    int cycleStep = 0;
    int cycleLength = 0;
    bool uniformMode = true;
    float sizeFrom = 0.0f;
    float spinFrom = 0.0f;
    float sizeDelta = 0.0f;
    float spinDelta = 0.0f;
    int sharedCell = 0;
    int cellCount = atlasColumns * atlasRows;
    std::unique_ptr<TextureImage> atlasImage;
    bool randomCells = false;
    std::string name;

  private:
    void loadAtlas();
};

// The one photo effect of the process, set by its constructor and cleared when it goes.
extern PhotoEffect* activePhotoEffect;

// Names of the atlas's colour picture and grey mask among the program's resources.
extern const char* const atlasColourResource;
extern const char* const atlasMaskResource;
