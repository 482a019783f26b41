// A system library short of a function, put in its place to see what the saver does then:
// LACKING_EXPORTS names a generated file of SYSTEM_EXPORT(name) lines, every function of the
// library but the one left out. Each does nothing and returns 0.
#include <cstdint>

#define SYSTEM_EXPORT(name)                                                                        \
    extern "C" std::intptr_t name() { return 0; }
#include LACKING_EXPORTS
#undef SYSTEM_EXPORT
