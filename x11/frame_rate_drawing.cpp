// The frame rate's text drawn: a 5 x 7 font of the characters it needs, each dot a square of
// frameRateTextScale pixels, its lines on one black box.
#include "x11/frame_rate_text.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/gl.h"

namespace {

constexpr int glyphWidth = 5;
constexpr int glyphHeight = 7;
constexpr int advance = glyphWidth + 1;  // dots from one character to the next
constexpr int padding = 2;               // dots of black around the text
constexpr int margin = 4;                // dots from the window's edges to the box
constexpr int lineGap = 2;               // dots between one line and the next

struct Glyph {
    char character;
    unsigned char rows[glyphHeight];  // top row first; bit 4 is the leftmost dot
};

const Glyph font[] = {
    {'0', {0x0e, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0e}},
    {'1', {0x04, 0x0c, 0x04, 0x04, 0x04, 0x04, 0x0e}},
    {'2', {0x0e, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1f}},
    {'3', {0x1e, 0x01, 0x01, 0x0e, 0x01, 0x01, 0x1e}},
    {'4', {0x02, 0x06, 0x0a, 0x12, 0x1f, 0x02, 0x02}},
    {'5', {0x1f, 0x10, 0x1e, 0x01, 0x01, 0x11, 0x0e}},
    {'6', {0x06, 0x08, 0x10, 0x1e, 0x11, 0x11, 0x0e}},
    {'7', {0x1f, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0e, 0x11, 0x11, 0x0e, 0x11, 0x11, 0x0e}},
    {'9', {0x0e, 0x11, 0x11, 0x0f, 0x01, 0x02, 0x0c}},
    {'F', {0x1f, 0x10, 0x10, 0x1e, 0x10, 0x10, 0x10}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1f}},
    {'P', {0x1e, 0x11, 0x11, 0x1e, 0x10, 0x10, 0x10}},
    {'S', {0x0f, 0x10, 0x10, 0x0e, 0x01, 0x01, 0x1e}},
    {'a', {0x00, 0x00, 0x0e, 0x01, 0x0f, 0x11, 0x0f}},
    {'d', {0x01, 0x01, 0x0d, 0x13, 0x11, 0x11, 0x0f}},
    {'l', {0x0c, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0e}},
    {'o', {0x00, 0x00, 0x0e, 0x11, 0x11, 0x11, 0x0e}},
    {'s', {0x00, 0x00, 0x0f, 0x10, 0x0e, 0x01, 0x1e}},
    {'y', {0x00, 0x00, 0x11, 0x11, 0x0f, 0x01, 0x0e}},
    {':', {0x00, 0x0c, 0x0c, 0x00, 0x0c, 0x0c, 0x00}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0c, 0x0c}},
    {'-', {0x00, 0x00, 0x00, 0x1f, 0x00, 0x00, 0x00}},
    {'%', {0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03}},
};

const Glyph* glyphOf(char c)
{
    const auto found = std::find_if(std::begin(font), std::end(font),
                                    [c](const Glyph& g) { return g.character == c; });
    return found == std::end(font) ? nullptr : found;
}

// Emits vertices only, so it has to run between glBegin(GL_QUADS) and glEnd.
void square(int x, int y, int size)
{
    glVertex2i(x, y);
    glVertex2i(x + size, y);
    glVertex2i(x + size, y + size);
    glVertex2i(x, y + size);
}

// One line of the text, up to its end or the newline that ends it.
void drawGlyphs(const char* text, int left, int bottom, int scale)
{
    int x = left;
    for (const char* c = text; *c != '\0' && *c != '\n'; ++c, x += advance * scale) {
        const Glyph* glyph = glyphOf(*c);
        if (!glyph)
            continue;
        for (int row = 0; row < glyphHeight; ++row) {
            const int y = bottom + (glyphHeight - 1 - row) * scale;
            for (int column = 0; column < glyphWidth; ++column) {
                if (glyph->rows[row] & (0x10 >> column))
                    square(x + column * scale, y, scale);
            }
        }
    }
}

// The number of lines of the text and the characters of its longest.
void measure(const char* text, int& lines, int& longest)
{
    lines = 1;
    longest = 0;
    int length = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '\n') {
            ++lines;
            length = 0;
        } else {
            longest = std::max(longest, ++length);
        }
    }
}

// Pixel coordinates over the whole window, nothing between the quads and the buffer.
void beginPlainDrawing(int width, int height)
{
    // The attribute stack does not hold the matrices, which is why they are pushed separately
    // below.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    for (GLenum plane = GL_CLIP_PLANE0; plane <= GL_CLIP_PLANE5; ++plane)
        glDisable(plane);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void endPlainDrawing()
{
    // glPopAttrib comes last because it also brings back the matrix mode these lines change.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

}  // namespace

void drawFrameRateText(const char* text, int width, int height)
{
    int lines = 0;
    int longest = 0;
    measure(text, lines, longest);
    if (longest == 0)
        return;
    const int scale = frameRateTextScale(height);
    const int left = margin * scale;
    const int bottom = margin * scale;
    const int lineHeight = glyphHeight + lineGap;
    const int boxWidth = (2 * padding + longest * advance - 1) * scale;
    const int boxHeight = (2 * padding + lines * lineHeight - lineGap) * scale;

    beginPlainDrawing(width, height);
    glBegin(GL_QUADS);
    glColor3f(0.0f, 0.0f, 0.0f);
    glVertex2i(left, bottom);
    glVertex2i(left + boxWidth, bottom);
    glVertex2i(left + boxWidth, bottom + boxHeight);
    glVertex2i(left, bottom + boxHeight);
    glColor3f(1.0f, 1.0f, 1.0f);
    int line = 0;
    for (const char* start = text; start; ++line) {
        const int lineBottom = bottom + (padding + (lines - 1 - line) * lineHeight) * scale;
        drawGlyphs(start, left + padding * scale, lineBottom, scale);
        start = std::strchr(start, '\n');
        if (start)
            ++start;
    }
    glEnd();
    endPlainDrawing();
}
