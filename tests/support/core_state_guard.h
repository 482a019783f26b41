// One guard for every test that builds a renderer: the renderer's, the effects' and the
// platform's process-wide state are put back as at program load when the guard is made and
// again when it goes, whatever the test did meanwhile (a script, a pinned calendar, a
// scripted counter, a fixture resource, another effect maker). Declare it before the
// members it must outlive, so that it resets after the renderer and the context have gone.
#pragma once

#include "effects/test_seams.h"
#include "platform/test_seams.h"
#include "render/test_seams.h"

class CoreStateGuard {
  public:
    CoreStateGuard() { reset(); }
    ~CoreStateGuard() { reset(); }
    CoreStateGuard(const CoreStateGuard&) = delete;
    CoreStateGuard& operator=(const CoreStateGuard&) = delete;

  private:
    static void reset()
    {
        resetRendererState();
        resetEffectState();
        platform::resetPlatformState();
    }
};
