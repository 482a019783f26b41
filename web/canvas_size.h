// The canvas's drawing-buffer size for its size on the page: the page's size times the
// device's pixel ratio, made smaller where that is more than the browser can draw (its
// largest renderbuffer and viewport) or more pixels than the show spends on one frame; the
// page then stretches the smaller picture over the canvas. Both sides shrink by the same
// factor, so the picture keeps its shape. Portable, so it is tested natively.
#pragma once

// The most pixels one frame is drawn with: a 3840 x 2160 screen's. A 4K screen at a pixel
// ratio of 2 would be four times as many, for a picture no one can tell from this one.
constexpr long long largestFramePixels = 3840LL * 2160LL;

struct CanvasLimits {
    int largestWidth = 1;   // the least of MAX_RENDERBUFFER_SIZE and MAX_VIEWPORT_DIMS[0]
    int largestHeight = 1;  // the least of MAX_RENDERBUFFER_SIZE and MAX_VIEWPORT_DIMS[1]
    long long largestPixels = largestFramePixels;
};

struct CanvasSize {
    int width = 1;
    int height = 1;
};

CanvasSize drawingBufferSize(double cssWidth, double cssHeight, double pixelRatio,
                             const CanvasLimits& limits);
