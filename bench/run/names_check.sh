#!/usr/bin/env bash
# Can each stock style be told by its name at thumbnail size? A blind check:
#   bench/run/names_check.sh make OUT_DIR PAINTED_DIR PHOTO...
#   bench/run/names_check.sh score OUT_DIR
# make montages, for every PHOTO (say coffee), the twelve paintings
# PAINTED_DIR/STYLE_PHOTO.png in an order drawn at random, numbered 1 to 12
# under tiles 300 pixels wide, into OUT_DIR/sheet_PHOTO.png, and writes
# styles.txt (every style's title and description, as the program shows
# them), key.txt (not for the viewer) and answers.txt, where the viewer
# writes one line per tile: "PHOTO TILE TITLE". WYL_SEED (default: the name
# of OUT_DIR) fixes the draw. score prints every tile named wrongly and how
# many were named right.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
usage() {
  echo "usage: names_check.sh make OUT_DIR PAINTED_DIR PHOTO... | names_check.sh score OUT_DIR" >&2
  exit 2
}
[[ $# -ge 2 ]] || usage
mode=$1
out=$2
case "$mode" in
  make)
    [[ $# -ge 4 ]] || usage
    painted=$3
    shift 3
    command -v montage >/dev/null || { echo "names_check: ImageMagick's montage is missing" >&2; exit 1; }
    mkdir -p "$out"
    # name<TAB>title<TAB>description of every stock style.
    : > "$out/styles.tsv"
    for style in "$here"/content/styles/*.style; do
      printf '%s\t%s\t%s\n' "$(basename "$style" .style)" \
        "$(sed -n 's/^title: //p' "$style")" "$(sed -n 's/^description: //p' "$style")" >> "$out/styles.tsv"
    done
    cut -f2,3 "$out/styles.tsv" | sed 's/\t/: /' > "$out/styles.txt"
    mapfile -t names < <(cut -f1 "$out/styles.tsv")
    for photo in "$@"; do
      for name in "${names[@]}"; do
        [[ -f "$painted/${name}_$photo.png" ]] || { echo "names_check: missing $painted/${name}_$photo.png" >&2; exit 1; }
      done
    done
    font=$(fc-match -f "%{file}" sans 2>/dev/null || echo DejaVu-Sans)
    seed=${WYL_SEED:-$(basename "$out")}
    : > "$out/key.txt"
    echo "# One line per tile of every sheet: the photo, the tile's number and the style's title." > "$out/answers.txt"
    for photo in "$@"; do
      mapfile -t order < <(printf '%s\n' "${names[@]}" | shuf --random-source=<(yes "$seed$photo"))
      tiles=()
      for i in "${!order[@]}"; do
        tiles+=(-label "$((i + 1))" "$painted/${order[$i]}_$photo.png")
        printf '%s %s %s\n' "$photo" "$((i + 1))" "${order[$i]}" >> "$out/key.txt"
      done
      montage "${tiles[@]}" -tile 4x -geometry 300x+6+6 -font "$font" -pointsize 22 "$out/sheet_$photo.png"
    done
    echo "names_check: sheets in $out; the styles are listed in $out/styles.txt; the viewer writes $out/answers.txt"
    ;;
  score)
    [[ -f "$out/key.txt" && -f "$out/answers.txt" && -f "$out/styles.tsv" ]] ||
      { echo "names_check: no key, styles or answers in $out" >&2; exit 1; }
    # Titles are compared without case and spaces: "pen and ink" names PenAndInk.
    awk -F'\t' 'FILENAME == ARGV[1] { t = tolower($2); gsub(/ /, "", t); byTitle[t] = $1; next }
         FILENAME == ARGV[2] { split($0, k, " "); truth[k[1] " " k[2]] = k[3]; next }
         /^[[:space:]]*#/ { next }
         {
           n = split($0, w, " "); if (n < 3) next
           key = w[1] " " w[2]; if (!(key in truth)) next
           t = ""; for (j = 3; j <= n; ++j) t = t w[j]; t = tolower(t)
           guess = (t in byTitle) ? byTitle[t] : "?"
           total++
           if (guess == truth[key]) right++; else printf "%s tile %s: %s named %s\n", w[1], w[2], truth[key], guess
         }
         END { printf "named right: %d of %d\n", right, total }' \
      "$out/styles.tsv" "$out/key.txt" "$out/answers.txt"
    ;;
  *) usage ;;
esac
