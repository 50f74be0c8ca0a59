#!/usr/bin/env bash
# A blind side-by-side viewing of two sets of paintings of the same photos,
# for judging a change to a style: which of the two would a painter hang?
#   bench/run/blind_pairs.sh make OUT_DIR DIR_A DIR_B NAME...
#   bench/run/blind_pairs.sh score OUT_DIR
# make sets DIR_A/NAME.png beside DIR_B/NAME.png for every NAME (say
# ClassicOil_coffee), each pair on a side drawn at random, and writes into
# OUT_DIR pair_N.png (the two side by side, at most 1100 pixels high),
# pair_N_L.png and pair_N_R.png (each at full size, for a look at 1:1),
# key.txt (which folder is on the left; not for the viewer) and
# answers.txt, where the viewer writes one line per pair: "N L|R reason".
# WYL_SEED (default: the name of OUT_DIR) fixes the draw.
# score reads answers.txt against the key and prints, per pair, the folder
# chosen and the viewer's reason, then how often each folder was chosen.
set -euo pipefail
usage() {
  echo "usage: blind_pairs.sh make OUT_DIR DIR_A DIR_B NAME... | blind_pairs.sh score OUT_DIR" >&2
  exit 2
}
[[ $# -ge 2 ]] || usage
mode=$1
out=$2
case "$mode" in
  make)
    [[ $# -ge 5 ]] || usage
    a=$3
    b=$4
    shift 4
    command -v convert >/dev/null || { echo "blind_pairs: ImageMagick's convert is missing" >&2; exit 1; }
    for name in "$@"; do
      for dir in "$a" "$b"; do
        [[ -f "$dir/$name.png" ]] || { echo "blind_pairs: missing $dir/$name.png" >&2; exit 1; }
      done
    done
    mkdir -p "$out"
    seed=${WYL_SEED:-$(basename "$out")}
    # One coin per pair, drawn from the seed: the same OUT_DIR name draws the
    # same sides again.
    mapfile -t coins < <(yes | head -n "$#" | nl | shuf --random-source=<(yes "$seed") | awk '{print $1 % 2}')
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
    echo "blind_pairs: $i pairs in $out; the viewer writes $out/answers.txt"
    ;;
  score)
    [[ -f "$out/key.txt" && -f "$out/answers.txt" ]] || { echo "blind_pairs: no key or answers in $out" >&2; exit 1; }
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
  *) usage ;;
esac
