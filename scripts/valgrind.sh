#!/usr/bin/env bash
# Runs the built program under valgrind's memcheck on a full job (a logo, a comment, the sender,
# two receivers with a page each) for a printer of every page format, and fails on any memory
# error or definite leak. Suppressions (scripts/valgrind.supp) cover only the font libraries'
# one-time caches, each with its reason.
#   scripts/valgrind.sh [BUILD_DIR]   (default build; a build without sanitizers)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=$(cd "${1:-build}/bin" && pwd)
command -v valgrind >/dev/null || { echo "FAILED: valgrind is not installed"; exit 1; }

root=$(mktemp -d /tmp/makecover-valgrind-XXXXXX)
trap 'rm -rf "$root"' EXIT
export MAKECOVER_ROOT=$root MAKECOVER_TEST_LOCAL_TIME="2026-12-31 05:03:09"
unset TMPDIR

formats=(tiff-g4 tiff-g3 png png-colour pdf ps records)
for format in "${formats[@]}"; do
  if [[ $format == png-colour ]]; then
    printf '[%s]\nDriver=VZ 5220DX (FAX) Driver\nFormat=png\nColor=1\n' "$format"
  else
    printf '[%s]\nDriver=VZ 5220DX (FAX) Driver\nFormat=%s\n' "$format" "$format"
  fi
done >"$root/printers.ini"
python3 scripts/make_logo.py "$root/logo.bmp"

failed=0
for format in "${formats[@]}"; do
  "$bin/makecover-job" write --printer "$format" --paper A4 --resolution 196 --style 2 \
    --logo "$root/logo.bmp" --logo-scale 50 --comment "Quotation attached" \
    --sender-name "Ada Lovelace" --sender-company "Analytical Engines" --sender-fax "+44 1" \
    --receivers --page-per-receiver --receiver "Bob=+1 555 0100" --receiver "Eve=+1 555 0101" \
    >/dev/null
  log=$root/valgrind-$format.log
  if ! timeout 300 valgrind --quiet --error-exitcode=99 --leak-check=full \
    --show-leak-kinds=definite --errors-for-leak-kinds=definite \
    --suppressions=scripts/valgrind.supp --log-file="$log" \
    "$bin/makecover" "$format!VZ 5220DX (FAX) Driver"; then
    echo "valgrind: $format: memory errors or leaks:"
    cat "$log"
    failed=1
    continue
  fi
  echo "valgrind: $format: no errors, no definite leaks"
done
[[ $(find "$root/Temp" -name 'CP_*.tmp1' | wc -l) -eq $((2 * ${#formats[@]})) ]] || {
  echo "valgrind: FAILED: not every run spooled its two pages"
  failed=1
}
exit $failed
