// The wedge table, the random wedge choice and the angle morph rules.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/random.h"
#include "platform/test_seams.h"
#include "render/mirror_wedge.h"

namespace {

struct TableRow {
    int index;
    float angle;
    int segmentCount;
    // The distance between the outer ends of the two edges, each 4 long. At 36 degrees that is
    // about 8 · sin(18°) = 2.472; the last digits follow the truncated constants of the code.
    float spanLength;
    float edgeEndX;
    float edgeEndY;
};

void PrintTo(const TableRow& row, std::ostream* out) { *out << row.segmentCount << " segments"; }

const TableRow kTable[] = {
    {0, 36.0f, 10, 2.4721351f, 2.3511279f, -3.2360775f},
    {1, 30.0f, 12, 2.0705516f, 1.9999863f, -3.4641094f},
    {2, 25.714284896850586f, 14, 1.7801671f, 1.7355208f, -3.6038823f},
    {3, 22.5f, 16, 1.5607225f, 1.5307195f, -3.6955240f},
    {4, 20.0f, 18, 1.3891854f, 1.3680662f, -3.7587757f},
    {5, 18.0f, 20, 1.2514758f, 1.2360536f, -3.8042307f},
    {6, 16.363636016845703f, 22, 1.1385188f, 1.1269157f, -3.8379762f},
};

class WedgeTable : public ::testing::TestWithParam<TableRow> {
  protected:
    // The whole table is built anew for each row, although a test then looks at one entry of it.
    void SetUp() override { buildWedgeTable(wedges); }
    MirrorWedge wedges[wedgeCount];
};

TEST_P(WedgeTable, EntryHasTheGeometryOfItsAngle)
{
    const TableRow& row = GetParam();
    const MirrorWedge& w = wedges[row.index];
    // Angles are compared exactly, because a morph must end on the very value of the table. The
    // trigonometric results below are allowed a few float steps.
    EXPECT_EQ(w.angle, row.angle);
    EXPECT_EQ(w.segmentCount, row.segmentCount);
    EXPECT_FLOAT_EQ(w.spanLength, row.spanLength);
    EXPECT_FLOAT_EQ(w.edgeEnd.x, row.edgeEndX);
    EXPECT_FLOAT_EQ(w.edgeEnd.y, row.edgeEndY);
    EXPECT_EQ(w.edgeEnd.z, 0.0f);
    // The first edge points down, its x offset from the truncated constants kept.
    EXPECT_NEAR(w.edgeStart.x, -0.0000152111, 5e-11);
    EXPECT_FLOAT_EQ(w.edgeStart.y, -4.0f);
    EXPECT_EQ(w.apex.x, 0.0f);
    EXPECT_EQ(w.apex.y, 0.0f);
    EXPECT_EQ(w.apex.z, 0.0f);
}

// A point passes a plane when a·x + b·y + c·z + d >= 0, as glClipPlane applies it.
double planeSide(const double (&plane)[4], double x, double y)
{
    // The c·z term is left out because the wedge lies in the plane z = 0.
    return plane[0] * x + plane[1] * y + plane[3];
}

TEST_P(WedgeTable, ClipPlanesKeepExactlyTheWedge)
{
    const MirrorWedge& w = wedges[GetParam().index];
    const double toRadians = 3.14159265358979323846 / 180.0;
    // Gives a point at radius 3, inside the edge length of 4. 270 degrees is straight down, where
    // the first edge lies, and the angle grows counterclockwise towards the second edge.
    auto at = [&](double degreesFromFirstEdge, double* x, double* y) {
        const double a = (270.0 + degreesFromFirstEdge) * toRadians;
        *x = 3.0 * std::cos(a);
        *y = 3.0 * std::sin(a);
    };
    double x = 0, y = 0;
    at(w.angle * 0.5, &x, &y);  // inside
    EXPECT_GT(planeSide(w.clipPlaneA, x, y), 0.0);
    EXPECT_GT(planeSide(w.clipPlaneB, x, y), 0.0);
    // Each outside point must fail one plane and pass the other, so that a swapped or reversed
    // plane shows up. For 36 degrees the three points lie 18, -9 and 45 degrees from the first
    // edge.
    at(-w.angle * 0.25, &x, &y);  // beyond the first edge
    EXPECT_LT(planeSide(w.clipPlaneA, x, y), 0.0);
    EXPECT_GT(planeSide(w.clipPlaneB, x, y), 0.0);
    at(w.angle * 1.25, &x, &y);  // beyond the second edge
    EXPECT_GT(planeSide(w.clipPlaneA, x, y), 0.0);
    EXPECT_LT(planeSide(w.clipPlaneB, x, y), 0.0);
    // Both planes pass through the apex, so the copies meet at the centre.
    EXPECT_EQ(w.clipPlaneA[3], 0.0);
    EXPECT_EQ(w.clipPlaneB[3], 0.0);
    // Without a z coefficient, this plane cuts at the same place whatever the depth of what is
    // drawn.
    EXPECT_EQ(w.clipPlaneB[2], 0.0);
}

std::string segmentsName(const ::testing::TestParamInfo<TableRow>& row)
{
    return "Segments" + std::to_string(row.param.segmentCount);
}

INSTANTIATE_TEST_SUITE_P(SevenWedges, WedgeTable, ::testing::ValuesIn(kTable), segmentsName);

// Angles between table entries (as a morph passes them) get the slots that close the circle.
struct SlotCase {
    float angle;
    int segmentCount;
};
void PrintTo(const SlotCase& c, std::ostream* out) { *out << c.angle << " degrees"; }
// 360 / 35.9 is 10.03 and takes 11 slots, so the last one overlaps rather than leaving a gap. The
// cast rows hold angles that are not exact floats: 360 / 14 is stored slightly low, and a double
// quotient would come out just above 14 and round up to 15. The single-precision quotient is 14
// exactly.
const SlotCase kSlots[] = {
    {36.0f, 10},
    {35.9f, 11},
    {33.0f, 11},
    {static_cast<float>(360.0 / 11), 11},
    {32.7f, 12},
    {30.0f, 12},
    {static_cast<float>(360.0 / 14), 14},
    {16.0f, 23},
};

class WedgeSlots : public ::testing::TestWithParam<SlotCase> {};

TEST_P(WedgeSlots, SegmentCountRoundsTheSingleQuotientUp)
{
    MirrorWedge w;
    buildWedge(w, GetParam().angle);
    EXPECT_EQ(w.segmentCount, GetParam().segmentCount);
}

INSTANTIATE_TEST_SUITE_P(Angles, WedgeSlots, ::testing::ValuesIn(kSlots));

// Generator value to wedge index: one draw, trunc(7·r).
struct IndexCase {
    int value;
    int index;
};
void PrintTo(const IndexCase& c, std::ostream* out) { *out << "value " << c.value; }
// The values sit on both sides of the steps. 7 · 4681 is 32767, still short of 32768, so it gives
// 0, while 4682 gives 1.
const IndexCase kIndices[] = {
    {0, 0},     {4681, 0},  {4682, 1},  {9362, 1},  {9363, 2},
    {14044, 3}, {28086, 5}, {28087, 6}, {32767, 6},
};

class WedgeChoice : public ::testing::TestWithParam<IndexCase> {};

TEST_P(WedgeChoice, OneDrawPicksTheIndex)
{
    static int value;
    value = GetParam().value;
    // The draw count is a running total, so the test compares it before and after.
    const std::uint64_t before = platform::randomDrawCount();
    platform::scriptRandom(&value, 1);
    EXPECT_EQ(randomWedgeIndex(), GetParam().index);
    EXPECT_EQ(platform::randomDrawCount() - before, 1u);
    // Removes the script, which would otherwise reach into later tests.
    platform::scriptRandom(nullptr, 0);
}

INSTANTIATE_TEST_SUITE_P(GeneratorValues, WedgeChoice, ::testing::ValuesIn(kIndices));

TEST(WedgeChoice, NoGeneratorValueLeavesTheTable)
{
    static int value;
    // Runs through the whole range, the largest value included, since that is where a quotient of
    // 1 would give index 7, one past the table.
    for (value = 0; value <= platform::randomMax; ++value) {
        platform::scriptRandom(&value, 1);
        const int index = randomWedgeIndex();
        ASSERT_GE(index, 0);
        ASSERT_LT(index, wedgeCount) << value;
    }
    platform::scriptRandom(nullptr, 0);
}

class Morph : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The morph is a global shared by the tests, so it is set back to idle before and after
        // each one.
        angleMorph = AngleMorph{};
        buildWedge(current, 30.0f);
    }
    void TearDown() override { angleMorph = AngleMorph{}; }
    MirrorWedge current;
};

