#!/usr/bin/env bash
# Whole process against whole process: our recursive Gaussian and stack blur
# (filters_blur_cli) against `vips gaussblur`, on the same 6000 x 4000 RGB
# PPM, at sigma 2, 10 and 50, on one thread and on all.
#   bench/filters/compare_vips.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: compare_vips.sh BUILD_DIR}
cli="$build/bin/filters_blur_cli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cli" make "$work/in.ppm" 6000 4000
mp=24.0
seconds() {  # runs a command, prints its wall time in seconds
  local t0 t1
  t0=$(date +%s.%N)
  "$@" > /dev/null
  t1=$(date +%s.%N)
  echo "$t1 - $t0" | bc -l
}
best() {  # best of three runs
  local b=999999 t
  for _ in 1 2 3; do
    t=$(seconds "$@")
    if (( $(echo "$t < $b" | bc -l) )); then b=$t; fi
  done
  echo "$b"
}
printf '%-8s %-6s %-8s %10s %10s\n' tool sigma threads seconds "MP/s"
all=$(nproc)
for threads in 1 "$all"; do
  for sigma in 2 10 50; do
    for tool in yvv stack vips; do
      if [[ $tool == vips ]]; then
        t=$(VIPS_CONCURRENCY=$threads best vips gaussblur "$work/in.ppm" "$work/out_vips.ppm" "$sigma")
      else
        t=$(best "$cli" "$tool" "$work/in.ppm" "$work/out_$tool.ppm" "$sigma" "$threads")
      fi
      printf '%-8s %-6s %-8s %10.3f %10.1f\n' "$tool" "$sigma" "$threads" "$t" \
        "$(echo "$mp / $t" | bc -l)"
    done
  done
done
