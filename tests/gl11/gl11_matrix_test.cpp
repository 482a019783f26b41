// The GL 1.1 layer's matrices: the products glRotatef, gluPerspective and gluLookAt make, the
// inverse, and planes carried between coordinates.
#include <gtest/gtest.h>

#include <cmath>

#include "gl11/matrix.h"

namespace {

using gl11::Matrix;

void expectNear(const Matrix& a, const float (&expected)[16], float tolerance = 1.0e-6f)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a.m[i], expected[i], tolerance) << "element " << i;
}

TEST(Gl11Matrix, TurnsAboutZCounterClockwise)
{
    float p[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    float out[4];
    gl11::transformPoint(gl11::rotation(90.0f, 0.0f, 0.0f, 1.0f), p, out);
    EXPECT_NEAR(out[0], 0.0f, 1e-7f);
    EXPECT_NEAR(out[1], 1.0f, 1e-7f);
    // About -z the other way; about an unnormalised axis as about the normalised one.
    gl11::transformPoint(gl11::rotation(90.0f, 0.0f, 0.0f, -3.0f), p, out);
    EXPECT_NEAR(out[1], -1.0f, 1e-7f);
    gl11::transformPoint(gl11::rotation(120.0f, 2.0f, 2.0f, 2.0f), p, out);
    EXPECT_NEAR(out[0], 0.0f, 1e-6f);
    EXPECT_NEAR(out[1], 1.0f, 1e-6f);
    EXPECT_NEAR(out[2], 0.0f, 1e-6f);
}

TEST(Gl11Matrix, PerspectiveAndLookAtAsGluGivesThem)
{
    // 90 degrees, aspect 16:9, near 1, far 20: the renderer's projection.
    const float perspective[16] = {
        0.5625f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -21.0f / 19.0f, -1, 0, 0, -40.0f / 19.0f, 0};
    expectNear(gl11::perspective(90.0, 1280.0 / 720.0, 1.0, 20.0).value(), perspective);
    // A degenerate volume has no matrix: GLU then leaves the current one, glOrtho reports it.
    EXPECT_FALSE(gl11::perspective(90.0, 1.0, 5.0, 5.0));
    EXPECT_FALSE(gl11::perspective(0.0, 1.0, 1.0, 20.0));
    EXPECT_FALSE(gl11::perspective(90.0, 0.0, 1.0, 20.0));
    EXPECT_FALSE(gl11::orthographic(0.0, 0.0, 0.0, 1.0, -1.0, 1.0));
    EXPECT_TRUE(gl11::orthographic(0.0, 640.0, 480.0, 0.0, -1.0, 1.0));
    const double eye[3] = {0.0, 0.0, 5.5};
    const double centre[3] = {0.0, 0.0, 0.0};
    const double up[3] = {0.0, 1.0, 0.0};
    const float look[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -5.5f, 1};
    expectNear(gl11::lookAt(eye, centre, up), look);
    // Looking along +x from the origin with z up: +x goes away from the viewer (to -z).
    const double sideways[3] = {1.0, 0.0, 0.0};
    const double zUp[3] = {0.0, 0.0, 1.0};
    const double origin[3] = {0.0, 0.0, 0.0};
    float ahead[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    float out[4];
    gl11::transformPoint(gl11::lookAt(origin, sideways, zUp), ahead, out);
    EXPECT_NEAR(out[2], -1.0f, 1e-6f);
}

TEST(Gl11Matrix, InverseUndoesAndPlanesFollowPoints)
{
    const Matrix m = gl11::multiply(
        gl11::translation(1.0f, -2.0f, 3.0f),
        gl11::multiply(gl11::rotation(33.0f, 0.0f, 0.0f, 1.0f), gl11::scaling(-1.0f, 2.0f, 1.0f)));
    Matrix inverse;
    ASSERT_TRUE(gl11::invert(m, inverse));
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    expectNear(gl11::multiply(m, inverse), identity, 1e-5f);
    EXPECT_FALSE(gl11::invert(gl11::scaling(1.0f, 0.0f, 1.0f), inverse));
    // A plane in m's target space, carried back through m, holds the same points.
    const double plane[4] = {0.3, -0.7, 0.2, 0.5};
    double carried[4];
    gl11::planeThrough(plane, m, carried);
    const float p[4] = {0.4f, 1.5f, -2.0f, 1.0f};
    float q[4];
    gl11::transformPoint(m, p, q);
    const double there = plane[0] * q[0] + plane[1] * q[1] + plane[2] * q[2] + plane[3] * q[3];
    const double here = carried[0] * p[0] + carried[1] * p[1] + carried[2] * p[2] + carried[3];
    EXPECT_NEAR(here, there, 1e-5);
}

}  // namespace
