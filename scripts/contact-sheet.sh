#!/usr/bin/env bash
# Paints the four test photographs with every stock style at the smallest
# output size and writes one contact sheet per style:
#   scripts/contact-sheet.sh [BUILD_DIR] [OUT_DIR]
# BUILD_DIR defaults to ./build (its bin/wylvora and share/wylvora are used),
# OUT_DIR to BUILD_DIR/contact-sheets. Needs ImageMagick's montage.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"
out="${2:-$build/contact-sheets}"
photos_dir="${WYL_TESTDATA:-$here/../shared/testdata}/photos"
program="$build/bin/wylvora"
share="$build/share/wylvora"

photos=(coffee.png astronaut.png chelsea.png rocket.jpg)

[[ -x "$program" ]] || { echo "contact-sheet: $program is not built" >&2; exit 1; }
[[ -d "$share/objectpacks" ]] || { echo "contact-sheet: no stock content in $share (build wyl_stock_content)" >&2; exit 1; }
command -v montage >/dev/null || { echo "contact-sheet: ImageMagick's montage is missing" >&2; exit 1; }
for p in "${photos[@]}"; do
  [[ -f "$photos_dir/$p" ]] || { echo "contact-sheet: missing photo $photos_dir/$p" >&2; exit 1; }
done

mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

shopt -s nullglob
templates=("$share"/objectpacks/*.zef)
(( ${#templates[@]} )) || { echo "contact-sheet: no templates in $share/objectpacks" >&2; exit 1; }

status=0
for template in "${templates[@]}"; do
  style="$(basename "$template" .zef)"
  tiles=()
  for p in "${photos[@]}"; do
    painted="$work/${style}_${p%.*}.png"
    # The painting run's command-line entry: one photo, one template, one size.
    if "$program" --paint "$photos_dir/$p" --template "$template" --out "$painted" --size smallest; then
      tiles+=("$painted")
    else
      echo "contact-sheet: $style failed on $p" >&2
      status=1
    fi
  done
  (( ${#tiles[@]} )) || continue
  montage "${tiles[@]}" -tile 2x2 -geometry 480x480+6+6 -background '#202020' \
    -title "$style" -fill '#e0e0e0' "$out/$style.png"
  echo "$out/$style.png"
done
exit $status
