// The table of resources compiled into the Linux build (generated from resources/).
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

struct EmbeddedResource {
    const char* name;
    const unsigned char* data;
    std::uint32_t length;
};

extern const EmbeddedResource embeddedResources[];
extern const std::size_t embeddedResourceCount;

}  // namespace platform
