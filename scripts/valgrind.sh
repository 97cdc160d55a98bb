#!/usr/bin/env bash
# Runs the built program under valgrind's memcheck on a full job (a logo, a comment, the sender,
# two receivers with a page each) for a printer of every page format, all formats at once, and
# fails on any memory error or definite leak, or a run that did not spool its two pages.
# Suppressions (scripts/valgrind.supp) cover only the font libraries' one-time caches, each with
# its reason.
#   scripts/valgrind.sh [BUILD_DIR]   (default build; a build without sanitizers)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=$(cd "${1:-build}/bin" && pwd)
command -v valgrind >/dev/null || { echo "FAILED: valgrind is not installed"; exit 1; }

work=$(mktemp -d /tmp/makecover-valgrind-XXXXXX)
trap 'rm -rf "$work"' EXIT
export MAKECOVER_TEST_LOCAL_TIME="2026-12-31 05:03:09"
unset TMPDIR
python3 scripts/make_logo.py "$work/logo.bmp"

# One format's job in a root of its own: the job files, then the program under memcheck. Its
# report goes to <root>/valgrind.log, its result to <root>/result.
run_format() {
  local format=$1 root=$work/$1
  mkdir -p "$root"
  if [[ $format == png-colour ]]; then
    printf '[%s]\nDriver=VZ 5220DX (FAX) Driver\nFormat=png\nColor=1\n' "$format"
  else
    printf '[%s]\nDriver=VZ 5220DX (FAX) Driver\nFormat=%s\n' "$format" "$format"
  fi >"$root/printers.ini"
  export MAKECOVER_ROOT=$root
  "$bin/makecover-job" write --printer "$format" --paper A4 --resolution 196 --style 2 \
    --logo "$work/logo.bmp" --logo-scale 50 --comment "Quotation attached" \
    --sender-name "Ada Lovelace" --sender-company "Analytical Engines" --sender-fax "+44 1" \
    --receivers --page-per-receiver --receiver "Bob=+1 555 0100" --receiver "Eve=+1 555 0101" \
    >/dev/null || { echo "makecover-job failed" >"$root/result"; return; }
  if ! timeout 300 valgrind --quiet --error-exitcode=99 --leak-check=full \
    --show-leak-kinds=definite --errors-for-leak-kinds=definite \
    --suppressions=scripts/valgrind.supp --log-file="$root/valgrind.log" \
    "$bin/makecover" "$format!VZ 5220DX (FAX) Driver"; then
    echo "memory errors or leaks" >"$root/result"
  elif [[ $(find "$root/Temp" -name 'CP_*.tmp1' | wc -l) -ne 2 ]]; then
    echo "not the two pages of the job" >"$root/result"
  else
    echo ok >"$root/result"
  fi
}

# Every format at once, each in its own root; the results in the order of the formats.
formats=(tiff-g4 tiff-g3 g3 png png-colour pdf ps records)
for format in "${formats[@]}"; do run_format "$format" & done
wait
failed=0
for format in "${formats[@]}"; do
  result=$(cat "$work/$format/result" 2>/dev/null || echo "no result")
  if [[ $result == ok ]]; then
    echo "valgrind: $format: no errors, no definite leaks, two pages"
  else
    echo "valgrind: $format: FAILED: $result"
    cat "$work/$format/valgrind.log" 2>/dev/null || true
    failed=1
  fi
done
exit $failed
