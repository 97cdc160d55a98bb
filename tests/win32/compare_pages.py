#!/usr/bin/env python3
"""Holds the Windows page of a job to the Linux page of the same job.

  compare_pages.py layout LINUX_RECORDS WINDOWS_CALLS POSTSCRIPT_PAGE
      The drawing calls page_calls.exe noted on the Wine printer must equal the Linux build's
      `records` (text, origin, alignment, font, every GetTextExtentPoint32A answer, every rule's
      ends and width, the title box, every image rectangle), and the Wine PostScript page must
      show them there: a full-size page at the job's 200 dpi from the sheet's corner, each text
      origin (the moveto before its glyphs) where the call puts it, each opaque text box of the
      extent, each rule and each image rectangle as called. (The ink of a text line on the
      PostScript page still differs from the Linux page by 3 to 9 pixels at its right end: Wine's
      PostScript driver advances each glyph by its unrounded width, where GDI and the Linux page
      advance by whole pixels. That is the printer's rendering, not the layout, so the layout is
      compared exactly.)

  compare_pages.py pixels LINUX_RECORDS LINUX_PNG WINDOWS_PBM
      The page GDI drew on a 1-bit DIB section against the Linux `png` page: the ink box of each
      rule, the title box and the logo within 1 pixel (and the logo's ink pixel count within
      2%); each text line's ink box within 2 pixels on every side but the right end of the line
      (see TEXT_RIGHT_END_SLACK). Prints the table of every element's ink box on both pages.

Exits 1 when something differs, 2 when a file cannot be read.
"""
import json
import math
import re
import struct
import sys
import zlib

# The ink of a text line on the raster pages: left, top and bottom agree within 2 pixels. The
# right end may differ by more: Wine's GDI draws the glyphs of a line on a DIB section by
# advances that are not the ones its own GetTextExtentExPointA gives (measured: each "m" of
# Arial Bold at 30 pixels 2 pixels wider, a colon or blank 1, so "E-mail: ada@example.com" ends
# 5 pixels further; the "A" of an 80-pixel title 3 pixels narrower). Windows puts every glyph
# at the extent of the text before it, as the Linux page does (its glyphs start at those
# extents, each by its own side bearing). The extents the layout uses are equal on both sides
# (layout).
TEXT_SIDE_SLACK = 2
TEXT_RIGHT_END_SLACK = 6
SHAPE_SLACK = 1


def load_json_lines(path):
    with open(path, encoding="utf-8") as f:
        return [json.loads(line) for line in f if line.strip()]


def drawing_calls(records):
    """The calls both sides note, with the fields both note."""
    calls = []
    for r in records:
        op = r["op"]
        if op == "TextOut":
            calls.append(("TextOut", r["x"], r["y"], r["text"], r["align"], r["bkMode"],
                          r["font"]["height"], r["font"]["weight"], r["cx"], r["cy"]))
        elif op == "Line":
            calls.append(("Line", r["x1"], r["y1"], r["x2"], r["y2"], r["penWidth"]))
        elif op == "Rectangle":
            calls.append(("Rectangle", r["left"], r["top"], r["right"], r["bottom"]))
        elif op == "StretchBlt":
            calls.append(("StretchBlt", r["x"], r["y"], r["w"], r["h"], r["srcW"], r["srcH"],
                          r["rop"]))
    return calls


def text_left(call):
    """The left end of a text call's cell (TA_CENTER centres it on x, TA_RIGHT ends it there);
    Wine rounds half a pixel up."""
    _, x, _, _, align, *_rest = call
    cx = call[8]
    if align & 6 == 6:
        return math.floor(x - cx / 2 + 0.5)
    if align & 2:
        return x - cx
    return x


# --- PostScript ------------------------------------------------------------------------------

NUMBER = r"(-?[0-9.]+)"