TEST_F(Morph, IdleMorphReturnsTheCurrentWedge)
{
    // Addresses are compared: an idle morph hands back the caller's own wedge, not a rebuilt copy.
    EXPECT_EQ(&stepAngleMorph(5.0f, current), &current);
}

TEST_F(Morph, StartShowsTheOldAngleAtOnceAndLastsTwoSeconds)
{
    startAngleMorph(36.0f, 30.0f, 4.0f);
    EXPECT_TRUE(angleMorph.active);
    EXPECT_EQ(angleMorph.fromAngle, 36.0f);
    EXPECT_EQ(angleMorph.toAngle, 30.0f);
    EXPECT_EQ(angleMorph.startTime, 4.0f);
    EXPECT_EQ(angleMorph.duration, 2.0f);
    const MirrorWedge& shown = stepAngleMorph(4.0f, current);
    EXPECT_EQ(&shown, &morphWedge);
    EXPECT_EQ(shown.angle, 36.0f);
    EXPECT_EQ(stepAngleMorph(5.0f, current).angle, 33.0f);  // halfway: s(0.5) = 0.5
}

TEST_F(Morph, FractionExactlyOneEndsTheMorphInThatFrame)
{
    startAngleMorph(36.0f, 30.0f, 1.5f);
    // (3.25 - 1.5) / 2 = 0.875, and the curve 3d² - 2d³ gives 0.95703125 there, so the angle is 36
    // - 6 · 0.95703125. These numbers are exact in binary, which allows the comparison for
    // equality.
    EXPECT_EQ(stepAngleMorph(3.25f, current).angle, 30.2578125f);  // d = 7/8
    const MirrorWedge& last = stepAngleMorph(3.5f, current);       // d = 1 exactly
    EXPECT_EQ(&last, &morphWedge);
    EXPECT_EQ(last.angle, 30.0f);
    EXPECT_FALSE(angleMorph.active);
    EXPECT_EQ(&stepAngleMorph(3.51f, current), &current);
}

