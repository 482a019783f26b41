// Atlas tile: a red paper lantern glowing from inside, with gold caps and a tassel.
#include "studio.inc"

union {
  sphere {
    0, 1 scale <0.70, 0.56, 0.70>
    texture {
      pigment {
        cylindrical
        color_map { [0.0 srgb <0.45, 0.02, 0.02>] [0.45 srgb <0.85, 0.08, 0.04>] [1.0 srgb <1.00, 0.55, 0.15>] }
        scale 0.72
        rotate x * 90
      }
      normal { radial 0.5 frequency 18 triangle_wave }
      finish { ambient 0 diffuse 0.5 specular 0.2 roughness 0.05 emission 0.55 }
    }
    texture {
      // Thin bamboo ribs between the panels.
      pigment { radial frequency 18 color_map { [0 srgb <0.25, 0.02, 0.02>] [0.05 rgbt 1] [0.95 rgbt 1] [1 srgb <0.25, 0.02, 0.02>] } }
      finish { ambient 0 diffuse 0.5 emission 0.2 }
    }
  }
  union {
    cylinder { <0, 0.48, 0>, <0, 0.62, 0>, 0.28 }
    torus { 0.28, 0.025 translate y * 0.55 }
    cylinder { <0, -0.62, 0>, <0, -0.48, 0>, 0.28 }
    torus { 0.28, 0.025 translate y * -0.55 }
    torus { 0.07, 0.02 rotate x * 90 translate y * 0.72 }
    sphere { <0, -0.68, 0>, 0.06 }
    texture { Tex_Gold }
  }
  cone {
    <0, -0.70, 0>, 0.035, <0, -1.00, 0>, 0.11
    texture {
      pigment { radial frequency 40 color_map { [0 srgb <0.9, 0.06, 0.05>] [0.5 srgb <0.6, 0.02, 0.02>] [1 srgb <0.9, 0.06, 0.05>] } }
      finish { ambient 0 diffuse 0.8 emission 0.1 }
    }
  }
  rotate <-10, 10, 0>
  translate y * 0.04
}
