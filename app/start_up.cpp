#include "app/start_up.h"

#include <memory>
#include <span>

#include "app/command_tail.h"
#include "app/driver_model_table.h"
#include "app/make_cover_main.h"
#include "app/page_outputs.h"
#include "app/print_loop.h"
#include "app/run_guard.h"
#include "app/template_path.h"
#include "render/cover_run.h"
#include "store/app_data_file.h"
#include "store/job_settings.h"
#include "store/output_file_name.h"
#include "store/program_key.h"
#include "store/receiver_list.h"
#include "store/whole_file.h"

namespace mc {
namespace {

// The template path from the program's own file.
bool FormLayoutTemplate(plat::HINSTANCE instance, char (&template_path)[plat::MAX_PATH]) {
  char module_path[kPathSize] = {};
  const plat::DWORD length = plat::GetModuleFileNameA(instance, module_path, sizeof module_path);
  if (length == 0 || length >= sizeof module_path) return false;  // missing or cut short
  return TemplatePathFor(module_path, template_path);
}

// Loads the printer's job settings into the run and prints them when they are usable; the
// receiver list is the printer's file.
void PrintJob(CoverRun& run) {
  AppDataPath path = {};
  if (!AppDataFilePath(run.printer_name, kJobSettingsSuffix, path)) return;
  plat::DWORD size = 0;
  HeapBlock file = LoadWholeFile(path, kJobSettingsSize, &size);
  if (!file || !JobSettingsUsable(std::span<const std::uint8_t>(file.get(), size))) return;
  run.job = JobRecord(std::span<const std::uint8_t, kJobSettingsSize>(file.get(), size));
  run.receivers = std::make_unique<ReceiverFile>(run.printer_name);
  SpoolFilesPublished outputs(run.program_key);
  RunPrintLoop(run, outputs);
}

}  // namespace

int RunStartUp(plat::HINSTANCE instance, char* tail) {
  if (tail == nullptr || tail[0] == '\0') return 0;

  CoverRun run;
  if (!FormLayoutTemplate(instance, run.template_path)) return 0;

  char driver_name[kDriverNameSize];
  DriverNameFromTail(tail, driver_name);  // a cut name can equal no row: "QEVB" either way
  char label_library_name[kLabelLibraryNameSize] = {};
  LabelLibraryFileName(driver_name, label_library_name);

  run.printer_name = PrinterNameFromTail(tail);
  if (!FormProgramKey(run.printer_name, run.program_key)) return 0;

  RunGuard guard(run.program_key);
  if (!guard.Take()) return 0;

  ClearCoverPageFileName(run.program_key);
  run.labels = plat::LoadLibraryA(label_library_name);

  PrintJob(run);

  guard.Release();
  plat::FreeLibrary(run.labels);
  return 0;
}

}  // namespace mc

int MakeCoverMain(plat::HINSTANCE instance, plat::HINSTANCE, char* tail, int) {
  return mc::RunStartUp(instance, tail);
}
