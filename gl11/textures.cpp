// Texture objects of GL 1.1 over GLES 2 textures: names the caller may choose, the formats
// and parameters GL 1.1 writes mapped to what GLES 2 takes, and whether a texture can be
// sampled at all (GL 1.1 draws untextured where GLES 2 would sample black).
#include "gl11/state.h"

namespace gl11 {
namespace {

bool powerOfTwo(GLsizei n) { return n > 0 && (n & (n - 1)) == 0; }

// GL 1.1's internal formats (component counts and sized formats) as the base format GLES 2
// takes; 0 for a format it has no equal of. The core uploads GL_RGBA and copies GL_LUMINANCE;
// the rest are GL 1.1's, kept for GL fidelity.
GLenum baseFormat(GLint internalFormat)
{
    switch (internalFormat) {
    case 1:
    case GL_LUMINANCE:
    case GL_LUMINANCE4:
    case GL_LUMINANCE8:
        return GL_LUMINANCE;
    case 2:
    case GL_LUMINANCE_ALPHA:
    case GL_LUMINANCE4_ALPHA4:
    case GL_LUMINANCE8_ALPHA8:
        return GL_LUMINANCE_ALPHA;
    case 3:
    case GL_RGB:
    case GL_RGB5:
    case GL_RGB8:
        return GL_RGB;
    case 4:
    case GL_RGBA:
    case GL_RGBA4:
    case GL_RGB5_A1:
    case GL_RGBA8:
        return GL_RGBA;
    case GL_ALPHA:
    case GL_ALPHA8:
        return GL_ALPHA;
    default:
        return 0;
    }
}

Texture* boundTexture()
{
    auto found = state().textures.find(state().attributes.boundTexture);
    return found == state().textures.end() ? nullptr : &found->second;
}

// The value GLES 2 takes for a parameter, or false when GL 1.1's value has no equal.
bool mapParameter(GLenum name, GLint value, GLint& mapped)
{
    mapped = value;
    switch (name) {
    case GL_TEXTURE_WRAP_S:
    case GL_TEXTURE_WRAP_T:
        if (value == GL_CLAMP)
            mapped = GL_CLAMP_TO_EDGE;
        return mapped == GL_REPEAT || mapped == GL_CLAMP_TO_EDGE;
    case GL_TEXTURE_MIN_FILTER:
    case GL_TEXTURE_MAG_FILTER:
        return true;  // the same names in both
    default:
        return false;
    }
}

// GLES 2's wraps for the texture. GL_CLAMP's coordinate is clamped to [0, 1] in the shader,
// and on a texture of powers of two GLES 2 mirrors it there: within [0, 1] a mirrored texture
// samples as one clamped to its edge, and Mesa's llvmpipe, whose frames the layer's are held
// to, filters a mirrored texture in full precision, as it filters GL 1.1's GL_CLAMP, where
// for one clamped to its edge it takes a fixed-point filter whose result lands up to two
// levels lower. Any other size takes GL_CLAMP_TO_EDGE, the one wrap GLES 2 allows it.
void sendWraps(const Texture& texture)
{
    const bool mirrorable = powerOfTwo(texture.width) && powerOfTwo(texture.height);
    const GLenum s = texture.clampS && mirrorable ? GL_MIRRORED_REPEAT : texture.wrapS;
    const GLenum t = texture.clampT && mirrorable ? GL_MIRRORED_REPEAT : texture.wrapT;
    api().texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(s));
    api().texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(t));
}

void setParameter(GLenum target, GLenum name, GLint value)
{
    if (target != GL_TEXTURE_2D) {
        recordError(GL_INVALID_ENUM);
        return;
    }
    if (name == GL_TEXTURE_PRIORITY || name == GL_TEXTURE_BORDER_COLOR)
        return;  // residency is not ours to steer, and there is no border (see gl11.h)
    GLint mapped = 0;
    Texture* texture = boundTexture();
    if (!texture || !mapParameter(name, value, mapped)) {
        recordError(GL_INVALID_ENUM);
        return;
    }
    if (name == GL_TEXTURE_MIN_FILTER) {
        texture->minFilter = static_cast<GLenum>(mapped);
    } else if (name == GL_TEXTURE_WRAP_S) {
        texture->wrapS = static_cast<GLenum>(mapped);
        texture->clampS = value == GL_CLAMP;
    } else if (name == GL_TEXTURE_WRAP_T) {
        texture->wrapT = static_cast<GLenum>(mapped);
        texture->clampT = value == GL_CLAMP;
    }
    if (name == GL_TEXTURE_WRAP_S || name == GL_TEXTURE_WRAP_T)
        sendWraps(*texture);
    else
        api().texParameteri(GL_TEXTURE_2D, name, mapped);
}

// Takes the error GLES 2 may have met, so it is kept for glGetError; true when there was none.
bool backendSucceeded()
{
    const GLenum error = api().getError();
    if (error == GL_NO_ERROR)
        return true;
    recordError(error);
    return false;
}

