// Stamping the recorded wedge around the circle, and the afterglow capture and overlay.
#include "platform/gl.h"
#include "render/kaleidoscope_scene.h"
#include "render/polygon_count.h"
#include "render/renderer_state.h"

namespace {

constexpr GLuint wedgeList = 1;

// The wedge triangle in red, untextured, unblended and unlit, whatever state the effect's
// beginDraw left; the enables come back as they were and the current colour stays red.
void outlineWedge(const MirrorWedge& wedge)
{
    glPushAttrib(GL_LIGHTING_BIT | GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glColor3f(1.0f, 0.0f, 0.0f);
    glBegin(GL_LINE_LOOP);
    glVertex2f(wedge.apex.x, wedge.apex.y);
    glVertex2f(wedge.edgeStart.x, wedge.edgeStart.y);
    glVertex2f(wedge.edgeEnd.x, wedge.edgeEnd.y);
    glEnd();
    glPopAttrib();
}

}  // namespace

void KaleidoscopeScene::compileWedgeList(const MirrorWedge& wedge)
{
    glNewList(wedgeList, GL_COMPILE);
    // Recorded in the list, so every copy is clipped to its own rotated or mirrored wedge.
    glClipPlane(GL_CLIP_PLANE0, wedge.clipPlaneA);
    glClipPlane(GL_CLIP_PLANE1, wedge.clipPlaneB);
    // What the effect counts now is drawn at each call of the list, and counted there.
    const int drawnBefore = polygonCount.frame;
    activeEffect().drawWedge();
    polygonCount.wedgeList = polygonCount.frame - drawnBefore;
    polygonCount.frame = drawnBefore;
    glEndList();
}

void KaleidoscopeScene::drawReplicated(const MirrorWedge& wedge)
{
    Effect& fx = activeEffect();
    glPushMatrix();
    fx.beginDraw();
    if (!mirrorsOn)
        outlineWedge(wedge);
    if (fx.clipsToWedge() && mirrorsOn) {
        glEnable(GL_CLIP_PLANE0);
        glEnable(GL_CLIP_PLANE1);
    }
    // Each pass covers two wedge widths: the rotated copy at i·angle and, reflected across
    // its first edge, the mirrored copy just before it.
    for (std::int32_t i = 0; i < wedge.segmentCount; i += 2) {
        glPushMatrix();
        glRotatef(static_cast<float>(i) * wedge.angle, 0.0f, 0.0f, 1.0f);
        glFrontFace(GL_CCW);
        glCallList(wedgeList);
        countPolygons(polygonCount.wedgeList);
        if (mirrorsOn) {
            // The flip reverses the winding: CW keeps the rotated copy's front faces front.
            glScalef(-1.0f, 1.0f, 1.0f);
            glFrontFace(GL_CW);
            if (fx.drawsReflection()) {
                glCallList(wedgeList);
                countPolygons(polygonCount.wedgeList);
            }
        }
        glPopMatrix();
        if (!mirrorsOn)
            break;
    }
    glDisable(GL_CLIP_PLANE0);
    glDisable(GL_CLIP_PLANE1);
    glDisable(GL_CLIP_PLANE2);
    glFrontFace(GL_CCW);
    glPopMatrix();
    fx.endDraw();
}

void KaleidoscopeScene::captureGlow(const MirrorWedge& wedge)
{
    glViewport(0, 0, glowSize, glowSize);
    drawReplicated(wedge);
    glBindTexture(GL_TEXTURE_2D, glowTexture);
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, 0, 0, glowSize, glowSize, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(0, 0, viewportWidth, viewportHeight);
}

void KaleidoscopeScene::beginOverlayProjection()
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, 640.0, 480.0, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void KaleidoscopeScene::endOverlayProjection()
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void KaleidoscopeScene::drawGlow(int layerCount, float insetStep)
{
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glEnable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, glowTexture);
    beginOverlayProjection();

    // Each layer crops s off every side of the capture (magnifying it about the centre) and
    // adds it with a fading alpha; the capture's top row (t = 1) goes to the top.
    float inset = 0.0f;
    float alpha = 0.2f;
    const float alphaStep = layerCount > 0 ? 0.2f / static_cast<float>(layerCount) : 0.0f;
    glBegin(GL_QUADS);
    for (int layer = 0; layer < layerCount; ++layer) {
        glColor4f(1.0f, 1.0f, 1.0f, alpha);
        glTexCoord2f(inset, 1.0f - inset);
        glVertex2f(0.0f, 0.0f);
        glTexCoord2f(inset, inset);
        glVertex2f(0.0f, 480.0f);
        glTexCoord2f(1.0f - inset, inset);
        glVertex2f(640.0f, 480.0f);
        glTexCoord2f(1.0f - inset, 1.0f - inset);
        glVertex2f(640.0f, 0.0f);
        inset += insetStep;
        alpha -= alphaStep;
    }
    glEnd();
    countPolygons(layerCount > 0 ? layerCount : 0);

    endOverlayProjection();
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, 0);
}
