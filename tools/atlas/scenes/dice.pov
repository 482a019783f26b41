// Atlas tile: a translucent red die with white pips and an ivory die with black pips.
#include "studio.inc"

// Pip positions on one face of a die of half-size 1, face normal -z, for values 1 to 6.
#macro Pips(Count, Pip)
  #local P = array[9] { <-0.5, 0.5>, <0, 0.5>, <0.5, 0.5>, <-0.5, 0>, <0, 0>, <0.5, 0>, <-0.5, -0.5>, <0, -0.5>, <0.5, -0.5> };
  #switch (Count)
    #case (1) #local Use = array[1] { 4 }; #break
    #case (2) #local Use = array[2] { 0, 8 }; #break
    #case (3) #local Use = array[3] { 0, 4, 8 }; #break
    #case (4) #local Use = array[4] { 0, 2, 6, 8 }; #break
    #case (5) #local Use = array[5] { 0, 2, 4, 6, 8 }; #break
    #else #local Use = array[6] { 0, 2, 3, 5, 6, 8 };
  #end
  #for (I, 0, dimension_size(Use, 1) - 1)
    sphere { <P[Use[I]].u, P[Use[I]].v, -1.08>, 0.2 texture { Pip } }
  #end
#end

#macro Die(Body, Pip)
  difference {
    superellipsoid { <0.18, 0.18> texture { Body } }
    Pips(1, Pip)
    object { union { Pips(6, Pip) } rotate y * 180 }
    object { union { Pips(2, Pip) } rotate y * 90 }
    object { union { Pips(5, Pip) } rotate y * -90 }
    object { union { Pips(3, Pip) } rotate x * 90 }
    object { union { Pips(4, Pip) } rotate x * -90 }
  }
#end

#declare Red_Body = texture {
  pigment { rgbf <1.0, 0.12, 0.10, 0.7> }
  finish { ambient 0 diffuse 0.4 specular 0.9 roughness 0.003 reflection { 0.04, 0.4 fresnel } emission 0.05 }
};
#declare White_Pip = texture { pigment { srgb <1, 1, 0.97> } finish { ambient 0 diffuse 0.8 emission 0.1 } };
#declare Ivory_Body = texture {
  pigment { srgb <0.98, 0.95, 0.86> }
  finish { ambient 0 diffuse 0.85 specular 0.6 roughness 0.01 emission 0.03 }
};
#declare Red_Surface = Clear(Red_Body)
#declare Black_Pip = texture { pigment { srgb <0.04, 0.04, 0.05> } finish { ambient 0 diffuse 0.8 specular 0.3 } };

union {
  object {
    Die(Red_Surface, White_Pip)
    interior { ior 1.5 }
    scale 0.36 rotate <-28, 34, 12> translate <-0.36, 0.30, 0>
  }
  object {
    Die(Ivory_Body, Black_Pip)
    scale 0.34 rotate <20, -20, 35> translate <0.38, -0.36, -0.2>
  }
}