Texture& textureNamed(GLuint name)
{
    auto found = state().textures.find(name);
    if (found != state().textures.end())
        return found->second;
    Texture& texture = state().textures[name];
    api().genTextures(1, &texture.backend);
    return texture;
}

}  // namespace

void coordinateRange(const Texture& texture, float range[4])
{
    constexpr float unbounded = 1.0e4f;  // within what a medium-precision float holds
    range[0] = texture.clampS ? 0.0f : -unbounded;
    range[1] = texture.clampT ? 0.0f : -unbounded;
    range[2] = texture.clampS ? 1.0f : unbounded;
    range[3] = texture.clampT ? 1.0f : unbounded;
}

const Texture* sampledTexture()
{
    const Texture* texture = boundTexture();
    if (!texture || texture->width <= 0 || texture->height <= 0)
        return nullptr;
    const bool mipmapped = texture->minFilter != GL_NEAREST && texture->minFilter != GL_LINEAR;
    const bool wrapsFit =
        (powerOfTwo(texture->width) && powerOfTwo(texture->height)) ||
        (texture->wrapS == GL_CLAMP_TO_EDGE && texture->wrapT == GL_CLAMP_TO_EDGE);
    return !mipmapped && wrapsFit ? texture : nullptr;
}

namespace exec {

void bindTexture(GLenum target, GLuint name)
{
    if (target != GL_TEXTURE_2D) {
        recordError(GL_INVALID_ENUM);
        return;
    }
    // GL 1.1 makes the texture of any name on its first bind.
    const Texture& texture = textureNamed(name);
    state().attributes.boundTexture = name;
    api().bindTexture(GL_TEXTURE_2D, texture.backend);
}

void texParameter(GLenum target, GLenum name, GLint value) { setParameter(target, name, value); }

void texEnv(GLenum target, GLenum name, GLfloat value)
{
    const GLenum mode = static_cast<GLenum>(value);
    if (target != GL_TEXTURE_ENV || name != GL_TEXTURE_ENV_MODE ||
        (mode != GL_MODULATE && mode != GL_REPLACE && mode != GL_DECAL && mode != GL_BLEND)) {
        recordError(GL_INVALID_ENUM);
        return;
    }
    state().attributes.textureEnvironment = mode;
}

void copyTexImage(GLenum target, GLint level, GLenum internalFormat, GLint x, GLint y,
                  GLsizei width, GLsizei height, GLint border)
{
    const GLenum base = baseFormat(static_cast<GLint>(internalFormat));
    if (target != GL_TEXTURE_2D || base == 0) {
        recordError(target != GL_TEXTURE_2D ? GL_INVALID_ENUM : GL_INVALID_VALUE);
        return;
    }
    Texture* texture = boundTexture();
    api().copyTexImage2D(GL_TEXTURE_2D, level, base, x, y, width, height, border);
    if (backendSucceeded() && level == 0 && texture) {
        texture->width = width;
        texture->height = height;
        sendWraps(*texture);  // the size decides whether GL_CLAMP mirrors
    }
}

}  // namespace exec
}  // namespace gl11

// Never recorded: GL runs glGenTextures at once, and a list refuses glTexImage2D (see gl11.h).

void glGenTextures(GLsizei count, GLuint* names)
{
    if (gl11::refusedInsidePrimitive())
        return;
    if (count < 0) {
        gl11::recordError(GL_INVALID_VALUE);
        return;
    }
    gl11::State& s = gl11::state();
    for (GLsizei i = 0; i < count; ++i) {
        while (s.textures.count(s.nextTextureName) != 0)
            ++s.nextTextureName;
        names[i] = s.nextTextureName;
        gl11::textureNamed(names[i]);
    }
}

void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                  GLint border, GLenum format, GLenum type, const GLvoid* pixels)
{
    if (gl11::makingList()) {
        // Recording the image would mean copying it; no caller of this layer does.
        gl11::recordError(GL_INVALID_OPERATION);
        return;
    }
    if (gl11::refusedInsidePrimitive())
        return;
    if (target != GL_TEXTURE_2D) {
        gl11::recordError(GL_INVALID_ENUM);
        return;
    }
    const GLenum base = gl11::baseFormat(internalFormat);
    if (base == 0 || base != format) {
        // GLES 2 converts nothing: the image must come in the format it is kept in.
        gl11::recordError(base == 0 ? GL_INVALID_VALUE : GL_INVALID_OPERATION);
        return;
    }
    gl11::Texture* texture = gl11::boundTexture();
    gl11::api().texImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(base), width, height, border,
                           format, type, pixels);
    if (gl11::backendSucceeded() && level == 0 && texture) {
        texture->width = width;
        texture->height = height;
        gl11::sendWraps(*texture);  // the size decides whether GL_CLAMP mirrors
    }
}
