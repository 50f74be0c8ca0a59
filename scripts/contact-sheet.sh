#!/usr/bin/env bash
# Paints the four test photographs with every stock style at the smallest
# output size, and with the Linux peers (G'MIC's fx_painting and fx_brushify,
# ImageMagick's -paint, and for the drawings G'MIC's pencilbw and sketchbw) at
# the same size, and writes one contact sheet per style, one per photo (every
# style beside the peers) and one sheet of 1:1 crops per photo (the middle of
# every painting at full resolution):
#   scripts/contact-sheet.sh [BUILD_DIR] [OUT_DIR]
# BUILD_DIR defaults to ./build (its bin/wylvora and share/wylvora are used),
# OUT_DIR to BUILD_DIR/contact-sheets. Needs ImageMagick's montage.
# WYL_JOBS=N paints N photos at once (default 1); WYL_STYLES="A B" paints
# only the named styles, WYL_PHOTOS="a.png b.jpg" only the named photos.
# The paintings themselves are kept in OUT_DIR/painted.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"
out="${2:-$build/contact-sheets}"
photos_dir="${WYL_TESTDATA:-$here/../shared/testdata}/photos"
program="$build/bin/wylvora"
share="$build/share/wylvora"

read -r -a photos <<< "${WYL_PHOTOS:-coffee.png astronaut.png chelsea.png rocket.jpg}"

[[ -x "$program" ]] || { echo "contact-sheet: $program is not built" >&2; exit 1; }
[[ -d "$share/objectpacks" ]] || { echo "contact-sheet: no stock content in $share (build wyl_stock_content)" >&2; exit 1; }
command -v montage >/dev/null || { echo "contact-sheet: ImageMagick's montage is missing" >&2; exit 1; }
for p in "${photos[@]}"; do
  [[ -f "$photos_dir/$p" ]] || { echo "contact-sheet: missing photo $photos_dir/$p" >&2; exit 1; }
done

work="$out/painted"
mkdir -p "$work"

