#include "platform/posix/gdi32/gdi_object.h"

namespace plat::posix {

FontObject::FontObject(const LOGFONTA& logfont) : GdiObject(GdiKind::kFont), logfont_(logfont) {
  logfont_.lfFaceName[LF_FACESIZE - 1] = '\0';  // a face name never runs past its field
}

const RealizedFont& FontObject::realized() const {
  if (realized_ == nullptr) realized_ = RealizedFont::Realize(logfont_);
  return *realized_;
}

HANDLE AddGdiObject(std::unique_ptr<GdiObject> object, bool stock) {
  GdiObject* raw = object.get();
  HANDLE handle = AddObject(std::move(object));
  if (handle != nullptr) raw->Adopted(handle, stock);
  return handle;
}

GdiObject* FindGdiObject(HANDLE handle) {
  GdiObject* object = ObjectAs<GdiObject>(handle);
  return object != nullptr && !object->retired() ? object : nullptr;
}

void ReleaseGdiObject(GdiObject& object) {
  if (object.Deselected()) CloseObject(object.handle());
}

HBITMAP CreateBitmapObject(int width, int height, std::vector<std::uint32_t> pixels) {
  if (width <= 0 || height <= 0 ||
      pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    return nullptr;
  }
  return static_cast<HBITMAP>(
      AddGdiObject(std::make_unique<BitmapObject>(width, height, std::move(pixels))));
}

HBITMAP CreateBitmapObject(int width, int height, std::vector<std::uint8_t> indexes,
                           std::vector<std::uint32_t> palette) {
  if (width <= 0 || height <= 0 || palette.size() != 256 ||
      indexes.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    return nullptr;
  }
  return static_cast<HBITMAP>(AddGdiObject(
      std::make_unique<BitmapObject>(width, height, std::move(indexes), std::move(palette))));
}

std::uint32_t* BitmapObject::data() {
  if (!indexes_.empty()) {
    pixels_ = Colours();
    indexes_ = {};
    palette_ = {};
  }
  return pixels_.data();
}

std::vector<std::uint32_t> BitmapObject::Colours() const {
  if (indexes_.empty()) return pixels_;
  std::vector<std::uint32_t> colours(indexes_.size());
  for (std::size_t i = 0; i < indexes_.size(); ++i) colours[i] = palette_[indexes_[i]];
  return colours;
}

}  // namespace plat::posix
