// The font record of a page: one LOGFONTA shared by the title, comment and body fonts, with the
// typeface and character set of the template's "DEFINE" section and every other field 0 (each
// font then sets its height and weight).
//
// "FONTNAME" (default "Arial") fills lfFaceName, which holds 31 characters and a NUL: a longer
// name is cut to its first 31 characters, as the font mapper would see it anyway. "CHARSET"
// (default 0) gives lfCharSet its low 8 bits.
#ifndef MAKECOVER_RENDER_FONT_RECORD_H_
#define MAKECOVER_RENDER_FONT_RECORD_H_

#include "platform/platform.h"

namespace mc {

plat::LOGFONTA PageFontRecord(const char* template_path);

}  // namespace mc

#endif  // MAKECOVER_RENDER_FONT_RECORD_H_
