#include "app/print_loop.h"

#include <cstring>
#include <memory>

#include "app/devmode_fields.h"
#include "base/paper_sizes.h"
#include "render/gdi_handles.h"
#include "render/page_metrics.h"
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

// A job without a paper width or length takes the dimension from the driver's merged settings,
// else from its paper-size code. False when neither knows it: such a page cannot be laid out.
bool CompletePaperDimensions(JobRecord& job, const DevModeFields& merged) {
  const JobSettings settings = job.settings();
  short standard_width = 0;
  short standard_length = 0;
  const bool standard =
      StandardPaperDimensions(settings.PaperSize(), &standard_width, &standard_length);
  if (settings.PaperWidth() == 0) {
    if (merged.PaperWidth() > 0) {
      job.SetPaperWidth(merged.PaperWidth());
    } else if (standard) {
      job.SetPaperWidth(standard_width);
    }
  }
  if (settings.PaperLength() == 0) {
    if (merged.PaperLength() > 0) {
      job.SetPaperLength(merged.PaperLength());
    } else if (standard) {
      job.SetPaperLength(standard_length);
    }
  }
  return settings.PaperWidth() != 0 && settings.PaperLength() != 0;
}

// Prepares the settings, completes the job's paper and sets the run's page metrics; false when no
// page can be printed.
bool SetUpPrinter(CoverRun& run, SettingsBuffers* buffers) {
  const char* printer_name = run.printer_name.c_str();
  PrinterHandle printer;
  if (!OpenPrinter(printer_name, &printer)) return false;
  if (!AllocateSettings(printer.get(), printer_name, buffers)) return false;
  DevModeFields current = buffers->Current();
  const DevModeFields merged = buffers->Merged();
  plat::DocumentPropertiesA(nullptr, printer.get(), printer_name, current.devmode(), nullptr,
                            plat::DM_OUT_BUFFER);
  PutJobIntoSettings(run.settings(), current);
  AskForColour(current);
  plat::DocumentPropertiesA(nullptr, printer.get(), printer_name, merged.devmode(),
                            current.devmode(), plat::DM_IN_BUFFER | plat::DM_OUT_BUFFER);
  printer.reset();
  if (!CompletePaperDimensions(run.job, merged)) return false;
  const JobSettings settings = run.settings();
  run.metrics = ComputePageMetrics(settings.PaperWidth(), settings.PaperLength(),
                                   settings.Orientation(), settings.YResolution());
  return true;
}

// One page, to the next output `outputs` gives. False when it gives none; printing stops there.
bool PrintPage(plat::HDC dc, plat::DOCINFOA* doc_info, const CoverRun& run,
               std::int16_t receiver_index, PageOutputs& outputs) {
  const char* output = nullptr;
  if (!outputs.Open(&output)) return false;
  doc_info->lpszOutput = output;
  const bool printed = PrintCoverPage(dc, *doc_info, run, receiver_index);
  doc_info->lpszOutput = nullptr;
  outputs.Close(printed);
  return true;
}

}  // namespace

bool StandardPaperDimensions(short paper_size, short* width, short* length) {
  const base::StandardPaper* paper = base::FindStandardPaper(paper_size);
  if (paper == nullptr) return false;
  *width = paper->width;
  *length = paper->length;
  return true;
}

bool PrintCoverPage(plat::HDC dc, plat::DOCINFOA doc_info, const CoverRun& run,
                    std::int16_t receiver_index) {
  plat::StartDocA(dc, &doc_info);
  plat::StartPage(dc);
  RenderCoverPage(dc, run, receiver_index);
  plat::EndPage(dc);
  return plat::EndDoc(dc) > 0;
}

void RunPrintLoop(CoverRun& run, PageOutputs& outputs) {
  SettingsBuffers buffers;
  if (!SetUpPrinter(run, &buffers)) return;

  DcHandle dc(plat::CreateDCA("WINSPOOL", run.printer_name.c_str(), nullptr,
                              reinterpret_cast<const plat::DEVMODEA*>(buffers.merged.get())));
  if (dc.get() == nullptr) return;

  plat::DOCINFOA doc_info{};
  doc_info.cbSize = sizeof(plat::DOCINFOA);
  doc_info.lpszDocName = kCoverPageDocName;
  doc_info.lpszOutput = nullptr;
  doc_info.lpszDatatype = nullptr;
  doc_info.fwType = 0;

  const CoverRun& pages = run;
  const JobSettings settings = pages.settings();
  if (settings.ReceiversOn() && settings.PagePerReceiver()) {
    const std::int16_t count = settings.ReceiverCount();
    for (std::int32_t index = 1; index <= count; ++index) {
      if (!PrintPage(dc.get(), &doc_info, pages, static_cast<std::int16_t>(index), outputs)) {
        break;
      }
    }
  } else {
    PrintPage(dc.get(), &doc_info, pages, -1, outputs);
  }
}

}  // namespace mc
