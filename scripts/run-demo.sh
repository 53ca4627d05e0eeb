#!/bin/sh
# Builds veltran and starts it in the demo working folder (created on first use).
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target veltran wxdecode demo_settings
mkdir -p "$root/demo"
[ -f "$root/demo/CONFIG.FIL" ] || cp "$root/data/CONFIG.FIL" "$root/demo/" 2>/dev/null || true
for f in "$root"/data/VELTRANO.HP?; do
  [ -f "$f" ] && [ ! -f "$root/demo/$(basename "$f")" ] && cp "$f" "$root/demo/"
done
# Our weather decoder beside the program, and settings that run it on review.
cp "$root/build/wxdecode/wxdecode" "$root/demo/WXDECODE"
[ -f "$root/demo/VELTRANO.DEF" ] || "$root/build/data/demo_settings" "$root/demo/VELTRANO.DEF"
cd "$root/demo"
exec "$root/build/startup/veltran" "$@"