def postscript_events(path):
    """The page's drawing as events: ("text", x, y), ("fill"/"stroke" rect, x, y, w, h),
    ("line", x1, y1, x2, y2, width), ("image", x, y, w, h); and its set-up."""
    with open(path, encoding="latin-1") as f:
        lines = [line.rstrip("\r\n") for line in f]
    start = next(i for i, line in enumerate(lines) if line == "%%EndPageSetup")
    setup = lines[lines.index("%%BeginPageSetup"):start]
    events = []
    width = 1.0
    i = start
    while i < len(lines):
        line = lines[i]
        m = re.fullmatch(NUMBER + " setlinewidth.*", line)
        if m:
            width = float(m.group(1))
        m = re.fullmatch(NUMBER + " " + NUMBER + " moveto", line)
        if m:
            x, y = int(m.group(1)), int(m.group(2))
            nxt = lines[i + 1] if i + 1 < len(lines) else ""
            to = re.fullmatch(NUMBER + " " + NUMBER + " lineto", nxt)
            rect = re.fullmatch(NUMBER + " 0 rlineto", nxt)
            if to and lines[i + 2] == "stroke":
                events.append(("line", x, y, int(to.group(1)), int(to.group(2)), width))
                i += 3
                continue
            if rect and lines[i + 4] == "closepath":
                w = int(rect.group(1))
                h = int(re.fullmatch("0 " + NUMBER + " rlineto", lines[i + 2]).group(1))
                paint = next(l for l in lines[i + 5:i + 9] if l in ("fill", "stroke"))
                events.append((paint, x, y, w, h))
                i += 5
                continue
            events.append(("text", x, y))
        m = re.fullmatch(NUMBER + " " + NUMBER + " translate", line)
        if m and i + 2 < len(lines):
            s = re.fullmatch(NUMBER + " " + NUMBER + " scale", lines[i + 1])
            if s and "image" in lines[i + 2:i + 12]:
                events.append(("image", int(m.group(1)), int(m.group(2)), int(s.group(1)),
                               int(s.group(2))))
        i += 1
    return setup, events


def expected_events(calls, ascents):
    """What the PostScript page shows for each call, in order."""
    events = []
    texts = iter(ascents)
    for call in calls:
        if call[0] == "TextOut":
            left, ascent = text_left(call), next(texts)
            if call[5] == 2:  # OPAQUE: the cell is filled first
                events.append(("fill", left, call[2], call[8], call[9]))
            events.append(("text", left, call[2] + ascent))
        elif call[0] == "Line":
            events.append(("line", call[1], call[2], call[3], call[4], float(call[5])))
        elif call[0] == "StretchBlt":
            events.append(("image", call[1], call[2], call[3], call[4]))
        elif call[0] == "Rectangle":
            events.append(("rectangle", call[1], call[2], call[3], call[4]))
    return events


def rectangle_matches(expected, shown):
    """Wine fills a Rectangle as the path of its corners (and strokes the same path)."""
    _, left, top, right, bottom = expected
    return shown[0] in ("fill", "stroke") and shown[1:] == (left, top, right - left, bottom - top)


