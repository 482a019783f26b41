// Atlas tile: three glass marbles with swirled bands of colour inside clear glass.
#include "studio.inc"

#macro Marble(Pos, R, Band1, Band2, Turn)
  union {
    sphere {
      0, R
      Clear(texture {
        pigment { rgbf <1, 1, 1, 0.97> }
        finish {
          ambient 0 diffuse 0.03 specular 0.9 roughness 0.002
          reflection { 0.06, 0.7 fresnel } conserve_energy
        }
      })
      interior { ior 1.52 }
    }
    // Swirled core: opaque bands of colour with clear glass between them.
    sphere {
      0, R * 0.82
      Clear(texture {
        pigment {
          marble
          turbulence 0.45 octaves 3 lambda 2.0
          color_map {
            [0.00 srgb Band1]
            [0.22 srgb Band1]
            [0.30 rgbf <1, 1, 1, 1>]
            [0.50 rgbf <1, 1, 1, 1>]
            [0.56 srgb Band2]
            [0.70 srgb <1, 1, 1> * 0.95]
            [0.76 rgbf <1, 1, 1, 1>]
            [0.94 rgbf <1, 1, 1, 1>]
            [1.00 srgb Band1]
          }
          scale R * 0.7
          rotate Turn
        }
        finish { ambient 0 diffuse 0.8 specular 0.4 roughness 0.01 emission 0.2 }
      })
    }
    translate Pos
  }
#end

Marble(<-0.45, 0.38, 0.2>, 0.55, <0.10, 0.35, 1.00>, <0.30, 0.85, 1.00>, <20, 40, 70>)
Marble(<0.50, 0.28, -0.1>, 0.46, <1.00, 0.22, 0.05>, <1.00, 0.80, 0.10>, <60, -10, 30>)
Marble(<0.02, -0.52, -0.3>, 0.50, <0.05, 0.70, 0.30>, <0.80, 1.00, 0.30>, <-30, 70, 10>)
