// Atlas tile: a golden bell with its clapper, tied with a red ribbon bow.
#include "studio.inc"

#declare Bell = lathe {
  cubic_spline 16,
  <0.00, 0.70>, <0.00, 0.62>, <0.16, 0.61>, <0.27, 0.52>, <0.31, 0.30>, <0.36, 0.00>,
  <0.50, -0.28>, <0.68, -0.44>, <0.72, -0.53>, <0.64, -0.52>, <0.46, -0.34>,
  <0.30, -0.02>, <0.24, 0.30>, <0.18, 0.50>, <0.00, 0.54>, <0.00, 0.60>
};
#declare Ribbon = texture {
  pigment { srgb <0.85, 0.05, 0.08> }
  normal { gradient x 0.15 frequency 6 sine_wave }
  finish { ambient 0 diffuse 0.75 specular 0.6 roughness 0.01 emission 0.04 }
};

union {
  object { Bell texture { Tex_Gold } }
  sphere { <0, -0.52, 0.05>, 0.11 texture { Tex_Brass } }
  cylinder { <0, 0.58, 0>, <0, 0.74, 0>, 0.05 texture { Tex_Gold } }
  // A red ribbon round the crown, and a ring to hang it by.
  torus { 0.285, 0.03 scale <1, 1.4, 1> translate y * 0.44 texture { Ribbon } }
  torus { 0.1, 0.026 rotate x * 90 translate y * 0.82 texture { Tex_Gold } }
  rotate <-8, 0, 14>
  scale 0.94
  translate y * -0.05
}
