// Named resources where the program has no resource section of its own (everywhere but
// Windows): a table generated at build time from resources/, which tests
// can extend or shadow with fixtures of their own.
#include "platform/resources.h"

#include <cstring>

#include "platform/embedded_resources.h"
#include "platform/platform_state.h"
#include "platform/test_seams.h"

namespace platform {
namespace {

ResourceOverride* findOverride(const char* name)
{
    PlatformState& s = platformState;
    for (int i = 0; i < s.resourceOverrideCount; ++i)
        if (std::strcmp(s.resourceOverrides[i].name, name) == 0)
            return &s.resourceOverrides[i];
    return nullptr;
}

}  // namespace

void setResourceModule(void*) {}

void overrideResource(const char* name, const unsigned char* data, std::uint32_t length)
{
    PlatformState& s = platformState;
    ResourceOverride* entry = findOverride(name);
    if (!entry) {
        if (s.resourceOverrideCount == maxResourceOverrides)
            return;
        entry = &s.resourceOverrides[s.resourceOverrideCount++];
        entry->name = name;
    }
    entry->data = data;
    entry->length = length;
    if (!data) {  // a removed name hides the embedded one too
        entry->length = 0;
    }
}

bool lockNamedResource(const char* name, const unsigned char** data, std::uint32_t* length)
{
    if (!name)
        return false;
    if (const ResourceOverride* entry = findOverride(name)) {
        if (!entry->data || entry->length == 0)
            return false;
        *data = entry->data;
        *length = entry->length;
        return true;
    }
    for (std::size_t i = 0; i < embeddedResourceCount; ++i) {
        if (std::strcmp(embeddedResources[i].name, name) == 0) {
            if (embeddedResources[i].length == 0)
                return false;
            *data = embeddedResources[i].data;
            *length = embeddedResources[i].length;
            return true;
        }
    }
    return false;
}

}  // namespace platform
