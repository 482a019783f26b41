// Display lists: commands recorded between glNewList and glEndList and played by glCallList.
// A list of vertices, matrix commands and clip planes only (the wedge list is one) is also
// turned into its geometry once, in the list's own coordinates, and clipped there once for
// the planes a call enables; every call then draws that geometry under its own matrices.
#pragma once

#include <map>
#include <vector>

#include "gl11/clipping.h"
#include "gl11/commands.h"
#include "gl11/matrix.h"
#include "gl11/primitives.h"

namespace gl11 {

// A list that draws with the caller's state only, as geometry in the list's coordinates
// (those of the model-view matrix at the call): its clip planes there, and what the list
// leaves behind for the caller.
struct Geometry {
    bool usable = false;
    Batch batch;
    unsigned definedPlanes = 0;  // bit i: the list sets plane i before any of its primitives
    double planes[maxClipPlanes][4] = {};
    bool setsColour = false;
    bool setsTexCoord = false;
    float colour[4] = {};
    float texCoord[4] = {};
    bool transforms = false;  // the model-view matrix after the call is the caller's × net
    Matrix net = Matrix::identity();
};

struct DisplayList {
    std::vector<Op> ops;
    Geometry geometry;
};

// The lists, and the one being made.
struct Lists {
    std::map<GLuint, DisplayList> named;
    std::vector<Op> pending;  // swapped in by glEndList, keeping the storage
    GLuint pendingName = 0;
    GLenum pendingMode = 0;
    bool making = false;
    int depth = 0;  // of the lists being played, one within another
};

// Turns a list into its geometry, if it only draws (list_geometry.cpp).
void buildGeometry(DisplayList& list);

// Draws the list's geometry under the caller's matrices and leaves what the list leaves.
void drawGeometry(Geometry& g);

}  // namespace gl11
