// Small JPEG images made at test time with the library's own compressor, and plain decodes.
#pragma once

#include <cstddef>
#include <vector>

using Bytes = std::vector<unsigned char>;

// Samples, rows top first, `components` interleaved samples a pixel.
struct Picture {
    int width = 0;
    int height = 0;
    int components = 0;
    Bytes samples;
};

// Four solid quadrants: red, green (top), blue, yellow (bottom), left to right.
Picture quadrantPicture(int width, int height);
// One component: white everywhere except the bottom-right quadrant, which is black.
Picture quadrantMask(int width, int height);
// Pseudo-random samples, so the compressed data is long enough to cut.
Picture noisePicture(int width, int height, int components);
// One component, every sample `value`.
Picture flatMask(int width, int height, unsigned char value);

// Compresses with the library defaults (YCbCr, Y sampled 2 x 2, for three components),
// quality 95, baseline unless `progressive`.
Bytes encodeJpeg(const Picture& picture, bool progressive = false);

// Decodes with the library's own memory source and every default.
Picture decodeJpeg(const Bytes& jpeg);

// Offset of the marker `code` (0xFF code) among the segments before the first scan (the
// first scan itself included); the size of the stream when absent.
std::size_t markerOffset(const Bytes& jpeg, unsigned char code);

// The first `length` bytes, in an allocation of exactly that size.
Bytes cutCopy(const Bytes& jpeg, std::size_t length);

// The RGBA bytes the loader should produce from a colour picture and a mask picture.
Bytes interleave(const Picture& colour, const Picture& mask);
