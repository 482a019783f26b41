// Clip planes for the clipper's tests, written as lists of plane equations (a, b, c, d: the
// points with a x + b y + c z + d w >= 0 are kept), each the GL plane of its place in the list.
#pragma once

#include <initializer_list>

#include "gl11/clipping.h"

inline gl11::ClipPlanes planes(std::initializer_list<std::initializer_list<double>> equations)
{
    gl11::ClipPlanes p;
    for (const auto& e : equations) {
        int k = 0;
        for (double value : e)
            p.equations[p.count][k++] = value;
        p.index[p.count] = p.count;
        ++p.count;
    }
    return p;
}