def compare_layout(linux_path, windows_path, page_path):
    failures = []
    linux = drawing_calls(load_json_lines(linux_path))
    windows_records = load_json_lines(windows_path)
    windows = drawing_calls(windows_records)
    if len(linux) != len(windows):
        failures.append(f"{len(linux)} drawing calls on Linux, {len(windows)} on Windows")
    for k, (a, b) in enumerate(zip(linux, windows)):
        if a != b:
            failures.append(f"call {k}: Linux {a} != Windows {b}")

    setup, shown = postscript_events(page_path)
    height = None
    for line in setup:
        m = re.fullmatch(r"72 (\d+) div 72 (\d+) div scale", line)
        if m and (m.group(1), m.group(2)) != ("200", "200"):
            failures.append(f"the page is drawn at {m.group(1)} x {m.group(2)} dpi, not 200")
        m = re.fullmatch(NUMBER + " " + NUMBER + " translate", line)
        if m:
            height = int(m.group(2))
            if int(m.group(1)) != 0:
                failures.append(f"the page starts {m.group(1)} pixels in from the sheet's edge")
    pages = [r for r in load_json_lines(linux_path) if r["op"] == "StartPage"]
    if pages and height != pages[0]["height"]:
        failures.append(f"the PostScript page is {height} pixels high, the Linux page "
                        f"{pages[0]['height']}")

    ascents = [r["ascent"] for r in windows_records if r["op"] == "TextOut"]
    expected = expected_events(windows, ascents)
    j = 0
    for e in expected:
        while j < len(shown):
            s = shown[j]
            j += 1
            if e[0] == "rectangle" and rectangle_matches(e, s):
                # a filled box is also stroked: the outline follows at once
                if j < len(shown) and shown[j][0] == "stroke" and shown[j][1:] == s[1:]:
                    j += 1
                break
            if s == e:
                break
            if s[0] == "text" and e[0] != "text":
                continue  # a glyph drawn after its origin moveto inside one text run
            failures.append(f"PostScript shows {s} where {e} belongs")
            break
        else:
            failures.append(f"PostScript does not show {e}")
    return failures, len(linux), len(expected)


# --- Pixels ----------------------------------------------------------------------------------

