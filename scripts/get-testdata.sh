#!/usr/bin/env bash
# Fetches the real photos and odd image files some tests read, into
# ../shared/testdata beside the project (or the folder given as $1; the tests
# find any other folder through $WYL_TESTDATA). They are scikit-image's sample
# data (BSD-3-Clause; the photographs public domain or CC0) from Debian's
# python3-skimage package, which is downloaded, unpacked in a temporary folder
# and not installed. apt checks the package's signature; each file is checked
# against its SHA-256 below as well. Tests whose files are missing skip.
#
#   scripts/get-testdata.sh --tuning [FOLDER]
# fetches instead the photos the styles are judged on beyond the four test
# photos (no test reads them): six of Plasma's wallpapers (a forest path, an
# autumn leaf, a pier, plants, cups, an autumn wood; Debian's
# plasma-workspace-wallpapers) and five of OpenCV's sample pictures (a modern
# building, a street of old brick houses, a still life of fruit, a squirrel, a
# palace against the sky; Debian's opencv-doc), into FOLDER/photos (default
# ../shared/tuning), and prints the line that paints them with every style
# beside the peers: WYL_PHOTOS="FOLDER/photos/..." bench/run/style_sheets.sh build OUT
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
tuning=0
if [[ "${1:-}" == --tuning ]]; then
  tuning=1
  shift
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# unpack PACKAGE: downloads Debian's PACKAGE and unpacks it under $work/PACKAGE.
unpack() {
  mkdir -p "$work/$1"
  (cd "$work" && apt-get download "$1" >/dev/null)
  dpkg-deb -x "$work/$1"_*.deb "$work/$1"
}

# take FOLDER PACKAGE SOURCE DEST SHA256: copies the unpacked package's file
# SOURCE to FOLDER/DEST when it has the checksum this script knows.
take() {
  local src="$work/$2/$3"
  if [[ ! -f "$src" ]]; then
    echo "get-testdata: $(basename "$3") is not in this $2 package" >&2
    exit 1
  fi
  if [[ "$(sha256sum "$src" | cut -d' ' -f1)" != "$5" ]]; then
    echo "get-testdata: $(basename "$3") of $2 differs from the file this script expects" >&2
    exit 1
  fi
  mkdir -p "$(dirname "$1/$4")"
  install -m 0644 "$src" "$1/$4"
}

if (( tuning )); then
  dest="${1:-$root/../shared/tuning}"
  walls=usr/share/wallpapers
  samples=usr/share/doc/opencv-doc/examples/data
  unpack plasma-workspace-wallpapers
  unpack opencv-doc
  names=()
  while read -r package source name sum; do
    take "$dest" "$package" "$source" "photos/$name" "$sum"
    names+=("$dest/photos/$name")
  done <<LIST
plasma-workspace-wallpapers $walls/Path/contents/images/1920x1200.jpg forest.jpg 7477457d7f17b736259f1b021864778ad4ba802cf3214e6728181ff29126bba8
plasma-workspace-wallpapers $walls/FallenLeaf/contents/images/1920x1200.jpg leaf.jpg 95603a6560c7e8d50e0e03b3f4adbe39c5258c72528e74e4ecaea1daf4e499de
plasma-workspace-wallpapers $walls/BytheWater/contents/images/1920x1200.jpg pier.jpg c272434ef39f2abf1ed48a15a8910088020f3165329a5092f3940ec9464bc05f
plasma-workspace-wallpapers $walls/OneStandsOut/contents/images/1920x1200.jpg plants.jpg cb507baf1dafdcae362264f3aba9483ed4be5f6c9fdd770f0ec0920c6d9e80fd
plasma-workspace-wallpapers $walls/ColorfulCups/contents/images/2560x1600.jpg cups.jpg 6e0f3a72feb5a4a9fec191b77e34874c3c69e2d93040deb3f07773e73385023d
plasma-workspace-wallpapers $walls/Autumn/contents/images/1920x1200.jpg autumn.jpg dfded25df13f5c2dfee68cafb23f69c3efb32b8a6931d82ebbe42de9810dd1e4
opencv-doc $samples/building.jpg building.jpg 742a1baad62ac82e91e718e77eedf7e85c2eddc4badfb8c87c6cbc86c45a8b07
opencv-doc $samples/leuvenA.jpg street.jpg b2977cdbd9fb3f94dadd6f76cf586d145676deb8a22b5f0f42149d21c058c09f
opencv-doc $samples/fruits.jpg fruits.jpg 9c031d80a1c52da5eca790db896baffec6a7e52bf786cdb7bbfca5c7f880e6a1
opencv-doc $samples/squirrel_cls.jpg squirrel.jpg 20bb6e8ae96918a36c9886b6d48e54eedeb3948591e1485c206bc1dc60c8dc8b
opencv-doc $samples/home.jpg palace.jpg 23b8cf46a1965d0ec33459b875aed43187802834db49e0daa9fa2cc842e9d8d2
LIST
  echo "get-testdata: ${#names[@]} photos in $dest/photos; to paint them with every style:"
  echo "  WYL_PHOTOS=\"${names[*]}\" bench/run/style_sheets.sh build OUT"
  exit 0
fi

dest="${1:-$root/../shared/testdata}"
skimage=usr/lib/python3/dist-packages/skimage/data
unpack python3-skimage
count=0
while read -r name sum; do
  take "$dest" python3-skimage "$skimage/$(basename "$name")" "$name" "$sum"
  count=$((count + 1))
done <<LIST
photos/astronaut.png 88431cd9653ccd539741b555fb0a46b61558b301d4110412b5bc28b5e3ea6cb5
photos/chelsea.png 596aa1e7cb875eb79f437e310381d26b338a81c2da23439704a73c4651e8c4bb
photos/coffee.png cc02f8ca188b167c775a7101b5d767d1e71792cf762c33d6fa15a4599b5a8de7
photos/rocket.jpg c2dd0de7c538df8d111e479619b129464d0269d0ae5fd18ca91d33a7fdfea95c
odd/chessboard_GRAY_U16.tif 9fd3392c5b6cbc5f686d8ff83eb57ef91d038ee0852ac26817e5ac99df4c7f45
odd/foo3x5x4indexed.png 48a64c25c6da000ffdb5fcc34ebafe9ba3b1c9b61d7984ea7ca6dc54f9312dfa
odd/multipage.tif 4da0ad0d3df4807a9847247d1b5e565b50d46481f643afb5c37c14802c78130f
odd/multipage_rgb.tif 1d23b844fd38dce0e2d06f30432817cdb85e52070d8f5460a2ba58aebf34a0de
odd/no_time_for_that_tiny.gif 20abe94ba9e45f18de416c5fbef8d1f57a499600be40f9a200fae246010eefce
odd/palette_color.png c4e817035fb9f7730fe95cff1da3866dea01728efc72b6e703d78f7ab9717bdd
odd/palette_gray.png bace7f73783bf3ab3b7fdaf701707e4fa09f0dbd0ea72cf5b12ddc73d50b02a9
odd/truncated.jpg 4c226038acc78012d335efba29c6119a24444a886842182b7e18db378f4a557d
LIST
echo "get-testdata: $count files in $dest"
