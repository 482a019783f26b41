// Atlas tile: a pink flower with two rings of petals around a golden centre.
#include "studio.inc"

#macro Petal(Len, Wid, Tint)
  intersection {
    sphere { 0, 1 scale <Len / 2, Wid / 2, 0.05> translate x * Len / 2 }
    // Notched tip.
    #for (K, -1, 1)
      cylinder { <Len * 1.02, K * Wid * 0.22, -1>, <Len * 1.02, K * Wid * 0.22, 1>, Wid * 0.11 inverse }
    #end
    texture {
      pigment {
        gradient x
        color_map { [0.0 srgb <1.0, 0.95, 0.98>] [0.35 srgb <1.0, 0.60, 0.82>] [1.0 srgb Tint] }
        scale Len
      }
      normal { gradient y 0.07 frequency 7 sine_wave scale Wid }
      finish { ambient 0 diffuse 0.85 specular 0.25 roughness 0.04 emission 0.05 }
    }
  }
#end

union {
  #for (I, 0, 7)
    object { Petal(0.92, 0.42, <0.90, 0.15, 0.55>) rotate y * -14 rotate z * (I * 45) }
    object { Petal(0.70, 0.34, <0.95, 0.30, 0.65>) rotate y * -28 rotate z * (I * 45 + 22.5) translate z * -0.03 }
  #end
  sphere {
    0, 1 scale <0.22, 0.22, 0.10> translate z * -0.08
    texture {
      pigment { granite scale 0.2 color_map { [0 srgb <1.0, 0.75, 0.05>] [1 srgb <0.85, 0.45, 0.02>] } }
      normal { bumps 0.9 scale 0.018 }
      finish { ambient 0 diffuse 0.9 specular 0.2 emission 0.06 }
    }
  }
  rotate <-28, -18, 0>
}
