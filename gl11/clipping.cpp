// Sutherland-Hodgman clipping of convex polygons, and segments, against user clip planes.
#include "gl11/clipping.h"

#include <algorithm>
#include <cmath>

namespace gl11 {
namespace {

// Cuts polygons, segments and points by one plane after another, each plane working on what the
// one before left. The sign of planeDistance() sorts vertices into inside (zero included) and
// outside, and crossing() makes the new vertex on each edge that changes sides. Polygons pass
// between the two scratch vectors and leave as triangles; results are appended, so the caller's
// earlier output stays.
float lerp(float a, float b, double t)
{
    return static_cast<float>(static_cast<double>(a) + t * (static_cast<double>(b) - a));
}

bool inside(const ClipPlanes& planes, const Vertex& v)
{
    for (int i = 0; i < planes.count; ++i) {
        if (planeDistance(planes.equations[i], v) < 0.0)
            return false;
    }
    return true;
}

// One plane's pass over the polygon in `from`, into `to`.
void clipToPlane(const std::vector<Vertex>& from, const double plane[4], std::vector<Vertex>& to)
{
    to.clear();
    const std::size_t count = from.size();
    for (std::size_t i = 0; i < count; ++i) {
        // For i = 0 this wraps to the last vertex, so the closing edge is clipped too.
        const Vertex& previous = from[(i + count - 1) % count];
        const Vertex& vertex = from[i];
        const double dPrevious = planeDistance(plane, previous);
        const double dVertex = planeDistance(plane, vertex);
        // A triangle with one vertex outside gains two crossings and becomes a quad; with two
        // outside it stays a triangle.
        if (dVertex >= 0.0) {
            if (dPrevious < 0.0)
                to.push_back(crossing(vertex, previous, dVertex, dPrevious));
            to.push_back(vertex);
        } else if (dPrevious >= 0.0) {
            to.push_back(crossing(previous, vertex, dPrevious, dVertex));
        }
    }
}

}  // namespace

double planeDistance(const double plane[4], const Vertex& v)
{
    return plane[0] * v.position[0] + plane[1] * v.position[1] + plane[2] * v.position[2] +
           plane[3] * v.position[3];
}

Vertex crossing(const Vertex& inside, const Vertex& outside, double dIn, double dOut)
{
    // With dIn >= 0 and dOut < 0 the divisor is positive and t lies from 0 to 1: distances 3 and
    // -1 give 0.75.
    const double t = dIn / (dIn - dOut);
    Vertex v{};
    for (int i = 0; i < 4; ++i) {
        v.position[i] = lerp(inside.position[i], outside.position[i], t);
        v.colour[i] = lerp(inside.colour[i], outside.colour[i], t);
        v.texCoord[i] = lerp(inside.texCoord[i], outside.texCoord[i], t);
    }
    return v;
}

void Clipper::polygon(const Vertex* vertices, int count, const ClipPlanes& planes,
                      std::vector<Vertex>& triangles)
{
    if (count < 3)
        return;
    current.assign(vertices, vertices + count);
    // Once fewer than 3 vertices are left, the remaining planes are skipped and the fan below adds
    // nothing.
    for (int i = 0; i < planes.count && current.size() >= 3; ++i) {
        clipToPlane(current, planes.equations[i], next);
        current.swap(next);
    }
    // A quad gives the triangles 0, 1, 2 and 0, 2, 3; a fan covers it exactly because clipping
    // keeps the polygon convex.
    for (std::size_t i = 2; i < current.size(); ++i) {
        triangles.push_back(current[0]);
        triangles.push_back(current[i - 1]);
        triangles.push_back(current[i]);
    }
}

void Clipper::segment(const Vertex& a, const Vertex& b, const ClipPlanes& planes,
                      std::vector<Vertex>& lines)
{
    Vertex start = a;
    Vertex end = b;
    for (int i = 0; i < planes.count; ++i) {
        const double dStart = planeDistance(planes.equations[i], start);
        const double dEnd = planeDistance(planes.equations[i], end);
        if (dStart < 0.0 && dEnd < 0.0)
            return;
        // The moved end replaces the old one, so the next plane measures the shortened segment. An
        // end exactly on the plane counts as inside, so a segment touching it there shrinks to two
        // equal vertices.
        if (dStart < 0.0)
            start = crossing(end, start, dEnd, dStart);
        else if (dEnd < 0.0)
            end = crossing(start, end, dStart, dEnd);
    }
    lines.push_back(start);
    lines.push_back(end);
}

void Clipper::point(const Vertex& a, const ClipPlanes& planes, std::vector<Vertex>& points)
{
    if (inside(planes, a))
        points.push_back(a);
}

}  // namespace gl11
