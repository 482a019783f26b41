// The renderer as a front end sees it: four operations, and nothing else of the core.
//
// Construct and destroy with the GL context current on the calling thread; call renderFrame
// once per frame from that thread, and setViewport between frames. One renderer per process:
// its clock, morph and afterglow are process-wide.
#pragma once

#include <memory>

// What the renderer keeps and does inside (render/kaleidoscope_scene.h, for effects and tests).
class KaleidoscopeScene;

class Kaleidoscope {
  public:
    // Seeds the random generator from the calendar time, sets the viewport and projection,
    // builds the wedges, starts the scene clock and the effect (which loads the atlas: the
    // context must take textures). Its scene is allocated here, once; no frame allocates.
    Kaleidoscope(int width, int height);
    // The effect first, while the context is still current; GL objects end with the context.
    ~Kaleidoscope();

    Kaleidoscope(const Kaleidoscope&) = delete;
    Kaleidoscope& operator=(const Kaleidoscope&) = delete;

    // Draws one frame. True: drawn into the back buffer, to be presented by a swap.
    // False: drawn over the picture in the front buffer, nothing to present.
    bool renderFrame(bool mirrors);

    // The viewport over the whole window and the projection for its aspect: part of start-up,
    // and again between frames whenever the window's size changes.
    void setViewport(int width, int height);

  private:
    friend KaleidoscopeScene& sceneOf(Kaleidoscope& kaleidoscope);
    std::unique_ptr<KaleidoscopeScene> scene;
};
