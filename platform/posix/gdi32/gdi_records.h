// The records of the drawing calls and of the print job's calls, as the records page format keeps
// them (one JSON object per call; colours are COLORREF integers, a null pen or hollow brush has
// the colour null). The recording device (recording_device.h) builds them.
#ifndef MAKECOVER_PLATFORM_POSIX_GDI32_GDI_RECORDS_H_
#define MAKECOVER_PLATFORM_POSIX_GDI32_GDI_RECORDS_H_

#include <nlohmann/json.hpp>
#include <string>

#include "platform/platform.h"
#include "platform/posix/faxdrv/page_writer.h"
#include "platform/posix/gdi32/dc_state.h"

namespace plat::posix {

// `utf8_text` is the drawn text decoded from its code page; `extent` as the font measures it.
nlohmann::json TextOutRecord(const DcState& state, POINT at, const std::string& utf8_text,
                             SIZE extent);
nlohmann::json LineRecord(const DcState& state, POINT from, POINT to);
nlohmann::json RectangleRecord(const DcState& state, int left, int top, int right, int bottom);
nlohmann::json StretchBltRecord(int x, int y, int width, int height, int source_x, int source_y,
                                int source_width, int source_height, DWORD rop);

// `doc_name` and `output` as StartDocA was given them (no output, the printer's port: null).
nlohmann::json StartDocRecord(const std::string& doc_name, const char* output);
nlohmann::json StartPageRecord(const PageGeometry& geometry);
nlohmann::json EndPageRecord();
nlohmann::json EndDocRecord();

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_GDI32_GDI_RECORDS_H_
