#!/usr/bin/env bash
# Whole process against whole process: our recursive Gaussian and stack blur
# (filters_blur_cli) against `vips gaussblur`, on the same 6000 x 4000 RGB
# PPM, at sigma 2, 10 and 50, on one thread and on all. The tools run in
# turn, round after round (ROUNDS, 5 unless set), so that a change in the
# machine's load falls on all of them alike; each figure is the median over
# the rounds: wall time and CPU time (user + system, all threads). The last
# column is the CPU time over vips' at the same sigma and threads. The load
# average is printed before and after. WYL_VECTOR_BLUR=1 runs our blurs on
# the four-lane (AVX2) path where the processor has the eight-lane one
# (filters_blur_cli's usage).
#   [ROUNDS=N] [WYL_VECTOR_BLUR=0|1|2] bench/filters/compare_vips.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: compare_vips.sh BUILD_DIR}
rounds=${ROUNDS:-5}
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
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors; $rounds rounds;" \
  "vectors: ${WYL_VECTOR_BLUR:-widest}"
printf '%-8s %-6s %-8s %9s %9s %9s %9s\n' tool sigma threads wall_s cpu_s "MP/s" cpu/vips
all=$(nproc)
tools=(vips yvv stack)
for threads in 1 "$all"; do
  for sigma in 2 10 50; do
    declare -A walls=() cpus=()
    for ((r = 0; r < rounds; r++)); do
      for tool in "${tools[@]}"; do
        if [[ $tool == vips ]]; then
          read -r w c < <(VIPS_CONCURRENCY=$threads measure vips gaussblur "$work/in.ppm" "$work/out_vips.ppm" "$sigma")
        else
          read -r w c < <(measure "$cli" "$tool" "$work/in.ppm" "$work/out_$tool.ppm" "$sigma" "$threads")
        fi
        walls[$tool]+="$w "
        cpus[$tool]+="$c "
      done
    done
    vc=$(tr ' ' '\n' <<< "${cpus[vips]}" | grep . | median)
    for tool in "${tools[@]}"; do
      w=$(tr ' ' '\n' <<< "${walls[$tool]}" | grep . | median)
      c=$(tr ' ' '\n' <<< "${cpus[$tool]}" | grep . | median)
      printf '%-8s %-6s %-8s %9.3f %9.3f %9.1f %9.2f\n' "$tool" "$sigma" "$threads" "$w" "$c" \
        "$(echo "$mp / $w" | bc -l)" "$(echo "$c / $vc" | bc -l)"
    done
    unset walls cpus
  done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
