#!/bin/bash
# End-to-end tests of the Windows program under Wine: job files in %APPDATA%, a run of
# makecover.exe on the printer Fax1 as the fax driver starts it, then the registry values, the
# temporary files and the spooled PostScript pages (read back with ghostscript).
#
#   e2e.sh BIN_DIR LINUX_BIN_DIR [MSI VERSION]   (WINEPREFIX set up, setup_printer.exe already run)
#
# With MSI (the Windows Installer package of BIN_DIR's files) and its VERSION, the package is
# also installed with msiexec /i /qn, the installed program prints a job from its own folder,
# and msiexec /x /qn removes the package again, folder and uninstall entry.
#
# BIN_DIR holds makecover.exe, hold.exe, page_calls.exe, QEVAREC.DLL, QEVBREC.DLL and
# makecover.INI; LINUX_BIN_DIR the Linux build's makecover and makecover-job, whose pages of the
# same jobs the Windows pages are held to. Exits 1 when a check fails or the checks cannot run (a
# program or tool missing, no Wine folders).
set -u
bin=$(cd "$1" && pwd)
linux_bin=$(cd "${2:-/nonexistent}" 2>/dev/null && pwd)
here=$(cd "$(dirname "$0")" && pwd)
: "${WINEPREFIX:?WINEPREFIX must name the test prefix}"
export WINEDEBUG=-all
key='HKCU\SoftWare\ORVEL\Fax1'
driver_a='VZ 5220DX (FAX) Driver'   # served by QEVAREC.DLL
driver_b='Some Other (FAX) Driver'  # any unknown driver: QEVBREC.DLL

for program in "$bin/makecover.exe" "$bin/hold.exe" "$bin/page_calls.exe" \
  "$linux_bin/makecover" "$linux_bin/makecover-job"; do
  if [ ! -f "$program" ]; then
    echo "windows e2e: FAILED: $program is not built"
    exit 1
  fi
done
for tool in wine winepath gs python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "windows e2e: FAILED: $tool is not installed"
    exit 1
  fi
done
if [ ! -f "$bin/makecover.INI" ] && [ -f "$here/../../templates/makecover.INI" ]; then
  cp "$here/../../templates/makecover.INI" "$bin/"
fi
cp "$bin/makecover.INI" "$bin/page_calls.INI"  # a program's template is named after it

unix_path() { winepath -u "$(wine cmd /c "echo $1" | tr -d '\r')" 2>/dev/null; }
appdata=$(unix_path '%APPDATA%')
temp=$(unix_path '%TEMP%')
if [ -z "$appdata" ] || [ -z "$temp" ] || ! mkdir -p "$appdata" "$temp"; then
  echo "windows e2e: FAILED: no application-data or temporary folder in the prefix" \
    "(APPDATA '$appdata', TEMP '$temp')"
  exit 1
fi

failures=0
current=""
fail() {
  echo "FAIL [$current]: $*"
  failures=$((failures + 1))
}

# The value's data as hex, or "absent".
reg_value() {
  local line
  line=$(wine reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | awk -v n="$1" '$1 == n {print $3}')
  if [ -n "$line" ]; then echo "$line"; else echo absent; fi
}
zeros260=$(printf '0%.0s' $(seq 520))

# Starts makecover as the driver does: the tail "Printer!Driver" goes in as separate words, so
# that Wine puts no quotes around it in the command line.
run_cover() {
  # shellcheck disable=SC2086
  (cd "$bin" && wine makecover.exe $1)
  local rc=$?
  [ "$rc" -eq 0 ] || fail "exit code $rc, not 0"
}

fresh() {
  current=$1
  wine reg delete "$key" /f >/dev/null 2>&1
  rm -f "$temp"/CP_* "$appdata"/Fax1-*
}

count() { find "$temp" -maxdepth 1 -name "$1" | wc -l; }

# Checks one spooled page file: PostScript that ghostscript renders as exactly one page, whose
# text (ghostscript's text extraction) holds each of the further arguments.
check_page() {
  local file=$1 boxes text expected
  shift
  head -c 4 "$file" | grep -q '%!PS' || fail "$(basename "$file") is not PostScript"
  boxes=$(gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=bbox "$file" 2>&1 | grep '^%%BoundingBox')
  [ "$(grep -c . <<<"$boxes")" -eq 1 ] || fail "$(basename "$file") has not exactly one page"
  text=$(gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=txtwrite -sOutputFile=- "$file" 2>/dev/null)
  for expected in "$@"; do
    grep -qF -- "$expected" <<<"$text" || fail "$(basename "$file") does not show \"$expected\""
  done
}

