// The layer's state and its plain commands: the enable switches, glPushAttrib and
// glPopAttrib, the commands GLES 2 has as they are (blending, culling, depth, clearing, the
// viewport), the draw buffer, the strings and the error flag; start and stop.
#include "gl11/gl11.h"

#include "gl11/fragment_cuts.h"

#include "gl11/lists.h"
#include "gl11/renderer.h"
#include "gl11/state.h"

namespace gl11 {
namespace {

State layer;
std::string versionText;

// A switch of GL 1.1, whether GLES 2 applies it (the rest the layer applies itself or only
// keeps), and the attribute group that saves it besides GL_ENABLE_BIT.
struct SwitchName {
    GLenum capability;
    Switch which;
    bool passedOn;
    GLbitfield group;
};

const SwitchName switchNames[] = {
    {GL_BLEND, Switch::Blend, true, GL_COLOR_BUFFER_BIT},
    {GL_CULL_FACE, Switch::CullFace, true, GL_POLYGON_BIT},
    {GL_DEPTH_TEST, Switch::DepthTest, true, GL_DEPTH_BUFFER_BIT},
    {GL_SCISSOR_TEST, Switch::ScissorTest, true, GL_SCISSOR_BIT},
    {GL_STENCIL_TEST, Switch::StencilTest, true, GL_STENCIL_BUFFER_BIT},
    {GL_POLYGON_OFFSET_FILL, Switch::PolygonOffsetFill, true, GL_POLYGON_BIT},
    {GL_TEXTURE_2D, Switch::Texture2D, false, GL_TEXTURE_BIT},
    {GL_CLIP_PLANE0, clipPlaneSwitch(0), false, GL_TRANSFORM_BIT},
    {GL_CLIP_PLANE1, clipPlaneSwitch(1), false, GL_TRANSFORM_BIT},
    {GL_CLIP_PLANE2, clipPlaneSwitch(2), false, GL_TRANSFORM_BIT},
    {GL_CLIP_PLANE3, clipPlaneSwitch(3), false, GL_TRANSFORM_BIT},
    {GL_CLIP_PLANE4, clipPlaneSwitch(4), false, GL_TRANSFORM_BIT},
    {GL_CLIP_PLANE5, clipPlaneSwitch(5), false, GL_TRANSFORM_BIT},
    // GL lets an implementation leave dithering out; llvmpipe does, and so does this layer.
    {GL_DITHER, Switch::Dither, false, GL_COLOR_BUFFER_BIT},
    {GL_LIGHTING, Switch::Lighting, false, GL_LIGHTING_BIT},
    {GL_LIGHT0, static_cast<Switch>(static_cast<int>(Switch::Light0) + 0), false, GL_LIGHTING_BIT},
    {GL_LIGHT1, static_cast<Switch>(static_cast<int>(Switch::Light0) + 1), false, GL_LIGHTING_BIT},
    {GL_LIGHT2, static_cast<Switch>(static_cast<int>(Switch::Light0) + 2), false, GL_LIGHTING_BIT},
    {GL_LIGHT3, static_cast<Switch>(static_cast<int>(Switch::Light0) + 3), false, GL_LIGHTING_BIT},
    {GL_LIGHT4, static_cast<Switch>(static_cast<int>(Switch::Light0) + 4), false, GL_LIGHTING_BIT},
    {GL_LIGHT5, static_cast<Switch>(static_cast<int>(Switch::Light0) + 5), false, GL_LIGHTING_BIT},
    {GL_LIGHT6, static_cast<Switch>(static_cast<int>(Switch::Light0) + 6), false, GL_LIGHTING_BIT},
    {GL_LIGHT7, static_cast<Switch>(static_cast<int>(Switch::Light0) + 7), false, GL_LIGHTING_BIT},
    {GL_TEXTURE_GEN_S, Switch::TextureGenS, false, GL_TEXTURE_BIT},
    {GL_TEXTURE_GEN_T, Switch::TextureGenT, false, GL_TEXTURE_BIT},
    {GL_TEXTURE_GEN_R, Switch::TextureGenR, false, GL_TEXTURE_BIT},
    {GL_TEXTURE_GEN_Q, Switch::TextureGenQ, false, GL_TEXTURE_BIT},
    {GL_ALPHA_TEST, Switch::AlphaTest, false, GL_COLOR_BUFFER_BIT},
    {GL_FOG, Switch::Fog, false, GL_FOG_BIT},
    {GL_NORMALIZE, Switch::Normalize, false, GL_TRANSFORM_BIT},
    {GL_COLOR_MATERIAL, Switch::ColorMaterial, false, GL_LIGHTING_BIT},
    {GL_TEXTURE_1D, Switch::Texture1D, false, GL_TEXTURE_BIT},
    {GL_LINE_SMOOTH, Switch::LineSmooth, false, GL_LINE_BIT},
    {GL_POINT_SMOOTH, Switch::PointSmooth, false, GL_POINT_BIT},
    {GL_POLYGON_SMOOTH, Switch::PolygonSmooth, false, GL_POLYGON_BIT},
    {GL_LINE_STIPPLE, Switch::LineStipple, false, GL_LINE_BIT},
    {GL_POLYGON_STIPPLE, Switch::PolygonStipple, false, GL_POLYGON_BIT},
    {GL_AUTO_NORMAL, Switch::AutoNormal, false, GL_EVAL_BIT},
    {GL_COLOR_LOGIC_OP, Switch::ColorLogicOp, false, GL_COLOR_BUFFER_BIT},
    {GL_POLYGON_OFFSET_LINE, Switch::PolygonOffsetLine, false, GL_POLYGON_BIT},
    {GL_POLYGON_OFFSET_POINT, Switch::PolygonOffsetPoint, false, GL_POLYGON_BIT},
};

const SwitchName* findSwitch(GLenum capability)
{
    for (const SwitchName& name : switchNames) {
        if (name.capability == capability)
            return &name;
    }
    return nullptr;
}

int index(Switch s) { return static_cast<int>(s); }

void setSwitch(GLenum capability, bool on)
{
    const SwitchName* name = findSwitch(capability);
    if (!name) {
        recordError(GL_INVALID_ENUM);
        return;
    }
    layer.attributes.switches[index(name->which)] = on;
    if (name->passedOn)
        on ? api().enable(capability) : api().disable(capability);
}

void copyArray(const float (&from)[4], float (&to)[4])
{
    for (int i = 0; i < 4; ++i)
        to[i] = from[i];
}

// Restores the switches of the groups in mask (all of them for GL_ENABLE_BIT).
void restoreSwitches(const Attributes& saved, GLbitfield mask)
{
    for (const SwitchName& name : switchNames) {
        if ((mask & (GL_ENABLE_BIT | name.group)) != 0)
            layer.attributes.switches[index(name.which)] = saved.switches[index(name.which)];
    }
}

void restoreGroups(const Attributes& saved, GLbitfield mask)
{
    Attributes& a = layer.attributes;
    restoreSwitches(saved, mask);
    if (mask & GL_CURRENT_BIT) {
        copyArray(saved.colour, a.colour);
        copyArray(saved.texCoord, a.texCoord);
    }
    if (mask & GL_TRANSFORM_BIT) {
        a.matrixMode = saved.matrixMode;
        for (int i = 0; i < maxClipPlanes; ++i) {
            for (int k = 0; k < 4; ++k)
                a.clipPlanes[i][k] = saved.clipPlanes[i][k];
        }
    }
    if (mask & GL_VIEWPORT_BIT) {
        for (int i = 0; i < 4; ++i)
            a.viewport[i] = saved.viewport[i];
    }
    if (mask & GL_SCISSOR_BIT) {
        for (int i = 0; i < 4; ++i)
            a.scissor[i] = saved.scissor[i];
    }
    if (mask & GL_COLOR_BUFFER_BIT) {
        a.blendSource = saved.blendSource;
        a.blendDestination = saved.blendDestination;
        copyArray(saved.clearColour, a.clearColour);
        a.drawBuffer = saved.drawBuffer;
    }
    if (mask & GL_DEPTH_BUFFER_BIT) {
        a.depthFunction = saved.depthFunction;
        a.clearDepth = saved.clearDepth;
    }
    if (mask & GL_POLYGON_BIT) {
        a.cullFaceMode = saved.cullFaceMode;
        a.frontFace = saved.frontFace;
    }
    if (mask & GL_TEXTURE_BIT) {
        a.boundTexture = saved.boundTexture;
        a.textureEnvironment = saved.textureEnvironment;
    }
}

bool knownHintTarget(GLenum target)
{
    return target == GL_PERSPECTIVE_CORRECTION_HINT || target == GL_POINT_SMOOTH_HINT ||
           target == GL_LINE_SMOOTH_HINT || target == GL_POLYGON_SMOOTH_HINT ||
           target == GL_FOG_HINT;
}

// What glDrawBuffer may name: the one drawing buffer under any of its GL names, or none.
bool drawsColour(GLenum buffer, bool& known)
{
    known = true;
    switch (buffer) {
    case GL_FRONT:
    case GL_BACK:
    case GL_LEFT:
    case GL_FRONT_LEFT:
    case GL_BACK_LEFT:
    case GL_FRONT_AND_BACK:
        return true;
    case GL_NONE:
        return false;
    default:
        known = false;
        return false;
    }
}

void applyDrawBuffer()
{
    bool known = false;
    const GLboolean on = drawsColour(layer.attributes.drawBuffer, known) ? GL_TRUE : GL_FALSE;
    api().colorMask(on, on, on, on);
}

}  // namespace

State& state() { return layer; }
const Gles2Api& api() { return *layer.api; }

void recordError(GLenum error)
{
    if (layer.error == GL_NO_ERROR)
        layer.error = error;
}

bool switchFor(GLenum capability, Switch& result)
{
    const SwitchName* name = findSwitch(capability);
    if (name)
        result = name->which;
    return name != nullptr;
}

bool switchOn(Switch s) { return layer.attributes.switches[index(s)]; }

MatrixStack& currentStack()
{
    switch (layer.attributes.matrixMode) {
    case GL_PROJECTION:
        return layer.projection;
    case GL_TEXTURE:
        return layer.textureMatrix;
    default:
        return layer.modelView;
    }
}

bool refusedInsidePrimitive()
{
    if (!layer.insidePrimitive)
        return false;
    recordError(GL_INVALID_OPERATION);
    return true;
}

void applyAttributes(GLbitfield)
{
    const Gles2Api& gl = api();
    const Attributes& a = layer.attributes;
    for (const SwitchName& name : switchNames) {
        if (name.passedOn)
            a.switches[index(name.which)] ? gl.enable(name.capability)
                                          : gl.disable(name.capability);
    }
    gl.disable(GL_DITHER);
    gl.blendFunc(a.blendSource, a.blendDestination);
    gl.clearColor(a.clearColour[0], a.clearColour[1], a.clearColour[2], a.clearColour[3]);
    applyDrawBuffer();
    gl.depthFunc(a.depthFunction);
    gl.clearDepthf(static_cast<GLfloat>(a.clearDepth));
    gl.cullFace(a.cullFaceMode);
    gl.frontFace(a.frontFace);
    gl.viewport(a.viewport[0], a.viewport[1], a.viewport[2], a.viewport[3]);
    gl.scissor(a.scissor[0], a.scissor[1], a.scissor[2], a.scissor[3]);
    const auto bound = layer.textures.find(a.boundTexture);
    if (bound != layer.textures.end())
        gl.bindTexture(GL_TEXTURE_2D, bound->second.backend);
}

bool start(const Gles2Api& gles, std::string& error)
{
    layer = State{};
    layer.api = &gles;
    layer.attributes.switches[index(Switch::Dither)] = true;  // GL's initial value
    gles.getIntegerv(GL_VIEWPORT, layer.attributes.viewport);
    gles.getIntegerv(GL_SCISSOR_BOX, layer.attributes.scissor);
    Texture defaultTexture;
    gles.genTextures(1, &defaultTexture.backend);
    layer.textures[0] = defaultTexture;
    if (!startRenderer(error)) {
        stop();
        return false;
    }
    applyAttributes(GL_ALL_ATTRIB_BITS);
    const GLubyte* version = gles.getString(GL_VERSION);
    versionText = std::string("1.1 (over ") +
                  (version ? reinterpret_cast<const char*>(version) : "OpenGL ES 2") + ")";
    return true;
}

void stop()
{
    if (!layer.api)
        return;
    stopLists();
    stopRenderer();
    for (const auto& entry : layer.textures)
        layer.api->deleteTextures(1, &entry.second.backend);
    layer = State{};
}

}  // namespace gl11

