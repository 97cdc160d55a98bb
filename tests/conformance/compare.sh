#!/bin/sh
# Compares the probe's lines from the Linux build ($1) with those from the Windows build under
# Wine ($2). Where Wine is known to differ from Windows (wine_deviations.txt), the Linux line and
# the Wine line must each be the one listed; every other line must be the same on both sides.
# Prints what differs and exits 1 when anything does.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
[ $# -eq 2 ] || { echo "usage: compare.sh LINUX_OUTPUT WINE_OUTPUT" >&2; exit 2; }
wine=$(mktemp)
normalised=$(mktemp)
trap 'rm -f "$wine" "$normalised"' EXIT
tr -d '\r' <"$2" >"$wine"

# The Wine lines of listed deviations become their Linux lines, once each side is checked.
status=0
awk -v out="$normalised" '
  function name_of(line) { sub(/: .*/, "", line); return line }
  FILENAME == ARGV[1] {
    if ($0 ~ /^#/ || $0 == "") next
    if (substr($0, 1, 7) == "linux: ") { linux_line = substr($0, 8); next }
    if (substr($0, 1, 7) == "wine:  " && linux_line != "") {
      name = name_of(linux_line)
      linux_of[name] = linux_line
      wine_of[name] = substr($0, 8)
      linux_line = ""
      next
    }
    print "wine_deviations.txt:" FNR ": not a \"linux: \" line followed by a \"wine:  \" line"
    bad = 1
    next
  }
  FILENAME == ARGV[2] {
    name = name_of($0)
    if (!(name in linux_of)) next
    applies[name] = 1
    if ($0 != linux_of[name]) {
      print "linux: " $0 "\n  listed: " linux_of[name]
      bad = 1
    }
    next
  }
  {
    name = name_of($0)
    if (name in applies) {
      seen[name] = 1
      if ($0 != wine_of[name]) {
        print "wine: " $0 "\n  listed: " wine_of[name]
        bad = 1
      }
      print linux_of[name] >out
    } else {
      print >out
    }
  }
  END {
    for (name in applies) {
      if (!(name in seen)) {
        print "wine: no line \"" name ": ...\"; listed: " wine_of[name]
        bad = 1
      }
    }
    exit bad
  }
' "$here/wine_deviations.txt" "$1" "$wine" || {
  echo "conformance: a listed Wine deviation does not hold as listed"
  status=1
}
if diff -u --label linux "$1" --label wine "$normalised"; then
  [ "$status" -ne 0 ] || echo "conformance: $(wc -l <"$1") lines agree"
else
  echo "conformance: the backends differ (lines marked - are Linux, + are Wine)"
  status=1
fi
exit "$status"
