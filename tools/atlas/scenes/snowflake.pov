// Atlas tile: a six-armed ice crystal snowflake with branched arms.
#include "studio.inc"

#declare Ice = texture {
  pigment { rgbf <0.80, 0.90, 1.00, 0.3> }
  finish { ambient 0 diffuse 0.6 specular 0.9 roughness 0.004 reflection { 0.1, 0.5 fresnel } emission 0.4 }
};

#macro Bar(L, W)
  box { <0, -W / 2, -0.025>, <L, W / 2, 0.025> }
#end
#macro Hexagon(R)
  prism {
    linear_sweep linear_spline -0.03, 0.03, 7,
    #for (I, 0, 6)
      <R * cos(radians(I * 60)), R * sin(radians(I * 60))>
      #if (I < 6) , #end
    #end
    rotate -90 * x
  }
#end

#declare Arm = union {
  Bar(0.92, 0.07)
  #for (K, 0, 2)
    #local D = 0.30 + K * 0.2;
    #local L = 0.30 - K * 0.075;
    object { Bar(L, 0.05) rotate z * 60 translate x * D }
    object { Bar(L, 0.05) rotate z * -60 translate x * D }
  #end
  object { Hexagon(0.07) translate x * 0.92 }
};

union {
  #for (I, 0, 5)
    object { Arm rotate z * (I * 60 + 90) }
  #end
  object { Hexagon(0.2) }
  object { Hexagon(0.12) scale <1, 1, 1.8> }
  Clear(Ice)
  interior { ior 1.31 }
  rotate <-22, 18, 0>
}
