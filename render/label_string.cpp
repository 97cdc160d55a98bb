#include "render/label_string.h"

namespace mc {

void LoadLabel(plat::HMODULE labels, plat::UINT id, LabelText& label) {
  label[0] = '\0';
  const int length = plat::LoadStringA(labels, id, label, static_cast<int>(kLabelSize));
  // A failed load may leave the buffer as it was; a loaded one is ended at its length.
  const std::size_t end = length > 0 ? static_cast<std::size_t>(length) : 0;
  label[end < kLabelSize ? end : kLabelSize - 1] = '\0';
}

}  // namespace mc