using gl11::makeOp;
using gl11::OpCode;
using gl11::record;
using gl11::recordError;
using gl11::refusedInsidePrimitive;
using gl11::state;

void glEnable(GLenum capability)
{
    if (record(makeOp(OpCode::Enable, {static_cast<GLint>(capability)})) ||
        refusedInsidePrimitive())
        return;
    gl11::setSwitch(capability, true);
}

void glDisable(GLenum capability)
{
    if (record(makeOp(OpCode::Disable, {static_cast<GLint>(capability)})) ||
        refusedInsidePrimitive())
        return;
    gl11::setSwitch(capability, false);
}

GLboolean glIsEnabled(GLenum capability)
{
    gl11::Switch which{};
    if (refusedInsidePrimitive())
        return GL_FALSE;
    if (!gl11::switchFor(capability, which)) {
        recordError(GL_INVALID_ENUM);
        return GL_FALSE;
    }
    return gl11::switchOn(which) ? GL_TRUE : GL_FALSE;
}

void glPushAttrib(GLbitfield mask)
{
    if (record(makeOp(OpCode::PushAttrib, {static_cast<GLint>(mask)})) || refusedInsidePrimitive())
        return;
    gl11::State& s = state();
    if (s.attributeDepth == gl11::attributeStackDepth) {
        recordError(GL_STACK_OVERFLOW);
        return;
    }
    s.attributeStack[s.attributeDepth++] = {mask, s.attributes};
}

