#!/usr/bin/env bash
# Builds makecover, sets up a private root with a fax printer, a job with three receivers (a
# page per receiver), runs makecover the way the fax driver starts it, and shows what it left:
# the registry values and the page files (TIFF G4 fax pages).
# Usage: scripts/demo.sh [ROOT]   (default: build-demo/root, recreated on every run)
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/deps.sh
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
INI

"$bin/makecover-job" write --printer Fax1 --paper A4 --resolution 200 --style 2 \
  --sender-name "Ada Lovelace" --sender-company "Analytical Engines Ltd" \
  --sender-fax "+44 20 7946 0000" --comment "Please find the quotation attached." \
  --receivers --page-per-receiver \
  --receiver "Charles Babbage=+44 20 7946 0001" \
  --receiver "Mary Somerville=+44 20 7946 0002" \
  --receiver "Augustus De Morgan=+44 20 7946 0003"

echo "== makecover \"Fax1!VZ 5220DX (FAX) Driver\""
"$bin/makecover" "Fax1!VZ 5220DX (FAX) Driver"
echo "exit code $?"

echo "== registry"
"$bin/makecover-reg" query 'HKCU\SoftWare\ORVEL\Fax1'

echo "== page files"
shopt -s nullglob
pages=("$root"/Temp/CP_*.tmp1)
for page in "${pages[@]}"; do
  echo "$page"
  tiffinfo "$page" 2>&1 | grep -E "Image Width|Resolution|Compression|Photometric" | sed 's/^/    /'
done
echo "${#pages[@]} cover page(s) written under $root/Temp"
