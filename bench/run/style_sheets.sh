#!/usr/bin/env bash
# Paints every shared photo with every stock style and with the peers' filters
# (G'MIC fx_painting, ImageMagick -paint; the command-line G'MIC has no
# fx_brushify) and montages one
# contact sheet per photo, plus 1:1 crops from the middle of each painting:
#   bench/run/style_sheets.sh BUILD_DIR OUT_DIR [STYLE...]
# WYL_PHOTOS names the photos (default: the four of ../shared/testdata),
# WYL_JOBS how many paintings run at once (default 3), WYL_THREADS the threads
# of each (default 2), WYL_SEED the seed (default 1). Paintings already in
# OUT_DIR are kept; delete them to paint again.
set -euo pipefail
build=${1:?usage: style_sheets.sh BUILD_DIR OUT_DIR [STYLE...]}
out=${2:?usage: style_sheets.sh BUILD_DIR OUT_DIR [STYLE...]}
shift 2
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
program="$build/bin/wylvora"
packs="$build/share/wylvora/objectpacks"
data=${WYL_TESTDATA:-$here/../shared/testdata}
[[ -x "$program" ]] || { echo "style_sheets: $program is not built" >&2; exit 1; }
for tool in gmic convert montage; do
  command -v "$tool" >/dev/null || { echo "style_sheets: $tool is missing" >&2; exit 1; }
done
styles=("$@")
if [[ ${#styles[@]} -eq 0 ]]; then
  for zef in "$packs"/*.zef; do styles+=("$(basename "$zef" .zef)"); done
fi
photos=(${WYL_PHOTOS:-$data/photos/coffee.png $data/photos/astronaut.png $data/photos/chelsea.png $data/photos/rocket.jpg})
mkdir -p "$out"
# A font montage can find without a font configuration of its own.
font=$(fc-match -f "%{file}" sans 2>/dev/null || echo DejaVu-Sans)
jobs=()
for photo in "${photos[@]}"; do
  name=$(basename "${photo%.*}")
  for style in "${styles[@]}"; do
    [[ -f "$out/$name-$style.png" ]] || jobs+=("$photo $name $style")
  done
done
paint() {
  read -r photo name style <<< "$1"
  "$program" --paint "$photo" --template "$packs/$style.zef" --out "$out/$name-$style.png" --size smallest \
    --seed "${WYL_SEED:-1}" --threads "${WYL_THREADS:-2}" --no-progress > /dev/null 2>&1 ||
    echo "style_sheets: $style on $name failed" >&2
}
export -f paint
export program packs out
[[ ${#jobs[@]} -eq 0 ]] || printf '%s\n' "${jobs[@]}" | xargs -P "${WYL_JOBS:-3}" -I{} bash -c 'paint "$@"' _ {}
for photo in "${photos[@]}"; do
  name=$(basename "${photo%.*}")
  # The peers work on the photo at the paintings' size.
  size=$(identify -format '%wx%h' "$out/$name-${styles[0]}.png")
  [[ -f "$out/$name-~gmic-painting.png" ]] ||
    gmic -input "$photo" -resize "${size%x*},${size#*x},1,3,5" -cut 0,255 fx_painting 5,1,1,0,0,0 \
      -output "$out/$name-~gmic-painting.png" > /dev/null 2>&1 || echo "style_sheets: gmic failed on $name" >&2
  [[ -f "$out/$name-~im-paint.png" ]] || convert "$photo" -resize "$size!" -paint 4 "$out/$name-~im-paint.png"
  tiles=()
  for f in "$out/$name"-*.png; do tiles+=(-label "$(basename "${f%.png}" | sed "s/^$name-//")" "$f"); done
  montage "${tiles[@]}" -font "$font" -tile 4x -geometry 400x300+4+4 -background '#202020' -fill '#e0e0e0' \
    "$out/sheet-$name.jpg"
  crops=()
  for f in "$out/$name"-*.png; do
    crops+=(-label "$(basename "${f%.png}" | sed "s/^$name-//")" "$f[400x300+600+300]")
  done
  montage "${crops[@]}" -font "$font" -tile 4x -geometry 400x300+4+4 -background '#202020' -fill '#e0e0e0' \
    "$out/crops-$name.jpg"
done
echo "style_sheets: sheets in $out"
