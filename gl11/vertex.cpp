// Immediate mode: glBegin and glEnd with the vertices between them, each taking the current
// colour and texture coordinate of the moment it is given.
#include "gl11/state.h"

namespace gl11::exec {

void begin(GLenum mode)
{
    Immediate& immediate = state().immediate;
    if (immediate.inside) {
        recordError(GL_INVALID_OPERATION);
        return;
    }
    if (!primitiveMode(mode)) {
        recordError(GL_INVALID_ENUM);
        return;
    }
    immediate.inside = true;
    immediate.mode = mode;
    immediate.batch.vertices.clear();
}

void end()
{
    State& s = state();
    Immediate& immediate = s.immediate;
    if (!immediate.inside) {
        recordError(GL_INVALID_OPERATION);
        return;
    }
    immediate.inside = false;
    Batch& batch = immediate.batch;
    batch.primitives.assign(1, {immediate.mode, 0, static_cast<int>(batch.vertices.size())});
    batch.clipped = false;  // new vertices
    const Matrix& modelView = s.modelView.current();
    drawBatch(batch, enabledPlanes(modelView), modelView);
}

void vertex(float x, float y, float z, float w)
{
    State& s = state();
    if (!s.immediate.inside)
        return;  // GL leaves a vertex outside glBegin and glEnd undefined: it is dropped
    Vertex v{};
    const float position[4] = {x, y, z, w};
    for (int i = 0; i < 4; ++i) {
        v.position[i] = position[i];
        v.colour[i] = s.attributes.colour[i];
        v.texCoord[i] = s.attributes.texCoord[i];
    }
    s.immediate.batch.vertices.push_back(v);
}

void colour(float red, float green, float blue, float alpha)
{
    storeFour(state().attributes.colour, red, green, blue, alpha);
}

void texCoord(float s, float t, float r, float q)
{
    storeFour(state().attributes.texCoord, s, t, r, q);
}

}  // namespace gl11::exec
