#!/usr/bin/env bash
# The behaviour of the driver's program on a fixed set of jobs, written as plain files so that
# two builds can be compared with `diff -r`:
#
#   scripts/run-fingerprint.sh BUILD_DIR OUT_DIR
#
# Each job gets a fresh private root (printers.ini, system.ini, the job written with the build's
# bin/makecover-job, registry values set with bin/makecover-reg) and one run of
# `BUILD_DIR/bin/makecover 'Fax1!VZ 5220DX (FAX) Driver'`, started as the driver starts it, under
# strace. OUT_DIR/<job>/ then holds:
#   page-1, page-2 ...  every page file (CP_XXXX.tmp1) the run left, in the order it made them
#   files               the root's tree after the run (sizes of the job, page and name files)
#   registry            makecover-reg's listing of the printer's key, and its exit code
#   opens               the files the run opened, made, renamed and removed, in order
#   run                 the program's exit code, standard output and standard error
#   inputs              digests of the files the job set up, to tell a changed job from a
#                       changed program
# Everything that changes from run to run is normalised: the root's path (<ROOT>), the build's
# (<BUILD>), the temporary page names (CP_XXXX becomes CP_#1, CP_#2 ... in the order they
# appear), the random suffixes of files written in place (.<HEX>.part), process ids (P1, P2 ...).
# The clock stands still (MAKECOVER_TEST_LOCAL_TIME) and the environment is fixed (env -i), so
# two runs of one build give identical folders.
set -euo pipefail

