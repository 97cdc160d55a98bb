#!/bin/sh
# Compares the probe's lines from the Linux build ($1) with those from the Windows build under
# Wine ($2), after the known Wine deviations are taken out of the latter. Prints the differing
# lines and exits 1 when there are any.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
[ $# -eq 2 ] || { echo "usage: compare.sh LINUX_OUTPUT WINE_OUTPUT" >&2; exit 2; }
normalised=$(mktemp)
trap 'rm -f "$normalised"' EXIT
tr -d '\r' <"$2" | sed -f "$here/wine_deviations.sed" >"$normalised"
if diff -u --label linux "$1" --label wine "$normalised"; then
  echo "conformance: $(wc -l <"$1") lines agree"
else
  echo "conformance: the backends differ (lines marked - are Linux, + are Wine)"
  exit 1
fi
