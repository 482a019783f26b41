// Atlas tile: a banded blue planet with a tilted ring of gold bands.
#include "studio.inc"

union {
  sphere {
    0, 0.54
    texture {
      pigment {
        gradient y
        turbulence 0.05 octaves 3
        color_map {
          [0.00 srgb <0.10, 0.30, 0.60>]
          [0.15 srgb <0.25, 0.55, 0.85>]
          [0.28 srgb <0.80, 0.92, 1.00>]
          [0.36 srgb <0.20, 0.50, 0.80>]
          [0.50 srgb <0.05, 0.25, 0.55>]
          [0.62 srgb <0.35, 0.70, 0.90>]
          [0.72 srgb <0.85, 0.95, 1.00>]
          [0.84 srgb <0.25, 0.55, 0.85>]
          [1.00 srgb <0.10, 0.30, 0.60>]
        }
        scale 1.08 translate -y * 0.54
      }
      finish { ambient 0 diffuse 0.9 specular 0.1 roughness 0.1 emission 0.04 }
    }
  }
  difference {
    cylinder { <0, -0.004, 0>, <0, 0.004, 0>, 1.03 }
    cylinder { <0, -0.1, 0>, <0, 0.1, 0>, 0.68 }
    texture {
      pigment {
        cylindrical
        color_map {
          [0.00 srgb <0.55, 0.40, 0.22>]
          [0.04 srgb <0.85, 0.70, 0.45>]
          [0.10 srgb <1.00, 0.88, 0.62>]
          [0.12 srgb <0.12, 0.09, 0.06>]
          [0.14 srgb <0.95, 0.80, 0.55>]
          [0.22 srgb <0.80, 0.62, 0.38>]
          [0.26 srgb <1.00, 0.92, 0.70>]
          [0.30 srgb <0.60, 0.45, 0.28>]
          [0.34 srgb <0.45, 0.33, 0.20>]
          [1.00 srgb <0.45, 0.33, 0.20>]
        }
        scale 1.03
      }
      finish { ambient 0 diffuse 0.9 emission 0.08 }
    }
  }
  rotate <-14, 0, -20>
}
