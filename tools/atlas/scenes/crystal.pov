// Atlas tile: a cluster of pale blue quartz crystals growing from a dark rock.
#include "studio.inc"

#macro Crystal(Len, R)
  intersection {
    #for (I, 0, 5)
      plane { x, R rotate y * (I * 60) }
      plane { <1, 0.62, 0>, vdot(<1, 0.62, 0>, <R, Len, 0>) rotate y * (I * 60) }
    #end
    plane { -y, 0.02 }
  }
#end

#declare Quartz = texture {
  pigment { rgbf <0.80, 0.92, 1.00, 0.75> }
  finish { ambient 0 diffuse 0.25 emission 0.12 specular 1 roughness 0.001 reflection { 0.06, 0.8 fresnel } conserve_energy }
};
#declare Quartz_Inside = interior { ior 1.54 fade_distance 0.5 fade_power 1001 fade_color <0.55, 0.80, 1.00> };

union {
  object { Crystal(1.15, 0.18) Clear(Quartz) interior { Quartz_Inside } rotate <6, 20, -4> }
  object { Crystal(0.85, 0.15) Clear(Quartz) interior { Quartz_Inside } rotate <-10, 0, 30> translate <-0.08, 0, 0.05> }
  object { Crystal(0.95, 0.14) Clear(Quartz) interior { Quartz_Inside } rotate <12, 40, -28> translate <0.1, 0, 0> }
  object { Crystal(0.55, 0.12) Clear(Quartz) interior { Quartz_Inside } rotate <-28, 10, 52> translate <-0.05, 0, -0.05> }
  object { Crystal(0.60, 0.11) Clear(Quartz) interior { Quartz_Inside } rotate <-20, 0, -55> translate <0.1, 0, -0.08> }
  object { Crystal(0.50, 0.10) Clear(Quartz) interior { Quartz_Inside } rotate <-48, 30, -10> }
  sphere {
    0, 1 scale <0.55, 0.24, 0.4>
    texture {
      pigment { granite scale 0.4 color_map { [0 srgb <0.20, 0.18, 0.20>] [1 srgb <0.42, 0.38, 0.40>] } }
      normal { granite 0.5 scale 0.2 }
      finish { ambient 0 diffuse 0.8 specular 0.1 }
    }
  }
  scale 0.9
  translate y * -0.66
}
