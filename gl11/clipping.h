// Clipping primitives against user clip planes on the CPU, in whatever coordinates the
// vertices and the planes share, with every vertex attribute carried along. Exact in the
// sense the GL means: a point is kept where plane · point >= 0, and a new vertex lies where
// an edge crosses the plane, its colour and texture coordinate interpolated along the edge.
#pragma once

#include <vector>

namespace gl11 {

struct Vertex {
    float position[4];  // homogeneous x, y, z, w
    float colour[4];    // r, g, b, a
    float texCoord[4];  // s, t, r, q
};

constexpr int maxClipPlanes = 6;

struct ClipPlanes {
    int count = 0;
    double equations[maxClipPlanes][4] = {};
    int index[maxClipPlanes] = {};  // which of GL's planes each equation is
};

// Clips polygons, segments and points; holds the scratch polygons between calls, so clipping
// allocates only while it meets a polygon larger than any before.
class Clipper {
  public:
    // Appends the convex polygon (at least 3 vertices, in order), clipped to the planes, as
    // a fan of triangles (3 vertices each, the polygon's winding kept).
    void polygon(const Vertex* vertices, int count, const ClipPlanes& planes,
                 std::vector<Vertex>& triangles);
    // Appends the segment's part inside the planes as 2 vertices, if there is one.
    void segment(const Vertex& a, const Vertex& b, const ClipPlanes& planes,
                 std::vector<Vertex>& lines);
    // Appends the point if it is inside every plane.
    static void point(const Vertex& a, const ClipPlanes& planes, std::vector<Vertex>& points);

  private:
    std::vector<Vertex> current;
    std::vector<Vertex> next;
};

// The distance of the vertex's position from the plane, in the plane's own units.
double planeDistance(const double plane[4], const Vertex& v);

// The vertex where the edge from inside (distance dIn >= 0) to outside (dOut < 0) crosses
// the plane. Always computed from the inside end, so an edge gives the same vertex whichever
// way it runs.
Vertex crossing(const Vertex& inside, const Vertex& outside, double dIn, double dOut);

}  // namespace gl11
