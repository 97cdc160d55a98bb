// The standard paper sizes by their DMPAPER_ codes, in tenths of a millimetre (width across and
// length down, in portrait), as the Windows print system defines them: one table for the print
// loop, the emulated fax driver and the tools.
#ifndef MAKECOVER_BASE_PAPER_SIZES_H_
#define MAKECOVER_BASE_PAPER_SIZES_H_

#include "platform/platform.h"

namespace base {

struct StandardPaper {
  short code;
  const char* name;
  short width;
  short length;
};

inline constexpr StandardPaper kStandardPapers[] = {
    {plat::DMPAPER_LETTER, "Letter", 2159, 2794}, {plat::DMPAPER_LEGAL, "Legal", 2159, 3556},
    {plat::DMPAPER_A3, "A3", 2970, 4200},         {plat::DMPAPER_A4, "A4", 2100, 2970},
    {plat::DMPAPER_A5, "A5", 1480, 2100},         {plat::DMPAPER_B4, "B4 (JIS)", 2570, 3640},
    {plat::DMPAPER_B5, "B5 (JIS)", 1820, 2570},
};

// The paper of `code`, or null for a code without a fixed size (DMPAPER_USER among them).
constexpr const StandardPaper* FindStandardPaper(short code) {
  for (const StandardPaper& paper : kStandardPapers) {
    if (paper.code == code) return &paper;
  }
  return nullptr;
}

}  // namespace base

#endif  // MAKECOVER_BASE_PAPER_SIZES_H_
