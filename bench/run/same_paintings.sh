#!/usr/bin/env bash
# Paints every stock style with a few seeds (and once on one thread) into a
# folder, so that two builds' paintings can be compared byte for byte:
#   bench/run/same_paintings.sh BUILD_DIR OUT_DIR [REFERENCE_DIR]
# With REFERENCE_DIR the paintings are compared with the ones there, pixel
# for pixel (two writers may deflate the same pixels differently), and the
# differing ones are listed (exit code 1 when any differ). WYL_STROKES sets
# the stroke budget (default 1500), WYL_SEEDS the seeds (default "1 7"),
# WYL_JOBS how many paintings run at once (default 3).
set -euo pipefail
build=${1:?usage: same_paintings.sh BUILD_DIR OUT_DIR [REFERENCE_DIR]}
out=${2:?usage: same_paintings.sh BUILD_DIR OUT_DIR [REFERENCE_DIR]}
ref=${3:-}
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
program="$build/bin/wylvora"
packs="$build/share/wylvora/objectpacks"
[[ -x "$program" ]] || { echo "same_paintings: $program is not built" >&2; exit 1; }
for tool in gmic compare; do
  command -v "$tool" >/dev/null || { echo "same_paintings: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done
mkdir -p "$out"
photo="$out/photo.png"
[[ -f "$photo" ]] || gmic -input "$here/content/samples/coffee.png" -resize 480,320,1,3,5 -cut 0,255 \
  -output "$photo" > /dev/null 2>&1
jobs=()
for zef in "$packs"/*.zef; do
  style=$(basename "$zef" .zef)
  for seed in ${WYL_SEEDS:-1 7}; do jobs+=("$style $seed 0"); done
  jobs+=("$style 1 1")
done
paint() {
  read -r style seed threads <<< "$1"
  rm -f "$out/$style-s$seed-t$threads.png"
  "$program" --paint "$photo" --template "$packs/$style.zef" --out "$out/$style-s$seed-t$threads.png" \
    --seed "$seed" --threads "$threads" --strokes "${WYL_STROKES:-1500}" --no-progress > /dev/null 2>&1 ||
    echo "same_paintings: $style seed $seed threads $threads failed" >&2
}
export -f paint
export program packs out photo
printf '%s\n' "${jobs[@]}" | xargs -P "${WYL_JOBS:-3}" -I{} bash -c 'paint "$@"' _ {}
[[ -n "$ref" ]] || exit 0
differ=0
# The same pixels: the same file, or ImageMagick finds no differing pixel.
same_pixels() { cmp -s "$1" "$2" || [[ "$(compare -metric AE "$1" "$2" null: 2>&1)" == "0" ]]; }
# Every painting of the list is compared: one that failed or is missing on
# either side counts as a difference.
for job in "${jobs[@]}"; do
  read -r style seed threads <<< "$job"
  name="$style-s$seed-t$threads.png"
  if [[ ! -f "$out/$name" ]]; then echo "missing: $out/$name"; differ=1
  elif [[ ! -f "$ref/$name" ]]; then echo "missing: $ref/$name"; differ=1
  elif ! same_pixels "$out/$name" "$ref/$name"; then echo "differs: $name"; differ=1; fi
done
# One thread and all threads paint the same picture.
for f in "$out"/*-s1-t1.png; do
  [[ -f "$f" ]] || continue
  same_pixels "$f" "${f%-t1.png}-t0.png" || { echo "serial and parallel differ: $(basename "$f")"; differ=1; }
done
[[ $differ == 0 ]] && echo "same_paintings: all the same"
exit $differ
