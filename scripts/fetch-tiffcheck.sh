#!/usr/bin/env bash
# Fetches HylaFAX's tiffcheck (the check a fax server makes before it sends a TIFF) into
# BUILD_DIR/hylafax, where the page-format tests look for it. The packages are downloaded and
# unpacked there, not installed. Exits non-zero when they cannot be had; the tests then skip
# the check.
# Usage: scripts/fetch-tiffcheck.sh [BUILD_DIR]   default: build
set -euo pipefail
cd "$(dirname "$0")/.."
dest=$PWD/${1:-build}/hylafax
if [[ -x "$dest/tiffcheck" ]]; then exit 0; fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && apt-get download hylafax-server hylafax-client >/dev/null 2>&1) || {
  echo "fetch-tiffcheck: cannot download hylafax-server and hylafax-client" >&2
  exit 1
}
mkdir -p "$dest"
for deb in "$work"/*.deb; do dpkg-deb -x "$deb" "$dest/root"; done
checker=$dest/root/usr/lib/hylafax/bin/tiffcheck
if [[ ! -x "$checker" ]]; then
  echo "fetch-tiffcheck: the packages hold no $checker" >&2
  exit 1
fi
# tiffcheck needs the HylaFAX library beside it.
cat >"$dest/tiffcheck" <<WRAPPER
#!/bin/sh
LD_LIBRARY_PATH="$dest/root/usr/lib/hylafax\${LD_LIBRARY_PATH:+:\$LD_LIBRARY_PATH}" exec "$checker" "\$@"
WRAPPER
chmod +x "$dest/tiffcheck"
