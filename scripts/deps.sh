#!/bin/sh
# Installs the Debian packages needed to build, run and test (as root).
set -e
PKGS="build-essential cmake pkg-config libncurses-dev libpng-dev libchafa-dev libglib2.0-dev libgtest-dev libgmock-dev libbenchmark-dev tmux procps python3 clang-format libgeo-metar-perl ser2net"
missing=""
for p in $PKGS; do
  dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
done
if [ -n "$missing" ]; then
  if [ "$(id -u)" != 0 ]; then
    echo "missing packages:$missing (run as root or install them)" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq $missing
fi
