#include "app/process_names.h"

#include "app/template_path.h"
#include "platform/narrow_text.h"

namespace mc {
namespace {
char g_layout_template[kPathSize] = {};
plat::HMODULE g_label_library = nullptr;
}  // namespace

const char* LayoutTemplate() { return g_layout_template; }
void SetLayoutTemplate(const char* path) {
  plat::CopyText(g_layout_template, sizeof g_layout_template, path);
}

plat::HMODULE LabelLibrary() { return g_label_library; }
void SetLabelLibrary(plat::HMODULE module) { g_label_library = module; }

}  // namespace mc
