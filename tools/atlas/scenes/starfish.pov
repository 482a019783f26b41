// Atlas tile: an orange starfish with five tapering arms and a bumpy skin.
#include "studio.inc"

union {
  blob {
    threshold 0.55
    sphere { 0, 0.36, 1 }
    #for (A, 0, 4)
      #for (J, 1, 9)
        #local D = J * 0.095;
        sphere { <0, D, 0>, 0.26 * (1 - D / 1.05) + 0.08, 1 rotate z * (A * 72) }
      #end
    #end
    scale <1, 1, 0.45>
    texture {
      pigment {
        spherical
        color_map { [0.0 srgb <0.90, 0.22, 0.08>] [0.5 srgb <0.97, 0.42, 0.12>] [1.0 srgb <1.00, 0.62, 0.30>] }
        scale 1.0
      }
      normal { granite 0.25 scale 0.4 }
      finish { ambient 0 diffuse 0.8 specular 0.3 roughness 0.03 }
    }
    texture {
      pigment {
        bumps
        color_map { [0.0 rgbt 1] [0.66 rgbt 1] [0.70 srgb <1.0, 0.86, 0.62>] [1.0 srgb <1.0, 0.92, 0.75>] }
        scale 0.028
      }
      normal { bumps 0.6 scale 0.028 }
      finish { ambient 0 diffuse 0.8 specular 0.3 roughness 0.03 }
    }
  }
  rotate <-25, 10, 12>
  translate y * -0.03
}
