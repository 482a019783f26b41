// Photo sprites: respawn draws, the pass along the wedge, and the textured quad.
#include "effects/sprite.h"

#include <cmath>

#include "effects/photo_effect.h"
#include "platform/gl.h"
#include "platform/random_draws.h"
#include "render/kaleidoscope_scene.h"
#include "render/polygon_count.h"

namespace {

// Carries a photo sprite through repeated passes and draws it as one textured quad. advance()
// derives phase, position and rotation from scene time and birthTime, so a late frame makes a
// longer step without slowing the pass. When a pass ends, the director steps first and respawn()
// then reads its new levels through activePhotoEffect, which must be set before setUp() or
// advance() runs. draw() only reads what those calls left.
float storeFloat(double value) { return static_cast<float>(value); }

}  // namespace

void cellWindow(int cell, float origin[2], float size[2])
{
    const int column = cell % atlasColumns;
    const int row = cell / atlasColumns;
    // Cell 9 is column 1, row 1, so its window starts at texel 129 both ways: 129/1024 and
    // 129/512.
    origin[0] = storeFloat((atlasCellTexels * column + 1) / double{atlasWidth});
    origin[1] = storeFloat((atlasCellTexels * row + 1) / double{atlasHeight});
    size[0] = storeFloat(cellWindowTexels / double{atlasWidth});
    size[1] = storeFloat(cellWindowTexels / double{atlasHeight});
}

void Sprite::setUp(float startPhase)
{
    phase = startPhase;
    respawn();
}

void Sprite::respawn()
{
    const PhotoEffect& director = *activePhotoEffect;
    // Dating the birth back by the phase already covered keeps the pass continuous: at phase 0.25
    // it lies 2 seconds ago, and the next advance() carries on from there.
    birthTime = storeFloat(double{director.kaleidoscope.sceneTime} - passSeconds * phase);
    if (director.uniformMode) {
        spin = director.spinLevel;
        size = storeFloat(double{director.sizeLevel} + 0.25);
        cell = director.sharedCell;
    } else {
        spin = storeFloat(2.0 * randomFraction() * director.spinLevel);
        size = storeFloat(0.25 + randomFraction() * director.sizeLevel);
        // The effect's update() turns randomCells on, so sprites set up before it can share one
        // cell in this mode too.
        cell = director.randomCells ? randomChoice(director.cellCount) : director.sharedCell;
    }
    cellWindow(cell, uvOrigin, uvSize);
    for (float& component : tint)
        component = storeFloat(randomFraction());
    position.y = storeFloat(double{-2.4f} * randomFraction());
    position.z = storeFloat(2.0 * randomFraction());
}

void Sprite::advance()
{
    PhotoEffect& director = *activePhotoEffect;
    // Read once: a director step below may pick a new wedge, which this sprite only sees
    // from the next frame on, like every other sprite.
    const double span = director.kaleidoscope.currentWedge->spanLength;
    const double p = (double{director.kaleidoscope.sceneTime} - birthTime) / passSeconds;
    phase = storeFloat(p);
    if (p > 1.0) {
        // However long the stall, one pass ends and the fraction carries on.
        phase = storeFloat(p - std::trunc(p));
        director.directorStep();
        respawn();
    }
    // Runs from -span at phase 0 to 2 · span at phase 1.
    position.x = storeFloat(3.0 * span * phase - span);
    rotation = storeFloat(double{spin} * phase);
}

void Sprite::draw() const
{
    glPushMatrix();
    glTranslatef(position.x, position.y, position.z);
    glRotatef(-rotation, 0.0f, 0.0f, 1.0f);
    glScalef(size, size, size);
    if (cell < firstTintedCell)
        glColor3f(1.0f, 1.0f, 1.0f);
    else
        glColor4f(tint[0], tint[1], tint[2], tint[3]);
    const float u = uvOrigin[0];
    const float v = uvOrigin[1];
    const float right = storeFloat(double{u} + uvSize[0]);
    const float bottom = storeFloat(double{v} + uvSize[1]);
    glBegin(GL_QUADS);
    // The lower edge takes the larger t, which keeps the picture upright.
    glTexCoord2f(u, bottom);
    glVertex3f(-1.0f, -1.0f, 0.0f);
    glTexCoord2f(right, bottom);
    glVertex3f(1.0f, -1.0f, 0.0f);
    glTexCoord2f(right, v);
    glVertex3f(1.0f, 1.0f, 0.0f);
    glTexCoord2f(u, v);
    glVertex3f(-1.0f, 1.0f, 0.0f);
    glEnd();
    countPolygons(1);
    glPopMatrix();
}
