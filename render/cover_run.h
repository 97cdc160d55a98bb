// CoverRun: everything one run prints with, built once and then only read. Start-up builds it
// from the driver's files (the program's template, the driver's label library, the printer's key,
// job settings and receiver list file); a front end (makecover-faxcover) builds it in memory. The
// print loop, the renderer and the text blocks take it const: what the printer makes of the job
// (the completed paper and the page metrics) is the print loop's page set-up, handed to the
// renderer beside the run, and whose page is drawn is a ReceiverPage (render/receiver_page.h).
//
//   job               the job settings record (store/job_settings.h) as the job gives it: a paper
//                     width or length of 0 stays 0 here (the page set-up completes it)
//   template_path     the layout template (at most 259 characters)
//   labels            the label library's module; null when it could not be loaded
//   printer_name      the fax printer the pages are printed on
//   program_key       the printer's registry key (store/program_key.h)
//   receivers         where the receiver list is read from, afresh for every page; null: none
//   fixed_date_text   a front end's text for the date line in place of the local date and time
//                     (narrow text of the code page); empty, or longer than 255 bytes: the
//                     local time
//   extra_comment_lines  a front end's lines below the comment line, in the comment's font; the
//                     receiver list then begins that much lower
//   comment_wraps     a front end's choice: the comment line wraps to the page as the extra lines
//                     do, its further lines before theirs (the driver's comment is one line);
//                     both are drawn by render/comment_wrapping.h
// The program started by the driver sets none of the front-end values, and with none set the page
// is drawn exactly as the job settings give it.
#ifndef MAKECOVER_RENDER_COVER_RUN_H_
#define MAKECOVER_RENDER_COVER_RUN_H_

#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "store/job_settings.h"
#include "store/program_key.h"
#include "store/receiver_list.h"

namespace mc {

struct CoverRun {
  JobRecord job;
  char template_path[plat::MAX_PATH] = {};
  plat::HMODULE labels = nullptr;
  std::string printer_name;
  ProgramKeyText program_key = {};
  std::unique_ptr<const ReceiverSource> receivers;
  std::string fixed_date_text;
  std::vector<std::string> extra_comment_lines;
  bool comment_wraps = false;

  JobSettings settings() const { return job.settings(); }
};

}  // namespace mc

#endif  // MAKECOVER_RENDER_COVER_RUN_H_
