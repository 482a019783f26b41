// The afterglow's process-wide state and its extension test; the capture and the overlay are
// drawn in wedge_replication.cpp.
#include "render/afterglow.h"

#include <cstring>

bool glowExtensionsPresent(const char* extensions)
{
    if (!extensions)
        return false;
    return std::strstr(extensions, "GL_EXT_compiled_vertex_array") != nullptr &&
           std::strstr(extensions, "GL_ARB_multitexture") != nullptr;
}
