#!/bin/bash
# Screenshots of the real program on a virtual screen: the photo shown, the
# painting under way, the wait window of Stop, the stopped painting and the
# view after a click. Needs xvfb-run, xdotool and ImageMagick's import.
#   tests/app/desktop_screenshots.sh BUILD_DIR PHOTO OUT_DIR
# Run it as: xvfb-run -a -s "-screen 0 1600x1000x24" tests/app/desktop_screenshots.sh ...
set -eu
build=$1 photo=$2 out=$3
mkdir -p "$out/home"
export HOME="$out/home"  # the program's settings stay in the output folder
"$build/bin/wylvora" "$photo" > "$out/wylvora.log" 2>&1 &
pid=$!
shot() { import -window root "$out/$1.png"; }
sleep 6; shot before
# The Presets pane's Start and Stop buttons at the frame's first placement.
xdotool mousemove 98 865 click 1
sleep 6; shot during
sleep 15; shot during_later
xdotool mousemove 207 865 click 1
sleep 0.3; shot stopping
sleep 3; shot stopped
xdotool mousemove 700 500 click 1
sleep 1; shot stopped_clicked
kill "$pid"; wait "$pid" || true
