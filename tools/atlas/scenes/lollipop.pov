// Atlas tile: a rainbow spiral lollipop on a white stick.
#include "studio.inc"

union {
  union {
    cylinder { <0, 0, -0.085>, <0, 0, 0.085>, 0.66 }
    torus { 0.66, 0.085 rotate x * 90 }
    texture {
      pigment {
        spiral1 6
        color_map {
          [0.000 srgb <1.00, 0.10, 0.15>] [0.160 srgb <1.00, 0.10, 0.15>]
          [0.167 srgb <1.00, 0.55, 0.05>] [0.327 srgb <1.00, 0.55, 0.05>]
          [0.333 srgb <1.00, 0.90, 0.10>] [0.493 srgb <1.00, 0.90, 0.10>]
          [0.500 srgb <0.20, 0.80, 0.25>] [0.660 srgb <0.20, 0.80, 0.25>]
          [0.667 srgb <0.15, 0.50, 1.00>] [0.827 srgb <0.15, 0.50, 1.00>]
          [0.833 srgb <0.65, 0.25, 0.95>] [0.993 srgb <0.65, 0.25, 0.95>]
          [1.000 srgb <1.00, 0.10, 0.15>]
        }
        scale 0.7
      }
      finish { ambient 0 diffuse 0.75 specular 0.9 roughness 0.003 reflection { 0.05, 0.25 fresnel } emission 0.08 }
    }
    translate <0.22, 0.28, 0>
  }
  cylinder {
    <0.22, 0.28, 0.02>, <-0.45, -0.98, 0.02>, 0.05
    texture { pigment { srgb <0.97, 0.96, 0.92> } finish { ambient 0 diffuse 0.85 specular 0.3 roughness 0.02 } }
  }
  rotate y * -22
}
