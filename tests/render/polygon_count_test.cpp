// The renderer's polygon count over whole frames: a probe effect counts what it draws, one
// quad in beginDraw and three in the recorded wedge, and the frame's count is that quad for
// each stamping plus the wedge's three at every call of the list, with the afterglow's layers
// when it runs.
#include <gtest/gtest.h>

#include <ostream>

#include "render/afterglow.h"
#include "render/polygon_count.h"
#include "tests/render/probe_effect.h"

namespace {

constexpr int wedgeQuads = 3;

struct PolygonCase {
    const char* name;
    float angle;  // of the wedge drawn
    bool mirrors;
    bool reflects;
    bool afterglow;
    int polygons;
};

void PrintTo(const PolygonCase& c, std::ostream* out) { *out << c.name; }

const PolygonCase kPolygons[] = {
    // 10 slots: 5 passes of a rotated and a mirrored copy.
    {"TenSlotsTenCopies", 36.0f, true, true, false, 1 + 10 * wedgeQuads},
    {"TwentyTwoSlots", 360.0f / 22, true, true, false, 1 + 22 * wedgeQuads},
    // 11 slots (33 degrees, rounded up): 6 passes, the last overlapping the first.
    {"OddSlotsAPassMore", 33.0f, true, true, false, 1 + 12 * wedgeQuads},
    {"NoReflectionsHalfTheCopies", 36.0f, true, false, false, 1 + 5 * wedgeQuads},
    {"MirrorsOffOneCopy", 36.0f, false, true, false, 1 + wedgeQuads},
    // The afterglow stamps the wedge twice (the capture, then the frame) and adds 20 layers.
    {"AfterglowStampsTwiceAndAddsItsLayers", 36.0f, true, true, true,
     2 * (1 + 10 * wedgeQuads) + 20},
};

class PolygonCount : public RendererTest, public testing::WithParamInterface<PolygonCase> {};

TEST_P(PolygonCount, CountsEachDrawOfAPolygon)
{
    const PolygonCase& c = GetParam();
    probeSetUp = [&c](ProbeEffect& effect) {
        effect.reflects = c.reflects;
        effect.afterglow = c.afterglow;
        effect.onBeginDraw = [] { countPolygons(1); };
        effect.onDrawWedge = [] { countPolygons(wedgeQuads); };
    };
    makeKaleidoscope();
    if (c.afterglow) {
        ASSERT_TRUE(glowSupported) << "Mesa here lacks the afterglow's extensions";
    }
    MirrorWedge wedge;
    buildWedge(wedge, c.angle);
    scene().currentWedge = &wedge;
    EXPECT_EQ(lastFramePolygons(), 0);
    // Each frame counts afresh: the second gives the same as the first.
    for (int frame = 0; frame < 2; ++frame) {
        kaleidoscope->renderFrame(c.mirrors);
        EXPECT_EQ(lastFramePolygons(), c.polygons) << "frame " << frame;
    }
    scene().currentWedge = &scene().wedges[0];
}

INSTANTIATE_TEST_SUITE_P(Table, PolygonCount, testing::ValuesIn(kPolygons),
                         [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
