// Atlas tile: a ribbed scallop shell in coral and cream.
#include "studio.inc"

#declare Hinge = <0, -0.72, 0>;
#declare Ribs = 13;
#declare Spread = 104;
#declare Reach = 1.3;

#declare Shell_Tex = texture {
  pigment {
    onion
    turbulence 0.03
    color_map {
      [0.00 srgb <1.00, 0.93, 0.82>]
      [0.25 srgb <1.00, 0.80, 0.64>]
      [0.60 srgb <0.98, 0.55, 0.42>]
      [0.62 srgb <1.00, 0.86, 0.74>]
      [0.66 srgb <0.96, 0.50, 0.38>]
      [0.90 srgb <0.90, 0.34, 0.30>]
      [1.00 srgb <0.85, 0.28, 0.26>]
    }
    scale Reach translate Hinge
  }
  normal { onion 0.12 frequency 34 scale Reach translate Hinge }
  finish { ambient 0 diffuse 0.8 specular 0.5 roughness 0.012 emission 0.04 }
};

union {
  // Raised ribs fanning out from the hinge over a shallow dome.
  intersection {
    union {
      #for (I, 0, Ribs - 1)
        #local A = -Spread / 2 + I * Spread / (Ribs - 1);
        cone { Hinge, 0.02, Hinge + Reach * <sin(radians(A)), cos(radians(A)), 0>, 0.10 scale <1, 1, 0.8> }
      #end
      intersection {
        sphere { 0, 1 scale <Reach, Reach, 0.12> translate Hinge }
        plane { <cos(radians(Spread / 2)), -sin(radians(Spread / 2)), 0>, 0 translate Hinge }
        plane { <-cos(radians(Spread / 2)), -sin(radians(Spread / 2)), 0>, 0 translate Hinge }
      }
    }
    sphere { Hinge, Reach + 0.05 }
  }
  // The two ears beside the hinge.
  prism {
    linear_sweep linear_spline -0.03, 0.03, 5,
    <-0.30, 0.0>, <0.30, 0.0>, <0.26, 0.24>, <-0.26, 0.24>, <-0.30, 0.0>
    rotate -90 * x
    translate Hinge + <0, -0.06, -0.02>
  }
  texture { Shell_Tex }
  translate y * 0.06
  rotate <-20, 14, 0>
}
