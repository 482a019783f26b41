// The shader pair and the vertex buffer of the GL 1.1 layer.
#include "gl11/renderer.h"

#include <cstddef>
#include <cstdint>
#include <utility>

#include "gl11/blending.h"
#include "gl11/state.h"
#include "gl11/subpixel_grid.h"

namespace gl11 {
namespace {

// The fixed-function result for one texture unit: the primary colour clamped to [0, 1] as
// GL 1.1 clamps it, and the texel combined with it by the environment mode. The positions come
// in clip coordinates.
const char* const vertexShader = R"(
attribute vec4 position;
attribute vec4 colour;
attribute vec4 texCoord;
attribute float inBand;
uniform mat4 textureMatrix;
varying vec4 vColour;
varying vec4 vTexCoord;
varying float vInBand;
void main()
{
    vInBand = inBand;
    vColour = clamp(colour, 0.0, 1.0);
    vTexCoord = textureMatrix * texCoord;
    gl_Position = position;
    gl_PointSize = 1.0;
}
)";

// Compiled once for each number of cut lines, CUTS, and each TEXTURING (defined before it: 0
// none, 1 modulate, 2 the environment the uniform names): a loop of a fixed count, which the
// compiler unrolls, and no branch on a uniform for the common cases, where a loop up to a
// count given at run time or a branch costs the software rasterisers (llvmpipe, SwiftShader)
// far more per pixel.
const char* const fragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D textureUnit;
// 0: no texturing; 1 modulate, 2 replace, 3 decal, 4 blend (the core uses modulate only; the
// others are GL 1.1's, kept for GL fidelity)
uniform int environment;
// The range the texture coordinates are clamped to (low s, low t, high s, high t): [0, 1]
// under GL_CLAMP.
uniform vec4 coordinateRange;
// 1 where the blender takes the source's term from the shader (gl11/blending.h).
uniform int sourceTerm;
uniform vec4 cuts[6];
varying vec4 vColour;
varying vec4 vTexCoord;
varying float vInBand;
// Whether the pixel lies beyond the line: a, b, c of a x + b y + c = 0 in window coordinates,
// and the side kept (w > 0: a x + b y + c >= 0; w < 0: a x + b y + c < 0).
bool beyond(vec4 line)
{
    float f = line.x * gl_FragCoord.x + line.y * gl_FragCoord.y + line.z;
    return (f < 0.0) == (line.w > 0.0);
}
void main()
{
    // Only a triangle in the band along the lines is cut (seam_band.h); one inside it, whose
    // pixels no line can reach, skips the test.
    if (vInBand > 0.5) {
        for (int i = 0; i < CUTS; ++i) {
            if (beyond(cuts[i]))
                discard;
        }
    }
    vec4 c = vColour;
#if TEXTURING != 0
    vec2 st = clamp(vTexCoord.st / vTexCoord.q, coordinateRange.xy, coordinateRange.zw);
    vec4 t = texture2D(textureUnit, st);
#if TEXTURING == 1
    c = c * t;
#else
    if (environment == 1)
        c = c * t;
    else if (environment == 2)
        c = t;
    else if (environment == 3)
        c = vec4(mix(c.rgb, t.rgb, t.a), c.a);
    else
        c = vec4(c.rgb * (1.0 - t.rgb), c.a * t.a);
#endif
#endif
    // The colour in the 8 bits a blender takes it in, and where the blender takes the source's
    // term from here, that term: the colour times its alpha, rounded again (a weight of 255
    // leaves the levels as they are).
    vec4 levels = floor(clamp(c, 0.0, 1.0) * 255.0 + 0.5);
    float weight = sourceTerm != 0 ? levels.a : 255.0;
    levels.rgb = floor(levels.rgb * weight / 255.0 + 0.5);
    gl_FragColor = levels / 255.0;
}
)";

// The numbers are fixed here and given to every program by link, so the arrays startRenderer
// enables once and the pointers prepareDraw sets fit whichever program is current. A new attribute
// needs a field in GpuVertex, a binding in link, a pointer in prepareDraw and a place in
// startRenderer's list.
enum Attribute : GLuint {
    PositionAttribute = 0,
    ColourAttribute = 1,
    TexCoordAttribute = 2,
    InBandAttribute = 3
};

