// Matrix products in single precision, as the GL stores its matrices; the GLU matrices are
// formed as the GLU specification gives them.
#include "gl11/matrix.h"

#include <cmath>
#include <utility>

namespace gl11 {
namespace {

// Builds, multiplies and inverts 4 x 4 transforms as plain values; no state is shared, so each
// result depends on the arguments alone. Elements are reached by row and column through `at`,
// which hides the column-major storage. The builders start from the identity or from zeros and
// fill in what differs, and lookAt joins a turn to a translation with multiply. transformPoint
// carries points forward through a matrix, whereas planeThrough takes the matrix that leads into
// the plane's own space, so moving a plane forward needs invert first.
constexpr double pi = 3.14159265358979323846;

// Row 0, column 3 is m[12], so a translation occupies m[12], m[13] and m[14].
float& at(Matrix& a, int row, int column) { return a.m[column * 4 + row]; }
float at(const Matrix& a, int row, int column) { return a.m[column * 4 + row]; }

void normalise(float v[3])
{
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero vector stays zero instead of being divided into NaNs.
    if (length == 0.0f)
        return;
    for (int i = 0; i < 3; ++i)
        v[i] /= length;
}

void cross(const float a[3], const float b[3], float out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

}  // namespace

Matrix Matrix::identity()
{
    Matrix a{};
    for (int i = 0; i < 4; ++i)
        at(a, i, i) = 1.0f;
    return a;
}

Matrix multiply(const Matrix& a, const Matrix& b)
{
    Matrix product{};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            at(product, row, column) =
                at(a, row, 0) * at(b, 0, column) + at(a, row, 1) * at(b, 1, column) +
                at(a, row, 2) * at(b, 2, column) + at(a, row, 3) * at(b, 3, column);
        }
    }
    return product;
}

Matrix translation(float x, float y, float z)
{
    Matrix a = Matrix::identity();
    at(a, 0, 3) = x;
    at(a, 1, 3) = y;
    at(a, 2, 3) = z;
    return a;
}

Matrix scaling(float x, float y, float z)
{
    Matrix a = Matrix::identity();
    at(a, 0, 0) = x;
    at(a, 1, 1) = y;
    at(a, 2, 2) = z;
    return a;
}

Matrix rotation(float angle, float x, float y, float z)
{
    // The angle is worked in double and only the sine and cosine are narrowed.
    const double radians = angle * pi / 180.0;
    const float s = static_cast<float>(std::sin(radians));
    const float c = static_cast<float>(std::cos(radians));
    Matrix a = Matrix::identity();
    if (x == 0.0f && y == 0.0f && z != 0.0f) {
        // About the z axis, the turn every copy of the wedge makes: the sines and cosines
        // themselves, with no products that could round them.
        const float sz = z < 0.0f ? -s : s;
        // Turning about -z equals turning by the opposite angle, so only the sine changes sign. At
        // 90 degrees about +z, sz is 1 and the point (1, 0) goes to (0, 1).
        at(a, 0, 0) = c;
        at(a, 1, 1) = c;
        at(a, 0, 1) = -sz;
        at(a, 1, 0) = sz;
        return a;
    }
    const float length = std::sqrt(x * x + y * y + z * z);
    // Tested before the divisions, while `a` is still the identity.
    if (length <= 1.0e-4f)
        return a;
    x /= length;
    y /= length;
    z /= length;
    const float oneMinusC = 1.0f - c;
    at(a, 0, 0) = x * x * oneMinusC + c;
    at(a, 0, 1) = x * y * oneMinusC - z * s;
    at(a, 0, 2) = x * z * oneMinusC + y * s;
    at(a, 1, 0) = y * x * oneMinusC + z * s;
    at(a, 1, 1) = y * y * oneMinusC + c;
    at(a, 1, 2) = y * z * oneMinusC - x * s;
    at(a, 2, 0) = z * x * oneMinusC - y * s;
    at(a, 2, 1) = z * y * oneMinusC + x * s;
    at(a, 2, 2) = z * z * oneMinusC + c;
    return a;
}

std::optional<Matrix> orthographic(double left, double right, double bottom, double top,
                                   double zNear, double zFar)
{
    // Equal bounds would divide by zero below; reversed ones pass and mirror that axis.
    if (left == right || bottom == top || zNear == zFar)
        return std::nullopt;
    Matrix a = Matrix::identity();
    // With left 0 and right 640 the scale is 2/640 and the offset -1, so x = 0 maps to -1 and x =
    // 640 to 1.
    at(a, 0, 0) = static_cast<float>(2.0 / (right - left));
    at(a, 1, 1) = static_cast<float>(2.0 / (top - bottom));
    // Negative because the eye looks down -z: z = -zNear maps to -1 and z = -zFar to 1.
    at(a, 2, 2) = static_cast<float>(-2.0 / (zFar - zNear));
    at(a, 0, 3) = static_cast<float>(-(right + left) / (right - left));
    at(a, 1, 3) = static_cast<float>(-(top + bottom) / (top - bottom));
    at(a, 2, 3) = static_cast<float>(-(zFar + zNear) / (zFar - zNear));
    return a;
}

