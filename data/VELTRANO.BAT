#!/bin/sh
# Starts Veltrano from the folder this launcher is in.
cd "$(dirname "$0")" || exit 1
exec ./VELTRAN.EXE "$@"
