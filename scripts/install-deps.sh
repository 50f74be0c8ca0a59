#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need.
# Idempotent: packages already present are left alone.
set -euo pipefail

PACKAGES=(
  # build tools
  build-essential cmake ninja-build ccache pkg-config clang lld libclang-rt-14-dev git
  # window layer
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl1-mesa-dev libxkbcommon-dev
  # threads and parallel loops
  libtbb-dev
  # image codecs and metadata
  libjpeg62-turbo-dev libjpeg-turbo-progs libpng-dev libtiff-dev libgif-dev libraw-dev libexiv2-dev
  libwmf-dev librsvg2-dev libxml2-dev libemf2svg-dev libopencv-imgproc-dev libopencv-photo-dev
  # text on images
  libfreetype-dev libfontconfig-dev fonts-dejavu-core fonts-liberation
  # tracing, compression, formats, scripting, network
  libpotrace-dev liblzf-dev nlohmann-json3-dev angelscript-dev libcurl4-openssl-dev zlib1g-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev libfftw3-dev libvips-tools imagemagick bc
  # the HTTPS test server of the request tests (a self-signed certificate)
  openssl python3
  # the painting benchmark's side-by-side comparison (bench/run/compare_gmic.sh)
  gmic
  # running the GUI by hand on a headless machine, video export
  xvfb xauth xdotool ffmpeg
  # the printable manual (help.pdf, typeset at build time)
  groff
  # the desktop's open verb and MIME database (file types, sibling hand-overs)
  libglib2.0-bin shared-mime-info
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
