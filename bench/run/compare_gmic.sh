#!/usr/bin/env bash
# Whole process against whole process: `wylvora --paint` with the default
# style (Quorrin) beside G'MIC's `fx_painting 5,1,1,0,0,0` on the same photo
# (content/samples/coffee.png enlarged to 1600 and 3200 px), runs interleaved.
# Prints wall time, CPU time (user + system) and cores used (CPU / wall) of
# each, and the ratios wylvora / G'MIC.
#   bench/run/compare_gmic.sh BUILD_DIR [RUNS]
# WYL_SIZES="1600 3200" chooses the long sides, WYL_THREADS=N limits the
# painting's threads (0 = all). Needs gmic (scripts/install-deps.sh).
set -euo pipefail
build=${1:?usage: compare_gmic.sh BUILD_DIR [RUNS]}
runs=${2:-1}
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
program="$build/bin/wylvora"
template="$build/share/wylvora/objectpacks/Quorrin.zef"
photo="$here/content/samples/coffee.png"
[[ -x "$program" ]] || { echo "compare_gmic: $program is not built" >&2; exit 1; }
[[ -f "$template" ]] || { echo "compare_gmic: no $template (build wyl_stock_content)" >&2; exit 1; }
command -v gmic >/dev/null || { echo "compare_gmic: gmic is missing (scripts/install-deps.sh)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs a command with its output thrown away; prints "wall user+system".
measure() {
  local TIMEFORMAT='%R %U %S' t
  t=$( { time "$@" > /dev/null 2> "$work/err" ; } 2>&1 ) || { cat "$work/err" >&2; return 1; }
  awk '{ printf "%.3f %.3f\n", $1, $2 + $3 }' <<< "$t"
}

printf '%-8s %6s %9s %9s %6s\n' tool size wall_s cpu_s cores
for size in ${WYL_SIZES:-1600 3200}; do
  in="$work/coffee_$size.png"
  # The photo is 3:2; the enlargement keeps it (cubic interpolation).
  gmic -input "$photo" -resize "$size,$((size * 2 / 3)),1,3,5" -cut 0,255 -output "$in" > /dev/null 2>&1
  sw=0 sc=0 gw=0 gc=0
  for ((r = 0; r < runs; ++r)); do
    read -r w c < <(measure "$program" --paint "$in" --template "$template" --out "$work/wyl.png" \
                      --size "$size" --seed 1 --threads "${WYL_THREADS:-0}")
    printf '%-8s %6s %9.3f %9.3f %6.2f\n' wylvora "$size" "$w" "$c" "$(echo "$c / $w" | bc -l)"
    sw=$(echo "$sw + $w" | bc -l) sc=$(echo "$sc + $c" | bc -l)
    read -r w c < <(measure gmic -input "$in" fx_painting 5,1,1,0,0,0 -output "$work/gmic.png")
    printf '%-8s %6s %9.3f %9.3f %6.2f\n' gmic "$size" "$w" "$c" "$(echo "$c / $w" | bc -l)"
    gw=$(echo "$gw + $w" | bc -l) gc=$(echo "$gc + $c" | bc -l)
  done
  printf 'ratio    %6s %9.2f %9.2f   (wylvora / gmic, wall and CPU)\n' "$size" \
    "$(echo "$sw / $gw" | bc -l)" "$(echo "$sc / $gc" | bc -l)"
done
