// Atlas tile: a striped hot-air balloon with a wicker basket hanging on ropes.
#include "studio.inc"

#declare Envelope = sor {
  11,
  <0.05, -0.70>, <0.12, -0.52>, <0.22, -0.35>, <0.40, -0.12>, <0.56, 0.12>, <0.62, 0.36>,
  <0.58, 0.58>, <0.45, 0.76>, <0.26, 0.88>, <0.02, 0.93>, <0.00, 0.95>
  open
};

union {
  object {
    Envelope
    texture {
      pigment {
        radial frequency 2
        color_map {
          [0.000 srgb <0.95, 0.10, 0.10>] [0.165 srgb <0.95, 0.10, 0.10>]
          [0.167 srgb <1.00, 0.85, 0.10>] [0.332 srgb <1.00, 0.85, 0.10>]
          [0.334 srgb <0.10, 0.45, 0.95>] [0.499 srgb <0.10, 0.45, 0.95>]
          [0.501 srgb <1.00, 0.98, 0.95>] [0.666 srgb <1.00, 0.98, 0.95>]
          [0.668 srgb <0.15, 0.70, 0.30>] [0.833 srgb <0.15, 0.70, 0.30>]
          [0.835 srgb <1.00, 0.50, 0.05>] [1.000 srgb <1.00, 0.50, 0.05>]
        }
      }
      normal { radial 0.4 frequency 12 scallop_wave }
      finish { ambient 0 diffuse 0.85 specular 0.35 roughness 0.03 emission 0.04 }
    }
  }
  // Top cap and the ropes down to the basket.
  union {
    #for (I, 0, 3)
      #local A = radians(I * 90 + 45);
      cylinder { <0.1 * cos(A), -0.60, 0.1 * sin(A)>, <0.11 * cos(A), -0.80, 0.11 * sin(A)>, 0.008 }
    #end
    texture { pigment { srgb <0.50, 0.40, 0.30> } finish { ambient 0 diffuse 0.8 } }
  }
  box {
    <-0.11, -0.95, -0.11>, <0.11, -0.79, 0.11>
    texture {
      pigment { gradient y color_map { [0 srgb <0.55, 0.35, 0.15>] [0.5 srgb <0.75, 0.55, 0.28>] [1 srgb <0.55, 0.35, 0.15>] } scale 0.04 }
      normal { gradient x 0.5 frequency 1 scale 0.03 }
      finish { ambient 0 diffuse 0.8 }
    }
  }
  rotate <-8, 20, 6>
}
