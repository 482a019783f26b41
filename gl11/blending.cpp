// GL 1.1's blend function as the layer gives it to GLES 2.
#include "gl11/blending.h"

#include "gl11/state.h"

namespace gl11 {
namespace {

// Decides whether the shader multiplies the source colour by its alpha and sets the blender to
// match, both from one test so that they agree. Destination factors reading the source colour are
// ruled out, as they would see it already multiplied.
bool termInShader(GLenum source, GLenum destination)
{
    return source == GL_SRC_ALPHA && destination != GL_SRC_COLOR &&
           destination != GL_ONE_MINUS_SRC_COLOR;
}

}  // namespace

bool sourceTermInShader(const Attributes& attributes)
{
    return attributes.switches[static_cast<int>(Switch::Blend)] &&
           termInShader(attributes.blendSource, attributes.blendDestination);
}

void sendBlendFunction(const Attributes& attributes)
{
    const GLenum source = attributes.blendSource;
    const GLenum destination = attributes.blendDestination;
    // Alpha keeps its own source factor, since only colour is premultiplied.
    if (termInShader(source, destination))
        api().blendFuncSeparate(GL_ONE, destination, source, destination);
    else
        api().blendFunc(source, destination);
}

}  // namespace gl11
