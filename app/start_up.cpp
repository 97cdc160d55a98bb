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
#include "store/memory_reserve.h"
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
// receiver list is the printer's file. False when the published page name could not be cleared
// after a page (see SpoolFilesPublished).
bool PrintJob(CoverRun& run, MemoryReserve& reserve) {
  AppDataPath path = {};
  plat::DWORD size = 0;
  HeapBlock file;
  if (AppDataFilePath(run.printer_name, kJobSettingsSuffix, path)) {
    file = LoadWholeFile(path, kJobSettingsSize, &size);
  }
  if (!file) {
    plat::OutputDebugStringA("makecover: no job settings file for the printer: nothing printed\n");
    return true;
  }
  if (!JobSettingsUsable(std::span<const std::uint8_t>(file.get(), size))) {
    plat::OutputDebugStringA("makecover: the job settings file is unusable: nothing printed\n");
    return true;
  }
  run.job = JobRecord(std::span<const std::uint8_t, kJobSettingsSize>(file.get(), size));
  run.receivers = std::make_unique<ReceiverFile>(run.printer_name);
  SpoolFilesPublished outputs(run.program_key, &reserve);
  RunPrintLoop(run, outputs);
  return outputs.NameCleared();
}

bool ClearName(const CoverRun& run, MemoryReserve& reserve) {
  return WriteRetried(&reserve, [&run] { return ClearCoverPageFileName(run.program_key); });
}

// Whether the layout template can be read: a profile without a section is a missing or empty
// file, whose every value is the default. (The buffer holds more than one name's start: a list
// cut short counts its size less two, which a two-byte buffer would make 0.)
bool LayoutTemplateFound(const char* template_path) {
  char sections[64] = {};
  return plat::GetPrivateProfileStringA(nullptr, nullptr, "", sections, sizeof sections,
                                        template_path) != 0;
}

}  // namespace

int RunStartUp(plat::HINSTANCE instance, char* tail) {
  // A program without a window reports why a run printed nothing, or less than asked, only to
  // a debugger's debug output: one line each, through OutputDebugStringA.
  if (tail == nullptr || tail[0] == '\0') {
    plat::OutputDebugStringA("makecover: no command-line tail (Printer!Driver): nothing printed\n");
    return 0;
  }

  CoverRun run;
  if (!FormLayoutTemplate(instance, run.template_path)) {
    plat::OutputDebugStringA(
        "makecover: the program's path forms no template path: nothing printed\n");
    return 0;
  }

  char driver_name[kDriverNameSize];
  DriverNameFromTail(tail, driver_name);  // a cut name can equal no row: "QEVB" either way
  char label_library_name[kLabelLibraryNameSize] = {};
  LabelLibraryFileName(driver_name, label_library_name);

  run.printer_name = PrinterNameFromTail(tail);
  if (!FormProgramKey(run.printer_name, run.program_key)) {
    plat::OutputDebugStringA(
        "makecover: the printer name forms no registry key: nothing printed\n");
    return 0;
  }

  // Taken before the guard, so that the writes that end the run have memory to fall back on.
  MemoryReserve reserve;
  if (!reserve.held()) {
    plat::OutputDebugStringA("makecover: no memory to end a run safely: nothing printed\n");
    return 0;
  }
  RunGuard guard(run.program_key, &reserve);
  if (!guard.Take()) {
    plat::OutputDebugStringA(
        "makecover: the run guard is taken by another run, or the registry cannot hold it: "
        "nothing printed\n");
    return 0;
  }

  // A name that cannot be cleared (perhaps one a run that died left behind) is not printed under.
  bool name_cleared = ClearName(run, reserve);
  run.labels = plat::LoadLibraryA(label_library_name);
  if (run.labels == nullptr) {
    plat::OutputDebugStringA("makecover: the label library is missing: the labels are left out\n");
  }
  if (!LayoutTemplateFound(run.template_path)) {
    plat::OutputDebugStringA(
        "makecover: the layout template is missing: every value is its default\n");
  }

  if (name_cleared) {
    name_cleared = PrintJob(run, reserve);
  } else {
    plat::OutputDebugStringA("makecover: the page name cannot be cleared: nothing printed\n");
  }
  // Once more now that the printer's memory is given back: the guard is released only over a
  // cleared name.
  if (!name_cleared) name_cleared = ClearName(run, reserve);
  guard.Release(name_cleared);
  plat::FreeLibrary(run.labels);
  return 0;
}

}  // namespace mc

int MakeCoverMain(plat::HINSTANCE instance, plat::HINSTANCE, char* tail, int) {
  return mc::RunStartUp(instance, tail);
}
