// The afterglow's process-wide state and the test of the two GL extensions it needs. Pure: no
// GL headers, so the extension table runs anywhere; the texture name is held as the unsigned
// int that GLuint is (the renderer hands its address to glGenTextures).
#pragma once

// One of each per process: whether the context offers the afterglow, and its 128 x 128
// capture texture (0 until the renderer has made it).
extern bool glowSupported;
extern unsigned int glowTexture;

constexpr int glowSize = 128;

// True when the extension text names both extensions the afterglow needs (plain substring
// search); a null text names none.
bool glowExtensionsPresent(const char* extensions);