shopt -s nullglob
templates=("$share"/objectpacks/*.zef)
(( ${#templates[@]} )) || { echo "contact-sheet: no templates in $share/objectpacks" >&2; exit 1; }

# One line per painting: the template, the photo and the painted file.
jobs="$(mktemp)"
trap 'rm -f "$jobs"' EXIT
: > "$jobs"
for template in "${templates[@]}"; do
  style="$(basename "$template" .zef)"
  if [[ -n "${WYL_STYLES:-}" && " $WYL_STYLES " != *" $style "* ]]; then continue; fi
  for p in "${photos[@]}"; do
    printf '%s\t%s\t%s\n' "$template" "$photos_dir/$p" "$work/${style}_${p%.*}.png" >> "$jobs"
  done
done

# The painting run's command-line entry: one photo, one template, one size.
paint_one() {
  IFS=$'\t' read -r template photo painted <<< "$1"
  rm -f "$painted"
  "$program" --paint "$photo" --template "$template" --out "$painted" --size smallest --threads "${WYL_THREADS:-2}" --no-progress ||
    echo "contact-sheet: $(basename "$template" .zef) failed on $(basename "$photo")" >&2
}
export -f paint_one
export program
tr '\n' '\0' < "$jobs" | xargs -0 -r -n1 -P "${WYL_JOBS:-1}" bash -c 'paint_one "$1"' _

# The title's font: the desktop's sans face (ImageMagick's own default may be missing).
font=()
if command -v fc-match >/dev/null; then
  face="$(fc-match -f '%{file}' sans 2>/dev/null || true)"
  [[ -n "$face" && -f "$face" ]] && font=(-font "$face")
fi

status=0
for template in "${templates[@]}"; do
  style="$(basename "$template" .zef)"
  if [[ -n "${WYL_STYLES:-}" && " $WYL_STYLES " != *" $style "* ]]; then continue; fi
  tiles=()
  for p in "${photos[@]}"; do
    painted="$work/${style}_${p%.*}.png"
    if [[ -f "$painted" ]]; then tiles+=("$painted"); else status=1; fi
  done
  (( ${#tiles[@]} )) || continue
  # One page whatever the number of photos: a square of tiles, two across at least.
  across=2
  while (( across * across < ${#tiles[@]} )); do across=$((across + 1)); done
  montage "${tiles[@]}" -tile "${across}x" -geometry 480x480+6+6 -background '#202020' \
    "${font[@]}" -title "$style" -fill '#e0e0e0' "$out/$style.png"
  echo "$out/$style.png"
done

# The peers at the paintings' size, so that 1:1 crops compare like with like.
peer_names=(gmic-painting gmic-brushify magick-paint gmic-pencil gmic-sketch)
# fx_brushify comes with G'MIC's filter collection; it is tried once on a
# small picture, which it must write.
source "$here/scripts/peer-filters.sh"
brushify=0
if command -v gmic >/dev/null && gmic 64,64,1,3 "${peer_brushify[@]}" -output "$work/brushify-probe.png" >/dev/null 2>&1 &&
  [[ -f "$work/brushify-probe.png" ]]; then
  brushify=1
else
  command -v gmic >/dev/null && echo "contact-sheet: this G'MIC cannot run fx_brushify; its column stays empty" >&2
fi
rm -f "$work/brushify-probe.png"
for p in "${photos[@]}"; do
  base="${p%.*}"
  ref=""
  for f in "$work"/*_"$base".png; do ref="$f"; break; done
  [[ -n "$ref" ]] || continue
  size="$(identify -format '%wx%h!' "$ref")"
  big="$work/peer-input_$base.png"
  convert "$photos_dir/$p" -resize "$size" "$big"
  if command -v gmic >/dev/null; then
    [[ -f "$work/gmic-painting_$base.png" ]] || gmic -input "$big" "${peer_painting[@]}" -output "$work/gmic-painting_$base.png" >/dev/null 2>&1 ||
      echo "contact-sheet: gmic fx_painting failed on $p" >&2
    if [[ $brushify == 1 && ! -f "$work/gmic-brushify_$base.png" ]]; then
      gmic -input "$big" "${peer_brushify[@]}" -output "$work/gmic-brushify_$base.png" >/dev/null 2>&1 ||
        echo "contact-sheet: gmic fx_brushify failed on $p" >&2
    fi
    # The drawing styles' peers.
    [[ -f "$work/gmic-pencil_$base.png" ]] || gmic -input "$big" "${peer_pencil[@]}" -output "$work/gmic-pencil_$base.png" >/dev/null 2>&1 ||
      echo "contact-sheet: gmic pencilbw failed on $p" >&2
    [[ -f "$work/gmic-sketch_$base.png" ]] || gmic -input "$big" "${peer_sketch[@]}" -output "$work/gmic-sketch_$base.png" >/dev/null 2>&1 ||
      echo "contact-sheet: gmic sketchbw failed on $p" >&2
  fi
  [[ -f "$work/magick-paint_$base.png" ]] || convert "$big" "${peer_magick[@]}" "$work/magick-paint_$base.png"
done

# One sheet per photo: the photo, every style and the peers, titled.
for p in "${photos[@]}"; do
  base="${p%.*}"
  labelled=(-label photo "$photos_dir/$p")
  crops=()
  for template in "${templates[@]}" ${peer_names[@]/#/peer:}; do
    if [[ "$template" == peer:* ]]; then name="${template#peer:}"; else name="$(basename "$template" .zef)"; fi
    if [[ -n "${WYL_STYLES:-}" && "$template" != peer:* && " $WYL_STYLES " != *" $name "* ]]; then continue; fi
    painted="$work/${name}_${base}.png"
    [[ -f "$painted" ]] || continue
    labelled+=(-label "$name" "$painted")
    # A 1:1 crop from the middle of the painting.
    crop="$work/crop_${name}_${base}.png"
    convert "$painted" -gravity center -crop 480x360+0+0 +repage "$crop"
    crops+=(-label "$name" "$crop")
  done
  montage "${labelled[@]}" -tile 4x -geometry 560x420+6+6 -background '#202020' -fill '#e0e0e0' \
    "${font[@]}" -title "$base" "$out/photo_$base.png"
  echo "$out/photo_$base.png"
  if (( ${#crops[@]} )); then
    montage "${crops[@]}" -tile 4x -geometry 480x360+4+4 -background '#202020' -fill '#e0e0e0' \
      "${font[@]}" -title "$base 1:1" "$out/crops_$base.png"
    echo "$out/crops_$base.png"
  fi
done
exit $status
