// Atlas tile: a red, white-spotted toadstool with a smaller one beside it.
#include "studio.inc"

#declare Cap_Tex = texture {
  pigment { gradient y color_map { [0 srgb <0.70, 0.04, 0.02>] [1 srgb <0.95, 0.15, 0.05>] } scale 0.5 }
  finish { ambient 0 diffuse 0.8 specular 0.7 roughness 0.008 }
};
#declare Flesh_Tex = texture {
  pigment { srgb <0.98, 0.95, 0.86> }
  normal { bumps 0.2 scale 0.04 }
  finish { ambient 0 diffuse 0.85 specular 0.1 emission 0.04 }
};

#macro Toadstool(H, R, Seed)
  #local S = seed(Seed);
  union {
    // Cap: an upper half ellipsoid with a pale gilled underside.
    intersection {
      sphere { 0, 1 scale <R, R * 0.62, R> }
      plane { -y, 0 }
      texture { Cap_Tex }
      translate y * H
    }
    cylinder {
      <0, H - 0.001, 0>, <0, H + 0.001, 0>, R * 0.995
      texture { Flesh_Tex normal { radial 0.8 frequency 60 } }
    }
    // White warts scattered over the cap.
    #for (I, 0, 16)
      #local Th = rand(S) * 360;
      #local Ph = 12 + rand(S) * 62;
      #local P = <R * sin(radians(Ph)) * cos(radians(Th)), R * 0.62 * cos(radians(Ph)), R * sin(radians(Ph)) * sin(radians(Th))>;
      sphere { 0, 1 scale <0.06, 0.03, 0.06> * R * (0.9 + rand(S) * 0.7) translate P + y * H texture { Flesh_Tex } }
    #end
    cone { <0, -0.05, 0>, R * 0.30, <0, H, 0>, R * 0.22 texture { Flesh_Tex } }
    torus { R * 0.26, R * 0.05 scale <1, 0.5, 1> translate y * H * 0.72 texture { Flesh_Tex } }
    sphere { <0, 0, 0>, R * 0.34 scale <1, 0.7, 1> texture { Flesh_Tex } }
  }
#end

union {
  object { Toadstool(0.95, 0.72, 7) rotate x * -18 translate <-0.12, -0.80, 0> }
  object { Toadstool(0.48, 0.36, 11) rotate <-22, 30, 14> translate <0.62, -0.78, -0.3> }
  translate y * 0.06
}
