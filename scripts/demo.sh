#!/usr/bin/env bash
# Builds makecover, sets up a private root with two fax printers (one writing TIFF G4 fax pages,
# one PNG pages), writes a job with a logo, a comment, the sender and three receivers (a page per
# receiver), runs makecover the way the fax driver starts it, and shows what it left: the
# registry values and the page files.
# Usage: scripts/demo.sh [ROOT]   (default: build-demo/root, recreated on every run)
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/deps.sh --linux-only
cmake -S . -B build-demo -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build-demo -j"$(nproc 2>/dev/null || echo 2)" >/dev/null
bin=$PWD/build-demo/bin

root=${1:-$PWD/build-demo/root}
rm -rf "$root"
mkdir -p "$root"
root=$(cd "$root" && pwd)
export MAKECOVER_ROOT=$root
unset TMPDIR

cat >"$root/printers.ini" <<'INI'
[Fax1]
Driver=VZ 5220DX (FAX) Driver
Format=tiff-g4

[Fax1 PNG]
Driver=VZ 5220DX (FAX) Driver
Format=png
INI
python3 scripts/make_logo.py "$root/logo.bmp"

for printer in "Fax1" "Fax1 PNG"; do
  "$bin/makecover-job" write --printer "$printer" --paper A4 --resolution 200 --style 2 \
    --logo "$root/logo.bmp" --logo-scale 50 --logo-x 100 --logo-y 0 \
    --sender-name "Ada Lovelace" --sender-company "Analytical Engines Ltd" \
    --sender-department "Sales" --sender-phone "+44 20 7946 0000" \
    --sender-fax "+44 20 7946 0009" --sender-email "ada@example.com" \
    --comment "Please find the quotation attached." \
    --receivers --page-per-receiver \
    --receiver "Charles Babbage=+44 20 7946 0001" \
    --receiver "Mary Somerville=+44 20 7946 0002" \
    --receiver "Augustus De Morgan=+44 20 7946 0003"

  echo "== makecover \"$printer!VZ 5220DX (FAX) Driver\""
  "$bin/makecover" "$printer!VZ 5220DX (FAX) Driver"
  echo "exit code $?"
  echo "== registry"
  "$bin/makecover-reg" query "HKCU\\SoftWare\\ORVEL\\$printer"
done

echo "== page files"
shopt -s nullglob
pages=("$root"/Temp/CP_*.tmp1)
for page in "${pages[@]}"; do
  echo "$page"
  if tiffinfo "$page" >/dev/null 2>&1; then
    tiffinfo "$page" 2>&1 | grep -E "Image Width|Resolution|Compression|Photometric" |
      sed 's/^/    /'
  else
    file "$page" | sed 's/^[^:]*: /    /'
  fi
done
echo "${#pages[@]} cover page(s) written under $root/Temp"