# The text of a spooled page file (ghostscript's text extraction).
page_text() {
  gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=txtwrite -sOutputFile=- "$1" 2>/dev/null
}

# Checks that the page's text matches each of the further arguments, extended regular
# expressions (text extraction may widen a blank between two words into several).
check_page_matches() {
  local file=$1 text pattern
  shift
  text=$(page_text "$file")
  for pattern in "$@"; do
    grep -qE -- "$pattern" <<<"$text" || fail "$(basename "$file") does not match /$pattern/"
  done
}

# The labelled sender lines of write_job.py's sender and a date line, with the labels of the
# library that serves the driver: "a" for QEVAREC.DLL, "b" for QEVBREC.DLL.
check_sender_and_date() {
  local file=$1 phone=Phone: fax=Fax:
  if [ "$2" = b ]; then
    phone=Tel:
    fax='Fax No\.:'
  fi
  check_page_matches "$file" "Name: +Sender Person" "Company: +Sender Company" \
    "Department: +Sales" "$phone +\+49 30 555 1000" "$fax +\+49 30 555 1001" \
    "E-mail: +sender@example\.com" "Date: +[^ ]*[0-9][^ ]* +[^ ]*[0-9]:[0-9][0-9]"
}

# The receivers (write_job.py's numbers) whose names the page shows, in order; "<k>-no-fax" for
# one shown without its fax number.
receivers_on_page() {
  local text k shown=""
  text=$(page_text "$1")
  for k in 1 2 3 4 5 6 7 8 9; do
    grep -qE "Name: +Receiver$k Name" <<<"$text" || continue
    if grep -qE "Fax( No\.)?: +\+49 30 555 000$k" <<<"$text"; then
      shown="$shown $k"
    else
      shown="$shown $k-no-fax"
    fi
  done
  echo "${shown# }"
}

# A run that printed: the guard is free again, no name stays published, every temporary file
# is empty and has one spooled page beside it.
check_printed() {
  local pages=$1
  [ "$(reg_value DoingCP)" = 00 ] || fail "DoingCP is $(reg_value DoingCP), not 00"
  [ "$(reg_value CurrentCoverPageFilesName)" = "$zeros260" ] ||
    fail "CurrentCoverPageFilesName is not 260 zero bytes"
  [ "$(count 'CP_*.tmp')" -eq "$pages" ] || fail "$(count 'CP_*.tmp') CP_*.tmp files, not $pages"
  [ "$(count 'CP_*.tmp1')" -eq "$pages" ] || fail "$(count 'CP_*.tmp1') spooled files, not $pages"
  local name
  for name in "$temp"/CP_*.tmp; do
    [ -e "$name" ] || continue
    [ -s "$name" ] && fail "$(basename "$name") is not empty"
    [ -f "${name}1" ] || fail "$(basename "$name") has no spooled page ${name##*/}1"
  done
}

# --- One page per receiver ---------------------------------------------------------------------
fresh "one page per receiver"
python3 "$here/write_job.py" "$appdata" Fax1 --receivers 3 --per-receiver --sender-on --date-on \
  --comment "Please find the quotation attached"
run_cover "Fax1!$driver_a"
check_printed 3
seen=""
for page in "$temp"/CP_*.tmp1; do
  [ -e "$page" ] || continue
  check_page "$page" TELEFAX "Please find the quotation attached"
  check_sender_and_date "$page" a
  shown=$(receivers_on_page "$page")
  [[ "$shown" =~ ^[0-9]$ ]] || fail "$(basename "$page") shows receivers '$shown', not exactly one"
  seen="$seen $shown"
done
[ "$(tr ' ' '\n' <<<"$seen" | sort | tr '\n' ' ' | xargs)" = "1 2 3" ] ||
  fail "the pages show receivers '$seen', not 1, 2 and 3 once each"