// The Renderer lives inside the State, so gl11::start and gl11::stop reset it when they replace
// the State.
Renderer& renderer() { return state().renderer; }

// Returns 0 with the driver's log in `error` on failure, the failed shader already deleted. On
// success the caller owns the shader and must delete it.
GLuint compile(GLenum type, const char* source, std::string& error)
{
    const Gles2Api& gl = api();
    const GLuint shader = gl.createShader(type);
    gl.shaderSource(shader, 1, &source, nullptr);
    gl.compileShader(shader);
    GLint compiled = 0;
    gl.getShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        // Zeroed, so the text ends properly even if the driver writes nothing; a longer log is cut
        // to 511 characters.
        char log[512] = {};
        gl.getShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        gl.deleteShader(shader);
        return 0;
    }
    return shader;
}

// The id is stored in `program` before anything can fail, so a program that does not link still
// sits in the Renderer's table, where stopRenderer finds and deletes it.
bool link(Program& program, GLuint vertex, GLuint fragment, std::string& error)
{
    const Gles2Api& gl = api();
    program.id = gl.createProgram();
    gl.attachShader(program.id, vertex);
    gl.attachShader(program.id, fragment);
    // Attribute locations take effect at the next link, so these calls must stay ahead of
    // linkProgram.
    gl.bindAttribLocation(program.id, PositionAttribute, "position");
    gl.bindAttribLocation(program.id, ColourAttribute, "colour");
    gl.bindAttribLocation(program.id, TexCoordAttribute, "texCoord");
    gl.bindAttribLocation(program.id, InBandAttribute, "inBand");
    gl.linkProgram(program.id);
    GLint linked = 0;
    gl.getProgramiv(program.id, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[512] = {};
        gl.getProgramInfoLog(program.id, sizeof log, nullptr, log);
        error = std::string("shaders do not link: ") + log;
        return false;
    }
    // A uniform the compiled variant does not use, such as `environment` under TEXTURING 0 or 1,
    // gets location -1. GL ignores a write to -1, so prepareDraw can set most uniforms without
    // asking which variant it has.
    program.textureMatrix = gl.getUniformLocation(program.id, "textureMatrix");
    program.environment = gl.getUniformLocation(program.id, "environment");
    program.coordinateRange = gl.getUniformLocation(program.id, "coordinateRange");
    program.sourceTerm = gl.getUniformLocation(program.id, "sourceTerm");
    program.cuts = gl.getUniformLocation(program.id, "cuts");
    // uniform1i writes to the program in use, so this one is made current first. The sampler's
    // unit stays with the program and is set just this once; 0 matches the GL_TEXTURE0 prepareDraw
    // activates.
    gl.useProgram(program.id);
    gl.uniform1i(gl.getUniformLocation(program.id, "textureUnit"), 0);
    return true;
}

// The program that cuts at `count` lines, for the texturing of programIndex.
bool makeProgram(Program& program, int count, int texturing, GLuint vertex, std::string& error)
{
    // The definitions must precede the source, whose #if lines and loop bound read them: two cut
    // lines with modulate give "#define CUTS 2" and "#define TEXTURING 1".
    const std::string source = "#define CUTS " + std::to_string(count) + "\n#define TEXTURING " +
                               std::to_string(texturing) + "\n" + fragmentShader;
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, source.c_str(), error);
    if (!fragment)
        return false;
    const bool linked = link(program, vertex, fragment, error);
    // GL keeps an attached shader until its program goes, so it can be released at once, linked or
    // not. The vertex shader is shared by all the programs and stays with startRenderer.
    api().deleteShader(fragment);
    return linked;
}

// The texture environment's code for the shader; 0 when nothing is sampled.
GLint environmentCode()
{
    // Both are needed: the switch on and a texture to sample. prepareDraw relies on this test when
    // it dereferences sampledTexture() for any code but 0.
    if (!switchOn(Switch::Texture2D) || !sampledTexture())
        return 0;
    switch (state().attributes.textureEnvironment) {
    case GL_REPLACE:
        return 2;
    case GL_DECAL:
        return 3;
    case GL_BLEND:
        return 4;
    // GL_MODULATE, and any value not named above, is drawn as modulate.
    default:
        return 1;
    }
}

