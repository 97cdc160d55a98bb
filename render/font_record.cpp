#include "render/font_record.h"

#include <algorithm>
#include <cstring>

#include "render/layout_template.h"
#include "store/narrow_text.h"

namespace mc {

plat::LOGFONTA PageFontRecord(const char* template_path) {
  plat::LOGFONTA font{};
  TemplateValue face;
  ReadTemplateText(template_path, kDefineSection, "FONTNAME", "Arial", face);
  const std::size_t length = std::min(BoundedLength(face, sizeof face), sizeof font.lfFaceName - 1);
  std::memcpy(font.lfFaceName, face, length);
  font.lfFaceName[length] = '\0';
  font.lfCharSet =
      static_cast<plat::BYTE>(ReadTemplateInt(template_path, kDefineSection, "CHARSET") & 0xFF);
  return font;
}

}  // namespace mc
