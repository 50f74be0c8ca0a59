#!/usr/bin/env bash
# Whole process against whole process: our recursive Gaussian and stack blur
# (filters_blur_cli) against `vips gaussblur`, on the same 6000 x 4000 RGB
# PPM, at sigma 2, 10 and 50, on one thread and on all. Each figure is the
# best of three runs: wall time and CPU time (user + system, all threads);
# the last column is the CPU time over vips' at the same sigma and threads.
#   bench/filters/compare_vips.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: compare_vips.sh BUILD_DIR}
cli="$build/bin/filters_blur_cli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cli" make "$work/in.ppm" 6000 4000
mp=24.0
measure() {  # runs a command; prints "wall cpu" in seconds
  local TIMEFORMAT='%R %U %S' t
  t=$( { time "$@" > /dev/null 2>&1 ; } 2>&1 )
  awk '{ printf "%.3f %.3f\n", $1, $2 + $3 }' <<< "$t"
}
best() {  # best wall and best CPU of three runs
  local bw=999999 bc=999999 w c
  for _ in 1 2 3; do
    read -r w c < <(measure "$@")
    if (( $(echo "$w < $bw" | bc -l) )); then bw=$w; fi
    if (( $(echo "$c < $bc" | bc -l) )); then bc=$c; fi
  done
  echo "$bw $bc"
}
printf '%-8s %-6s %-8s %9s %9s %9s %9s\n' tool sigma threads wall_s cpu_s "MP/s" cpu/vips
all=$(nproc)
for threads in 1 "$all"; do
  for sigma in 2 10 50; do
    read -r vw vc < <(VIPS_CONCURRENCY=$threads best vips gaussblur "$work/in.ppm" "$work/out_vips.ppm" "$sigma")
    for tool in yvv stack vips; do
      if [[ $tool == vips ]]; then
        w=$vw c=$vc
      else
        read -r w c < <(best "$cli" "$tool" "$work/in.ppm" "$work/out_$tool.ppm" "$sigma" "$threads")
      fi
      printf '%-8s %-6s %-8s %9.3f %9.3f %9.1f %9.2f\n' "$tool" "$sigma" "$threads" "$w" "$c" \
        "$(echo "$mp / $w" | bc -l)" "$(echo "$c / $vc" | bc -l)"
    done
  done
done
