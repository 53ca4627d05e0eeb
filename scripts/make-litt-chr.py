#!/usr/bin/env python3
"""Writes platform/LittChrData.inc: the bytes of LITT.CHR, the small stroked
font of the map screens, made from the Hershey simplex glyphs of Debian's
hershey-fonts-data (/usr/share/hershey-fonts/futural.jhf).

The Hershey Fonts were originally created by Dr. A. V. Hershey while working
at the U. S. National Bureau of Standards. The format of the Font data in
this distribution was originally created by James Hurt, Cognition, Inc.,
900 Technology Park Drive, Billerica, MA 01821.

LITT.CHR layout (little-endian):
   0  8 bytes  "VLTCHR2" 0x1A
   8  byte     first character code
   9  byte     number of glyphs N
  10  byte     height of capitals above the baseline (font units)
  11  byte     depth of descenders below the baseline
  12  N words  offset of each glyph from the start of the glyph data
  then per glyph: left and right edge (signed bytes, the advance is their
  difference), then strokes of 3 bytes (op 0 move / 1 line, x, y as signed
  bytes, y upwards from the baseline), ended by 0xFF.
"""
import sys

src = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/hershey-fonts/futural.jhf"
out = sys.argv[2] if len(sys.argv) > 2 else "platform/LittChrData.inc"

# A .jhf record may continue on following lines; the count says how long it is.
text = open(src, encoding="ascii").read().replace("\r", "")
glyphs = []
pos = 0
lines = text.split("\n")
buf = ""
for line in lines:
    buf += line
    if len(buf) < 8:
        continue
    count = int(buf[5:8])
    if len(buf) - 8 < 2 * count:
        continue
    body = buf[8:8 + 2 * count]
    buf = ""
    left = ord(body[0]) - ord("R")
    right = ord(body[1]) - ord("R")
    strokes = []
    pen_up = True
    i = 2
    while i < len(body):
        if body[i:i + 2] == " R":
            pen_up = True
            i += 2
            continue
        x = ord(body[i]) - ord("R")
        y = 9 - (ord(body[i + 1]) - ord("R"))
        strokes.append((0 if pen_up else 1, x, y))
        pen_up = False
        i += 2
    glyphs.append((left, right, strokes))

glyphs = glyphs[:95]  # codes 32..126
data = bytearray()
offsets = []
for left, right, strokes in glyphs:
    offsets.append(len(data))
    data += bytes([left & 0xFF, right & 0xFF])
    for op, x, y in strokes:
        data += bytes([op, x & 0xFF, y & 0xFF])
    data.append(0xFF)
blob = bytearray(b"VLTCHR2\x1a")
blob += bytes([32, len(glyphs), 21, 7])
for o in offsets:
    blob += bytes([o & 0xFF, o >> 8])
blob += data

with open(out, "w") as f:
    f.write("// LITT.CHR, made by scripts/make-litt-chr.py from the Hershey simplex\n")
    f.write("// glyphs. The Hershey Fonts were originally created by Dr. A. V. Hershey\n")
    f.write("// while working at the U. S. National Bureau of Standards. The format of\n")
    f.write("// the Font data in this distribution was originally created by James\n")
    f.write("// Hurt, Cognition, Inc., 900 Technology Park Drive, Billerica, MA 01821.\n")
    f.write("// clang-format off\n")
    for i in range(0, len(blob), 16):
        f.write(" ".join("0x%02X," % b for b in blob[i:i + 16]) + "\n")
    f.write("// clang-format on\n")
print(out, len(blob), "bytes,", len(glyphs), "glyphs")