def read_png_bilevel(path):
    """A 1-bit grey PNG as rows of booleans (True = ink)."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 1 or colour != 0 or interlace != 0:
                raise ValueError(f"{path}: not a 1-bit grey PNG")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = (width + 7) // 8
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 1] if i > 0 else 0
            b = previous[i]
            c = previous[i - 1] if i > 0 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        previous = line
        rows.append(bytes(~v & 0xFF for v in line))  # PNG grey 0 is black: ink
    return width, height, rows


def read_pbm(path):
    with open(path, "rb") as f:
        data = f.read()
    m = re.match(rb"P4\s+(\d+)\s+(\d+)\s", data)
    if not m:
        raise ValueError(f"{path}: not a PBM (P4) picture")
    width, height = int(m.group(1)), int(m.group(2))
    stride = (width + 7) // 8
    body = data[m.end():]
    return width, height, [body[y * stride:(y + 1) * stride] for y in range(height)]


class Page:
    def __init__(self, width, height, rows):
        self.width, self.height, self.rows = width, height, rows

    def ink(self, x, y):
        return 0 <= x < self.width and 0 <= y < self.height and \
            (self.rows[y][x >> 3] >> (7 - (x & 7))) & 1 == 1

    def box(self, window, want_ink=True, skip=()):
        """The bounding box (left, top, right, bottom; inclusive) of the pixels of the wanted
        kind inside window, leaving out the pixels inside any box of skip; and their count."""
        left, top, right, bottom = window
        found, count = None, 0
        for y in range(max(top, 0), min(bottom, self.height - 1) + 1):
            for x in range(max(left, 0), min(right, self.width - 1) + 1):
                if self.ink(x, y) != want_ink:
                    continue
                if any(s[0] <= x <= s[2] and s[1] <= y <= s[3] for s in skip):
                    continue
                count += 1
                if found is None:
                    found = [x, y, x, y]
                else:
                    found = [min(found[0], x), min(found[1], y), max(found[2], x),
                             max(found[3], y)]
        return (tuple(found) if found else None), count


def elements(records):
    """Each element of the page with the window its ink lies in."""
    out, rules, boxes, logos = [], [], [], []
    for r in records:
        if r["op"] == "Line":
            w = r["penWidth"]
            reach = w // 2 + 2
            window = (min(r["x1"], r["x2"]) - reach, min(r["y1"], r["y2"]) - reach,
                      max(r["x1"], r["x2"]) + reach, max(r["y1"], r["y2"]) + reach)
            rules.append(window)
            out.append(("rule", f"rule {r['x1']},{r['y1']}-{r['x2']},{r['y2']}", window, True,
                        None))
        elif r["op"] == "Rectangle":
            window = (r["left"] - 2, r["top"] - 2, r["right"] + 1, r["bottom"] + 1)
            boxes.append((r["left"], r["top"], r["right"] - 1, r["bottom"] - 1))
            out.append(("box", "title box", window, True, None))
        elif r["op"] == "StretchBlt":
            window = (r["x"] - 2, r["y"] - 2, r["x"] + r["w"] + 1, r["y"] + r["h"] + 1)
            logos.append(window)
            out.append(("logo", "logo", window, True, None))
    for r in records:
        if r["op"] != "TextOut":
            continue
        call = ("TextOut", r["x"], r["y"], r["text"], r["align"], r["bkMode"], 0, 0, r["cx"],
                r["cy"])
        left = text_left(call)
        window = (left - 6, r["y"], left + r["cx"] + 6, r["y"] + r["cy"] - 1)
        white = r.get("textColor", 0) == 0xFFFFFF
        inside = next((b for b in boxes if b[0] <= left and left + r["cx"] <= b[2] + 1), None)
        if white and inside:
            window = (max(window[0], inside[0] + 2), max(window[1], inside[1] + 2),
                      min(window[2], inside[2] - 2), min(window[3], inside[3] - 2))
        out.append(("text", r["text"].strip() or "(blank)", window, not white,
                    rules + logos))
    return out


def compare_pixels(records_path, png_path, pbm_path):
    records = load_json_lines(records_path)
    linux = Page(*read_png_bilevel(png_path))
    windows = Page(*read_pbm(pbm_path))
    failures = []
    if (linux.width, linux.height) != (windows.width, windows.height):
        failures.append(f"Linux page {linux.width} x {linux.height}, Windows page "
                        f"{windows.width} x {windows.height}")
    print(f"{'element':40} {'Linux ink box':>22} {'Windows ink box':>22}  dl dt dr db")
    for kind, name, window, want_ink, skip in elements(records):
        a, count_a = linux.box(window, want_ink, skip or ())
        b, count_b = windows.box(window, want_ink, skip or ())
        if a is None or b is None:
            print(f"{name[:40]:40} {str(a):>22} {str(b):>22}")
            if a is not None or b is not None:  # none on both: all of it under the logo
                failures.append(f"{name}: no ink on the {'Linux' if a is None else 'Windows'} "
                                "page")
            continue
        d = [b[k] - a[k] for k in range(4)]
        print(f"{name[:40]:40} {str(a):>22} {str(b):>22}  {d[0]:2} {d[1]:2} {d[2]:2} {d[3]:2}")
        if kind == "text":
            sides = [abs(d[0]), abs(d[1]), abs(d[3])]
            if max(sides) > TEXT_SIDE_SLACK or abs(d[2]) > TEXT_RIGHT_END_SLACK:
                failures.append(f"{name}: ink box {a} on Linux, {b} on Windows")
        else:
            if max(abs(v) for v in d) > SHAPE_SLACK:
                failures.append(f"{name}: ink box {a} on Linux, {b} on Windows")
            if kind == "logo" and abs(count_a - count_b) > 0.02 * max(count_a, 1):
                failures.append(f"logo: {count_a} ink pixels on Linux, {count_b} on Windows")
    return failures


def main(argv):
    if len(argv) != 5 or argv[1] not in ("layout", "pixels"):
        print(__doc__, file=sys.stderr)
        return 2
    try:
        if argv[1] == "layout":
            failures, calls, events = compare_layout(argv[2], argv[3], argv[4])
            if not failures:
                print(f"layout: {calls} drawing calls equal, {events} shown on the PostScript page")
        else:
            failures = compare_pixels(argv[2], argv[3], argv[4])
    except (OSError, ValueError, KeyError, StopIteration, AttributeError) as error:
        print(f"compare_pages: cannot read the pages: {error!r}")
        return 2
    for failure in failures:
        print(f"differs: {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
