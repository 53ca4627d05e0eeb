#!/bin/sh
# Builds everything (a warning is an error) and runs every test. With
# "sanitize", uses ASan + UBSan.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
dir="$root/build"
extra="-DCMAKE_COMPILE_WARNING_AS_ERROR=ON"
if [ "$1" = "sanitize" ]; then
  dir="$root/build-sanitize"
  extra="$extra -DVELTRAN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug"
fi
cmake -S "$root" -B "$dir" $extra >/dev/null
cmake --build "$dir" -j"$(nproc)"
cd "$dir" && ctest --output-on-failure -j"$(nproc)"
