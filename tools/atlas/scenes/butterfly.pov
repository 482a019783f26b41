// Atlas tile: a blue butterfly with black-edged, white-spotted wings, wings slightly raised.
#include "studio.inc"

#declare Wing_Tex = texture {
  pigment {
    spherical
    color_map {
      [0.00 srgb <0.02, 0.02, 0.04>]
      [0.14 srgb <0.02, 0.02, 0.04>]
      [0.20 srgb <0.03, 0.18, 0.62>]
      [0.45 srgb <0.10, 0.58, 1.00>]
      [0.80 srgb <0.15, 0.75, 1.00>]
      [1.00 srgb <0.05, 0.25, 0.80>]
    }
    scale 1.02
  }
  finish { ambient 0 diffuse 0.75 specular 0.6 roughness 0.02 emission 0.08 irid { 0.25 thickness 0.4 turbulence 0.3 } }
}
texture {
  // Dark veins radiating from the wing root.
  pigment {
    radial frequency 11
    color_map { [0.0 rgbt <0, 0, 0.05, 0.2>] [0.05 rgbt <0, 0, 0, 1>] [0.95 rgbt <0, 0, 0, 1>] [1.0 rgbt <0, 0, 0.05, 0.2>] }
    rotate x * 90
  }
  finish { ambient 0 diffuse 0.75 specular 0.6 roughness 0.02 }
};

#declare Spot_Tex = texture { pigment { srgb <1, 1, 0.96> } finish { ambient 0 diffuse 0.8 emission 0.15 } };

#declare Wings = union {
  union {
    cylinder { <0, 0, -0.006>, <0, 0, 0.006>, 1 scale <0.58, 0.40, 1> rotate z * 32 translate <0.44, 0.30, 0> }
    cylinder { <0, 0, -0.006>, <0, 0, 0.006>, 1 scale <0.40, 0.34, 1> rotate z * -38 translate <0.30, -0.28, 0> }
    texture { Wing_Tex }
  }
  #for (I, 0, 4)
    cylinder {
      <0, 0, -0.008>, <0, 0, 0.008>, 0.035 - I * 0.003
      texture { Spot_Tex }
      translate <0.86, 0, 0> rotate z * (62 - I * 10)
    }
  #end
  #for (I, 0, 2)
    cylinder {
      <0, 0, -0.008>, <0, 0, 0.008>, 0.028
      texture { Spot_Tex }
      translate <0.58, 0, 0> rotate z * (-30 - I * 14)
    }
  #end
};

#declare Body_Tex = texture {
  pigment { srgb <0.12, 0.09, 0.07> }
  normal { bumps 0.6 scale 0.01 }
  finish { ambient 0 diffuse 0.7 specular 0.2 roughness 0.05 }
};

union {
  object { Wings rotate y * -28 }
  object { Wings scale <-1, 1, 1> rotate y * 28 }
  sphere { 0, 1 scale <0.055, 0.40, 0.055> translate y * -0.05 texture { Body_Tex } }
  sphere { <0, 0.40, 0>, 0.075 texture { Body_Tex } }
  #for (S, -1, 1, 2)
    sphere_sweep {
      cubic_spline 5,
      <0, 0.20, 0>, 0.012, <0, 0.36, 0>, 0.012, <S * 0.06, 0.52, -0.02>, 0.012, <S * 0.18, 0.78, -0.05>, 0.012, <S * 0.26, 0.92, -0.1>, 0.012
      texture { Body_Tex }
    }
    sphere { <S * 0.18, 0.78, -0.05>, 0.03 texture { Body_Tex } }
  #end
  rotate <-18, 0, -8>
  translate y * -0.02
}
