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
  torus { 0.08, 0.025 rotate x * 90 translate y * 0.74 texture { Tex_Gold } }
  // Bow: two loops and two tails.
  union {
    torus { 0.12, 0.035 scale <1, 1, 0.6> rotate x * 90 scale <1.2, 0.7, 1> rotate z * 20 translate <-0.14, 0.84, -0.05> }
    torus { 0.12, 0.035 scale <1, 1, 0.6> rotate x * 90 scale <1.2, 0.7, 1> rotate z * -20 translate <0.14, 0.84, -0.05> }
    sphere { <0, 0.80, -0.07>, 0.055 }
    box { <-0.03, -0.32, -0.008>, <0.03, 0, 0.008> rotate z * -28 translate <-0.02, 0.79, -0.07> }
    box { <-0.03, -0.30, -0.008>, <0.03, 0, 0.008> rotate z * 24 translate <0.02, 0.79, -0.07> }
    texture { Ribbon }
  }
  rotate <-8, 0, 14>
  scale 0.94
  translate y * -0.05
}
