#!/usr/bin/env python3
"""Makes the seeds of cover_page_fuzz (fuzz/corpus/cover_page) from real files: jobs and receiver
lists written by makecover-job, the shipped layout template (whole, and one style of it) and
logos of the BMP seeds, packed in the harness's input layout (see fuzz/cover_page_fuzz.cpp).

    fuzz/make_cover_page_seeds.py BUILD_BIN_DIR
"""
import os
import pathlib
import struct
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
TEMPLATE = (HERE.parent / "templates" / "makecover.INI").read_bytes()
BMP = HERE / "corpus" / "bmp"
OUT = HERE / "corpus" / "cover_page"

# One style's sections of the shipped template: a small template that still draws everything.
ONE_STYLE = b"\r\n".join(
    line for line in TEMPLATE.splitlines()
    if not line.startswith(b"[STYLE") or line.startswith(b"[STYLE2]")
)


def job(bin_dir, root, args):
    env = dict(os.environ, MAKECOVER_ROOT=root)
    subprocess.run([str(bin_dir / "makecover-job"), "write", "--printer", "P"] + args,
                   env=env, check=True, stdout=subprocess.DEVNULL)
    app = pathlib.Path(root) / "AppData"
    settings = (app / "P-FAX_INFO.dat").read_bytes()
    receivers = app / "P-ReceiverInfo.dat"
    return settings, receivers.read_bytes() if receivers.exists() else b""


def pack(printer, settings, template, receivers, logo):
    return (bytes([printer]) + settings + struct.pack("<I", len(template)) + template +
            struct.pack("<I", len(receivers)) + receivers + logo)


def main():
    bin_dir = pathlib.Path(sys.argv[1]).resolve()
    OUT.mkdir(parents=True, exist_ok=True)
    sender = ["--sender-name", "Ada", "--sender-company", "Engines", "--sender-fax", "+44 1"]
    receivers = ["--receiver", "Bob=+1 555 0100", "--receiver", "Eve=+1 555 0101"]
    cases = {
        "plain": (0, ["--style", "1", "--paper", "1000x1000", "--resolution", "98"], TEMPLATE,
                  "rgb24.bmp"),
        "all_blocks": (0, ["--style", "2", "--paper", "1000x1400", "--resolution", "98",
                           "--logo", "x", "--comment", "Quote attached"] + sender + receivers,
                       ONE_STYLE, "indexed4.bmp"),
        "page_per_receiver_g4": (1, ["--style", "2", "--paper", "800x800", "--resolution", "98",
                                     "--logo", "x", "--page-per-receiver"] + sender + receivers,
                                 ONE_STYLE, "rle8.bmp"),
        "landscape_g4": (1, ["--style", "5", "--paper", "1000x700", "--orientation", "landscape",
                             "--resolution", "196", "--comment", "Hi"] + receivers, TEMPLATE,
                         "core1.bmp"),
    }
    with tempfile.TemporaryDirectory() as root:
        for name, (printer, args, template, logo) in cases.items():
            settings, receiver_list = job(bin_dir, root, args)
            seed = pack(printer, settings, template, receiver_list, (BMP / logo).read_bytes())
            (OUT / name).write_bytes(seed)


if __name__ == "__main__":
    main()
