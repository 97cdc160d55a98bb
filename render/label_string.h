// The labels printed before each value of the cover page: string resources of the label library
// (the run's labels module), looked up by number each time a line is composed.
//
//   2726  sender line 1, receiver first column    2730  sender line 5, receiver second column
//   2727  sender line 3                           2731  sender line 6
//   2728  sender line 2                           2839  date line
//   2729  sender line 4                           2888  in place of a list too long for a page
#ifndef MAKECOVER_RENDER_LABEL_STRING_H_
#define MAKECOVER_RENDER_LABEL_STRING_H_

#include <cstddef>

#include "platform/platform.h"

namespace mc {

// Labels 2726 to 2731 are those of the party record's fields (kPartyFields,
// store/party_record.h).
constexpr plat::UINT kLabel2839 = 2839, kLabel2888 = 2888;

constexpr std::size_t kLabelSize = 128;
using LabelText = char[kLabelSize];

// Loads label `id` into `label`, cut to its first 127 characters. A label that cannot be loaded
// (no library, no such string) is empty; the line it starts is drawn all the same.
void LoadLabel(plat::HMODULE labels, plat::UINT id, LabelText& label);

}  // namespace mc

#endif  // MAKECOVER_RENDER_LABEL_STRING_H_
