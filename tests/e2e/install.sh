#!/usr/bin/env bash
# The real installer under tmux: installs the built install set into a fresh
# home folder (C:\VELTRANO is ~/VELTRANO), shows the closing text, then the
# installed program starts through its launcher to the main menu and Esc
# ends it with exit code 0.
# Usage: install.sh <build dir>
set -u

BUILD=$(cd "${1:?build directory}" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/lib.sh"

DISKETTE="$BUILD/diskette"
[ -x "$DISKETTE/VSETUP.EXE" ] || { echo "FAIL: no install set at $DISKETTE"; exit 1; }

# Both programs name their own release and the same product version.
setup_version=$("$DISKETTE/VSETUP.EXE" --version)
program_version=$("$DISKETTE/VELTRAN.EXE" --version)
[[ $setup_version =~ ^vsetup\ 2\.2a\ \((VELTRAN [0-9.]+)\)$ ]] ||
  e2e_fail "vsetup --version: $setup_version"
[[ $program_version == "veltran 2.2b (${BASH_REMATCH[1]})" ]] ||
  e2e_fail "veltran --version: $program_version, vsetup's: $setup_version"

"$DISKETTE/VSETUP.EXE" --help | grep -qF "VELTRANO/VELTRANO.BAT" ||
  e2e_fail "vsetup --help does not say how to start the installed copy"

HOMEDIR="$E2E_DIR/home"
mkdir -p "$HOMEDIR"
# A clean environment: no host settings of the user, the home folder as C:.
CLEAN=(env -i HOME="$HOMEDIR" PATH="$PATH" TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8)

E2E_SESSION=setup E2E_CWD="$HOMEDIR" e2e_start "${CLEAN[@]}" "$DISKETTE/VSETUP.EXE" ||
  e2e_fail "vsetup did not start"
E2E_SESSION=setup
e2e_wait_for "Enter your Source and Destination Drives for Installation" || e2e_fail "no form"
e2e_keys Enter # source A, on to the destination
e2e_wait_for "you would like your Veltrano files to be" || e2e_fail "no destination help"
e2e_keys Enter
e2e_wait_for "Do you want to Continue?" || e2e_fail "no continue question"
e2e_type y
e2e_wait_for "Installation Complete" 60 || e2e_fail "the installation did not complete"
e2e_wait_for "then type: CD C:\\VELTRANO and Press ENTER or RETURN." || e2e_fail "no closing text"
e2e_wait_for "Press any Key To Exit" || e2e_fail "no exit line"
e2e_keys Space
code=$(e2e_wait_exit) || e2e_fail "vsetup did not end"
[ "$code" = 0 ] || e2e_fail "vsetup exit code $code"

DEST="$HOMEDIR/VELTRANO"
for f in VELTRANO.BAT VELTRANO.HP1 VELTRANO.HP2 VELTRANO.HP3 VELTRANO.HP4 VELTRANO.HP5 \
  VELTRAN.EXE CONFIG.FIL READ.ME VSETUP.EXE VIREV00.CTB VIREV01.CTB VIREV03.CTB \
  VIREV05.CTB VIREV06.CTB VIREV07.CTB EGAVGA.BGI LITT.CHR; do
  cmp -s "$DISKETTE/$f" "$DEST/$f" || e2e_fail "$f not copied whole"
done
for f in VELTRANO.BAT VELTRAN.EXE VSETUP.EXE; do
  [ -x "$DEST/$f" ] || e2e_fail "$f lost its executable mode"
done

# The installed program through its launcher, from the home folder.
E2E_SESSION=launch E2E_CWD="$HOMEDIR" e2e_start "${CLEAN[@]}" "$DEST/VELTRANO.BAT" ||
  e2e_fail "the launcher did not start"
E2E_SESSION=launch
e2e_wait_for "Main Menu" 20 || e2e_fail "no main menu"
e2e_keys Escape
code=$(e2e_wait_exit) || e2e_fail "veltran did not end on Esc"
[ "$code" = 0 ] || e2e_fail "veltran exit code $code"
echo "PASS"