std::optional<Matrix> perspective(double fovy, double aspect, double zNear, double zFar)
{
    // fovy is the whole vertical opening, so half of it is used: 90 degrees gives a cotangent of
    // 1.
    const double radians = fovy / 2.0 * pi / 180.0;
    const double sine = std::sin(radians);
    const double depth = zFar - zNear;
    if (depth == 0.0 || sine == 0.0 || aspect == 0.0)
        return std::nullopt;
    const double cotangent = std::cos(radians) / sine;
    // Starts from zeros, not the identity, because element (3, 3) must be 0 for w to be -z alone.
    Matrix a{};
    at(a, 0, 0) = static_cast<float>(cotangent / aspect);
    at(a, 1, 1) = static_cast<float>(cotangent);
    at(a, 2, 2) = static_cast<float>(-(zFar + zNear) / depth);
    at(a, 3, 2) = -1.0f;
    // With zNear 1 and zFar 3 the third row is (0, 0, -2, -3): z = -1 gives -1/1 = -1, and z = -3
    // gives 3/3 = 1.
    at(a, 2, 3) = static_cast<float>(-2.0 * zNear * zFar / depth);
    return a;
}

Matrix lookAt(const double eye[3], const double centre[3], const double up[3])
{
    float forward[3];
    float upward[3];
    for (int i = 0; i < 3; ++i) {
        forward[i] = static_cast<float>(centre[i] - eye[i]);
        upward[i] = static_cast<float>(up[i]);
    }
    normalise(forward);
    float side[3];
    cross(forward, upward, side);
    normalise(side);
    // The given up need not be perpendicular to the view; this replaces it with one that is. Both
    // factors are perpendicular unit vectors, so the product needs no normalising.
    cross(side, forward, upward);
    Matrix turn = Matrix::identity();
    for (int i = 0; i < 3; ++i) {
        at(turn, 0, i) = side[i];
        at(turn, 1, i) = upward[i];
        at(turn, 2, i) = -forward[i];
    }
    // The translation is the right-hand factor, so it applies first and the turn is made about the
    // eye.
    return multiply(turn, translation(static_cast<float>(-eye[0]), static_cast<float>(-eye[1]),
                                      static_cast<float>(-eye[2])));
}

bool invert(const Matrix& a, Matrix& inverse)
{
    // Gauss-Jordan elimination with partial pivoting, in double precision.
    double work[4][8];
    // The right half starts as the identity; the row operations that reduce the left half to the
    // identity turn it into the inverse.
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            work[row][column] = at(a, row, column);
            work[row][column + 4] = row == column ? 1.0 : 0.0;
        }
    }
    for (int column = 0; column < 4; ++column) {
        int pivot = column;
        // Taking the largest entry limits rounding and gets past a zero on the diagonal.
        for (int row = column + 1; row < 4; ++row) {
            if (std::fabs(work[row][column]) > std::fabs(work[pivot][column]))
                pivot = row;
        }
        if (work[pivot][column] == 0.0) {
            inverse = Matrix::identity();
            return false;
        }
        for (int k = 0; k < 8; ++k)
            std::swap(work[column][k], work[pivot][k]);
        const double scale = 1.0 / work[column][column];
        for (int k = 0; k < 8; ++k)
            work[column][k] *= scale;
        // Rows above the pivot are cleared as well as those below, so no back substitution
        // follows.
        for (int row = 0; row < 4; ++row) {
            if (row == column)
                continue;
            // Copied first, since the loop overwrites work[row][column] when k reaches column.
            const double factor = work[row][column];
            for (int k = 0; k < 8; ++k)
                work[row][k] -= factor * work[column][k];
        }
    }
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            at(inverse, row, column) = static_cast<float>(work[row][column + 4]);
    }
    return true;
}

void transformPoint(const Matrix& a, const float v[4], float out[4])
{
    // `out` must not be the same array as `v`: out[0] is written before the later rows read v[0].
    for (int row = 0; row < 4; ++row) {
        out[row] = at(a, row, 0) * v[0] + at(a, row, 1) * v[1] + at(a, row, 2) * v[2] +
                   at(a, row, 3) * v[3];
    }
}

void planeThrough(const double plane[4], const Matrix& toPlaneSpace, double out[4])
{
    // plane · (M p) = (plane M) · p: the row vector times the matrix.
    for (int column = 0; column < 4; ++column) {
        // `plane` and `out` must be separate arrays too. For x >= 2, plane (1, 0, 0, -2), and a
        // translation by 5 in x, the result is (1, 0, 0, 3), that is x >= -3.
        double sum = 0.0;
        for (int row = 0; row < 4; ++row)
            sum += plane[row] * static_cast<double>(at(toPlaneSpace, row, column));
        out[column] = sum;
    }
}

}  // namespace gl11
