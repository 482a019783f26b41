// Atlas tile: a gold coin with a raised star, and a silver coin lying behind it.
#include "studio.inc"

#macro Star(Ro, Ri, Th)
  prism {
    linear_sweep linear_spline -Th, Th, 11,
    #for (I, 0, 10)
      #local A = I * 36 * pi / 180;
      #local Rr = (mod(I, 2) = 0 ? Ro : Ri);
      <Rr * sin(A), Rr * cos(A)>
      #if (I < 10) , #end
    #end
    rotate -90 * x
  }
#end

#macro Coin(R, Th, T, Emblem)
  union {
    difference {
      cylinder { <0, 0, -Th / 2>, <0, 0, Th / 2>, R }
      // Sunken field inside a raised rim, on the face towards the camera.
      cylinder { <0, 0, -Th>, <0, 0, -Th * 0.3>, R * 0.86 }
      texture { T }
    }
    // Reeded edge.
    difference {
      cylinder { <0, 0, -Th / 2 + 0.004>, <0, 0, Th / 2 - 0.004>, R + 0.004 }
      cylinder { <0, 0, -Th>, <0, 0, Th>, R - 0.01 }
      texture { T normal { radial 0.6 frequency 90 rotate x * 90 } }
    }
    // A ring of beads and the emblem.
    #for (I, 0, 29)
      sphere { <0, R * 0.77, -Th * 0.3>, R * 0.025 rotate z * (I * 12) texture { T } }
    #end
    object { Emblem translate z * -Th * 0.3 texture { T } }
  }
#end

union {
  object {
    Coin(0.58, 0.09, Tex_Chrome, torus { 0.24, 0.05 rotate x * 90 })
    rotate <-48, -30, 0> translate <0.36, -0.32, 0.45>
  }
  object {
    Coin(0.72, 0.11, Tex_Gold, Star(0.38, 0.16, 0.035))
    rotate <-30, 24, 8> translate <-0.16, 0.16, -0.1>
  }
}
