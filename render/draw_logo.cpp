#include "render/draw_logo.h"

#include "render/gdi_handles.h"
#include "render/page_measures.h"
#include "store/narrow_text.h"

namespace mc {

void DrawLogo(plat::HDC dc, const CoverRun& run, const PageMetrics& metrics) {
  const JobSettings settings = run.settings();
  char path[job::kLogoPath.width + 1];
  CopyText(path, sizeof path, settings.LogoPath());
  GdiHandle loaded(plat::LoadImageA(nullptr, path, plat::IMAGE_BITMAP, 0, 0,
                                    plat::LR_LOADFROMFILE | plat::LR_CREATEDIBSECTION));
  if (loaded.get() == nullptr) return;
  plat::BITMAP bitmap{};
  if (plat::GetObjectA(loaded.get(), sizeof bitmap, &bitmap) == 0) return;

  // Undone in the reverse order: the bitmap leaves the memory device context and is deleted,
  // then the memory device context is deleted.
  DcHandle memory(plat::CreateCompatibleDC(dc));
  GdiHandle logo(loaded.release());
  Selection selected(memory.get(), logo.get());
  const LogoPlacement at = PlaceLogo(metrics, bitmap.bmWidth, bitmap.bmHeight, settings.LogoScale(),
                                     settings.LogoPosX(), settings.LogoPosY());
  plat::StretchBlt(dc, at.x, at.y, at.width, at.height, memory.get(), 0, 0, bitmap.bmWidth,
                   bitmap.bmHeight, plat::SRCCOPY);
}

}  // namespace mc
