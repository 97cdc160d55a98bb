#!/usr/bin/env python3
"""Writes the job settings file (2004 bytes) and the receiver list file (1173 bytes a receiver)
that the fax driver leaves for makecover, for the Windows end-to-end tests.

  write_job.py FOLDER STEM [--style N] [--receivers N] [--per-receiver] [--no-receivers]
               [--sender-on] [--date-on] [--comment TEXT] [--orientation N] [--yres N] [--size N]

Receiver k is named "Receiver<k> Name" with the fax number "+49 30 555 000<k>"; the sender is
"Sender Person" of "Sender Company". --size cuts or pads the job settings file to N bytes.
"""
import argparse
import os
import struct

JOB_SIZE = 2004
PARTY_SIZE = 1173
# Offsets in a party record: (offset, width) of each text field.
PARTY_FIELDS = {
    2726: (8, 130),
    2730: (138, 258),
    2728: (396, 130),
    2727: (526, 130),
    2729: (656, 258),
    2731: (914, 259),
}


def party(texts):
    record = bytearray(PARTY_SIZE)
    for label, text in texts.items():
        offset, width = PARTY_FIELDS[label]
        data = text.encode("cp1252")[: width - 1]
        record[offset : offset + len(data)] = data
    return bytes(record)


def receiver_name(k):
    return f"Receiver{k} Name"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("stem")
    parser.add_argument("--style", type=int, default=2)
    parser.add_argument("--receivers", type=int, default=1)
    parser.add_argument("--per-receiver", action="store_true")
    parser.add_argument("--no-receivers", action="store_true")
    parser.add_argument("--sender-on", action="store_true")
    parser.add_argument("--date-on", action="store_true")
    parser.add_argument("--comment", default="")
    parser.add_argument("--orientation", type=int, default=1)
    parser.add_argument("--yres", type=int, default=200)
    parser.add_argument("--size", type=int, default=JOB_SIZE)
    args = parser.parse_args()

    job = bytearray(JOB_SIZE)

    def put16(offset, value):
        struct.pack_into("<h", job, offset, value)

    put16(0, 2100)  # PaperWidth, A4
    put16(2, 2970)  # PaperLength
    put16(4, args.orientation)
    put16(6, args.style)
    sender = party({
        2726: "Sender Person",
        2728: "Sender Company",
        2727: "Sales",
        2729: "+49 30 555 1000",
        2730: "+49 30 555 1001",
        2731: "sender@example.com",
    })
    job[16 : 16 + PARTY_SIZE] = sender
    if args.comment:
        put16(1450, 1)  # CommentOn
        text = args.comment.encode("cp1252")[:529]
        job[1458 : 1458 + len(text)] = text
    put16(1452, 1 if args.sender_on else 0)
    put16(1454, 1 if args.date_on else 0)
    put16(1456, 0 if args.no_receivers else 1)
    put16(1988, 1 if args.per_receiver else 0)
    put16(1990, args.receivers)
    put16(1992, args.yres)
    put16(2000, 9)  # PaperSize DMPAPER_A4

    data = bytes(job[: args.size]) + bytes(max(0, args.size - JOB_SIZE))
    with open(os.path.join(args.folder, args.stem + "-FAX_INFO.dat"), "wb") as out:
        out.write(data)
    receivers = b"".join(
        party({2726: receiver_name(k), 2730: f"+49 30 555 000{k}"})
        for k in range(1, args.receivers + 1))
    with open(os.path.join(args.folder, args.stem + "-ReceiverInfo.dat"), "wb") as out:
        out.write(receivers)


if __name__ == "__main__":
    main()