void glPopAttrib()
{
    if (record(makeOp(OpCode::PopAttrib)) || refusedInsidePrimitive())
        return;
    gl11::State& s = state();
    if (s.attributeDepth == 0) {
        recordError(GL_STACK_UNDERFLOW);
        return;
    }
    const gl11::State::SavedAttributes& saved = s.attributeStack[--s.attributeDepth];
    gl11::restoreGroups(saved.values, saved.mask);
    gl11::applyAttributes(saved.mask);
}

void glBlendFunc(GLenum source, GLenum destination)
{
    if (record(makeOp(OpCode::BlendFunc,
                      {static_cast<GLint>(source), static_cast<GLint>(destination)})) ||
        refusedInsidePrimitive())
        return;
    state().attributes.blendSource = source;
    state().attributes.blendDestination = destination;
    gl11::api().blendFunc(source, destination);
}

void glCullFace(GLenum mode)
{
    if (record(makeOp(OpCode::CullFace, {static_cast<GLint>(mode)})) || refusedInsidePrimitive())
        return;
    state().attributes.cullFaceMode = mode;
    gl11::api().cullFace(mode);
}

void glFrontFace(GLenum mode)
{
    if (record(makeOp(OpCode::FrontFace, {static_cast<GLint>(mode)})) || refusedInsidePrimitive())
        return;
    state().attributes.frontFace = mode;
    gl11::api().frontFace(mode);
}

