// Where makecover-faxcover puts its logo: in the largest free area of the page, its aspect kept.
//
// The page is drawn once without the logo in the emulated printer's records format; every text
// (TextOut, its box from its alignment), rule (Line, with its pen) and frame (a hollow
// Rectangle's four sides; a filled one whole) is a box the logo keeps clear of, by a gap of eight
// pen units (2 mm). The free area is the rectangle inside the page's margin (a twentieth of the
// paper's width from its edges) that crosses no box and holds the largest copy of the logo; of
// equal ones the highest, then the rightmost. The logo is never drawn larger than the core draws it
// at 100 percent (one bitmap pixel a pen unit square).
#ifndef MAKECOVER_TOOLS_FAXCOVER_LOGO_FIT_H_
#define MAKECOVER_TOOLS_FAXCOVER_LOGO_FIT_H_

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace mc::tools {

struct PixelBox {
  std::int32_t left;
  std::int32_t top;
  std::int32_t right;   // past the last pixel
  std::int32_t bottom;  // past the last pixel
};

// The boxes a page's records (JSON lines) draw.
std::vector<PixelBox> DrawnBoxes(std::string_view records);

// The logo as the job asks for it: a bitmap of `bitmap_width` x `bitmap_height` pixels, drawn at
// scale 100 and the position percentages, which the core's PlaceLogo turns into `drawn`.
struct LogoFit {
  std::int32_t bitmap_width;
  std::int32_t bitmap_height;
  std::int16_t pos_x;
  std::int16_t pos_y;
  PixelBox drawn;
};

// The fit of an image of `width` x `height` pixels on a page of `page_width` x `page_height`
// device pixels with pen unit `pen_unit` that draws `boxes`; none when no free area holds a copy
// of at least a pen unit's 8 pixels across and down.
std::optional<LogoFit> FitLogo(std::int32_t width, std::int32_t height, std::int32_t page_width,
                               std::int32_t page_height, std::int32_t pen_unit,
                               const std::vector<PixelBox>& boxes);

}  // namespace mc::tools

#endif  // MAKECOVER_TOOLS_FAXCOVER_LOGO_FIT_H_
