// Atlas tile: a peacock feather's eye, blue and bronze rings on fine green barbs.
#include "studio.inc"

#declare N = 200;
#declare Vane = prism {
  linear_sweep linear_spline -0.006, 0.006, N + 1,
  #for (I, 0, N)
    #local Ang = I / N * 2 * pi;
    #local Y = -cos(Ang) * 0.86 + 0.1;
    #local U = (Y + 0.76) / 1.72;
    #local W = 0.44 * pow(sin(pi * pow(U, 1.6)), 0.7) * (1 + 0.035 * sin(I * 1.7));
    #local Side = (I <= N / 2 ? 1 : -1);
    <Side * W, Y>
    #if (I < N) , #end
  #end
  rotate -90 * x
};

#declare Barbs = function { (abs(x) * 0.8 - y) * 34 - floor((abs(x) * 0.8 - y) * 34) };

#declare Feather_Tex = texture {
  pigment {
    function { Barbs(x, y, z) }
    color_map { [0.0 srgb <0.20, 0.45, 0.12>] [0.5 srgb <0.45, 0.70, 0.20>] [0.8 srgb <0.70, 0.62, 0.25>] [1.0 srgb <0.20, 0.45, 0.12>] }
  }
  finish { ambient 0 diffuse 0.8 specular 0.5 roughness 0.02 emission 0.05 irid { 0.2 thickness 0.4 turbulence 0.2 } }
}
texture {
  // The eye: rings around a dark blue heart; outside the rings this layer is clear.
  pigment {
    spherical
    color_map {
      [0.00 rgbt 1]
      [0.02 srgb <0.55, 0.65, 0.20>]
      [0.22 srgb <0.15, 0.55, 0.30>]
      [0.40 srgb <0.85, 0.60, 0.15>]
      [0.55 srgb <0.05, 0.65, 0.70>]
      [0.70 srgb <0.05, 0.20, 0.70>]
      [1.00 srgb <0.02, 0.04, 0.30>]
    }
    scale <0.36, 0.44, 1> translate y * 0.42
  }
  finish { ambient 0 diffuse 0.8 specular 0.6 roughness 0.02 emission 0.06 irid { 0.3 thickness 0.5 turbulence 0.3 } }
};

union {
  object { Vane texture { Feather_Tex } }
  cylinder { <0, -1.05, -0.008>, <0, 0.35, -0.008>, 0.014 texture { pigment { srgb <0.95, 0.92, 0.80> } finish { ambient 0 diffuse 0.8 specular 0.3 } } }
  rotate <-20, 20, -34>
  translate <0.06, -0.04, 0>
}
