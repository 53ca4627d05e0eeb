#!/bin/sh
# Builds everything and runs every test. With "sanitize", uses ASan + UBSan.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
dir="$root/build"
extra=""
if [ "$1" = "sanitize" ]; then
  dir="$root/build-sanitize"
  extra="-DVELTRAN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug"
fi
cmake -S "$root" -B "$dir" $extra >/dev/null
cmake --build "$dir" -j"$(nproc)"
cd "$dir" && ctest --output-on-failure -j"$(nproc)"
