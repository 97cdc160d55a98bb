#!/usr/bin/env bash
# `cmake --install` into a DESTDIR, then the installed programs run from there: makecover-faxcover
# and makecover find the shipped template and the label libraries in share/makecover (nothing
# lies beside them in bin), and the man pages format without a warning.
#
# Usage: tests/install/install_test.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build}")

fail() {
  echo "install test FAILED: $*" >&2
  exit 1
}

work=$(mktemp -d /tmp/makecover-install-XXXXXX)
trap 'rm -rf "$work"' EXIT
DESTDIR=$work/dest cmake --install "$build" --prefix /usr >"$work/install.log" ||
  fail "cmake --install: $(cat "$work/install.log")"
prefix=$work/dest/usr
for file in bin/makecover bin/makecover-faxcover bin/makecover-job bin/makecover-reg \
  share/makecover/makecover.INI share/makecover/QEVAREC.DLL share/makecover/QEVBREC.DLL \
  share/man/man1/makecover.1.gz share/man/man1/makecover-faxcover.1.gz \
  share/man/man1/makecover-job.1.gz share/man/man1/makecover-reg.1.gz; do
  [[ -f $prefix/$file ]] || fail "$file is not installed"
done
[[ ! -e $prefix/bin/makecover.INI ]] || fail "the template is installed beside the programs"

# The shipped template (style 2's title) and the label library (the "Name:" label) are found.
export MAKECOVER_TEST_LOCAL_TIME="2026-03-04 05:06:07"
page=$(MAKECOVER_FAXCOVER_FORMAT=records MAKECOVER_HYLAFAX_LIBRARY=$work/none \
  "$prefix/bin/makecover-faxcover" -n "+1 555 0100" -t Bob -s a4 --style 2) ||
  fail "the installed makecover-faxcover failed"
grep -q '"text":"TELEFAX"' <<<"$page" || fail "the installed makecover-faxcover lacks the template"
grep -q '"text":"  Name: Bob"' <<<"$page" || fail "the installed makecover-faxcover lacks the labels"
MAKECOVER_HYLAFAX_LIBRARY=$work/none "$prefix/bin/makecover-faxcover" -n 1 -s a4 --format pdf \
  -o "$work/page.pdf" || fail "the installed makecover-faxcover wrote no PDF"
[[ $(head -c 5 "$work/page.pdf") == "%PDF-" ]] || fail "the -o file is no PDF"

export MAKECOVER_ROOT=$work/root
mkdir -p "$MAKECOVER_ROOT"
printf '[Fax1]\nDriver=VZ 5220DX (FAX) Driver\nFormat=records\n' >"$MAKECOVER_ROOT/printers.ini"
"$prefix/bin/makecover-job" write --printer Fax1 --style 2 --receiver "Bob=+1 555 0100" >/dev/null ||
  fail "the installed makecover-job failed"
"$prefix/bin/makecover" "Fax1!VZ 5220DX (FAX) Driver"
page_file=$(ls "$MAKECOVER_ROOT"/Temp/*.tmp1 2>/dev/null | head -1)
[[ -n $page_file ]] || fail "the installed makecover printed no page"
grep -q '"text":"TELEFAX"' "$page_file" || fail "the installed makecover lacks the template"
grep -q '"text":"  Name: Bob"' "$page_file" || fail "the installed makecover lacks the labels"

version=$(sed -n 's/^#define MAKECOVER_VERSION "\(.*\)"$/\1/p' "$build/generated/makecover_version.h")
for page in "$prefix"/share/man/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [[ -z $warnings ]] || fail "$(basename "$page"): $warnings"
  # The page's footer names the project's version.
  zcat "$page" | head -1 | grep -qF "\"makecover $version\"" ||
    fail "$(basename "$page") does not name makecover $version"
done
for program in makecover-faxcover makecover-job makecover-reg; do
  [[ $("$prefix/bin/$program" --version) == "$program $version" ]] ||
    fail "the installed $program --version does not say $version"
done
echo "install test: cmake --install into a DESTDIR gives programs that find their template and labels"
