// The layer's state and what every part shares: the error flag, the enable switches and their
// glPushAttrib and glPopAttrib, the GLES 2 state re-sent by attribute group, the queries
// GL never records (glIsEnabled, glGetString, glGetError) and glFlush; start and stop.
#include "gl11/gl11.h"

#include "gl11/blending.h"
#include "gl11/state.h"

namespace gl11 {
namespace {

// The single instance behind state(). A null `api` in it means the layer is not running; start and
// stop replace it whole, so any field added to State is reset with the others.
State layer;

// A switch of GL 1.1, whether GLES 2 applies it (the rest the layer applies itself or only
// keeps), and the attribute group that saves it besides GL_ENABLE_BIT.
struct SwitchName {
    GLenum capability;
    Switch which;
    // Must be false for a capability GLES 2 does not know, such as GL_FOG: the backend would
    // record an error for it, which glGetError would later hand to the program.
    bool passedOn;
    GLbitfield group;
};

// The one list of capabilities the layer accepts: enabling, disabling, querying, saving and
// re-sending all go through it. A capability without a row is refused with GL_INVALID_ENUM, so a
// new switch needs an entry here as well as in Switch.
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

// Null for a capability not in the table, which setSwitch and glIsEnabled turn into
// GL_INVALID_ENUM.
const SwitchName* findSwitch(GLenum capability)
{
    for (const SwitchName& name : switchNames) {
        if (name.capability == capability)
            return &name;
    }
    return nullptr;
}

int index(Switch s) { return static_cast<int>(s); }

// GL_ENABLE_BIT covers every row; otherwise the row's own group must be in the mask. Popping
// GL_POLYGON_BIT alone brings back GL_CULL_FACE but leaves GL_BLEND as it is.
bool inGroups(const SwitchName& name, GLbitfield groups)
{
    return (groups & (GL_ENABLE_BIT | name.group)) != 0;
}

// The layer's copy is written even for switches GLES 2 applies, because glIsEnabled, pushAttrib
// and applyAttributes read that copy and never ask the backend. An unknown capability changes
// nothing but the error flag.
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

// Taking both arrays by reference with the same n makes a mismatch of lengths a compile error.
template <class T, std::size_t n> void copyArray(const T (&from)[n], T (&to)[n])
{
    for (std::size_t i = 0; i < n; ++i)
        to[i] = from[i];
}

// Restores the state of the groups in mask (every switch for GL_ENABLE_BIT).
void restoreGroups(const Attributes& saved, GLbitfield mask)
{
    // Changes the layer's copy only; popAttrib then sends the same groups to GLES 2 with
    // applyAttributes. A new field of Attributes has to be copied here under its group, and sent
    // there too if GLES 2 holds it.
    Attributes& a = layer.attributes;
    for (const SwitchName& name : switchNames) {
        if (inGroups(name, mask))
            a.switches[index(name.which)] = saved.switches[index(name.which)];
    }
    // The current colour and texture coordinates have no counterpart in applyAttributes, as they
    // are kept by the layer alone.
    if (mask & GL_CURRENT_BIT) {
        copyArray(saved.colour, a.colour);
        copyArray(saved.texCoord, a.texCoord);
    }
    // The plane equations are copied as they were stored, so the model-view matrix current at the
    // pop has no effect on them.
    if (mask & GL_TRANSFORM_BIT) {
        a.matrixMode = saved.matrixMode;
        for (int i = 0; i < maxClipPlanes; ++i)
            copyArray(saved.clipPlanes[i], a.clipPlanes[i]);
    }
    if (mask & GL_VIEWPORT_BIT)
        copyArray(saved.viewport, a.viewport);
    if (mask & GL_SCISSOR_BIT)
        copyArray(saved.scissor, a.scissor);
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
    // What comes back is the name of the bound texture and the environment, not the texture's
    // contents.
    if (mask & GL_TEXTURE_BIT) {
        a.boundTexture = saved.boundTexture;
        a.textureEnvironment = saved.textureEnvironment;
    }
}

}  // namespace

State& state() { return layer; }

// The first error is kept until glGetError reads it: GL_INVALID_ENUM followed by GL_STACK_OVERFLOW
// is reported as GL_INVALID_ENUM.
void recordError(GLenum error)
{
    if (layer.error == GL_NO_ERROR)
        layer.error = error;
}

// Returns false for an unknown capability and leaves `result` untouched; recording the error is up
// to the caller.
bool switchFor(GLenum capability, Switch& result)
{
    const SwitchName* name = findSwitch(capability);
    if (name)
        result = name->which;
    return name != nullptr;
}

bool switchOn(Switch s) { return layer.attributes.switches[index(s)]; }

// Bit i stands for plane i: planes 0 and 2 enabled give 1 + 4 = 5.
unsigned enabledPlaneBits()
{
    unsigned bits = 0;
    for (int i = 0; i < maxClipPlanes; ++i) {
        if (switchOn(clipPlaneSwitch(i)))
            bits |= 1u << i;
    }
    return bits;
}

// The stack that matrixMode selects, by reference, so changes reach the layer's own matrices. Any
// mode other than projection or texture means model-view.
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

// For commands GL forbids between glBegin and glEnd. True means the error is already recorded and
// the caller must return without doing anything.
bool refusedInsidePrimitive()
{
    if (!layer.immediate.inside)
        return false;
    recordError(GL_INVALID_OPERATION);
    return true;
}

// Sends the layer's copy of the given groups to GLES 2, at start for all of them and after a pop
// for those popped. The copy must be right beforehand, since nothing is read back from the
// backend.
void applyAttributes(GLbitfield groups)
{
    const Gles2Api& gl = api();
    const Attributes& a = layer.attributes;
    for (const SwitchName& name : switchNames) {
        if (name.passedOn && inGroups(name, groups))
            a.switches[index(name.which)] ? gl.enable(name.capability)
                                          : gl.disable(name.capability);
    }
    if (groups & GL_COLOR_BUFFER_BIT) {
        sendBlendFunction(a);
        gl.clearColor(a.clearColour[0], a.clearColour[1], a.clearColour[2], a.clearColour[3]);
        applyDrawBuffer();
    }
    if (groups & GL_DEPTH_BUFFER_BIT) {
        gl.depthFunc(a.depthFunction);
        gl.clearDepthf(static_cast<GLfloat>(a.clearDepth));
    }
    if (groups & GL_POLYGON_BIT) {
        gl.cullFace(a.cullFaceMode);
        gl.frontFace(a.frontFace);
    }
    if (groups & GL_VIEWPORT_BIT)
        gl.viewport(a.viewport[0], a.viewport[1], a.viewport[2], a.viewport[3]);
    if (groups & GL_SCISSOR_BIT)
        gl.scissor(a.scissor[0], a.scissor[1], a.scissor[2], a.scissor[3]);
    if (groups & GL_TEXTURE_BIT) {
        // The saved name is the program's, so it is looked up for the backend's texture. If the
        // map has no such name nothing is bound; prepareDraw binds the texture it samples at each
        // textured draw anyway.
        const auto bound = layer.textures.find(a.boundTexture);
        if (bound != layer.textures.end())
            gl.bindTexture(GL_TEXTURE_2D, bound->second.backend);
    }
}

// The table of functions is kept by pointer and must outlive the layer. A running layer has to be
// stopped first, because the State is replaced here without releasing its GL objects.
bool start(const Gles2Api& gles, std::string& error)
{
    layer = State{};
    // Set before startRenderer, which reaches GL through api(), and before any call to stop(),
    // which does nothing without it.
    layer.api = &gles;
    layer.attributes.switches[index(Switch::Dither)] = true;  // GL's initial value
    // Viewport and scissor box are taken from the context, so the applyAttributes below sends back
    // the values it already had.
    gles.getIntegerv(GL_VIEWPORT, layer.attributes.viewport);
    gles.getIntegerv(GL_SCISSOR_BOX, layer.attributes.scissor);
    Texture defaultTexture;
    gles.genTextures(1, &defaultTexture.backend);
    // Name 0 is GL's default texture, which a program may use without generating it. It gets a
    // backend texture of its own, which stop() deletes with the rest.
    layer.textures[0] = defaultTexture;
    if (!startRenderer(error)) {
        stop();
        return false;
    }
    gles.disable(GL_DITHER);  // never enabled again (see the switch table)
    // Brings GLES 2 into line with the layer's initial values, whatever the context was left with.
    applyAttributes(GL_ALL_ATTRIB_BITS);
    // GL may return null here, and then the version reads "1.1 (over OpenGL ES 2)". The layer's
    // own 1.1 comes first, where programs look for the number.
    const GLubyte* version = gles.getString(GL_VERSION);
    layer.version = std::string("1.1 (over ") +
                    (version ? reinterpret_cast<const char*>(version) : "OpenGL ES 2") + ")";
    return true;
}

// Does nothing before a start or on a second call. The objects are deleted while `api` is still
// set, with the context current; resetting the State comes last, as it clears the ids and the
// pointer.
void stop()
{
    if (!layer.api)
        return;
    stopRenderer();
    for (const auto& entry : layer.textures)
        layer.api->deleteTextures(1, &entry.second.backend);
    layer = State{};
}

namespace exec {

void enable(GLenum capability) { setSwitch(capability, true); }

void disable(GLenum capability) { setSwitch(capability, false); }

// Saves all attributes whatever the mask, which is stored beside them and applied at the pop. On a
// full stack nothing is saved.
void pushAttrib(GLbitfield mask)
{
    if (layer.attributeDepth == attributeStackDepth) {
        recordError(GL_STACK_OVERFLOW);
        return;
    }
    layer.attributeStack[layer.attributeDepth++] = {mask, layer.attributes};
}

void popAttrib()
{
    if (layer.attributeDepth == 0) {
        recordError(GL_STACK_UNDERFLOW);
        return;
    }
    // The depth goes down first, so a push at depth 0 and its pop both use slot 0. The reference
    // stays valid through both calls because they write the current attributes and not the stack.
    const State::SavedAttributes& saved = layer.attributeStack[--layer.attributeDepth];
    restoreGroups(saved.values, saved.mask);
    applyAttributes(saved.mask);
}

}  // namespace exec
}  // namespace gl11

