// The records of the drawing calls, as the records page format keeps them (one JSON object per
// call; colours are COLORREF integers, a null pen or hollow brush has the colour null).
#ifndef MAKECOVER_PLATFORM_POSIX_GDI32_GDI_RECORDS_H_
#define MAKECOVER_PLATFORM_POSIX_GDI32_GDI_RECORDS_H_

#include <nlohmann/json.hpp>
#include <string>

#include "platform/platform.h"
#include "platform/posix/gdi32/dc_state.h"

namespace plat::posix {

// `utf8_text` is the drawn text decoded from its code page; `extent` as the font measures it.
nlohmann::json TextOutRecord(const DcState& state, POINT at, const std::string& utf8_text,
                             SIZE extent);
nlohmann::json LineRecord(const DcState& state, POINT from, POINT to);
nlohmann::json RectangleRecord(const DcState& state, int left, int top, int right, int bottom);
nlohmann::json StretchBltRecord(int x, int y, int width, int height, int source_x, int source_y,
                                int source_width, int source_height, DWORD rop);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_GDI32_GDI_RECORDS_H_