usage() {
  echo "usage: $0 BUILD_DIR OUT_DIR   (OUT_DIR must not exist or be empty)" >&2
  exit 2
}
[[ $# -eq 2 ]] || usage
[[ -x "$1/bin/makecover" && -x "$1/bin/makecover-job" && -x "$1/bin/makecover-reg" ]] || {
  echo "$0: $1/bin holds no built makecover, makecover-job and makecover-reg" >&2
  exit 2
}
if [[ -e "$2" && -n "$(ls -A "$2")" ]]; then
  echo "$0: $2 is not empty" >&2
  exit 2
fi
command -v strace > /dev/null || {
  echo "$0: strace is missing (apt-get install -y strace)" >&2
  exit 2
}

BUILD=$(cd "$1" && pwd -P)
BIN=$BUILD/bin
SRC=$(cd "$(dirname "$0")/.." && pwd -P)
mkdir -p "$2"
OUT=$(cd "$2" && pwd -P)
# Always under /tmp and of one length, so that the root's path is as long in every run.
WORK=$(mktemp -d /tmp/mcfp.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
ROOT=$WORK/root
KEY='HKCU\SoftWare\ORVEL\Fax1'
TAIL='Fax1!VZ 5220DX (FAX) Driver'
CLOCK='2026-12-31 05:03:09'
# cairo's PDF and PostScript creation dates come from the host's clock, not the emulation's;
# newer cairo takes SOURCE_DATE_EPOCH, older is normalised below.
EPOCH=$(date -u -d "$CLOCK" +%s)

# The only environment the tools and the program see.
in_root() {
  env -i PATH=/usr/bin:/bin HOME="$ROOT/home" LANG=C TZ=UTC MAKECOVER_ROOT="$ROOT" \
    MAKECOVER_TEST_LOCAL_TIME="$CLOCK" SOURCE_DATE_EPOCH="$EPOCH" "$@"
}

JOB=
# begin NAME FORMAT CODE_PAGE LOCALE: a fresh root with printer Fax1 of FORMAT.
begin() {
  JOB=$1
  rm -rf "$ROOT"
  mkdir -p "$ROOT/home"
  printf '[Fax1]\nDriver=VZ 5220DX (FAX) Driver\nFormat=%s\n' "$2" > "$ROOT/printers.ini"
  printf '[System]\nCodePage=%s\nLocale=%s\n' "$3" "$4" > "$ROOT/system.ini"
}

# write_job ARGS...: the job settings and receiver list of Fax1, with makecover-job.
write_job() {
  in_root "$BIN/makecover-job" write --printer Fax1 "$@" > /dev/null
}

# set_binary NAME HEX: a REG_BINARY value of the printer's key.
set_binary() {
  in_root "$BIN/makecover-reg" add "$KEY" /v "$1" /t REG_BINARY /d "$2" /f > /dev/null
}

logo() {
  python3 "$SRC/scripts/make_logo.py" "$ROOT/logo.bmp"
}

SENDER=(--sender-name "Ada Lovelace" --sender-company "Analytical Engines Ltd"
  --sender-department Sales --sender-phone "+44 20 7946 0000" --sender-fax "+44 20 7946 0009"
  --sender-email ada@example.com --comment "Please find the quotation attached.")
RECEIVERS=(--receiver "Charles Babbage=+44 20 7946 0001"
  --receiver "Mary Somerville=+44 20 7946 0002"
  --receiver "Augustus De Morgan=+44 20 7946 0003")

# finish: runs the program on the root and writes OUT_DIR/<job>.
finish() {
  local dir=$OUT/$JOB
  mkdir -p "$dir"
  (cd "$ROOT" && find . -type f ! -path './home/*' | LC_ALL=C sort) > "$WORK/inputs"
  local status=0
  (cd "$ROOT" && in_root strace -f -qq -o "$WORK/strace" \
    -e trace=openat,open,creat,mkdir,rename,unlink \
    "$BIN/makecover" "$TAIL" > "$WORK/stdout" 2> "$WORK/stderr") || status=$?
  local reg_status=0
  in_root "$BIN/makecover-reg" query "$KEY" > "$WORK/registry" 2>&1 || reg_status=$?
  echo "exit $reg_status" >> "$WORK/registry"
  python3 - "$ROOT" "$BUILD" "$WORK" "$dir" "$status" << 'EOF'
import hashlib, os, re, sys

root, build, work, out, status = sys.argv[1:]
rootb, buildb = root.encode(), build.encode()
trace = open(os.path.join(work, "strace"), "rb").read()

# The temporary page names in the order they first appear in the trace, else in name order.
names = {}
def number(name):
    return names.setdefault(name, len(names) + 1)
for m in re.finditer(rb"CP_[0-9A-F]{4}(?=\.tmp)", trace):
    number(m.group(0))
temp = os.path.join(root, "Temp")
left = sorted(os.listdir(temp)) if os.path.isdir(temp) else []
for f in left:
    m = re.match(r"CP_[0-9A-F]{4}(?=\.tmp)", f)
    if m: number(m.group(0).encode())

pids = {}
def normalise(data):
    data = data.replace(rootb, b"<ROOT>").replace(buildb, b"<BUILD>")
    data = re.sub(rb"CP_[0-9A-F]{4}(?=\.tmp)", lambda m: b"CP_#%d" % number(m.group(0)), data)
    return re.sub(rb"\.[0-9a-f]{8}\.part", b".<HEX>.part", data)

def pid(m):
    return b"P%d" % pids.setdefault(m.group(1), len(pids) + 1)
lines = []
for line in normalise(trace).splitlines(keepends=True):
    line = re.sub(rb"^(\d+) +", lambda m: pid(m) + b" ", line)
    line = re.sub(rb"(?<=\[pid) +(\d+)", lambda m: b" " + pid(m), line)
    lines.append(line)
def write(name, data):
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)
write("opens", b"".join(lines))

pages = [f for f in left if f.endswith(".tmp1")]
pages.sort(key=lambda f: names.get(f[:7].encode(), 1 << 30))
# cairo (1.16) dates PDF and PostScript documents by the host's clock: digits of one length
# keep the PDF's offsets as they were.
def undate(data):
    data = re.sub(rb"(?<=/CreationDate \(D:)\d{14}", b"X" * 14, data)
    data = re.sub(rb"(?<=/ModDate \(D:)\d{14}", b"X" * 14, data)
    return re.sub(rb"(?m)^%%CreationDate: [^\r\n]*", b"%%CreationDate: <host clock>", data)
for i, f in enumerate(pages, 1):
    write("page-%d" % i, undate(normalise(open(os.path.join(temp, f), "rb").read())))

listing = []
for top, dirs, files in os.walk(root):
    dirs[:] = [d for d in dirs if not (top == root and d == "home")]
    rel = os.path.relpath(top, root)
    for d in dirs:
        listing.append(os.path.normpath(os.path.join(rel, d)) + "/")
    for f in files:
        path = os.path.normpath(os.path.join(rel, f))
        sized = rel in ("Temp", "AppData")
        listing.append(path + (" %d" % os.path.getsize(os.path.join(top, f)) if sized else ""))
write("files", b"".join(normalise(l.encode()) + b"\n" for l in sorted(listing)))

write("registry", normalise(open(os.path.join(work, "registry"), "rb").read()))
# Digests of the set-up files with the root's path normalised (the job names the logo's path).
digests = b""
for f in open(os.path.join(work, "inputs"), "rb").read().splitlines():
    data = normalise(open(os.path.join(root, f.decode()), "rb").read())
    digests += hashlib.sha256(data).hexdigest().encode() + b"  " + f + b"\n"
write("inputs", digests)
run = b"exit %s\n" % status.encode()
for stream in ("stdout", "stderr"):
    run += b"%s:\n" % stream.encode() + normalise(open(os.path.join(work, stream), "rb").read())
write("run", run)
EOF
}

# Every page format, styles 1-9.
begin format-tiff-g4-style1 tiff-g4 1252 en-US
write_job --style 1 "${SENDER[@]}" "${RECEIVERS[@]}"
finish
begin format-tiff-g3-style2 tiff-g3 1252 en-US
write_job --style 2 "${SENDER[@]}" "${RECEIVERS[@]}"
finish
begin format-png-style3 png 1252 en-US
write_job --style 3 "${SENDER[@]}" "${RECEIVERS[@]}"
finish
begin format-pdf-style4 pdf 1252 en-US
write_job --style 4 "${SENDER[@]}" "${RECEIVERS[@]}"
finish
begin format-ps-style5 ps 1252 en-US
write_job --style 5 "${SENDER[@]}" "${RECEIVERS[@]}"
finish
for style in 1 2 3 4 5 6 7 8 9; do
  begin "records-style$style" records 1252 en-US
  write_job --style "$style" "${SENDER[@]}" "${RECEIVERS[@]}"
  finish
done

# A page per receiver, three receivers.
begin page-per-receiver-tiff-g3 tiff-g3 1252 en-US
write_job --style 2 --page-per-receiver "${SENDER[@]}" "${RECEIVERS[@]}"
finish
begin page-per-receiver-records records 1252 en-US
write_job --style 6 --page-per-receiver "${SENDER[@]}" "${RECEIVERS[@]}"
finish

# A BMP logo.
begin logo-tiff-g4 tiff-g4 1252 en-US
logo
write_job --style 1 --logo "$ROOT/logo.bmp" --logo-scale 50 --logo-x 100 --logo-y 0 \
  "${SENDER[@]}" "${RECEIVERS[@]}"
finish
begin logo-records records 1252 en-US
logo
write_job --style 7 --logo "$ROOT/logo.bmp" --logo-x 0 --logo-y 50 "${SENDER[@]}"
finish

# Landscape.
begin landscape-tiff-g4 tiff-g4 1252 en-US
write_job --style 3 --orientation landscape "${SENDER[@]}" "${RECEIVERS[@]}"
finish
begin landscape-pdf-letter pdf 1252 en-US
write_job --style 8 --orientation landscape --paper Letter "${SENDER[@]}" "${RECEIVERS[@]}"
finish

# 98 and 392 lines per inch.
begin lpi98-tiff-g3 tiff-g3 1252 en-US
write_job --style 4 --resolution 98 "${SENDER[@]}" "${RECEIVERS[@]}"
finish
begin lpi392-tiff-g4 tiff-g4 1252 en-US
write_job --style 5 --resolution 392 "${SENDER[@]}" "${RECEIVERS[@]}"
finish

# Two code pages: accents in 1252, Japanese in 932.
begin cp1252-accents-records records 1252 de-DE
write_job --style 2 --sender-name "Zoë Müller" --sender-company "Café Crème GmbH" \
  --comment "Grüße aus Köln, à bientôt" --receiver "Renée Ångström=+49 221 555 0101"
finish
begin cp932-japanese-records records 932 ja-JP
write_job --style 2 --sender-name "山田太郎" --sender-company "東京ファクス株式会社" \
  --comment "見積書を添付します。" --receiver "佐藤花子=+81 3 5555 0101" \
  --receiver "鈴木一郎=+81 3 5555 0102"
finish
begin cp932-japanese-tiff-g4 tiff-g4 932 ja-JP
write_job --style 1 --sender-name "山田太郎" --comment "見積書を添付します。" \
  --receiver "佐藤花子=+81 3 5555 0101"
finish

# No job file: the printer is there, the driver left nothing.
begin missing-job-file records 1252 en-US
finish

# The guard left taken by a run that died (DoingCP=1, a stale page name).
begin guard-left-taken records 1252 en-US
write_job --style 1 "${SENDER[@]}" "${RECEIVERS[@]}"
set_binary DoingCP 01
set_binary CurrentCoverPageFilesName 41424300
finish

echo "$(find "$OUT" -mindepth 1 -maxdepth 1 -type d | wc -l) jobs written to $OUT"
