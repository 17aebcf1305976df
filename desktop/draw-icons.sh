#!/usr/bin/env bash
# Draws the application icon: a red and a yellow disc on a dark blue rounded square. Writes the
# scalable SVG and the 16, 32 and 256 pixel PNGs into desktop/icons/. The PNGs are drawn with
# ImageMagick's own primitives from the same geometry, so no SVG renderer is needed.
# Run it again after changing the geometry and commit what it writes.
set -euo pipefail

cd "$(dirname "$0")/icons"
app_id=io.github.quenwick.Tobrella

# The geometry on a 256-unit canvas.
board_margin=8
board_radius=44
disc_radius=54
red_x=96 red_y=160
yellow_x=160 yellow_y=96
blue='#0000c0' red='#ff0000' yellow='#ffff00' outline='#000040'

cat >"$app_id.svg" <<SVG
<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <rect x="$board_margin" y="$board_margin" width="$((256 - 2 * board_margin))" height="$((256 - 2 * board_margin))" rx="$board_radius" ry="$board_radius" fill="$blue"/>
  <circle cx="$red_x" cy="$red_y" r="$disc_radius" fill="$red" stroke="$outline" stroke-width="6"/>
  <circle cx="$yellow_x" cy="$yellow_y" r="$disc_radius" fill="$yellow" stroke="$outline" stroke-width="6"/>
</svg>
SVG

scaled() { # value size
  awk -v v="$1" -v s="$2" 'BEGIN { printf "%.2f", v * s / 256 }'
}

for size in 16 32 256; do
  far=$((256 - board_margin))
  stroke=$(scaled 6 "$size")
  convert -size "${size}x${size}" xc:none \
    -fill "$blue" -stroke none \
    -draw "roundrectangle $(scaled $board_margin "$size"),$(scaled $board_margin "$size") $(scaled $far "$size"),$(scaled $far "$size") $(scaled $board_radius "$size"),$(scaled $board_radius "$size")" \
    -stroke "$outline" -strokewidth "$stroke" \
    -fill "$red" -draw "circle $(scaled $red_x "$size"),$(scaled $red_y "$size") $(scaled $((red_x + disc_radius)) "$size"),$(scaled $red_y "$size")" \
    -fill "$yellow" -draw "circle $(scaled $yellow_x "$size"),$(scaled $yellow_y "$size") $(scaled $((yellow_x + disc_radius)) "$size"),$(scaled $yellow_y "$size")" \
    -strip "PNG32:$app_id-$size.png"
done
