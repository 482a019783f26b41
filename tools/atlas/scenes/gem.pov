// Atlas tile: a round brilliant-cut ruby, tilted to show its table and crown facets.
#include "studio.inc"

#declare Crown = 34.5;
#declare Pavilion = 40.8;
#declare Gem = intersection {
  cylinder { <0, -1, 0>, <0, 1, 0>, 1 }
  plane { y, 0.40 }
  #for (I, 0, 7)
    // Main crown facets, then the star facets between them.
    plane { <Sind(Crown), Cosd(Crown), 0>, Sind(Crown) + Cosd(Crown) * 0.04 rotate y * (I * 45) }
    plane { <Sind(22), Cosd(22), 0>, Sind(22) * 0.9 + Cosd(22) * 0.26 rotate y * (I * 45 + 22.5) }
    plane { <Sind(Pavilion), -Cosd(Pavilion), 0>, Sind(Pavilion) + Cosd(Pavilion) * 0.03 rotate y * (I * 45) }
    plane { <Sind(Pavilion + 3), -Cosd(Pavilion + 3), 0>, Sind(Pavilion + 3) * 0.98 + Cosd(Pavilion + 3) * 0.03 rotate y * (I * 45 + 22.5) }
  #end
};

object {
  Gem
  Clear(texture {
    pigment { rgbf <1, 1, 1, 1> }
    finish {
      ambient 0 diffuse 0 specular 1 roughness 0.0008
      reflection { 0.08, 0.9 fresnel } conserve_energy
    }
  })
  interior { ior 1.77 fade_distance 0.35 fade_power 1001 fade_color <1.0, 0.05, 0.18> }
  scale 0.9
  rotate <-22, 10, 0>
  translate y * 0.05
}
