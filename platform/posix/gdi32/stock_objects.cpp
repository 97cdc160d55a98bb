#include "platform/posix/gdi32/stock_objects.h"

#include <array>
#include <cstring>

namespace plat::posix {
namespace {

constexpr int kStockCount = DEFAULT_GUI_FONT + 1;

LOGFONTA StockLogFont(LONG height, LONG weight, const char* face) {
  LOGFONTA logfont{};
  logfont.lfHeight = height;
  logfont.lfWeight = weight;
  logfont.lfCharSet = ANSI_CHARSET;
  std::strncpy(logfont.lfFaceName, face, LF_FACESIZE - 1);
  return logfont;
}

std::unique_ptr<GdiObject> MakeStock(int index) {
  switch (index) {
    case WHITE_BRUSH:
      return std::make_unique<BrushObject>(false, 0xFFFFFF);
    case LTGRAY_BRUSH:
      return std::make_unique<BrushObject>(false, 0xC0C0C0);
    case GRAY_BRUSH:
      return std::make_unique<BrushObject>(false, 0x808080);
    case DKGRAY_BRUSH:
      return std::make_unique<BrushObject>(false, 0x404040);
    case BLACK_BRUSH:
      return std::make_unique<BrushObject>(false, 0x000000);
    case NULL_BRUSH:
      return std::make_unique<BrushObject>(true, 0x000000);
    case WHITE_PEN:
      return std::make_unique<PenObject>(PS_SOLID, 0, 0xFFFFFF);
    case BLACK_PEN:
      return std::make_unique<PenObject>(PS_SOLID, 0, 0x000000);
    case NULL_PEN:
      return std::make_unique<PenObject>(PS_NULL, 0, 0x000000);
    case SYSTEM_FONT:
      return std::make_unique<FontObject>(StockLogFont(16, FW_BOLD, "System"));
    case DEFAULT_GUI_FONT:
      return std::make_unique<FontObject>(StockLogFont(-11, FW_NORMAL, "MS Shell Dlg"));
    default:
      return nullptr;
  }
}

struct StockTable {
  std::array<GdiObject*, kStockCount> objects{};
  BitmapObject* default_bitmap = nullptr;

  StockTable() {
    for (int index = 0; index < kStockCount; ++index) {
      std::unique_ptr<GdiObject> object = MakeStock(index);
      GdiObject* raw = object.get();
      if (object != nullptr && AddGdiObject(std::move(object), true) != nullptr) {
        objects[static_cast<std::size_t>(index)] = raw;
      }
    }
    auto bitmap = std::make_unique<BitmapObject>(1, 1, std::vector<std::uint32_t>{0});
    default_bitmap = bitmap.get();
    AddGdiObject(std::move(bitmap), true);
  }
};

const StockTable& Stock() {
  static const StockTable table;  // its objects live in the handle table, never destroyed
  return table;
}

}  // namespace

GdiObject* StockObject(int index) {
  if (index < 0 || index >= kStockCount) return nullptr;
  return Stock().objects[static_cast<std::size_t>(index)];
}

BitmapObject& DefaultBitmap() { return *Stock().default_bitmap; }

}  // namespace plat::posix
