#include "app/start_up.h"

#include <span>

#include "app/command_tail.h"
#include "app/driver_model_table.h"
#include "app/make_cover_main.h"
#include "app/print_loop.h"
#include "app/run_guard.h"
#include "app/template_path.h"
#include "store/job_settings.h"
#include "store/narrow_text.h"
#include "store/output_file_name.h"
#include "store/printer_file_stem.h"
#include "store/process_values.h"
#include "store/program_key.h"
#include "store/whole_file.h"

namespace mc {
namespace {

// Step 2: the template path from the program's own file.
bool FormLayoutTemplate(plat::HINSTANCE instance) {
  char module_path[kPathSize] = {};
  const plat::DWORD length = plat::GetModuleFileNameA(instance, module_path, sizeof module_path);
  if (length == 0 || length >= sizeof module_path) return false;  // missing or cut short
  char template_path[kPathSize] = {};
  if (!TemplatePathFor(module_path, template_path)) return false;
  SetLayoutTemplate(template_path);
  return true;
}

// Step 11: "<application data>\<stem>-FAX_INFO.dat"; false when it cannot be formed.
bool JobSettingsPath(const char* printer_name, char* path) {
  char folder[kPathSize] = {};
  if (plat::SHGetFolderPathA(nullptr, plat::CSIDL_APPDATA, nullptr, plat::SHGFP_TYPE_CURRENT,
                             folder) != plat::S_OK ||
      folder[0] == '\0') {
    return false;
  }
  char stem[kPathSize] = {};
  if (!PrinterFileStem(printer_name, stem, sizeof stem)) return false;
  return mc::JoinText(path, kPathSize, {folder, "\\", stem, kJobSettingsSuffix});
}

// Steps 11 to 13.
void PrintJob(const char* printer_name) {
  char path[kPathSize] = {};
  if (!JobSettingsPath(printer_name, path)) return;
  plat::DWORD size = 0;
  HeapBlock file = LoadWholeFile(path, kJobSettingsSize, &size);
  if (!file || !JobSettingsUsable(std::span<const std::uint8_t>(file.get(), size))) return;
  const JobSettings settings(std::span<std::uint8_t, kJobSettingsSize>(file.get(), size));
  RunPrintLoop(printer_name, settings);
}

}  // namespace

int RunStartUp(plat::HINSTANCE instance, char* tail) {
  if (tail == nullptr || tail[0] == '\0') return 0;

  if (!FormLayoutTemplate(instance)) return 0;

  char driver_name[kDriverNameSize];
  DriverNameFromTail(tail, driver_name);  // a cut name can equal no row: "QEVB" either way
  char label_library_name[kLabelLibraryNameSize] = {};
  LabelLibraryFileName(driver_name, label_library_name);

  const char* printer_name = PrinterNameFromTail(tail);
  if (!SetProgramKey(printer_name)) return 0;

  RunGuard guard;
  if (!guard.Take()) return 0;

  ClearCoverPageFileName();
  SetLabelLibrary(plat::LoadLibraryA(label_library_name));

  PrintJob(printer_name);

  guard.Release();
  plat::FreeLibrary(LabelLibrary());
  SetLabelLibrary(nullptr);
  return 0;
}

}  // namespace mc

int MakeCoverMain(plat::HINSTANCE instance, plat::HINSTANCE, char* tail, int) {
  return mc::RunStartUp(instance, tail);
}
