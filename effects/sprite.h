// One photo sprite: a textured square showing one atlas cell, crossing the mirror wedge in
// 8-second passes and respawning with new attributes after each pass.
#pragma once

#include "render/mirror_wedge.h"

// The atlas is a grid of 8 × 4 cells of 128 × 128 texels in a 1024 × 512 texture. Cells
// 0..23 are photographs, 24..31 lettering and logo tiles drawn in a tint.
constexpr int atlasColumns = 8;
constexpr int atlasRows = 4;
constexpr int atlasCellTexels = 128;
constexpr int atlasWidth = atlasColumns * atlasCellTexels;
constexpr int atlasHeight = atlasRows * atlasCellTexels;
constexpr int firstTintedCell = 24;
// The drawn window of a cell lies one texel inside its edges, so linear filtering never
// samples the neighbouring cell.
constexpr int cellWindowTexels = atlasCellTexels - 2;

// Seconds a sprite takes for one pass across the wedge.
constexpr double passSeconds = 8.0;

// Texture coordinates of a cell's window: top-left corner (origin) and extent (size).
// t = 0 is the atlas's top row. Cell = column + 8 · row, 0..31.
void cellWindow(int cell, float origin[2], float size[2]);

class Sprite {
  public:
    // Stores the phase and respawns. Reaches the director through activePhotoEffect.
    void setUp(float startPhase);
    // New birth time, spin, size, cell, texture window, tint, height and depth.
    void respawn();
    // Moves along the pass; when the pass is over the director steps and the sprite
    // respawns. Once per frame.
    void advance();
    // Only commands a display list records (matrix, colour, texture coordinate, vertex).
    void draw() const;

    Vector3 position;
    float phase = 0.0f;
    float birthTime = 0.0f;  // seconds
    float size = 0.0f;       // half the side of the square
    float spin = 0.0f;       // degrees per pass
    float rotation = 0.0f;   // degrees
    int cell = 0;
    float uvOrigin[2] = {0.0f, 0.0f};
    float uvSize[2] = {0.0f, 0.0f};
    float tint[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};
