#!/usr/bin/env bash
# Prepares the machine (scripts/deps.sh: the packages, the test locales, a booted Wine prefix;
# run here first so that make itself is there, and again as the first step of scripts/test.mk,
# which every other step waits for), then runs every step of the tests, as many at once as the
# machine has cores: builds makecover plain, with AddressSanitizer and
# UndefinedBehaviorSanitizer, and optimised, and runs every test in each; runs a full job of the
# plain build under valgrind in every page format; installs the plain build and has a HylaFAX
# server run its makecover-faxcover; gives each fuzz harness a short run; builds the Windows
# programs (64- and 32-bit) and their installer packages and runs their tests under Wine; builds
# the Debian package and runs lintian on it; checks that every tracked C++ file is as clang-format
# lays it out. Each step's output is in build-logs/<step>.log.
# Exits non-zero on any failure, and when a step cannot run.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
rm -rf build-logs
start=$SECONDS
if make --no-print-directory -k -j"$jobs" -f scripts/test.mk JOBS="$jobs"; then
  echo "All tests passed ($((SECONDS - start)) s)."
else
  echo "FAILED: see the steps above and their logs in build-logs/"
  exit 1
fi
