// Atlas tile: a yellow rubber duck with an orange beak, turned towards the viewer.
#include "studio.inc"

#declare Plastic = finish { ambient 0 diffuse 0.8 specular 0.7 roughness 0.006 reflection { 0.03, 0.15 fresnel } };

union {
  blob {
    threshold 0.5
    sphere { <0.05, -0.32, 0>, 0.78, 1.0 scale <1.2, 0.78, 0.95> }
    sphere { <0.62, -0.05, 0>, 0.32, 0.8 }
    sphere { <-0.30, 0.36, 0>, 0.50, 1.0 }
    texture { pigment { srgb <1.00, 0.82, 0.06> } finish { Plastic } }
  }
  // Beak, eyes and a wing.
  union {
    sphere { 0, 1 scale <0.20, 0.06, 0.16> translate <-0.66, 0.30, 0> }
    sphere { 0, 1 scale <0.17, 0.045, 0.13> translate <-0.63, 0.22, 0> }
    texture { pigment { srgb <1.00, 0.42, 0.04> } finish { Plastic } }
  }
  #for (S, -1, 1, 2)
    sphere { <-0.50, 0.48, S * 0.20>, 0.065 texture { pigment { srgb <0.03, 0.03, 0.04> } finish { Plastic } } }
  #end
  sphere { 0, 1 scale <0.30, 0.16, 0.10> rotate z * -20 translate <0.20, -0.22, -0.42> texture { pigment { srgb <1.00, 0.74, 0.04> } finish { Plastic } } }
  rotate y * -34
  translate <0.04, 0.02, 0>
}
