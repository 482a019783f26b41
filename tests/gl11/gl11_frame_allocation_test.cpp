// No frame drawn through the OpenGL 1.1 layer allocates: the show on Mesa's GLES 2, every
// operator new of the process counted (instrument/alloc_counter.cpp).
#include <gtest/gtest.h>

#include <string>

#include "gl11/gl11.h"
#include "gles2_offscreen.h"
#include "instrument/alloc_counter.h"
#include "platform/random.h"
#include "render/kaleidoscope.h"
#include "render/show_steps.h"

namespace {

// The first seconds let the driver build its shaders, mirrors on and off. The layer's scratch
// grows only when a batch is larger than any before (a few times more over a show), so 600
// frames after them allocate a handful of times at most, where a frame that allocated would
// make hundreds.
TEST(Gl11FrameAllocation, FramesAfterTheFirstSecondsAllocateNothing)
{
    Gles2Offscreen context(320, 240);
    ASSERT_TRUE(context.ok());
    std::string error;
    ASSERT_TRUE(gl11::start(context.api(), error)) << error;
    {
        platform::pinCalendarSeconds(true, 1766000123);
        ShowSteps steps;
        Kaleidoscope kaleidoscope(320, 240);
        steps.drawTo(kaleidoscope, true, 5000);
        steps.drawTo(kaleidoscope, false, 6000);
        const std::uint64_t before = alloc_counter::count();
        steps.drawTo(kaleidoscope, true, 10000);
        steps.drawTo(kaleidoscope, false, 12000);
        EXPECT_LE(alloc_counter::count() - before, 8u);
    }
    gl11::stop();
    platform::pinCalendarSeconds(false, 0);
}

}  // namespace
