// The text blocks of a cover page, drawn in the body font the renderer has selected, with the
// alignment left and top and the text colour black:
//   DrawDateLine: one line, a label, the date and the time; its top one line height above y.
//   DrawSenderBlock: six labelled lines of the sender's record, the first with its top at y.
//   DrawReceiverList: the job's receivers in two columns (x and second_column_x) from y on, or
//     the one receiver of a page per receiver (receiver_index 1..receiver_count), read from the
//     printer's receiver list file.
// Each takes the device context, then x, y, the second column's x and the line height in device
// pixels. They do not draw anything yet: each returns without touching the device context.
#ifndef MAKECOVER_RENDER_TEXT_BLOCKS_H_
#define MAKECOVER_RENDER_TEXT_BLOCKS_H_

#include <cstdint>

#include "platform/platform.h"
#include "store/job_settings.h"

namespace mc {

void DrawDateLine(plat::HDC dc, std::int32_t x, std::int32_t y, std::int32_t second_column_x,
                  std::int32_t line_height, const JobSettings& settings);

void DrawSenderBlock(plat::HDC dc, std::int32_t x, std::int32_t y, std::int32_t second_column_x,
                     std::int32_t line_height, const JobSettings& settings);

void DrawReceiverList(plat::HDC dc, std::int32_t x, std::int32_t y, std::int32_t second_column_x,
                      std::int32_t line_height, std::int32_t receiver_count,
                      std::int16_t receiver_index, const char* printer_name);

}  // namespace mc

#endif  // MAKECOVER_RENDER_TEXT_BLOCKS_H_
