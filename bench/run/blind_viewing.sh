#!/usr/bin/env bash
# Three blind viewings for judging the stock styles.
#
# Which of two sets of paintings of the same photos would a painter hang?
#   bench/run/blind_viewing.sh pairs make OUT_DIR DIR_A DIR_B NAME...
#   bench/run/blind_viewing.sh pairs score OUT_DIR
# make sets DIR_A/NAME.png beside DIR_B/NAME.png for every NAME (say
# ClassicOil_coffee), each pair on a side drawn at random, and writes into
# OUT_DIR pair_N.png (the two side by side, at most 1100 pixels high),
# pair_N_L.png and pair_N_R.png (each at full size, for a look at 1:1),
# key.txt (which folder is on the left; not for the viewer) and
# answers.txt, where the viewer writes one line per pair: "N L|R reason".
# score reads answers.txt against the key and prints, per pair, the folder
# chosen and the viewer's reason, then how often each folder was chosen.
#
# How do three or more sets of paintings of the same photos rank, say a
# style's former and new paintings beside a peer's?
#   bench/run/blind_viewing.sh ranks make OUT_DIR DIR... -- NAME...
#   bench/run/blind_viewing.sh ranks score OUT_DIR
# make sets the folders' NAME.png side by side for every NAME, in an order
# drawn at random and lettered A, B, C... from the left: rank_N.png (at most
# 1000 pixels high) and rank_N_A.png... at full size, with folders.txt and
# key.txt (not for the viewer) and answers.txt, where the viewer writes one
# line per row, best first: "N B A C reason". score prints every row's
# ranking by folder and, for every two folders, how often the one was
# ranked above the other.
#
# Can each style be told by its name at thumbnail size?
#   bench/run/blind_viewing.sh names make OUT_DIR PAINTED_DIR PHOTO...
#   bench/run/blind_viewing.sh names score OUT_DIR
# make montages, for every PHOTO (say coffee), the paintings
# PAINTED_DIR/STYLE_PHOTO.png of every stock style in an order drawn at
# random, numbered under tiles 300 pixels wide, into OUT_DIR/sheet_PHOTO.png,
# and writes styles.txt (every style's title and description, as the program
# shows them), key.txt (not for the viewer) and answers.txt, where the viewer
# writes one line per tile: "PHOTO TILE TITLE". score prints every tile named
# wrongly and how many were named right.
#
# WYL_SEED (default: the name of OUT_DIR) fixes the draws.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
usage() {
  echo "usage: blind_viewing.sh pairs make OUT_DIR DIR_A DIR_B NAME... | pairs score OUT_DIR" >&2
  echo "       blind_viewing.sh ranks make OUT_DIR DIR... -- NAME... | ranks score OUT_DIR" >&2
  echo "       blind_viewing.sh names make OUT_DIR PAINTED_DIR PHOTO... | names score OUT_DIR" >&2
  exit 2
}
[[ $# -ge 3 ]] || usage
mode="$1 $2"
out=$3
shift
seed=${WYL_SEED:-$(basename "$out")}
# Shuffles its input lines in an order drawn from KEY: the same key draws the
# same order again. shuf reads its random bytes from the key's digest, since
# keys that begin alike (the seed and a photo's name or a row's number) would
# otherwise hand it the same first bytes, and so nearly the same order.
draw() { shuf --random-source=<(yes "$(printf '%s' "$1" | sha256sum)"); }
# Stops unless ImageMagick's convert is at hand and every folder of `dirs`
# holds NAME.png for every NAME given.
need_paintings() {
  command -v convert >/dev/null || { echo "blind_viewing: ImageMagick's convert is missing" >&2; exit 1; }
  local name dir
  for name in "$@"; do
    for dir in "${dirs[@]}"; do
      [[ -f "$dir/$name.png" ]] || { echo "blind_viewing: missing $dir/$name.png" >&2; exit 1; }
    done
  done
}
case "$mode" in
  "pairs make")
    [[ $# -ge 5 ]] || usage
    a=$3
    b=$4
    shift 4
    dirs=("$a" "$b")
    need_paintings "$@"
    mkdir -p "$out"
    # One coin per pair, drawn from the seed: the same OUT_DIR name draws the
    # same sides again.
    mapfile -t coins < <(seq "$#" | draw "$seed" | awk '{print $1 % 2}')
    : > "$out/key.txt"
    {
      echo "# One line per pair: the pair's number, L or R for the painting you would"
      echo "# rather hang, and a short reason, e.g. \"1 L the face is better drawn\"."
    } > "$out/answers.txt"
    i=0
    for name in "$@"; do
      i=$((i + 1))
      if [[ ${coins[$((i - 1))]} == 1 ]]; then left=$a right=$b side=A; else left=$b right=$a side=B; fi
      convert "$left/$name.png" "$right/$name.png" -resize 'x1100>' +append "$out/pair_$i.png"
      cp "$left/$name.png" "$out/pair_${i}_L.png"
      cp "$right/$name.png" "$out/pair_${i}_R.png"
      printf '%s %s %s\n' "$i" "$side" "$name" >> "$out/key.txt"
    done
    echo "blind_viewing: $i pairs in $out; the viewer writes $out/answers.txt"
    ;;
  "pairs score")
    [[ -f "$out/key.txt" && -f "$out/answers.txt" ]] || { echo "blind_viewing: no key or answers in $out" >&2; exit 1; }
    # The key's side is the folder on the left: A means DIR_A is left.
    awk 'NR == FNR { left[$1] = $2; name[$1] = $3; next }
         /^[[:space:]]*#/ || NF < 2 || !($1 in left) { next }
         {
           pick = toupper(substr($2, 1, 1))
           if (pick != "L" && pick != "R") next
           chose = (pick == "L") ? left[$1] : (left[$1] == "A" ? "B" : "A")
           n[chose]++; total++
           reason = $0; sub(/^[[:space:]]*[^[:space:]]+[[:space:]]+[^[:space:]]+[[:space:]]*/, "", reason)
           printf "%s %-28s %s  %s\n", $1, name[$1], chose, reason
         }
         END { printf "A chosen %d of %d, B chosen %d of %d\n", n["A"], total, n["B"], total }' \
      "$out/key.txt" "$out/answers.txt"
    ;;
  "ranks make")
    shift 2
    dirs=()
    while [[ $# -gt 0 && $1 != -- ]]; do dirs+=("$1"); shift; done
    [[ $# -ge 2 && ${#dirs[@]} -ge 2 && ${#dirs[@]} -le 5 ]] || usage
    shift
    need_paintings "$@"
    mkdir -p "$out"
    printf '%s\n' "${dirs[@]}" > "$out/folders.txt"
    : > "$out/key.txt"
    {
      echo "# One line per row: the row's number, its paintings' letters from the one"
      echo "# you would rather hang to the one you would least, and a short reason,"
      echo "# e.g. \"1 B A C B's face is best drawn, C's colour is garish\"."
    } > "$out/answers.txt"
    letters=(A B C D E)
    i=0
    for name in "$@"; do
      i=$((i + 1))
      # The row's order, drawn from the seed and the row's number.
      mapfile -t order < <(seq 0 $((${#dirs[@]} - 1)) | draw "$seed rank $i")
      row=()
      for k in "${!order[@]}"; do
        row+=("${dirs[${order[$k]}]}/$name.png" -resize 'x1000>')
        cp "${dirs[${order[$k]}]}/$name.png" "$out/rank_${i}_${letters[$k]}.png"
      done
      convert "${row[@]}" +append +repage "$out/rank_$i.png"
      printf '%s %s %s\n' "$i" "$name" "${order[*]}" >> "$out/key.txt"
    done
    echo "blind_viewing: $i rows in $out; the viewer writes $out/answers.txt"
    ;;
  "ranks score")
    [[ -f "$out/folders.txt" && -f "$out/key.txt" && -f "$out/answers.txt" ]] ||
      { echo "blind_viewing: no folders, key or answers in $out" >&2; exit 1; }
    # A row's answer counts only when it ranks every painting of the row once.
    awk 'FILENAME == ARGV[1] { dir[FNR - 1] = $0; n = FNR; next }
         FILENAME == ARGV[2] { name[$1] = $2; for (k = 3; k <= NF; ++k) at[$1, k - 3] = $k; next }
         /^[[:space:]]*#/ || !($1 in name) || NF < n + 1 { next }
         {
           delete seen; ok = 1; line = ""
           for (k = 0; k < n; ++k) {
             p = index("ABCDE", toupper(substr($(k + 2), 1, 1))) - 1
             if (p < 0 || p >= n || (p in seen)) { ok = 0; break }
             seen[p] = 1; rank[k] = at[$1, p]
             line = line (k ? " > " : "") dir[rank[k]]
           }
           if (!ok) { printf "%s: not a ranking of its %d paintings, left out\n", $1, n; next }
           for (a = 0; a < n; ++a) for (b = a + 1; b < n; ++b) above[rank[a], rank[b]]++
           reason = $0; for (k = 0; k <= n; ++k) sub(/^[[:space:]]*[^[:space:]]+/, "", reason)
           printf "%s %-28s %s %s\n", $1, name[$1], line, reason
         }
         END {
           for (a = 0; a < n; ++a) for (b = a + 1; b < n; ++b)
             printf "%s over %s: %d of %d\n", dir[a], dir[b], above[a, b], above[a, b] + above[b, a]
         }' "$out/folders.txt" "$out/key.txt" "$out/answers.txt"
    ;;
  "names make")
    [[ $# -ge 4 ]] || usage
    painted=$3
    shift 3
    command -v montage >/dev/null || { echo "blind_viewing: ImageMagick's montage is missing" >&2; exit 1; }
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
        [[ -f "$painted/${name}_$photo.png" ]] || { echo "blind_viewing: missing $painted/${name}_$photo.png" >&2; exit 1; }
      done
    done
    font=$(fc-match -f "%{file}" sans 2>/dev/null || echo DejaVu-Sans)
    : > "$out/key.txt"
    echo "# One line per tile of every sheet: the photo, the tile's number and the style's title." > "$out/answers.txt"
    for photo in "$@"; do
      mapfile -t order < <(printf '%s\n' "${names[@]}" | draw "$seed sheet $photo")
      tiles=()
      for i in "${!order[@]}"; do
        tiles+=(-label "$((i + 1))" "$painted/${order[$i]}_$photo.png")
        printf '%s %s %s\n' "$photo" "$((i + 1))" "${order[$i]}" >> "$out/key.txt"
      done
      montage "${tiles[@]}" -tile 4x -geometry 300x+6+6 -font "$font" -pointsize 22 "$out/sheet_$photo.png"
    done
    echo "blind_viewing: sheets in $out; the styles are listed in $out/styles.txt; the viewer writes $out/answers.txt"
    ;;
  "names score")
    [[ -f "$out/key.txt" && -f "$out/answers.txt" && -f "$out/styles.tsv" ]] ||
      { echo "blind_viewing: no key, styles or answers in $out" >&2; exit 1; }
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
