// The standard paper sizes by their DMPAPER_ codes, in tenths of a millimetre (width across and
// length down, in portrait), as the Windows print system defines them: one table for the print
// loop, the emulated fax driver and the tools.
#ifndef MAKECOVER_PLATFORM_PAPER_SIZES_H_
#define MAKECOVER_PLATFORM_PAPER_SIZES_H_

#include "platform/platform.h"

namespace plat {

struct StandardPaper {
  short code;
  const char* name;
  short width;
  short length;
};

inline constexpr StandardPaper kStandardPapers[] = {
    {DMPAPER_LETTER, "Letter", 2159, 2794}, {DMPAPER_LEGAL, "Legal", 2159, 3556},
    {DMPAPER_A3, "A3", 2970, 4200},         {DMPAPER_A4, "A4", 2100, 2970},
    {DMPAPER_A5, "A5", 1480, 2100},         {DMPAPER_B4, "B4 (JIS)", 2570, 3640},
    {DMPAPER_B5, "B5 (JIS)", 1820, 2570},
};

// The paper of `code`, or null for a code without a fixed size (DMPAPER_USER among them).
constexpr const StandardPaper* FindStandardPaper(short code) {
  for (const StandardPaper& paper : kStandardPapers) {
    if (paper.code == code) return &paper;
  }
  return nullptr;
}

}  // namespace plat

#endif  // MAKECOVER_PLATFORM_PAPER_SIZES_H_
