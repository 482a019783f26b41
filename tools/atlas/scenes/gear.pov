// Atlas tile: a brass cog meshing with a smaller chrome one.
#include "studio.inc"

#macro Gear(Teeth, R, Depth, Th, Hole, T)
  #local Pitch = 2 * pi * R / Teeth;
  difference {
    union {
      cylinder { <0, 0, -Th / 2>, <0, 0, Th / 2>, R }
      #for (I, 0, Teeth - 1)
        prism {
          linear_sweep linear_spline -Th / 2, Th / 2, 5,
          <-Pitch * 0.30, -0.02>, <Pitch * 0.30, -0.02>, <Pitch * 0.17, Depth>,
          <-Pitch * 0.17, Depth>, <-Pitch * 0.30, -0.02>
          rotate -90 * x
          translate y * R
          rotate z * (I * 360 / Teeth)
        }
      #end
    }
    cylinder { <0, 0, -Th>, <0, 0, Th>, Hole }
    // Lightening holes between hub and rim.
    #for (I, 0, 4)
      cylinder { <0, 0, -Th>, <0, 0, Th>, (R - Hole) * 0.26 translate y * (R + Hole) * 0.5 rotate z * (I * 72 + 36) }
    #end
    // Recessed faces leave a raised rim and hub.
    difference {
      cylinder { <0, 0, -Th>, <0, 0, -Th * 0.3>, R * 0.86 }
      cylinder { <0, 0, -Th * 2>, <0, 0, 0>, Hole * 1.7 }
    }
    texture { T }
  }
#end

union {
  object { Gear(16, 0.64, 0.13, 0.22, 0.14, Tex_Brass) rotate z * 5 translate <-0.22, -0.2, 0> }
  object { Gear(9, 0.30, 0.11, 0.18, 0.08, Tex_Chrome) rotate z * 12 translate <0.56, 0.53, -0.02> }
  rotate <-32, 22, 0>
}