# --- One page for all, with each label library ---------------------------------------------------
for driver in "$driver_a" "$driver_b"; do
  library=a
  [ "$driver" = "$driver_b" ] && library=b
  fresh "one page for all, $driver"
  python3 "$here/write_job.py" "$appdata" Fax1 --receivers 2 --sender-on --date-on --style 3 \
    --comment "Two receivers on one page"
  run_cover "Fax1!$driver"
  check_printed 1
  for page in "$temp"/CP_*.tmp1; do
    [ -e "$page" ] || continue
    check_page "$page" FACSIMILE "Two receivers on one page"
    check_sender_and_date "$page" "$library"
    shown=$(receivers_on_page "$page")
    [ "$shown" = "1 2" ] || fail "$(basename "$page") shows receivers '$shown', not 1 and 2"
  done
done

# --- Refusals: a run under way, unusable settings, an empty tail -------------------------------
# DoingCP left at 1 by a run that died: nobody holds the run's lock, so the guard is taken over.
fresh "guard left behind by a dead run"
python3 "$here/write_job.py" "$appdata" Fax1 --receivers 1
wine reg add "$key" /v DoingCP /t REG_BINARY /d 01 /f >/dev/null
run_cover "Fax1!$driver_a"
check_printed 1

# A run under way holds the lock and DoingCP is 1: the new run is refused and touches nothing.
fresh "run under way"
python3 "$here/write_job.py" "$appdata" Fax1 --receivers 1
wine reg add "$key" /v DoingCP /t REG_BINARY /d 01 /f >/dev/null
wine reg add "$key" /v CurrentCoverPageFilesName /t REG_BINARY /d 4142 /f >/dev/null
# shellcheck disable=SC2086
(cd "$bin" && wine hold.exe guard Fax1 makecover.exe Fax1!$driver_a)
rc=$?
[ "$rc" -eq 0 ] || fail "exit code $rc, not 0"
[ "$(reg_value DoingCP)" = 01 ] || fail "DoingCP is $(reg_value DoingCP), not 01"
[ "$(reg_value CurrentCoverPageFilesName)" = 4142 ] || fail "CurrentCoverPageFilesName changed"
[ "$(count 'CP_*')" -eq 0 ] || fail "temporary files were made"

# A run that prints nothing says why in one line of debug output, which Wine shows on its
# debugstr channel: the Windows backend sends it through the real OutputDebugStringA.
debug_line() { # the debug output of a run with the tail $1
  # shellcheck disable=SC2086
  (cd "$bin" && WINEDEBUG=-all,+debugstr wine makecover.exe $1 2>&1 >/dev/null) | tr -d '\r' |
    sed -n 's/^.*:debugstr:OutputDebugStringA "\(.*\)\\n"$/\1/p'
}
fresh "debug output of runs that print nothing"
[ "$(debug_line "")" = "makecover: no command-line tail (Printer!Driver): nothing printed" ] ||
  fail "an empty tail's debug output is '$(debug_line "")'"
[ "$(debug_line "Fax1!$driver_a")" = "makecover: no job settings file for the printer: nothing printed" ] ||
  fail "a missing job file's debug output is '$(debug_line "Fax1!$driver_a")'"

# Another user can work the lock's name out and make it first: made beforehand with a null DACL
# and held, it is not the user's lock, and the run prints as if there were none.
fresh "lock name made first by someone else"
python3 "$here/write_job.py" "$appdata" Fax1 --receivers 1
# shellcheck disable=SC2086
(cd "$bin" && wine hold.exe squat Fax1 makecover.exe Fax1!$driver_a)
rc=$?
[ "$rc" -eq 0 ] || fail "exit code $rc, not 0"
check_printed 1

