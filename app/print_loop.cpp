#include "app/print_loop.h"

#include <cstring>
#include <memory>
#include <utility>

#include "app/devmode_fields.h"
#include "base/paper_sizes.h"
#include "render/gdi_handles.h"
#include "render/render_cover_page.h"
#include "store/heap_block.h"
#include "store/unique_handle.h"

namespace mc {
namespace {

// The current settings (read from the driver, then changed by the job) and the merged settings
// (the driver's answer, used for the device context), each of the size the driver reports.
struct SettingsBuffers {
  HeapBlock current;
  HeapBlock merged;
  std::size_t size = 0;

  DevModeFields Current() const { return DevModeFields(current.get(), size); }
  DevModeFields Merged() const { return DevModeFields(merged.get(), size); }
};

struct PrinterCloser {
  static bool Valid(plat::HANDLE printer) { return printer != nullptr; }
  static void Close(plat::HANDLE printer) { plat::ClosePrinter(printer); }
};
using PrinterHandle = UniqueHandle<plat::HANDLE, PrinterCloser>;

// Opens the printer; whatever handle the call left is closed with its owner.
bool OpenPrinter(const char* name, PrinterHandle* printer) {
  plat::HANDLE handle = nullptr;
  const bool opened = plat::OpenPrinterA(name, &handle, nullptr) != 0;
  printer->reset(handle);
  return opened;
}

// Asks the driver for its settings size and takes both buffers; false when the driver reports an
// error, a size too small to hold the fields the loop writes, or no memory can be had.
bool AllocateSettings(plat::HANDLE printer, const char* printer_name, SettingsBuffers* buffers) {
  const plat::LONG size =
      plat::DocumentPropertiesA(nullptr, printer, printer_name, nullptr, nullptr, 0);
  if (size < static_cast<plat::LONG>(kSmallestDevMode)) return false;
  buffers->size = static_cast<std::size_t>(size);
  buffers->current = AllocateZeroed(static_cast<plat::DWORD>(size));
  buffers->merged = AllocateZeroed(static_cast<plat::DWORD>(size));
  return buffers->current && buffers->merged;
}

void PutJobIntoSettings(const JobSettings& settings, DevModeFields& current) {
  current.SetPaperSize(settings.PaperSize());
  current.SetYResolution(settings.YResolution());
  current.SetOrientation(settings.Orientation());
  current.SetPaperLength(settings.PaperLength());
  current.SetPaperWidth(settings.PaperWidth());
}

void AskForColour(DevModeFields& current) {
  if ((current.Fields() & plat::DM_COLOR) != 0 && current.Color() == plat::DMCOLOR_MONOCHROME) {
    current.SetColor(plat::DMCOLOR_COLOR);
  }
}

// The job's paper width and length, each of 0 taken from the driver's merged settings, else from
// the paper-size code; a 0 stays where neither knows it (such a page cannot be laid out).
void CompletePaper(const JobSettings& settings, const DevModeFields& merged, PageSetUp& setup) {
  short standard_width = 0;
  short standard_length = 0;
  const bool standard =
      StandardPaperDimensions(settings.PaperSize(), &standard_width, &standard_length);
  setup.paper_width = settings.PaperWidth();
  setup.paper_length = settings.PaperLength();
  if (setup.paper_width == 0) {
    if (merged.PaperWidth() > 0) {
      setup.paper_width = merged.PaperWidth();
    } else if (standard) {
      setup.paper_width = standard_width;
    }
  }
  if (setup.paper_length == 0) {
    if (merged.PaperLength() > 0) {
      setup.paper_length = merged.PaperLength();
    } else if (standard) {
      setup.paper_length = standard_length;
    }
  }
}

// One page, to the next output `outputs` gives. False when it gives none; printing stops there.
bool PrintPage(plat::HDC dc, plat::DOCINFOA* doc_info, const CoverRun& run,
               const PageMetrics& metrics, ReceiverPage receivers, PageOutputs& outputs) {
  const char* output = nullptr;
  if (!outputs.Open(&output)) return false;
  doc_info->lpszOutput = output;
  const bool printed = PrintCoverPage(dc, *doc_info, run, metrics, receivers);
  doc_info->lpszOutput = nullptr;
  outputs.Close(printed);
  return true;
}

}  // namespace

std::optional<PageSetUp> SetUpPrinter(const CoverRun& run) {
  const char* printer_name = run.printer_name.c_str();
  PrinterHandle printer;
  if (!OpenPrinter(printer_name, &printer)) return std::nullopt;
  SettingsBuffers buffers;
  if (!AllocateSettings(printer.get(), printer_name, &buffers)) return std::nullopt;
  DevModeFields current = buffers.Current();
  const DevModeFields merged = buffers.Merged();
  plat::DocumentPropertiesA(nullptr, printer.get(), printer_name, current.devmode(), nullptr,
                            plat::DM_OUT_BUFFER);
  const JobSettings settings = run.settings();
  PutJobIntoSettings(settings, current);
  AskForColour(current);
  plat::DocumentPropertiesA(nullptr, printer.get(), printer_name, merged.devmode(),
                            current.devmode(), plat::DM_IN_BUFFER | plat::DM_OUT_BUFFER);
  printer.reset();
  PageSetUp setup;
  CompletePaper(settings, merged, setup);
  if (setup.paper_width == 0 || setup.paper_length == 0) return std::nullopt;
  setup.metrics = ComputePageMetrics(setup.paper_width, setup.paper_length, settings.Orientation(),
                                     settings.YResolution());
  setup.asked_settings = std::move(buffers.current);
  setup.printer_settings = std::move(buffers.merged);
  return setup;
}

bool StandardPaperDimensions(short paper_size, short* width, short* length) {
  const base::StandardPaper* paper = base::FindStandardPaper(paper_size);
  if (paper == nullptr) return false;
  *width = paper->width;
  *length = paper->length;
  return true;
}

bool PrintCoverPage(plat::HDC dc, plat::DOCINFOA doc_info, const CoverRun& run,
                    const PageMetrics& metrics, ReceiverPage receivers) {
  const bool started = plat::StartDocA(dc, &doc_info) > 0;
  plat::StartPage(dc);
  RenderCoverPage(dc, run, metrics, receivers);
  plat::EndPage(dc);
  const bool printed = plat::EndDoc(dc) > 0 && started;
  if (!printed) plat::OutputDebugStringA("makecover: a page could not be printed\n");
  return printed;
}

void RunPrintLoop(const CoverRun& run, PageOutputs& outputs) {
  const std::optional<PageSetUp> setup = SetUpPrinter(run);
  if (!setup) {
    plat::OutputDebugStringA(
        "makecover: the printer cannot be opened or set up: nothing printed\n");
    return;
  }

  DcHandle dc(
      plat::CreateDCA("WINSPOOL", run.printer_name.c_str(), nullptr,
                      reinterpret_cast<const plat::DEVMODEA*>(setup->printer_settings.get())));
  if (dc.get() == nullptr) {
    plat::OutputDebugStringA("makecover: no device context for the printer: nothing printed\n");
    return;
  }

  plat::DOCINFOA doc_info{};
  doc_info.cbSize = sizeof(plat::DOCINFOA);
  doc_info.lpszDocName = kCoverPageDocName;
  doc_info.lpszOutput = nullptr;
  doc_info.lpszDatatype = nullptr;
  doc_info.fwType = 0;

  const JobSettings settings = run.settings();
  if (settings.ReceiversOn() && settings.PagePerReceiver()) {
    const std::int16_t count = settings.ReceiverCount();
    for (std::int32_t number = 1; number <= count; ++number) {
      if (!PrintPage(dc.get(), &doc_info, run, setup->metrics, ReceiverPage::Of(number), outputs)) {
        break;
      }
    }
  } else {
    PrintPage(dc.get(), &doc_info, run, setup->metrics, ReceiverPage::ForAll(), outputs);
  }
}

}  // namespace mc