// The texturing a program is compiled for: 0 none, 1 modulate, 2 any environment.
int texturingOf(GLint environment) { return environment <= 1 ? environment : 2; }

// Must agree with the order in which startRenderer fills the table. Two cut lines under GL_DECAL:
// the code 3 becomes texturing 2, so with 3 texturings the index is 2 * 3 + 2 = 8.
int programIndex(int cutCount, GLint environment)
{
    return cutCount * texturings + texturingOf(environment);
}

// inBand, when given, says of each triangle (3 vertices) whether it is in the band; else all are.
void toClipCoordinates(const std::vector<Vertex>& vertices, const Matrix& modelViewProjection,
                       const std::vector<std::uint8_t>* inBand)
{
    // One buffer serves all draws: each call overwrites it, and since resize never gives capacity
    // back, memory is allocated only for a draw larger than those before. Its contents last until
    // the next draw.
    std::vector<GpuVertex>& upload = renderer().upload;
    upload.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        GpuVertex& out = upload[i];
        transformPoint(modelViewProjection, v.position, out.position);
        for (int k = 0; k < 4; ++k) {
            out.colour[k] = v.colour[k];
            out.texCoord[k] = v.texCoord[k];
        }
        // Vertices 0 to 2 read entry 0, vertices 3 to 5 entry 1. A triangle's three vertices thus
        // carry the same value, the varying is constant across it, and the shader's test against
        // 0.5 comes out the same for all its pixels.
        out.inBand = inBand && (*inBand)[i / 3] == 0 ? 0.0f : 1.0f;
    }
}

// Sets everything the draws of one drawAssembled share: program, uniforms, texture, buffer and
// attribute layout. `cuts.count` picks the program, so it must be 0 when cutsPerPixel() is false:
// startRenderer then makes no program for any other count.
void prepareDraw(const FragmentCuts& cuts)
{
    const Gles2Api& gl = api();
    const GLint code = environmentCode();
    const Program& program = renderer().programs[programIndex(cuts.count, code)];
    gl.useProgram(program.id);
    // GLES 2 accepts only GL_FALSE for the transpose argument, so the matrix has to be stored by
    // columns.
    gl.uniformMatrix4fv(program.textureMatrix, 1, GL_FALSE, state().textureMatrix.current().m);
    gl.uniform1i(program.environment, code);
    if (cuts.count > 0)
        gl.uniform4fv(program.cuts, cuts.count, &cuts.lines[0][0]);
    // With 1 the shader multiplies the colour levels by alpha itself: level 200 at alpha level 128
    // gives floor(200 * 128 / 255 + 0.5) = 100.
    gl.uniform1i(program.sourceTerm, sourceTermInShader(state().attributes) ? 1 : 0);
    // An untextured draw leaves the old range and binding in place; the program for code 0 reads
    // neither.
    if (code != 0) {
        const Texture& texture = *sampledTexture();
        float range[4];
        coordinateRange(texture, range);
        gl.uniform4fv(program.coordinateRange, 1, range);
        gl.activeTexture(GL_TEXTURE0);
        gl.bindTexture(GL_TEXTURE_2D, texture.backend);
    }
    // Each pointer call below records the buffer bound at that moment and takes its last argument
    // as a byte offset into it, so the bind comes first. The buffer stays bound for the bufferData
    // in drawVertices, and the pointers survive that call because they name the buffer, not its
    // storage.
    gl.bindBuffer(GL_ARRAY_BUFFER, renderer().streamBuffer);
    const GLsizei stride = sizeof(GpuVertex);
    gl.vertexAttribPointer(PositionAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(GpuVertex, position)));
    gl.vertexAttribPointer(ColourAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(GpuVertex, colour)));
    gl.vertexAttribPointer(TexCoordAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(GpuVertex, texCoord)));
    gl.vertexAttribPointer(InBandAttribute, 1, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(GpuVertex, inBand)));
}

