#!/usr/bin/env bash
# The stored maps under choice 3 in a real terminal: a map made by
# veltran-map is listed, shown as a picture of symbols with Enter, Space
# brings the list back exactly; deleting asks first; the main menu is as it
# was when the browser ends.
# Usage: stored_maps.sh <build dir>
set -u

BUILD=$(cd "${1:?build directory}" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
VELTRAN="$BUILD/startup/veltran"
MAPTOOL="$BUILD/maps/veltran-map"
[[ -x $VELTRAN && -x $MAPTOOL ]] || { echo "no programs in $BUILD"; exit 1; }
. "$HERE/lib.sh"

WORK="$E2E_DIR/work"
mkdir -p "$WORK"
wait_for() { e2e_wait_for "$@" || e2e_fail "waited in vain for \"$1\""; }
wait_gone() { e2e_wait_gone "$@"; }
# Block elements (U+2580..U+259F) drawn by the picture.
has_picture() {
  local s
  s=$(e2e_screen)
  ! grep -qF 'View Stored Graphic Maps' <<<"$s" && ! grep -qF 'Korell' <<<"$s" &&
    LC_ALL=C.UTF-8 grep -qP '[\x{2580}-\x{259F}]' <<<"$s"
}

# A raster map of two coloured bands, as the terminal would receive it.
{
  printf 'text before the map\r\n\x11'
  printf '\xf0\x03%-59s%18s05\x00' "E2E BANDS" ""
  for ((row = 1; row < 200; row++)); do
    printf '\xf0\x04'"$(printf '\\x%02x' "$row")"
    c=9
    ((row < 100)) && c=c
    for ((run = 0; run < 24; run++)); do printf "\\xf$c"; done
    printf '\x00'
  done
  printf '\xf0\x02'
} > "$E2E_DIR/stream"
"$MAPTOOL" render "$E2E_DIR/stream" "$E2E_DIR/bands.png" --pic "$WORK/BANDS.PIC" ||
  e2e_fail "veltran-map could not make the map"

E2E_CWD=$WORK e2e_start env HOME="$WORK" "$VELTRAN" || e2e_fail "could not start"
wait_for "Main Menu"
wait_for "Phone"
sleep 1 # the contact box is drawn after the menu
menu=$(e2e_screen)
e2e_keys 3
wait_for "View Stored Graphic Maps"
wait_for "BANDS"
before=$(e2e_screen)
e2e_keys Enter
for ((i = 0; i < 100; i++)); do
  has_picture && break
  sleep 0.1
done
has_picture || e2e_fail "no picture shown"
e2e_screen | grep -qF "View Stored Graphic Maps" && e2e_fail "the text screen shows through"
e2e_keys Space
wait_for "View Stored Graphic Maps"
sleep 0.3
[[ $(e2e_screen) == "$before" ]] || e2e_fail "the list did not come back as it was"

# F3, then N: the map stays; F3, then Y: it goes.
e2e_keys F3
wait_for "ARE YOU SURE?"
e2e_type N
wait_for "BANDS"
[[ -f $WORK/BANDS.PIC ]] || e2e_fail "N deleted the map"
e2e_keys F3
wait_for "ARE YOU SURE?"
e2e_type Y
for ((i = 0; i < 50; i++)); do [[ -f $WORK/BANDS.PIC ]] || break; sleep 0.1; done
[[ -f $WORK/BANDS.PIC ]] && e2e_fail "Y kept the map"
e2e_keys Escape
wait_gone "View Stored Graphic Maps" || e2e_fail "the browser stays"
sleep 0.3
# As it was, but for the bar, which stays on choice 3 (rows 4 and 6).
[[ $(e2e_screen | sed '4d;6d') == $(sed '4d;6d' <<<"$menu") ]] ||
  e2e_fail "the main menu did not come back as it was"
e2e_row 6 | grep -qF "VIEW STORED GRAPHICS MAPS" || e2e_fail "the bar left choice 3"
e2e_keys Escape
code=$(e2e_wait_exit 15) || e2e_fail "the program did not end"
[[ $code == 0 ]] || e2e_fail "exit code $code"
echo "stored maps: ok"
