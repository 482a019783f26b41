// Named read-only data resources of the program's own module (RT_RCDATA on Windows).
#pragma once

#include <cstdint>

namespace platform {

// Finds the resource by name and yields its bytes, read in place (never copied, never
// freed). False when it is missing, empty or cannot be loaded or locked.
bool lockNamedResource(const char* name, const unsigned char** data, std::uint32_t* length);

// The module whose resources are searched; on Windows the shell passes its HINSTANCE.
// Until set, the executable's own module is used.
void setResourceModule(void* module);

// Tests (not on Windows) may put fixtures in place of the embedded ones
// (platform/test_seams.h).

}  // namespace platform
