// Named RT_RCDATA resources of the program's own module.
#include "platform/resources.h"

#include <windows.h>

#include "platform/platform_state.h"
#include "platform/test_seams.h"

namespace platform {

void setResourceModule(void* module) { platformState.resourceModule = module; }

bool lockNamedResource(const char* name, const unsigned char** data, std::uint32_t* length)
{
    HMODULE module = platformState.resourceModule
                         ? static_cast<HMODULE>(platformState.resourceModule)
                         : GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, name, MAKEINTRESOURCEA(10) /* RT_RCDATA */);
    if (!found)
        return false;
    DWORD size = SizeofResource(module, found);
    if (size == 0)
        return false;
    HGLOBAL loaded = LoadResource(module, found);
    if (!loaded)
        return false;
    const void* bytes = LockResource(loaded);
    if (!bytes)
        return false;
    *data = static_cast<const unsigned char*>(bytes);
    *length = size;
    return true;
}

// The Windows build reads only what is compiled into the module.
void overrideResource(const char*, const unsigned char*, std::uint32_t) {}

}  // namespace platform
