// The text blocks of a cover page, drawn in the body font the renderer has selected, with the
// alignment left and top and the text colour black. Each takes the device context, then x, y
// (and the receiver list the second column's x) and the line height in device pixels, and the run
// (render/cover_run.h), which it only reads.
// Every line is a label of the run's label library (render/label_string.h) and its values, drawn
// with one TextOutA.
//
//   DrawDateLine: "<label 2839> <date> <time>" at x, one line height above y: the local time
//     read once, the short date and the full time of the system's default locale. A date or time
//     that cannot be formatted is empty. The line holds 255 characters; a longer one is cut.
//     The run's fixed date text, when a front end gave one, stands in for the date and time.
//   DrawSenderBlock: six lines "<label> <field>" of the sender's record, line k at y + k line
//     heights, in the order of the party record's field table (store/party_record.h: 2726, 2728,
//     2727, 2729, 2730, 2731); an empty field leaves its label and one blank.
//   DrawReceiverList: sets the background mode to OPAQUE first (and leaves it so), then reads the
//     run's receiver list afresh (store/receiver_list.h): its size, and the records this page
//     draws. A list that is missing or whose record count is not the job's ReceiverCount draws
//     nothing, nor does a page whose records cannot all be read. The page for all
//     (render/receiver_page.h) of more than `listing_limit` receivers (the page metrics'
//     ListingLimit) gets label 2888 alone at x, y (no record is read); otherwise each receiver
//     gets a row, the k-th (from 0) at y + k line heights. The page of receiver N (1 to
//     ReceiverCount) gets that receiver's row at y, its record alone read; a number outside the
//     list draws no row. A row is "  <label 2726> <Entry2726>" at x and "  <label 2730>
//     <Entry2730>" at the second column's x (the table's receiver-row fields). Each holds 127
//     characters: a long label and a long entry are cut there, so the row keeps its start.
// A label that cannot be loaded is empty, so its line starts with the blank after it.
#ifndef MAKECOVER_RENDER_TEXT_BLOCKS_H_
#define MAKECOVER_RENDER_TEXT_BLOCKS_H_

#include <cstdint>

#include "platform/platform.h"
#include "render/cover_run.h"
#include "render/receiver_page.h"

namespace mc {

void DrawDateLine(plat::HDC dc, std::int32_t x, std::int32_t y, std::int32_t line_height,
                  const CoverRun& run);

void DrawSenderBlock(plat::HDC dc, std::int32_t x, std::int32_t y, std::int32_t line_height,
                     const CoverRun& run);

void DrawReceiverList(plat::HDC dc, std::int32_t x, std::int32_t y, std::int32_t second_column_x,
                      std::int32_t line_height, const CoverRun& run, std::int32_t listing_limit,
                      ReceiverPage receivers);

}  // namespace mc

#endif  // MAKECOVER_RENDER_TEXT_BLOCKS_H_