void glDepthFunc(GLenum function)
{
    if (record(makeOp(OpCode::DepthFunc, {static_cast<GLint>(function)})) ||
        refusedInsidePrimitive())
        return;
    state().attributes.depthFunction = function;
    gl11::api().depthFunc(function);
}

void glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha)
{
    if (record(makeOp(OpCode::ClearColour, {}, {red, green, blue, alpha})) ||
        refusedInsidePrimitive())
        return;
    float* c = state().attributes.clearColour;
    c[0] = red;
    c[1] = green;
    c[2] = blue;
    c[3] = alpha;
    gl11::api().clearColor(red, green, blue, alpha);
}

void glClearDepth(GLclampd depth)
{
    const double value[4] = {depth, 0.0, 0.0, 0.0};
    if (record(makeOp(OpCode::ClearDepth, {}, {}, value)) || refusedInsidePrimitive())
        return;
    const double clamped = depth < 0.0 ? 0.0 : depth > 1.0 ? 1.0 : depth;
    state().attributes.clearDepth = clamped;
    gl11::api().clearDepthf(static_cast<GLfloat>(clamped));
}

void glClear(GLbitfield mask)
{
    if (record(makeOp(OpCode::Clear, {static_cast<GLint>(mask)})) || refusedInsidePrimitive())
        return;
    constexpr GLbitfield known =
        GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_ACCUM_BUFFER_BIT;
    if ((mask & ~known) != 0) {
        recordError(GL_INVALID_VALUE);
        return;
    }
    // There is no accumulation buffer to clear.
    const GLbitfield buffers = mask & ~static_cast<GLbitfield>(GL_ACCUM_BUFFER_BIT);
    if (buffers != 0)
        gl11::api().clear(buffers);
    gl11::forgetCutLines();  // a new picture: its seams are its own
}

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    if (record(makeOp(OpCode::Viewport, {x, y, width, height})) || refusedInsidePrimitive())
        return;
    if (width < 0 || height < 0) {
        recordError(GL_INVALID_VALUE);
        return;
    }
    GLint* v = state().attributes.viewport;
    v[0] = x;
    v[1] = y;
    v[2] = width;
    v[3] = height;
    gl11::api().viewport(x, y, width, height);
}

