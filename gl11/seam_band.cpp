// Triangles split at the band along the cut lines.
#include "gl11/seam_band.h"

#include <cstring>

namespace gl11 {
namespace {

// The polygon's parts on the inside (distance > 0) and the outside (< 0) of the plane; a vertex
// on it belongs to both, and each crossing is computed once, from its edge's inside end, and
// given to both.
void splitPolygon(const std::vector<Vertex>& polygon, const double plane[4],
                  std::vector<Vertex>& in, std::vector<Vertex>& out)
{
    in.clear();
    out.clear();
    const std::size_t count = polygon.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Vertex& a = polygon[i];
        const Vertex& b = polygon[(i + 1) % count];
        const double da = planeDistance(plane, a);
        const double db = planeDistance(plane, b);
        if (da >= 0.0)
            in.push_back(a);
        if (da <= 0.0)
            out.push_back(a);
        if ((da > 0.0 && db < 0.0) || (da < 0.0 && db > 0.0)) {
            const Vertex c = da > 0.0 ? crossing(a, b, da, db) : crossing(b, a, db, da);
            in.push_back(c);
            out.push_back(c);
        }
    }
}

// Room for count pieces, never less than there was: shrinking would free the polygons of the
// pieces past count, which the next triangle needs again, so every draw would allocate.
void makeRoom(std::vector<BandCell>& cells, std::size_t count)
{
    if (cells.size() < count)
        cells.resize(count);
}

bool samePlace(const Vertex& a, const Vertex& b)
{
    return std::memcmp(a.position, b.position, sizeof a.position) == 0;
}

}  // namespace

ClipPlanes bandPlanes(const FragmentCuts& cuts, const Matrix& modelViewProjection,
                      const int viewport[4])
{
    ClipPlanes band;
    const double halfWidth = 0.5 * viewport[2];
    const double halfHeight = 0.5 * viewport[3];
    for (int i = 0; i < cuts.count; ++i) {
        // Kept: side (a x + b y + c) >= bandPixels, x and y in the window, (a, b) of unit length;
        // with x = (x_clip / w + 1) halfWidth + x0 (and y alike), times w > 0, a plane in clip
        // coordinates.
        const float* line = cuts.lines[i];
        const double side = line[3] > 0.0f ? 1.0 : -1.0;
        const double a = side * line[0];
        const double b = side * line[1];
        const double c = side * line[2];
        const double clip[4] = {a * halfWidth, b * halfHeight, 0.0,
                                a * (halfWidth + viewport[0]) + b * (halfHeight + viewport[1]) + c -
                                    bandPixels};
        planeThrough(clip, modelViewProjection, band.equations[band.count]);
        band.index[band.count] = i;
        ++band.count;
    }
    return band;
}

void splitAtBand(const std::vector<Vertex>& triangles, const ClipPlanes& band, BandSplit& split)
{
    split.triangles.clear();
    split.inBand.clear();
    std::vector<BandCell>& cells = split.cells;
    std::vector<BandCell>& next = split.next;
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        std::size_t live = 1;  // the pieces in use at the front of cells
        makeRoom(cells, live);
        cells[0].polygon.assign(triangles.begin() + static_cast<std::ptrdiff_t>(t),
                                triangles.begin() + static_cast<std::ptrdiff_t>(t + 3));
        cells[0].inside = true;
        // Every piece is split by every plane, so that two pieces meeting at an edge both take
        // the crossings on it: no vertex of one lies on an edge of the other.
        for (int p = 0; p < band.count; ++p) {
            makeRoom(next, 2 * live);
            for (std::size_t k = 0; k < live; ++k) {
                splitPolygon(cells[k].polygon, band.equations[p], next[2 * k].polygon,
                             next[2 * k + 1].polygon);
                next[2 * k].inside = cells[k].inside;
                next[2 * k + 1].inside = false;
            }
            cells.swap(next);
            live *= 2;
        }
        for (std::size_t k = 0; k < live; ++k) {
            const BandCell& cell = cells[k];
            for (std::size_t i = 2; i < cell.polygon.size(); ++i) {
                if (samePlace(cell.polygon[0], cell.polygon[i - 1]) ||
                    samePlace(cell.polygon[i - 1], cell.polygon[i]) ||
                    samePlace(cell.polygon[i], cell.polygon[0]))
                    continue;  // a crossing at a vertex: no area, nothing to draw
                split.triangles.push_back(cell.polygon[0]);
                split.triangles.push_back(cell.polygon[i - 1]);
                split.triangles.push_back(cell.polygon[i]);
                split.inBand.push_back(cell.inside ? 0 : 1);
            }
        }
    }
}

}  // namespace gl11
