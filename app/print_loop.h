// The printer setup and print loop: the job's paper, orientation and resolution go into the
// printer's settings, the page set-up is made once, one device context is made on the printer,
// and every page is a print job of its own ("MAKE COVER PAGE") on the output the run's
// PageOutputs gives it (app/page_outputs.h).
#ifndef MAKECOVER_APP_PRINT_LOOP_H_
#define MAKECOVER_APP_PRINT_LOOP_H_

#include <cstdint>
#include <optional>

#include "app/page_outputs.h"
#include "platform/platform.h"
#include "render/cover_run.h"
#include "render/page_metrics.h"
#include "render/receiver_page.h"
#include "store/heap_block.h"

namespace mc {

constexpr char kCoverPageDocName[] = "MAKE COVER PAGE";

// What the printer was set up with for a run's pages: the job's paper completed (a width or
// length of 0 taken from the driver's merged settings, else from the paper-size code), the page
// metrics worked out from it, and the printer's settings, each a DEVMODEA of the size the driver
// reports: as the job asked for them and as the driver merged them, which the device context is
// made with. Both settings are held for as long as the pages are printed.
struct PageSetUp {
  std::int16_t paper_width = 0;  // tenths of a millimetre
  std::int16_t paper_length = 0;
  PageMetrics metrics;
  HeapBlock asked_settings;
  HeapBlock printer_settings;
};

// Opens the run's printer, puts the job's paper, orientation and resolution into its settings
// (and asks for colour when the driver reports it), has the driver merge them and completes the
// paper. Nothing when the printer cannot be opened or its settings cannot be had, or when the
// paper's width or length is still 0: no page can be printed then.
std::optional<PageSetUp> SetUpPrinter(const CoverRun& run);

// Prints the run's pages on the run's printer: the printer is set up once (SetUpPrinter), then
// every page is drawn from the run and the page set-up, both read only. No page is printed without
// a page set-up or when no device context results. Printing stops at the first page for which
// `outputs` gives no output.
void RunPrintLoop(const CoverRun& run, PageOutputs& outputs);

// One print job of one page: StartDocA, StartPage, RenderCoverPage, EndPage, EndDoc; all five
// run whatever each returns. True when the job started and EndDoc succeeded (the page was printed
// whole).
bool PrintCoverPage(plat::HDC dc, plat::DOCINFOA doc_info, const CoverRun& run,
                    const PageMetrics& metrics, ReceiverPage receivers);

// Width and length in tenths of a millimetre of the standard paper `paper_size`; false for codes
// without a fixed size.
bool StandardPaperDimensions(short paper_size, short* width, short* length);

}  // namespace mc

#endif  // MAKECOVER_APP_PRINT_LOOP_H_