// One draw call, through the buffer prepareDraw bound.
void drawVertices(GLenum mode, const std::vector<Vertex>& vertices,
                  const Matrix& modelViewProjection, const std::vector<std::uint8_t>* inBand)
{
    // The order matters: the upload is filled, then triangles are adjusted in it, and only then is
    // it sent.
    toClipCoordinates(vertices, modelViewProjection, inBand);
    if (mode == GL_TRIANGLES)
        placeOnSubpixelGrid(renderer().upload.data(), renderer().upload.size(),
                            state().attributes.viewport);
    const GLsizei count = static_cast<GLsizei>(vertices.size());
    // bufferData copies the upload and replaces the buffer's storage, so the next kind of
    // primitive can reuse both at once.
    api().bufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(GpuVertex)) * count,
                     renderer().upload.data(), GL_STREAM_DRAW);
    api().drawArrays(mode, 0, count);
}

}  // namespace

// On failure whatever was made so far is left in the Renderer for stopRenderer, which gl11::start
// reaches through stop().
bool startRenderer(std::string& error)
{
    const Gles2Api& gl = api();
    GLint range[2] = {0, 0};
    GLint precision = 0;
    // The precision is the number of mantissa bits, 23 for a 32-bit float, and 0 where the
    // fragment shader has no high precision. With 23 bits a window coordinate between 1024 and
    // 2048 is held to 1/8192 of a pixel; with 10 bits it would move in steps of a whole pixel, too
    // coarse to test against a line.
    gl.getShaderPrecisionFormat(GL_FRAGMENT_SHADER, GL_HIGH_FLOAT, range, &precision);
    renderer().highPrecision = precision >= 23;
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertexShader, error);
    if (!vertex)
        return false;
    // Without high precision nothing is cut per pixel: the program of no cuts is all it needs.
    const int counts = renderer().highPrecision ? maxClipPlanes + 1 : 1;
    bool made = true;
    // Both loops stop at the first failure, so `error` keeps the reason of the program that
    // failed. The slot is computed as in programIndex.
    for (int count = 0; count < counts && made; ++count) {
        for (int texturing = 0; texturing < texturings && made; ++texturing) {
            made = makeProgram(renderer().programs[count * texturings + texturing], count,
                               texturing, vertex, error);
        }
    }
    gl.deleteShader(vertex);
    if (!made)
        return false;  // gl11::start stops the layer, the programs with it
    // Enabled arrays belong to the context and not to a program, so once is enough for every later
    // draw.
    for (GLuint attribute :
         {PositionAttribute, ColourAttribute, TexCoordAttribute, InBandAttribute})
        gl.enableVertexAttribArray(attribute);
    gl.genBuffers(1, &renderer().streamBuffer);
    return true;
}

// Also runs after a start that failed half way, so it looks at which ids were set. It leaves them
// in place; the caller resets the State afterwards, and the context must still be current here.
void stopRenderer()
{
    const Gles2Api& gl = api();
    if (renderer().streamBuffer)
        gl.deleteBuffers(1, &renderer().streamBuffer);
    for (const Program& program : renderer().programs) {
        if (program.id)
            gl.deleteProgram(program.id);
    }
}

// Draws triangles first, then segments, then points. prepareDraw waits for the first kind that has
// vertices, so a batch clipped away entirely makes no GL call.
void drawAssembled(const Assembled& pieces, const Matrix& modelViewProjection,
                   const FragmentCuts& cuts, const BandSplit* band)
{
    bool prepared = false;
    const std::vector<Vertex>& triangles = band ? band->triangles : pieces.triangles;
    for (const auto& [mode, vertices] :
         {std::pair{GL_TRIANGLES, &triangles}, std::pair{GL_LINES, &pieces.lines},
          std::pair{GL_POINTS, &pieces.points}}) {
        if (vertices->empty())
            continue;
        if (!prepared)
            prepareDraw(cuts);
        prepared = true;
        // The band's flags count its own triangles, one for every three vertices. Segments and
        // points have no flags, so they pass null and are tested against the lines at every pixel.
        const bool split = band && mode == GL_TRIANGLES;
        drawVertices(static_cast<GLenum>(mode), *vertices, modelViewProjection,
                     split ? &band->inBand : nullptr);
    }
}

// Settled by startRenderer, and false until it has run. Ask before handing cuts to drawAssembled.
bool cutsPerPixel() { return renderer().highPrecision; }

}  // namespace gl11
