#include "render/text_blocks.h"

#include <cstddef>
#include <string_view>

#include "render/int32_arithmetic.h"
#include "render/label_string.h"
#include "store/narrow_text.h"
#include "store/receiver_list.h"

namespace mc {
namespace {

constexpr std::size_t kDateLineSize = 256;
constexpr std::size_t kDateTimeSize = 256;
constexpr std::size_t kSenderLineSize = 512;
constexpr std::size_t kReceiverLineSize = 128;

// Composes `format` ("%s" for the label, then for each value) into a line of `room` bytes, cut
// there when it is longer, and draws it at x, y.
template <std::size_t room>
void DrawLabelledLine(plat::HDC dc, plat::HMODULE labels, std::int32_t x, std::int32_t y,
                      std::string_view format, plat::UINT id, std::string_view value,
                      std::string_view second_value = {}) {
  LabelText label;
  LoadLabel(labels, id, label);
  char line[room];
  const std::size_t length = FormatText(line, room, format, {label, value, second_value});
  plat::TextOutA(dc, x, y, line, static_cast<int>(length));
}

// The date or the time as the system's default locale formats it; empty when it cannot.
using DateTimeFormatter = decltype(&plat::GetDateFormatA);
void FormatMoment(DateTimeFormatter format, const plat::SYSTEMTIME& moment,
                  char (&text)[kDateTimeSize]) {
  text[0] = '\0';
  if (format(plat::LOCALE_SYSTEM_DEFAULT, plat::LOCALE_USE_CP_ACP, &moment, nullptr, text,
             static_cast<int>(kDateTimeSize)) <= 0) {
    text[0] = '\0';
  }
  text[kDateTimeSize - 1] = '\0';
}

// One receiver row at y: the label and the text of the row's first field at x, those of its
// second field at the second column's x, each after two blanks.
void DrawReceiverRow(plat::HDC dc, plat::HMODULE labels, std::int32_t x, std::int32_t y,
                     std::int32_t second_column_x, PartyBytes record) {
  const auto& [first, second] = party::kReceiverRowFields;
  DrawLabelledLine<kReceiverLineSize>(dc, labels, x, y, "  %s %s", first.label,
                                      ReadField(record, first));
  DrawLabelledLine<kReceiverLineSize>(dc, labels, second_column_x, y, "  %s %s", second.label,
                                      ReadField(record, second));
}

}  // namespace

void DrawDateLine(plat::HDC dc, std::int32_t x, std::int32_t y, std::int32_t line_height,
                  const CoverRun& run) {
  if (const std::string_view fixed = run.fixed_date_text;
      !fixed.empty() && fixed.size() < kDateTimeSize) {
    DrawLabelledLine<kDateLineSize>(dc, run.labels, x, Sub32(y, line_height), "%s %s", kLabel2839,
                                    fixed);
    return;
  }
  plat::SYSTEMTIME now{};
  plat::GetLocalTime(&now);
  char date[kDateTimeSize];
  FormatMoment(&plat::GetDateFormatA, now, date);
  char time[kDateTimeSize];
  FormatMoment(&plat::GetTimeFormatA, now, time);
  DrawLabelledLine<kDateLineSize>(dc, run.labels, x, Sub32(y, line_height), "%s %s %s", kLabel2839,
                                  date, time);
}

void DrawSenderBlock(plat::HDC dc, std::int32_t x, std::int32_t y, std::int32_t line_height,
                     const CoverRun& run) {
  const JobSettings settings = run.settings();
  std::int32_t line_y = y;
  for (const PartyField& field : kPartyFields) {
    DrawLabelledLine<kSenderLineSize>(dc, run.labels, x, line_y, "%s %s", field.label,
                                      ReadField(settings.Sender(), field));
    line_y = Add32(line_y, line_height);
  }
}

void DrawReceiverList(plat::HDC dc, std::int32_t x, std::int32_t y, std::int32_t second_column_x,
                      std::int32_t line_height, const CoverRun& run, std::int32_t listing_limit,
                      ReceiverPage receivers) {
  plat::SetBkMode(dc, plat::OPAQUE);
  if (run.receivers == nullptr) return;
  const std::int32_t receiver_count = run.settings().ReceiverCount();
  const bool all = receivers.ListsAll();
  const bool too_many = all && receiver_count > listing_limit;
  const bool own_row = !all && receivers.number() >= 1 && receivers.number() <= receiver_count;
  const std::int32_t first = own_row ? receivers.number() : 1;
  const std::int32_t count = too_many ? 0 : own_row ? 1 : all ? receiver_count : 0;
  const std::optional<ReceiverRows> rows = run.receivers->Read(receiver_count, first, count);
  if (!rows) return;
  if (too_many) {
    LabelText message;
    LoadLabel(run.labels, kLabel2888, message);
    plat::TextOutA(dc, x, y, message, static_cast<int>(BoundedLength(message, kLabelSize)));
    return;
  }
  // A page of its own receiver draws its row at y; a page listing all, one row per receiver.
  std::int32_t row_y = y;
  for (std::int32_t number = rows->first(); number < rows->first() + rows->count(); ++number) {
    DrawReceiverRow(dc, run.labels, x, row_y, second_column_x, rows->Record(number));
    row_y = Add32(row_y, line_height);
  }
}

}  // namespace mc