# The lock is named after the key as the registry folds it (letters above ASCII too, in the
# system code page) and after the user, not the session: a run held under another spelling of the
# printer's key is a run under way for this one.
# Its hash is FNV-1a of the folded key in UTF-8, as the Linux build makes it (the Linux test of
# the lock name pins the same values).
for printer in Fax1 "$(printf 'fax\u00e4')" "$(printf 'B\u00fcro \u00e9t\u00e9')"; do
  current="the lock is the user's across sessions, printer $printer"
  hash=$(python3 -c 'import sys
h = 0xcbf29ce484222325
for b in ("SOFTWARE\\ORVEL\\" + sys.argv[1].upper()).encode():
    h = (h ^ b) * 0x100000001b3 % 2**64
print("%016x" % h)' "$printer")
  lock_name=$(cd "$bin" && wine hold.exe name "$printer" | tr -d '\r')
  [[ $lock_name =~ ^Global\\makecover-guard-S-1-5-[0-9-]+-$hash$ ]] ||
    fail "the run guard's lock is '$lock_name', not Global\\makecover-guard-<user SID>-$hash"
done
for spellings in "FAX1 Fax1" "FAX\u00c4 fax\u00e4"; do
  read -r held printer <<<"$(printf "$spellings")"
  current="run under way, lock held as $held, run for $printer"
  printer_key="HKCU\\SoftWare\\ORVEL\\$printer"
  wine reg delete "$printer_key" /f >/dev/null 2>&1
  rm -f "$temp"/CP_*
  wine reg add "$printer_key" /v DoingCP /t REG_BINARY /d 01 /f >/dev/null
  (cd "$bin" && wine hold.exe guard "$held" makecover.exe "$printer!$driver_a")
  rc=$?
  [ "$rc" -eq 0 ] || fail "exit code $rc, not 0"
  doing=$(wine reg query "$printer_key" /v DoingCP 2>/dev/null | tr -d '\r' |
    awk '$1 == "DoingCP" {print $3}')
  [ "$doing" = 01 ] || fail "DoingCP is '$doing', not 01: the run did not see the lock"
  [ "$(count 'CP_*')" -eq 0 ] || fail "temporary files were made"
  wine reg delete "$printer_key" /f >/dev/null 2>&1
done

# The driver's components hold the job file open without sharing: the file counts as missing.
fresh "job file held open"
python3 "$here/write_job.py" "$appdata" Fax1 --receivers 1
# shellcheck disable=SC2086
(cd "$bin" && wine hold.exe file "$(winepath -w "$appdata/Fax1-FAX_INFO.dat" 2>/dev/null)" \
  makecover.exe Fax1!$driver_a)
rc=$?
[ "$rc" -eq 0 ] || fail "exit code $rc, not 0"
[ "$(reg_value DoingCP)" = 00 ] || fail "DoingCP is $(reg_value DoingCP), not 00"
[ "$(count 'CP_*')" -eq 0 ] || fail "temporary files were made"

for settings in "--style 0" "--size 2003" "--size 2005"; do
  fresh "unusable settings $settings"
  # shellcheck disable=SC2086
  python3 "$here/write_job.py" "$appdata" Fax1 --receivers 1 $settings
  run_cover "Fax1!$driver_a"
  [ "$(reg_value DoingCP)" = 00 ] || fail "DoingCP is $(reg_value DoingCP), not 00"
  [ "$(reg_value CurrentCoverPageFilesName)" = "$zeros260" ] ||
    fail "CurrentCoverPageFilesName is not 260 zero bytes"
  [ "$(count 'CP_*')" -eq 0 ] || fail "temporary files were made"
done

fresh "empty tail"
python3 "$here/write_job.py" "$appdata" Fax1 --receivers 1
run_cover ""
[ "$(reg_value DoingCP)" = absent ] || fail "the registry was touched"
[ "$(count 'CP_*')" -eq 0 ] || fail "temporary files were made"

# --- The Windows page held to the Linux page ------------------------------------------------------
# A few styles with a logo (placed in other corners), a comment, the sender and three receivers:
# the Linux build prints each job as `records` and as `png`; page_calls.exe runs the Windows
# program's own entry on the same job files, once through the Wine printer (a PostScript page at
# the job's 200 dpi) and once onto a 1-bit DIB section, noting the drawing calls with the answers
# of Wine's GDI. compare_pages.py holds them to each other.
compare_work=$(mktemp -d)
python3 "$here/../../scripts/make_logo.py" "$compare_work/logo.bmp" >/dev/null
for layout in "1 100 0 50" "3 0 100 100" "6 50 50 75"; do
  read -r style logo_x logo_y logo_scale <<<"$layout"
  current="Windows page against the Linux page, style $style"
  linux_root=$compare_work/root-$style
  mkdir -p "$linux_root"
  (cd "$compare_work" && MAKECOVER_ROOT=$linux_root "$linux_bin/makecover-job" write \
    --printer Fax1 --paper A4 --resolution 200 --style "$style" --logo logo.bmp \
    --logo-scale "$logo_scale" --logo-x "$logo_x" --logo-y "$logo_y" --no-date \
    --sender-name "Ada Lovelace" --sender-company "Analytical Engines Ltd" \
    --sender-phone "+44 20 7946 0000" --sender-email "ada@example.com" \
    --comment "Please find the quotation attached." \
    --receiver "Charles Babbage=+44 20 7946 0001" --receiver "Mary Somerville=+44 20 7946 0002" \
    --receiver "John Herschel=+44 20 7946 0003" >/dev/null) || fail "makecover-job failed"
  for format in records png; do
    printf '[Fax1]\nDriver=%s\nFormat=%s\n' "$driver_a" "$format" >"$linux_root/printers.ini"
    rm -f "$linux_root"/Temp/CP_*
    (cd "$compare_work" && unset TMPDIR && MAKECOVER_ROOT=$linux_root "$linux_bin/makecover" \
      "Fax1!$driver_a") || fail "the Linux makecover failed"
    page=$(find "$linux_root/Temp" -name 'CP_*.tmp1' | head -1)
    [ -n "$page" ] && cp "$page" "$compare_work/linux-$style.$format" ||
      fail "the Linux build printed no $format page"
  done
  fresh "$current"
  cp "$linux_root"/AppData/Fax1-*.dat "$appdata/"
  calls=$(winepath -w "$compare_work/windows-$style.json" 2>/dev/null)
  dib_calls=$(winepath -w "$compare_work/windows-dib-$style.json" 2>/dev/null)
  bits=$(winepath -w "$compare_work/windows-$style.pbm" 2>/dev/null)
  # shellcheck disable=SC2086
  (cd "$compare_work" && wine "$bin/page_calls.exe" spool "$calls" Fax1!$driver_a) ||
    fail "page_calls.exe spool failed"
  page=$(find "$temp" -maxdepth 1 -name 'CP_*.tmp1' | head -1)
  [ -n "$page" ] || fail "the Windows program spooled no page"
  width=$(grep -o '"width":[0-9]*' "$compare_work/linux-$style.records" | head -1 | cut -d: -f2)
  height=$(grep -o '"height":[0-9]*' "$compare_work/linux-$style.records" | head -1 | cut -d: -f2)
  # shellcheck disable=SC2086
  (cd "$compare_work" && wine "$bin/page_calls.exe" dib "$dib_calls" "$bits" "$width" "$height" \
    Fax1!$driver_a) || fail "page_calls.exe dib failed"
  python3 "$here/compare_pages.py" layout "$compare_work/linux-$style.records" \
    "$compare_work/windows-$style.json" "${page:-/nonexistent}" || fail "the PostScript page differs"
  python3 "$here/compare_pages.py" layout "$compare_work/linux-$style.records" \
    "$compare_work/windows-dib-$style.json" "${page:-/nonexistent}" >/dev/null ||
    fail "the calls on the DIB section differ from the printer's"
  python3 "$here/compare_pages.py" pixels "$compare_work/linux-$style.records" \
    "$compare_work/linux-$style.png" "$compare_work/windows-$style.pbm" ||
    fail "the DIB section's page differs from the Linux png page"
done
rm -rf "$compare_work"

# --- Load: many runs for one printer started at once ---------------------------------------------
# Eight runs together; the job has two pages. Every run that took the guard spooled both pages (an
# even count, at least two), its pages never overlap another's (a page's name is made only after
# the printer's previous page was spooled), and the guard ends free. One printer only: Wine's
# spooler loses print jobs when two processes spool at the same time (seen here: with two printers
# printing at once, each process's second job is never written, on Windows the spooler keeps both),
# so runs for several printers at once are tested on Linux only (tests/e2e/load_e2e_test.cpp).
current="eight runs at once"
rm -f "$temp"/CP_* "$appdata"/Fax*-*
load_printers="Fax1"
for printer in $load_printers; do
  [ "$printer" = Fax1 ] || wine "$bin/setup_printer.exe" "$printer" >/dev/null 2>&1 ||
    fail "setup_printer.exe $printer failed"
  wine reg delete "HKCU\\SoftWare\\ORVEL\\$printer" /f >/dev/null 2>&1
  python3 "$here/write_job.py" "$appdata" "$printer" --receivers 2 --per-receiver \
    --comment "Load $printer"
done
pids=()
for run in 1 2 3 4 5 6 7 8; do
  for printer in $load_printers; do
    # shellcheck disable=SC2086
    (cd "$bin" && exec wine makecover.exe $printer!$driver_a) &
    pids+=($!)
  done
done
for pid in "${pids[@]}"; do
  wait "$pid" || fail "a run exited with $?, not 0"
done
for printer in $load_printers; do
  pages=()
  for page in "$temp"/CP_*.tmp1; do
    [ -e "$page" ] || continue
    page_text "$page" | grep -q "Load $printer\b" && pages+=("$page")
  done
  [ "${#pages[@]}" -ge 2 ] && [ $((${#pages[@]} % 2)) -eq 0 ] ||
    fail "$printer: ${#pages[@]} pages, not whole jobs of two"
  # name made, page spooled: in order of the names' making, each page starts after the last ended
  last_end=0
  while read -r made name; do
    [ "$made" \> "$last_end" ] || [ "$made" = "$last_end" ] ||
      fail "$printer: $(basename "$name") was made while its printer's previous page was spooling"
    last_end=$(stat -c %.9Y "${name}1")
  done < <(for page in "${pages[@]}"; do stat -c '%.9Y %n' "${page%1}"; done | sort)
  printer_key="HKCU\\SoftWare\\ORVEL\\$printer"
  doing=$(wine reg query "$printer_key" /v DoingCP 2>/dev/null | tr -d '\r' | awk '$1 == "DoingCP" {print $3}')
  [ "$doing" = 00 ] || fail "$printer: DoingCP is '$doing', not 00"
done

# --- The Windows Installer package: installed, used, removed ------------------------------------
if [ -n "${3:-}" ]; then
  msi=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
  version=${4:?e2e.sh: the version of the package is missing}
  fresh "installed from the Windows Installer package"
  uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
  installed_entry() { # the package's uninstall key, as "reg query" names it
    local k
    for k in $(wine reg query "$uninstall_key" 2>/dev/null | tr -d '\r' | grep -o '{[0-9A-Fa-f-]*}$'); do
      wine reg query "$uninstall_key\\$k" /v DisplayName 2>/dev/null | tr -d '\r' |
        grep -q 'DisplayName.* makecover$' && echo "$uninstall_key\\$k"
    done
  }
  program_files=$(unix_path '%ProgramFiles%')
  folder=$program_files/makecover
  if ! wine msiexec /i "$(winepath -w "$msi")" /qn; then
    fail "msiexec /i $(basename "$msi") failed"
  else
    for file in makecover.exe makecover.INI QEVAREC.DLL QEVBREC.DLL; do
      cmp -s "$folder/$file" "$bin/$file" || fail "$file is not installed in $folder as built"
    done
    entry=$(installed_entry)
    if [ -z "$entry" ]; then
      fail "no uninstall entry named makecover"
    else
      shown=$(wine reg query "$entry" /v DisplayVersion 2>/dev/null | tr -d '\r' |
        awk '$1 == "DisplayVersion" {print $3}')
      [ "$shown" = "$version" ] || fail "the uninstall entry shows version '$shown', not $version"
    fi
    python3 "$here/write_job.py" "$appdata" Fax1 --receivers 1 --sender-on --date-on \
      --comment "Installed program"
    # shellcheck disable=SC2086
    (cd "$folder" && wine makecover.exe Fax1!$driver_a) || fail "the installed program exited $?"
    check_printed 1
    for page in "$temp"/CP_*.tmp1; do
      [ -e "$page" ] || continue
      check_page "$page" TELEFAX "Installed program"
      check_sender_and_date "$page" a
    done
    wine msiexec /x "$(winepath -w "$msi")" /qn || fail "msiexec /x $(basename "$msi") failed"
    [ ! -e "$folder" ] || fail "$folder is still there after msiexec /x: $(ls "$folder" | xargs)"
    [ -z "$(installed_entry)" ] || fail "the uninstall entry is still there after msiexec /x"
  fi
fi

if [ "$failures" -eq 0 ]; then
  echo "windows e2e: all checks passed"
else
  echo "windows e2e: $failures checks failed"
  exit 1
fi
