#include "store/process_values.h"

#include "store/narrow_text.h"

namespace mc {
namespace {
PageMetrics g_page_metrics;
char g_layout_template[plat::MAX_PATH] = {};
plat::HMODULE g_label_library = nullptr;
}  // namespace

const PageMetrics& CurrentPageMetrics() { return g_page_metrics; }
void SetPageMetrics(const PageMetrics& metrics) { g_page_metrics = metrics; }

const char* LayoutTemplate() { return g_layout_template; }
void SetLayoutTemplate(const char* path) {
  CopyText(g_layout_template, sizeof g_layout_template, path);
}

plat::HMODULE LabelLibrary() { return g_label_library; }
void SetLabelLibrary(plat::HMODULE module) { g_label_library = module; }

}  // namespace mc
