#!/bin/sh
# Builds veltran and starts it in the demo working folder (created on first use).
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target veltran veltran-sim wxdecode demo_settings
mkdir -p "$root/demo"
[ -f "$root/demo/CONFIG.FIL" ] || cp "$root/data/CONFIG.FIL" "$root/demo/" 2>/dev/null || true
for f in "$root"/data/VELTRANO.HP?; do
  [ -f "$f" ] && [ ! -f "$root/demo/$(basename "$f")" ] && cp "$f" "$root/demo/"
done
# Our weather decoder beside the program, and settings that run it on review.
cp "$root/build/wxdecode/wxdecode" "$root/demo/WXDECODE"
# COM1 is the simulated modem with the briefing service behind it, and the
# settings log on to it by themselves (its demo access code and password).
[ -f "$root/demo/VELTRANO.DEF" ] ||
  "$root/build/data/demo_settings" "$root/demo/VELTRANO.DEF" DEMO1991 WEATHER N12345
export VELTRAN_COM1="${VELTRAN_COM1:-sim}"
cd "$root/demo"
exec "$root/build/startup/veltran" "$@"
