// The polygon count: what the drawing code adds, and the last whole frame's.
#include "render/polygon_count.h"

#include "render/renderer_state.h"

void countPolygons(int count) { polygonCount.frame += count; }

int lastFramePolygons() { return polygonCount.lastFrame; }