TEST_F(Morph, PickMidMorphContinuesFromTheShownAngle)
{
    startAngleMorph(36.0f, 30.0f, 0.0f);
    // At 1.0 s the first morph is halfway, at 33 degrees, and the new one must begin there to
    // avoid a jump. The 99 would show at once if the passed angle were used.
    startAngleMorph(99.0f, 20.0f, 1.0f);  // the previous wedge's angle is not used
    EXPECT_TRUE(angleMorph.active);
    EXPECT_EQ(angleMorph.fromAngle, 33.0f);
    EXPECT_EQ(angleMorph.toAngle, 20.0f);
    EXPECT_EQ(angleMorph.startTime, 1.0f);
    EXPECT_EQ(angleMorph.duration, 2.0f);
    EXPECT_EQ(stepAngleMorph(1.0f, current).angle, 33.0f);
    EXPECT_TRUE(angleMorph.active);
    EXPECT_GT(stepAngleMorph(2.9f, current).angle, 20.0f);  // two full seconds from the pick
    EXPECT_EQ(stepAngleMorph(3.0f, current).angle, 20.0f);
}

TEST_F(Morph, PickAfterAnUnfinishedTimeUpStartsFromTheOldTarget)
{
    startAngleMorph(36.0f, 30.0f, 0.0f);
    // The first morph ran out at 2.0 s but is still marked active. Its fraction, 1.25 by now, has
    // to be held at 1: the curve would otherwise turn back and give 31.3125 instead of 30.
    startAngleMorph(36.0f, 18.0f, 2.5f);  // no frame has ended the first morph
    EXPECT_EQ(angleMorph.fromAngle, 30.0f);
    EXPECT_EQ(stepAngleMorph(2.5f, current).angle, 30.0f);
}

TEST_F(Morph, SameWedgeAgainMorphsToItselfForTwoSeconds)
{
    startAngleMorph(30.0f, 30.0f, 0.0f);
    // Equal angles do not cut the morph short: the morph wedge is drawn for the full two seconds,
    // with the same geometry as the current one.
    for (float t : {0.0f, 0.7f, 1.9f}) {
        const MirrorWedge& shown = stepAngleMorph(t, current);
        EXPECT_EQ(&shown, &morphWedge);
        EXPECT_EQ(shown.angle, 30.0f);
        EXPECT_EQ(shown.edgeEnd.x, current.edgeEnd.x);
    }
    stepAngleMorph(2.0f, current);
    EXPECT_FALSE(angleMorph.active);
}

// From 36 to 30 degrees: 10 slots at 36, 11 down to 360/11, then 12.
struct SlotStep {
    float time;
    int segmentCount;
};
void PrintTo(const SlotStep& c, std::ostream* out) { *out << c.time << " s"; }
// At 0.05 s the angle is about 35.99, already enough for an eleventh slot. At 1.2 s the curve is
// at 0.648 and the angle at 32.11, below 360 / 11 = 32.73, so there are 12.
const SlotStep kMorphSlots[] = {
    {0.0f, 10}, {0.05f, 11}, {0.5f, 11}, {1.0f, 11}, {1.2f, 12}, {1.6f, 12}, {2.0f, 12},
};

class MorphSlots : public ::testing::TestWithParam<SlotStep> {};

TEST_P(MorphSlots, MorphFrom36To30DrawsTenElevenThenTwelveSlots)
{
    // This fixture has no SetUp of its own, so the test clears the shared morph itself, here and
    // at its end.
    angleMorph = AngleMorph{};
    MirrorWedge target;
    buildWedge(target, 30.0f);
    startAngleMorph(36.0f, 30.0f, 0.0f);
    const MirrorWedge& shown = stepAngleMorph(GetParam().time, target);
    EXPECT_EQ(shown.segmentCount, GetParam().segmentCount) << shown.angle;
    angleMorph = AngleMorph{};
}

INSTANTIATE_TEST_SUITE_P(Frames, MorphSlots, ::testing::ValuesIn(kMorphSlots));

}  // namespace
