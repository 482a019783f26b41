// Atlas tile: a soap bubble with swirling thin-film colours and window reflections.
#include "studio.inc"

#if (!MaskPass)
  // A soft coloured backdrop, seen only through the bubble.
  plane {
    z, 4
    texture {
      pigment {
        bozo turbulence 0.3 scale 0.9
        color_map { [0.0 rgb <0.002, 0.008, 0.015>] [0.5 rgb <0.006, 0.016, 0.03>] [1.0 rgb <0.015, 0.006, 0.025>] }
      }
      finish { emission 1 diffuse 0 ambient 0 }
    }
    no_shadow
  }
#end

sphere {
  0, 0.94
  hollow
  Clear(texture {
    pigment { rgbf <1, 1, 1, 0.93> }
    finish {
      ambient 0 diffuse 0.18 specular 0.9 roughness 0.001
      reflection { 0.15, 0.9 fresnel }
      irid { 0.9 thickness 0.5 turbulence 1.0 }
    }
  })
  interior { ior 1.0 }
}
