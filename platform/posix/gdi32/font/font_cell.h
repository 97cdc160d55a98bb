// The pixel sizes the GDI font mapper gives a TrueType face for a LOGFONTA height: the em
// (pixels per em the glyphs are hinted and measured at) and the cell, ascent above and descent
// below the baseline, taken from the face's OS/2 winAscent and winDescent.
//
// lfHeight < 0 asks for an em of -lfHeight pixels. lfHeight > 0 asks for a cell of that many
// pixels: the em is the whole number of pixels nearest to (lfHeight - 1/16) em units per cell
// unit, and the cell it gives may be a pixel off the one asked for (as under Wine, measured for
// every height up to 150 pixels). lfHeight 0 is a cell of 16 pixels. Ascent and descent are each
// the nearest whole pixel to their scaled font units, so tmHeight is their sum.
#ifndef MAKECOVER_PLATFORM_POSIX_GDI32_FONT_FONT_CELL_H_
#define MAKECOVER_PLATFORM_POSIX_GDI32_FONT_FONT_CELL_H_

#include "platform/platform.h"

namespace plat::posix {

struct FaceUnits {
  int units_per_em;
  int win_ascent;
  int win_descent;
};

struct FontCell {
  int em;  // pixels per em, at least 1
  int ascent;
  int descent;
  int height() const { return ascent + descent; }
};

// The largest em the mapper realises; larger heights are taken as this one.
constexpr int kMaxFontEm = 4096;
// The cell height lfHeight 0 stands for.
constexpr int kDefaultCellHeight = 16;

// `units` with no cell (winAscent + winDescent 0) or no em are taken as a cell of one em.
FontCell CellForHeight(LONG lf_height, FaceUnits units);

// The em that lf_height asks for before it is made a whole number of pixels (the em itself for
// lfHeight < 0), for devices that size glyphs across in pixels of their own (font_face.h).
double ExactEmForHeight(LONG lf_height, FaceUnits units);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_GDI32_FONT_FONT_CELL_H_
