// The printer setup and print loop: the job's paper, orientation and resolution go into the
// printer's settings, the page metrics are set once, one device context is made on the printer,
// and every page is a print job of its own ("MAKE COVER PAGE") on the output the run's
// PageOutputs gives it (app/page_outputs.h).
#ifndef MAKECOVER_APP_PRINT_LOOP_H_
#define MAKECOVER_APP_PRINT_LOOP_H_

#include <cstdint>

#include "app/page_outputs.h"
#include "platform/platform.h"
#include "render/cover_run.h"

namespace mc {

constexpr char kCoverPageDocName[] = "MAKE COVER PAGE";

// Prints the run's pages on the run's printer. First it completes the job's paper (a width or
// length of 0 taken from the printer's merged settings, else from the paper-size code) and sets
// the run's page metrics; then every page reads the run only. No page is printed when the printer
// cannot be opened or its settings cannot be had (the page metrics stay zero), when the paper's
// width or length is still 0, or when no device context results. Printing stops at the first page
// for which `outputs` gives no output.
void RunPrintLoop(CoverRun& run, PageOutputs& outputs);

// One print job of one page: StartDocA, StartPage, RenderCoverPage, EndPage, EndDoc; all five
// run whatever each returns. True when EndDoc succeeded (the page was printed whole).
bool PrintCoverPage(plat::HDC dc, plat::DOCINFOA doc_info, const CoverRun& run,
                    std::int16_t receiver_index);

// Width and length in tenths of a millimetre of the standard paper `paper_size`; false for codes
// without a fixed size.
bool StandardPaperDimensions(short paper_size, short* width, short* length);

}  // namespace mc

#endif  // MAKECOVER_APP_PRINT_LOOP_H_