// Answered from the layer's copy, since GLES 2 does not know most of these capabilities.
GLboolean glIsEnabled(GLenum capability)
{
    gl11::Switch which{};
    if (gl11::refusedInsidePrimitive())
        return GL_FALSE;
    if (!gl11::switchFor(capability, which)) {
        gl11::recordError(GL_INVALID_ENUM);
        return GL_FALSE;
    }
    return gl11::switchOn(which) ? GL_TRUE : GL_FALSE;
}

void glFlush()
{
    if (gl11::refusedInsidePrimitive())
        return;
    gl11::api().flush();
}

const GLubyte* glGetString(GLenum name)
{
    if (gl11::refusedInsidePrimitive())
        return nullptr;
    switch (name) {
    case GL_VENDOR:
    case GL_RENDERER:
        return gl11::api().getString(name);
    case GL_VERSION:
        // The pointer leads into the State's string, so it holds only until the layer is stopped
        // or started again.
        return reinterpret_cast<const GLubyte*>(gl11::state().version.c_str());
    case GL_EXTENSIONS:
        return reinterpret_cast<const GLubyte*>("");
    default:
        gl11::recordError(GL_INVALID_ENUM);
        return nullptr;
    }
}

// The layer's error goes out first and is cleared; the backend's is asked for only when the layer
// has none. With one pending in each, it takes two calls to get both.
GLenum glGetError()
{
    gl11::State& s = gl11::state();
    if (s.error != GL_NO_ERROR) {
        const GLenum error = s.error;
        s.error = GL_NO_ERROR;
        return error;
    }
    return gl11::api().getError();
}
