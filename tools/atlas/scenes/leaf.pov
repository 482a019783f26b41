// Atlas tile: an autumn leaf with a serrated edge, raised veins and a short stalk.
#include "studio.inc"

#declare N = 160;
#declare Outline = prism {
  linear_sweep linear_spline -0.012, 0.012, N + 1,
  #for (I, 0, N)
    // Walk the edge from the base up the right side and back down the left.
    #local Ang = I / N * 2 * pi;
    #local Y = -cos(Ang) * 0.98;
    #local U = (Y + 0.98) / 1.96;
    #local W = 0.52 * pow(sin(pi * pow(U, 0.85)), 0.9) * (1 + 0.06 * abs(sin(U * pi * 14)));
    #local Side = (I <= N / 2 ? 1 : -1);
    <Side * W, Y>
    #if (I < N) , #end
  #end
  rotate -90 * x
};

#declare Leaf_Tex = texture {
  pigment {
    gradient y
    pigment_map {
      [0.0 bozo turbulence 0.4 scale 0.15 color_map { [0 srgb <0.95, 0.72, 0.10>] [1 srgb <0.90, 0.50, 0.05>] }]
      [0.5 bozo turbulence 0.4 scale 0.12 color_map { [0 srgb <0.95, 0.38, 0.04>] [1 srgb <0.85, 0.20, 0.03>] }]
      [1.0 bozo turbulence 0.4 scale 0.10 color_map { [0 srgb <0.75, 0.08, 0.04>] [1 srgb <0.55, 0.04, 0.05>] }]
    }
    scale 1.96 translate -y * 0.98
  }
  normal { bumps 0.12 scale 0.05 }
  finish { ambient 0 diffuse 0.8 specular 0.25 roughness 0.04 emission 0.06 }
};
#declare Vein_Tex = texture {
  pigment { srgb <1.0, 0.85, 0.45> }
  finish { ambient 0 diffuse 0.8 specular 0.2 emission 0.1 }
};

union {
  object { Outline texture { Leaf_Tex } }
  intersection {
    union {
      cylinder { <0, -0.98, -0.014>, <0, 0.9, -0.014>, 0.014 }
      #for (I, 0, 6)
        #local Y0 = -0.7 + I * 0.24;
        cylinder { <0, Y0, -0.014>, <0.6, Y0 + 0.5, -0.014>, 0.008 }
        cylinder { <0, Y0, -0.014>, <-0.6, Y0 + 0.5, -0.014>, 0.008 }
      #end
    }
    object { Outline scale <0.96, 0.97, 2> }
    texture { Vein_Tex }
  }
  cylinder { <0, -1.22, 0>, <0, -0.96, 0>, 0.018 texture { Vein_Tex } }
  rotate <-25, 15, -38>
  translate <0.02, 0.0, 0>
}
