#!/usr/bin/env bash
# Renders every style of the shipped layout template to a PNG page, the way the fax driver
# would start makecover for it, and writes a thumbnail of each to docs/gallery/style-N.png (the
# README shows them). The full pages stay in build-demo/gallery/.
# Usage: scripts/gallery.sh
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/deps.sh --linux-only
cmake -S . -B build-demo -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build-demo -j"$(nproc 2>/dev/null || echo 2)" >/dev/null
bin=$PWD/build-demo/bin
out=$PWD/build-demo/gallery
rm -rf "$out"
mkdir -p "$out" docs/gallery

export MAKECOVER_ROOT=$out/root
unset TMPDIR
mkdir -p "$MAKECOVER_ROOT"
printf '[Fax1]\nDriver=VZ 5220DX (FAX) Driver\nFormat=png\n' >"$MAKECOVER_ROOT/printers.ini"
python3 scripts/make_logo.py "$out/logo.bmp"

for style in 1 2 3 4 5 6 7 8 9; do
  "$bin/makecover-job" write --printer Fax1 --paper A4 --resolution 200 --style "$style" \
    --logo "$out/logo.bmp" --logo-scale 50 --logo-x 100 --logo-y 0 \
    --sender-name "Ada Lovelace" --sender-company "Analytical Engines Ltd" \
    --sender-department "Sales" --sender-phone "+44 20 7946 0000" \
    --sender-fax "+44 20 7946 0009" --sender-email "ada@example.com" \
    --comment "Please find the quotation attached." \
    --receiver "Charles Babbage=+44 20 7946 0001" \
    --receiver "Mary Somerville=+44 20 7946 0002" >/dev/null
  rm -f "$MAKECOVER_ROOT"/Temp/CP_*
  "$bin/makecover" "Fax1!VZ 5220DX (FAX) Driver"
  pages=("$MAKECOVER_ROOT"/Temp/CP_*.tmp1)
  [ -f "${pages[0]}" ] || { echo "style $style: no page was printed" >&2; exit 1; }
  cp "${pages[0]}" "$out/style-$style.png"
  convert "$out/style-$style.png" -resize 330x -colors 16 "docs/gallery/style-$style.png"
  echo "style $style: $out/style-$style.png"
done
