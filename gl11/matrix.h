// 4 x 4 matrices in the layout OpenGL uses (column-major, single precision), with the
// products the fixed-function transforms and the two GLU calls are made of.
#pragma once

#include <optional>

namespace gl11 {

struct Matrix {
    float m[16];  // m[column * 4 + row]

    static Matrix identity();
};

// a × b: b's transform applies first, as glMultMatrix(b) on a current matrix a does.
Matrix multiply(const Matrix& a, const Matrix& b);

Matrix translation(float x, float y, float z);
Matrix scaling(float x, float y, float z);
// A turn of angle degrees about the axis (x, y, z), which is normalised first; an axis of
// (almost) no length gives the identity.
Matrix rotation(float angle, float x, float y, float z);
// glOrtho's and gluPerspective's matrices; none for a degenerate volume (glOrtho reports
// GL_INVALID_VALUE, gluPerspective leaves the matrix as it is).
std::optional<Matrix> orthographic(double left, double right, double bottom, double top,
                                   double zNear, double zFar);
std::optional<Matrix> perspective(double fovy, double aspect, double zNear, double zFar);
// gluLookAt: the turn that looks from the eye along (centre - eye) with up towards up, then
// the eye moved to the origin.
Matrix lookAt(const double eye[3], const double centre[3], const double up[3]);

// The inverse, false when the matrix is singular (the result is then the identity).
bool invert(const Matrix& a, Matrix& inverse);

// m × v for the homogeneous point v (x, y, z, w).
void transformPoint(const Matrix& a, const float v[4], float out[4]);

// A plane (a, b, c, d) of the points p with plane · p >= 0, carried through the matrix that
// takes these coordinates to the plane's: the same points, in the matrix's source space.
void planeThrough(const double plane[4], const Matrix& toPlaneSpace, double out[4]);

}  // namespace gl11
