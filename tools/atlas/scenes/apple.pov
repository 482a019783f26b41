// Atlas tile: a yellow-green apple with a red blush, a stalk and a leaf.
#include "studio.inc"

union {
  blob {
    threshold 0.6
    sphere { <0, 0, 0>, 1.0, 1.0 }
    sphere { <0, 0.78, 0>, 0.36, -0.7 }
    sphere { <0, -0.80, 0>, 0.30, -0.5 }
    sphere { <-0.3, 0.15, 0>, 0.7, 0.25 }
    texture {
      pigment {
        gradient <-1, 0.25, 0.5>
        turbulence 0.25
        color_map {
          [0.00 srgb <0.82, 0.85, 0.22>]
          [0.35 srgb <0.90, 0.75, 0.18>]
          [0.55 srgb <0.95, 0.42, 0.10>]
          [0.75 srgb <0.82, 0.12, 0.06>]
          [1.00 srgb <0.65, 0.05, 0.05>]
        }
        scale 1.6 translate <-0.8, 0, 0>
      }
      normal { bumps 0.05 scale 0.1 }
      finish { ambient 0 diffuse 0.8 specular 0.6 roughness 0.01 reflection { 0.02, 0.1 fresnel } }
    }
    texture {
      // Fine streaks running from stalk to base.
      pigment { bozo turbulence 0.2 scale <0.025, 0.5, 0.025> color_map { [0 rgbt 1] [0.6 rgbt 1] [1 rgbt <0.55, 0.04, 0.04, 0.55>] } }
      finish { ambient 0 diffuse 0.8 specular 0.6 roughness 0.01 }
    }
    scale <1.5, 1.35, 1.5>
  }
  sphere_sweep {
    cubic_spline 5,
    <0, 0.30, 0>, 0.03, <0, 0.42, 0>, 0.03, <0.03, 0.66, 0>, 0.026, <0.10, 0.86, 0>, 0.022, <0.16, 0.95, 0>, 0.022
    texture { pigment { srgb <0.40, 0.26, 0.12> } finish { ambient 0 diffuse 0.8 } }
  }
  union {
    sphere { 0, 1 scale <0.28, 0.11, 0.02> }
    cylinder { <-0.28, 0, -0.02>, <0.28, 0, -0.02>, 0.007 texture { pigment { srgb <0.75, 0.90, 0.45> } finish { ambient 0 diffuse 0.8 } } }
    texture {
      pigment { gradient x color_map { [0 srgb <0.12, 0.50, 0.10>] [1 srgb <0.35, 0.72, 0.15>] } scale 0.56 translate -x * 0.28 }
      finish { ambient 0 diffuse 0.8 specular 0.4 roughness 0.02 }
    }
    translate x * 0.28
    rotate <-20, 10, 18>
    translate <0.06, 0.74, -0.05>
  }
  rotate <-12, 0, 6>
  translate y * -0.1
}
