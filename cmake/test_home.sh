#!/bin/sh
# Runs one test program with settings, data, cache and documents folders of
# its own, made fresh under the given folder and removed afterwards, so that
# tests running at the same time never share a settings file.
# usage: test_home.sh <base folder> <command> [arguments...]
base="$1"
shift
mkdir -p "$base" || exit 1
dir=$(mktemp -d "$base/run.XXXXXX") || exit 1
mkdir -p "$dir/config" "$dir/documents"
printf 'XDG_DOCUMENTS_DIR="%s/documents"\n' "$dir" > "$dir/config/user-dirs.dirs"
XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data" XDG_CACHE_HOME="$dir/cache" \
  XDG_DOCUMENTS_DIR="$dir/documents" "$@"
rc=$?
rm -rf "$dir"
exit $rc
