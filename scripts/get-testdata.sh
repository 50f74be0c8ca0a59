#!/usr/bin/env bash
# Fetches the real photos and odd image files some tests read, into
# ../shared/testdata beside the project (or the folder given as $1; the tests
# find any other folder through $WYL_TESTDATA). They are scikit-image's sample
# data (BSD-3-Clause; the photographs public domain or CC0) from Debian's
# python3-skimage package, which is downloaded, unpacked in a temporary folder
# and not installed. apt checks the package's signature; each file is checked
# against its SHA-256 below as well. Tests whose files are missing skip.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dest="${1:-$root/../shared/testdata}"

declare -A FILES=(
  [photos/astronaut.png]=88431cd9653ccd539741b555fb0a46b61558b301d4110412b5bc28b5e3ea6cb5
  [photos/chelsea.png]=596aa1e7cb875eb79f437e310381d26b338a81c2da23439704a73c4651e8c4bb
  [photos/coffee.png]=cc02f8ca188b167c775a7101b5d767d1e71792cf762c33d6fa15a4599b5a8de7
  [photos/rocket.jpg]=c2dd0de7c538df8d111e479619b129464d0269d0ae5fd18ca91d33a7fdfea95c
  [odd/chessboard_GRAY_U16.tif]=9fd3392c5b6cbc5f686d8ff83eb57ef91d038ee0852ac26817e5ac99df4c7f45
  [odd/foo3x5x4indexed.png]=48a64c25c6da000ffdb5fcc34ebafe9ba3b1c9b61d7984ea7ca6dc54f9312dfa
  [odd/multipage.tif]=4da0ad0d3df4807a9847247d1b5e565b50d46481f643afb5c37c14802c78130f
  [odd/multipage_rgb.tif]=1d23b844fd38dce0e2d06f30432817cdb85e52070d8f5460a2ba58aebf34a0de
  [odd/no_time_for_that_tiny.gif]=20abe94ba9e45f18de416c5fbef8d1f57a499600be40f9a200fae246010eefce
  [odd/palette_color.png]=c4e817035fb9f7730fe95cff1da3866dea01728efc72b6e703d78f7ab9717bdd
  [odd/palette_gray.png]=bace7f73783bf3ab3b7fdaf701707e4fa09f0dbd0ea72cf5b12ddc73d50b02a9
  [odd/truncated.jpg]=4c226038acc78012d335efba29c6119a24444a886842182b7e18db378f4a557d
)

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$work" && apt-get download python3-skimage >/dev/null)
dpkg-deb -x "$work"/python3-skimage_*.deb "$work/pkg"
data="$work/pkg/usr/lib/python3/dist-packages/skimage/data"

mkdir -p "$dest/photos" "$dest/odd"
for rel in "${!FILES[@]}"; do
  src="$data/$(basename "$rel")"
  if [[ ! -f "$src" ]]; then
    echo "get-testdata: $(basename "$rel") is not in this python3-skimage package" >&2
    exit 1
  fi
  if [[ "$(sha256sum "$src" | cut -d' ' -f1)" != "${FILES[$rel]}" ]]; then
    echo "get-testdata: $(basename "$rel") differs from the file the tests expect" >&2
    exit 1
  fi
  install -m 0644 "$src" "$dest/$rel"
done
echo "get-testdata: ${#FILES[@]} files in $dest"
