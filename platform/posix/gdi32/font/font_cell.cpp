/*
 * Turns a LOGFONTA height and a face's font units into pixel sizes. CellForHeight works in
 * integers and scales ascent and descent from the em it has already rounded, so glyphs and cell
 * belong to the same size; ExactEmForHeight follows the same rule in floating point and leaves out
 * the last rounding. Both take a missing em or cell as one em, so neither divides by zero.
 */
#include "platform/posix/gdi32/font/font_cell.h"

#include <algorithm>
#include <cstdint>

namespace plat::posix {
namespace {

// round(value * numerator / denominator) for non-negative values, halves up.
std::int64_t ScaleRounded(std::int64_t value, std::int64_t numerator, std::int64_t denominator) {
  return (2 * value * numerator + denominator) / (2 * denominator);
}

int EmForHeight(LONG lf_height, std::int64_t units_per_em, std::int64_t cell_units) {
  if (lf_height < 0) {
    // Widened before negating, as the lowest value of a 32-bit LONG has no positive counterpart.
    const std::int64_t asked = -static_cast<std::int64_t>(lf_height);
    return static_cast<int>(std::min<std::int64_t>(asked, kMaxFontEm));
  }
  const std::int64_t cell = lf_height == 0 ? kDefaultCellHeight : lf_height;
  // In sixteenths of a pixel: (16 * cell - 1) / 16 is the cell less 1/16.
  const std::int64_t capped = std::min<std::int64_t>(cell, 2 * kMaxFontEm);
  // With 2048 units per em and a cell of 1854 + 434 units, height 16 gives 255 * 2048 / (16 *
  // 2288) = 14.27, an em of 14; the ascent is then 13 and the descent 3.
  const std::int64_t em = ScaleRounded(16 * capped - 1, units_per_em, 16 * cell_units);
  // A small cell on a tall face can round to 0, hence the lower bound.
  return static_cast<int>(std::clamp<std::int64_t>(em, 1, kMaxFontEm));
}

std::int64_t CellUnits(FaceUnits units) {
  const std::int64_t cell =
      std::int64_t{std::max(units.win_ascent, 0)} + std::max(units.win_descent, 0);
  return cell != 0 ? cell : (units.units_per_em > 0 ? units.units_per_em : 1);
}

}  // namespace

double ExactEmForHeight(LONG lf_height, FaceUnits units) {
  if (lf_height < 0) return std::min<double>(-static_cast<double>(lf_height), kMaxFontEm);
  const double cell =
      lf_height == 0 ? kDefaultCellHeight : std::min<double>(lf_height, 2 * kMaxFontEm);
  const double units_per_em = units.units_per_em > 0 ? units.units_per_em : 1;
  const double em = (cell - 1.0 / 16) * units_per_em / static_cast<double>(CellUnits(units));
  return std::clamp(em, 1.0, static_cast<double>(kMaxFontEm));
}

FontCell CellForHeight(LONG lf_height, FaceUnits units) {
  const std::int64_t units_per_em = units.units_per_em > 0 ? units.units_per_em : 1;
  std::int64_t ascent_units = std::max(units.win_ascent, 0);
  std::int64_t descent_units = std::max(units.win_descent, 0);
  if (ascent_units + descent_units == 0) ascent_units = units_per_em;
  const int em = EmForHeight(lf_height, units_per_em, ascent_units + descent_units);
  return FontCell{em, static_cast<int>(ScaleRounded(ascent_units, em, units_per_em)),
                  static_cast<int>(ScaleRounded(descent_units, em, units_per_em))};
}

}  // namespace plat::posix
