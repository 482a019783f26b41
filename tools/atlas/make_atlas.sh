#!/usr/bin/env bash
# Builds the picture atlas: renders the 24 photograph tiles from the POV-Ray scenes in
# scenes/, sets the eight lettering tiles in DejaVu Sans Bold, and writes the colour picture
# and its mask as resources/atlas_rgb.jpg and resources/atlas_mask.jpg, then checks both.
#
#   tools/atlas/make_atlas.sh [--out DIR] [--preview DIR] [--keep-work DIR]
#
# The same inputs and tool versions give the same bytes: no jittered sampling, no radiosity,
# nothing that depends on time or thread count.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
out=$repo/resources
preview=""
keep=""

usage() {
  echo "usage: $0 [--out DIR] [--preview DIR] [--keep-work DIR]"
  echo "  --out DIR        where atlas_rgb.jpg and atlas_mask.jpg go (default: resources/)"
  echo "  --preview DIR    also write 2x previews: atlas, mask, and the atlas as the saver"
  echo "                   shows it (colour with the mask as alpha, over a purple ground)"
  echo "  --keep-work DIR  keep the renders and the lossless tiles in DIR"
}

while [ $# -gt 0 ]; do
  case $1 in
    --out) out=${2:?}; shift 2 ;;
    --preview) preview=${2:?}; shift 2 ;;
    --keep-work) keep=${2:?}; shift 2 ;;
    -h | --help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done

for tool in povray convert cjpeg djpeg python3; do
  command -v "$tool" >/dev/null || { echo "make_atlas: $tool is missing (run tools/setup.sh)" >&2; exit 1; }
done
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
[ -f "$font" ] || { echo "make_atlas: $font is missing (fonts-dejavu-core)" >&2; exit 1; }

# Cells 0 to 23, in order: left to right, top row first.
photos=(
  marbles orange_slice gear butterfly gem leaf bubble planet
  cherries crystal starfish flower coin feather mushroom dice
  snowflake apple shell lollipop bell lantern duck balloon
)
# Cells 24 to 31: the product's name, one letter per tile.
letters=(P R I S M O R A)

tile=128   # texels per cell side
render=256 # POV-Ray renders at twice the cell size; a 2 x 2 box average gives the tile

if [ -n "$keep" ]; then
  mkdir -p "$keep"
  work=$(cd "$keep" && pwd)
else
  work=$(mktemp -d "${TMPDIR:-/tmp}/prismora-atlas.XXXXXX")
  trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$out"
out=$(cd "$out" && pwd)

# POV-Ray's file security lets a scene read only its own folder, so the scenes are copied in.
cp "$here"/scenes/*.pov "$here"/scenes/*.inc "$work"/
cd "$work"

pov_opts=("+W$render" "+H$render" +A0.05 +AM2 +R3 -J -D +FN)

povray_run() { # scene output [extra options...]
  local scene=$1 output=$2
  shift 2
  if ! povray +I"$scene.pov" +O"$output" "${pov_opts[@]}" "$@" >"$scene.log" 2>&1; then
    echo "make_atlas: POV-Ray failed on $scene:" >&2
    grep -E "Error|line [0-9]" "$scene.log" >&2 || tail -20 "$scene.log" >&2
    exit 1
  fi
}

cell=0
for name in "${photos[@]}"; do
  echo "make_atlas: cell $cell: $name"
  # Colour pass on black; silhouette pass with a transparent background, whose alpha is
  # the subject's outline (see MaskPass in scenes/studio.inc).
  povray_run "$name" "$name.colour.png"
  povray_run "$name" "$name.outline.png" +UA Declare=MaskPass=1
  # Mask: coverage steepened so the edge is clean but keeps about one texel of softness.
  convert "$name.outline.png" -alpha extract -filter box -resize ${tile}x$tile \
    -level 15%,85% -depth 8 "cell$cell.mask.png"
  # Colour: black wherever the mask is black, so nothing but the subject is in the tile.
  convert "$name.colour.png" -alpha off -filter box -resize ${tile}x$tile \
    \( "cell$cell.mask.png" -threshold 0 \) -compose multiply -composite \
    -depth 8 "cell$cell.colour.png"
  cell=$((cell + 1))
done

# Lettering: one size for every letter so they read as one word; each glyph centred.
for letter in "${letters[@]}"; do
  echo "make_atlas: cell $cell: letter $letter"
  convert -background black -fill white -font "$font" -pointsize 118 label:"$letter" \
    -trim +repage -gravity center -extent ${tile}x$tile -colorspace gray -depth 8 \
    "cell$cell.mask.png"
  convert "cell$cell.mask.png" -threshold 0 -depth 8 -type truecolor "cell$cell.colour.png"
  cell=$((cell + 1))
done

# Assemble the 8 x 4 grid, row 0 at the top.
assemble() { # kind output
  local kind=$1 output=$2 args=() c
  for ((c = 0; c < 32; c++)); do
    args+=("cell$c.$kind.png" -geometry "+$((tile * (c % 8)))+$((tile * (c / 8)))" -composite)
  done
  convert -size $((8 * tile))x$((4 * tile)) xc:black "${args[@]}" "$output"
}
assemble colour atlas.ppm
assemble mask atlas_grey.png
convert atlas_grey.png -colorspace gray -depth 8 atlas.pgm
convert atlas.ppm -depth 8 -type truecolor atlas_full.ppm
mv atlas_full.ppm atlas.ppm

# Baseline JFIF: 4:2:0 colour, one-component mask, standard Huffman tables.
cjpeg -quality 92 -sample 2x2 -baseline -dct int -outfile atlas_rgb.jpg atlas.ppm
cjpeg -quality 92 -grayscale -baseline -dct int -outfile atlas_mask.jpg atlas.pgm

python3 "$here/check_atlas.py" --lossless atlas.ppm atlas.pgm atlas_rgb.jpg atlas_mask.jpg

cp atlas_rgb.jpg atlas_mask.jpg "$out"/
echo "make_atlas: wrote $out/atlas_rgb.jpg ($(stat -c %s atlas_rgb.jpg) bytes)" \
  "and $out/atlas_mask.jpg ($(stat -c %s atlas_mask.jpg) bytes)"

if [ -n "$preview" ]; then
  mkdir -p "$preview"
  # Previews are made from the decoded JPEGs, as the saver will see them.
  djpeg -pnm atlas_rgb.jpg >decoded.ppm
  djpeg -pnm atlas_mask.jpg >decoded.pgm
  convert decoded.ppm -filter point -resize 200% "$preview/atlas_2x.png"
  convert decoded.pgm -filter point -resize 200% "$preview/mask_2x.png"
  convert -size $((8 * tile))x$((4 * tile)) xc:'#2a0d45' \
    \( decoded.ppm decoded.pgm -alpha off -compose copy_opacity -composite \) \
    -compose over -composite -filter point -resize 200% "$preview/saver_2x.png"
  echo "make_atlas: previews in $preview"
fi
