// Atlas tile: a round slice of orange, tilted to show the peel's edge.
#include "studio.inc"

#declare Segments = 11;
#declare Th = 0.16;
#declare Juice = texture {
  // Juice vesicles: small teardrop cells, long along the segment.
  pigment {
    granite
    color_map { [0.0 srgb <1.00, 0.66, 0.12>] [0.5 srgb <1.00, 0.50, 0.04>] [1.0 srgb <0.95, 0.40, 0.02>] }
    scale 0.5
  }
  normal { bumps 0.5 scale <0.03, 0.03, 0.03> }
  finish { ambient 0 diffuse 0.75 specular 0.7 roughness 0.006 emission 0.18 }
};

union {
  // Peel: bumpy orange skin around a cream pith ring.
  difference {
    cylinder { <0, 0, -Th / 2>, <0, 0, Th / 2>, 0.95 }
    cylinder { <0, 0, -Th>, <0, 0, Th>, 0.86 }
    texture {
      pigment { srgb <1.0, 0.50, 0.04> }
      normal { granite 0.25 scale 0.25 }
      finish { ambient 0 diffuse 0.8 specular 0.35 roughness 0.03 }
    }
  }
  cylinder {
    <0, 0, -Th * 0.46>, <0, 0, Th * 0.46>, 0.861
    texture {
      pigment { srgb <1.0, 0.95, 0.82> }
      finish { ambient 0 diffuse 0.85 emission 0.05 }
    }
  }
  // The segments, with thin pith membranes showing between them.
  #for (I, 0, Segments - 1)
    intersection {
      cylinder { <0, 0, -Th * 0.48>, <0, 0, Th * 0.48>, 0.79 }
      plane { -y, -0.018 }
      plane { y, -0.018 rotate z * (360 / Segments) }
      cylinder { <0, 0, -Th>, <0, 0, Th>, 0.08 inverse }
      texture { Juice }
      rotate z * (I * 360 / Segments)
    }
  #end
  rotate <-28, 24, 0>
}
