#!/usr/bin/env bash
# Starts the window-layer demo on a virtual X server and takes a screenshot
# of the whole screen: scripts a person runs to look at the layer by eye.
#   tests/platform_gui/demo/screenshot.sh BUILD_DIR [OUT.png]
set -euo pipefail
build=${1:?build folder}
out=${2:-$build/test-artefacts/platform_gui_demo.png}
mkdir -p "$(dirname "$out")"
xvfb-run -a -s "-screen 0 1100x760x24" bash -c \
  "'$build/bin/platform_gui_demo' --quit-after 4000 & sleep 2.5; import -window root '$out'; wait"
echo "$out"