void glScissor(GLint x, GLint y, GLsizei width, GLsizei height)
{
    if (record(makeOp(OpCode::Scissor, {x, y, width, height})) || refusedInsidePrimitive())
        return;
    if (width < 0 || height < 0) {
        recordError(GL_INVALID_VALUE);
        return;
    }
    GLint* box = state().attributes.scissor;
    box[0] = x;
    box[1] = y;
    box[2] = width;
    box[3] = height;
    gl11::api().scissor(x, y, width, height);
}

void glHint(GLenum target, GLenum mode)
{
    if (record(makeOp(OpCode::Hint, {static_cast<GLint>(target), static_cast<GLint>(mode)})) ||
        refusedInsidePrimitive())
        return;
    // Hints ask for nothing this layer could give: WebGL interpolates with perspective and
    // does not smooth.
    const bool knownMode = mode == GL_FASTEST || mode == GL_NICEST || mode == GL_DONT_CARE;
    if (!gl11::knownHintTarget(target) || !knownMode)
        recordError(GL_INVALID_ENUM);
}

void glDrawBuffer(GLenum buffer)
{
    if (record(makeOp(OpCode::DrawBuffer, {static_cast<GLint>(buffer)})) ||
        refusedInsidePrimitive())
        return;
    bool known = false;
    gl11::drawsColour(buffer, known);
    if (!known) {
        // The right buffers of a stereo context and the auxiliary ones do not exist here.
        const bool absent = buffer == GL_RIGHT || buffer == GL_FRONT_RIGHT ||
                            buffer == GL_BACK_RIGHT || (buffer >= GL_AUX0 && buffer <= GL_AUX3);
        recordError(absent ? GL_INVALID_OPERATION : GL_INVALID_ENUM);
        return;
    }
    state().attributes.drawBuffer = buffer;
    gl11::applyDrawBuffer();
}

void glFlush()
{
    if (refusedInsidePrimitive())
        return;
    gl11::api().flush();
}

const GLubyte* glGetString(GLenum name)
{
    if (refusedInsidePrimitive())
        return nullptr;
    switch (name) {
    case GL_VENDOR:
    case GL_RENDERER:
        return gl11::api().getString(name);
    case GL_VERSION:
        return reinterpret_cast<const GLubyte*>(gl11::versionText.c_str());
    case GL_EXTENSIONS:
        return reinterpret_cast<const GLubyte*>("");
    default:
        recordError(GL_INVALID_ENUM);
        return nullptr;
    }
}

GLenum glGetError()
{
    gl11::State& s = state();
    if (s.error != GL_NO_ERROR) {
        const GLenum error = s.error;
        s.error = GL_NO_ERROR;
        return error;
    }
    return gl11::api().getError();
}
