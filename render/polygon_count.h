// The polygons the renderer sends to OpenGL in a frame, counted as they are drawn, for a front
// end's frame statistics (the X11 display mode's -fps). A polygon counts once each time it is
// drawn: one recorded in a display list counts at every call of the list, not when the list
// is recorded; what clipping, culling or blending then make of it does not matter. Counting
// changes nothing that is drawn.
#pragma once

// Adds polygons to the frame being drawn: called by the code that draws them, for the quads
// or triangles it gives OpenGL (a line or a point is no polygon).
void countPolygons(int count);

// The polygons of the last frame Kaleidoscope::renderFrame drew; 0 before the first.
int lastFramePolygons();
