// Atlas tile: a pair of glossy cherries on joined stalks, with a leaf.
#include "studio.inc"

#declare Cherry_Tex = texture {
  pigment {
    gradient y
    color_map { [0.0 srgb <0.30, 0.00, 0.03>] [0.5 srgb <0.62, 0.02, 0.06>] [1.0 srgb <0.80, 0.08, 0.10>] }
    scale 0.9 translate -y * 0.45
  }
  finish { ambient 0 diffuse 0.7 specular 0.9 roughness 0.004 reflection { 0.04, 0.2 fresnel } }
};
#declare Stalk_Tex = texture {
  pigment { gradient y color_map { [0 srgb <0.45, 0.55, 0.15>] [1 srgb <0.40, 0.30, 0.12>] } scale 1.6 translate -y * 0.5 }
  finish { ambient 0 diffuse 0.8 specular 0.2 }
};

#macro Cherry(Pos, R)
  difference {
    sphere { 0, R scale <1.05, 0.94, 1> }
    sphere { <0, R * 1.02, 0>, R * 0.28 }
    texture { Cherry_Tex }
    translate Pos
  }
#end

union {
  Cherry(<-0.38, -0.46, 0.05>, 0.40)
  Cherry(<0.40, -0.52, -0.15>, 0.38)
  sphere_sweep {
    cubic_spline 5,
    <-0.38, -0.40, 0.05>, 0.022, <-0.38, -0.16, 0.05>, 0.022, <-0.16, 0.40, 0.02>, 0.018, <0.16, 0.80, 0>, 0.016, <0.30, 0.95, 0>, 0.016
    texture { Stalk_Tex }
  }
  sphere_sweep {
    cubic_spline 5,
    <0.40, -0.45, -0.15>, 0.022, <0.40, -0.22, -0.15>, 0.022, <0.30, 0.38, -0.06>, 0.018, <0.16, 0.80, 0>, 0.016, <0.10, 0.95, 0>, 0.016
    texture { Stalk_Tex }
  }
  // The leaf at the top, where the stalks meet.
  union {
    sphere { 0, 1 scale <0.36, 0.13, 0.02> }
    cylinder { <-0.36, 0, -0.02>, <0.36, 0, -0.02>, 0.008 texture { pigment { srgb <0.75, 0.90, 0.45> } finish { ambient 0 diffuse 0.8 } } }
    texture {
      pigment { gradient x color_map { [0 srgb <0.10, 0.45, 0.08>] [1 srgb <0.30, 0.70, 0.12>] } scale 0.72 translate -x * 0.36 }
      normal { bumps 0.1 scale 0.04 }
      finish { ambient 0 diffuse 0.8 specular 0.4 roughness 0.02 }
    }
    translate x * 0.36
    rotate <30, 0, -22>
    translate <0.17, 0.80, 0>
  }
  scale 0.84
  translate y * -0.04
}
