#!/usr/bin/env bash
# Paints every shared photo with every stock style and with the peers' filters
# (G'MIC fx_painting and fx_brushify, the latter at the filter's own
# defaults; ImageMagick -paint; for the drawing styles G'MIC's pencilbw and
# sketchbw)
# and montages, per photo, a contact sheet, a sheet of small
# thumbnails (can each style be told by its name at a glance?) and 1:1 crops
# of the subject (a face, an eye, the cups, the rocket's nose):
#   bench/run/style_sheets.sh BUILD_DIR OUT_DIR [STYLE...]
# WYL_PHOTOS names the photos (default: the four of ../shared/testdata),
# WYL_SIZE the painting's long side (default 1600, the first output step and
# the natural one of a photo of 800 pixels or less; 2400 or more takes several
# times longer), WYL_JOBS how many paintings run at once (default 3),
# WYL_THREADS the threads of each (default 2), WYL_SEED the seed (default 1).
# A photo not in the crop table below is cropped in its middle. Paintings
# already in OUT_DIR are kept; delete them to paint again.
set -euo pipefail
build=${1:?usage: style_sheets.sh BUILD_DIR OUT_DIR [STYLE...]}
out=${2:?usage: style_sheets.sh BUILD_DIR OUT_DIR [STYLE...]}
shift 2
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
program="$build/bin/wylvora"
packs="$build/share/wylvora/objectpacks"
data=${WYL_TESTDATA:-$here/../shared/testdata}
size=${WYL_SIZE:-1600}
[[ -x "$program" ]] || { echo "style_sheets: $program is not built" >&2; exit 1; }
for tool in gmic convert montage identify; do
  command -v "$tool" >/dev/null || { echo "style_sheets: $tool is missing" >&2; exit 1; }
done
styles=("$@")
if [[ ${#styles[@]} -eq 0 ]]; then
  for zef in "$packs"/*.zef; do styles+=("$(basename "$zef" .zef)"); done
fi
source "$here/scripts/peer-filters.sh"
photos=(${WYL_PHOTOS:-$data/photos/coffee.png $data/photos/astronaut.png $data/photos/chelsea.png $data/photos/rocket.jpg})
mkdir -p "$out"
# A font montage can find without a font configuration of its own.
font=$(fc-match -f "%{file}" sans 2>/dev/null || echo DejaVu-Sans)
# Where the 1:1 crop is centred, in hundredths of the painting's width and
# height: the subject's small features, where a style most easily loses them.
crop_centre() {
  case "$1" in
    astronaut) echo "44 27" ;;  # the face: eyes, nose and mouth
    chelsea) echo "45 45" ;;    # the left eye and the nose
    coffee) echo "50 50" ;;     # the cup's rim and the spoon
    rocket) echo "50 45" ;;     # the rocket and the towers' lattice
    building) echo "68 72" ;;   # the entrance canopy, its pillars and windows
    street) echo "52 42" ;;     # the half-timbered gable
    fruits) echo "83 72" ;;     # the lemon's segments
    squirrel) echo "62 38" ;;   # the squirrel's eye and ear
    palace) echo "55 45" ;;     # the small tower's arches
    *) echo "50 50" ;;
  esac
}
jobs=()
for photo in "${photos[@]}"; do
  name=$(basename "${photo%.*}")
  for style in "${styles[@]}"; do
    [[ -f "$out/$name-$style.png" ]] || jobs+=("$photo $name $style")
  done
done
paint() {
  read -r photo name style <<< "$1"
  "$program" --paint "$photo" --template "$packs/$style.zef" --out "$out/$name-$style.png" --size "$size" \
    --seed "${WYL_SEED:-1}" --threads "${WYL_THREADS:-2}" --no-progress > /dev/null 2>&1 ||
    echo "style_sheets: $style on $name failed" >&2
}
export -f paint
export program packs out size
[[ ${#jobs[@]} -eq 0 ]] || printf '%s\n' "${jobs[@]}" | xargs -P "${WYL_JOBS:-3}" -I{} bash -c 'paint "$@"' _ {}
for photo in "${photos[@]}"; do
  name=$(basename "${photo%.*}")
  # The peers work on the photo at the paintings' size.
  dims=$(identify -format '%wx%h' "$out/$name-${styles[0]}.png")
  w=${dims%x*} h=${dims#*x}
  [[ -f "$out/$name-~gmic-painting.png" ]] ||
    gmic -input "$photo" -resize "$w,$h,1,3,5" -cut 0,255 "${peer_painting[@]}" \
      -output "$out/$name-~gmic-painting.png" > /dev/null 2>&1 || echo "style_sheets: gmic failed on $name" >&2
  [[ -f "$out/$name-~gmic-brushify.png" ]] ||
    gmic -input "$photo" -resize "$w,$h,1,3,5" -cut 0,255 \
      "${peer_brushify[@]}" -to_rgb -cut 0,255 \
      -output "$out/$name-~gmic-brushify.png" > /dev/null 2>&1 || echo "style_sheets: gmic fx_brushify failed on $name" >&2
  # The drawing styles' peers: a graphite drawing and a light sketch.
  [[ -f "$out/$name-~gmic-pencil.png" ]] ||
    gmic -input "$photo" -resize "$w,$h,1,3,5" -cut 0,255 "${peer_pencil[@]}" \
      -output "$out/$name-~gmic-pencil.png" > /dev/null 2>&1 || echo "style_sheets: gmic pencilbw failed on $name" >&2
  [[ -f "$out/$name-~gmic-sketch.png" ]] ||
    gmic -input "$photo" -resize "$w,$h,1,3,5" -cut 0,255 "${peer_sketch[@]}" \
      -output "$out/$name-~gmic-sketch.png" > /dev/null 2>&1 || echo "style_sheets: gmic sketchbw failed on $name" >&2
  [[ -f "$out/$name-~im-paint.png" ]] || convert "$photo" -resize "$dims!" "${peer_magick[@]}" "$out/$name-~im-paint.png"
  tiles=()
  for f in "$out/$name"-*.png; do tiles+=(-label "$(basename "${f%.png}" | sed "s/^$name-//")" "$f"); done
  montage "${tiles[@]}" -font "$font" -tile 4x -geometry 400x300+4+4 -background '#202020' -fill '#e0e0e0' \
    "$out/sheet-$name.jpg"
  montage "${tiles[@]}" -font "$font" -pointsize 9 -tile 7x -geometry 160x120+2+2 -background '#202020' \
    -fill '#e0e0e0' "$out/thumbs-$name.jpg"
  read -r cx cy <<< "$(crop_centre "$name")"
  cw=$((w < 480 ? w : 480)) ch=$((h < 360 ? h : 360))
  x0=$((w * cx / 100 - cw / 2)) y0=$((h * cy / 100 - ch / 2))
  x0=$((x0 < 0 ? 0 : x0 + cw > w ? w - cw : x0)) y0=$((y0 < 0 ? 0 : y0 + ch > h ? h - ch : y0))
  crops=()
  for f in "$out/$name"-*.png; do
    crops+=(-label "$(basename "${f%.png}" | sed "s/^$name-//")" "$f[${cw}x${ch}+$x0+$y0]")
  done
  montage "${crops[@]}" -font "$font" -tile 4x -geometry "${cw}x${ch}+4+4" -background '#202020' -fill '#e0e0e0' \
    "$out/crops-$name.jpg"
done
echo "style_sheets: sheets in $out"
