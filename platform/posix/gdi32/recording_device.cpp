#include "platform/posix/gdi32/recording_device.h"

#include <cstddef>
#include <nlohmann/json.hpp>

#include "platform/posix/base/memory_headroom.h"
#include "platform/posix/gdi32/gdi_records.h"

namespace plat::posix {
namespace {

// Far more than a record of the program's drawing (a line of text and its font) and its
// unwinding need.
constexpr std::size_t kRecordHeadroom = 1u << 20;

}  // namespace

template <class Build>
void RecordingDevice::Keep(Build build) {
  if (!HasMemoryHeadroom(kRecordHeadroom)) {
    records_.Lose();
    return;
  }
  records_.Add(build());
}

void RecordingDevice::TextOut(const DcState& state, const TextOutCall& call) {
  Keep([&] {
    return TextOutRecord(state, call.at, state.font().realized().ToUtf8(call.narrow_text),
                         call.extent);
  });
  next_.TextOut(state, call);
}

void RecordingDevice::Line(const DcState& state, POINT from, POINT to) {
  Keep([&] { return LineRecord(state, from, to); });
  next_.Line(state, from, to);
}

void RecordingDevice::Rectangle(const DcState& state, const RectangleCall& call) {
  Keep([&] { return RectangleRecord(state, call.left, call.top, call.right, call.bottom); });
  next_.Rectangle(state, call);
}

BOOL RecordingDevice::StretchBlt(const StretchBltCall& call) {
  Keep([&] {
    return StretchBltRecord(call.x, call.y, call.width, call.height, call.source_x, call.source_y,
                            call.source_width, call.source_height, call.rop);
  });
  return next_.StretchBlt(call);
}

void RecordingDevice::StartDoc(const std::string& doc_name, const char* output) {
  Keep([&] { return StartDocRecord(doc_name, output); });
  next_.StartDoc(doc_name, output);
}

void RecordingDevice::StartPage(const PageGeometry& geometry) {
  Keep([&] { return StartPageRecord(geometry); });
  next_.StartPage(geometry);
}

void RecordingDevice::EndPage() {
  Keep([] { return EndPageRecord(); });
  next_.EndPage();
}

void RecordingDevice::EndDoc() {
  Keep([] { return EndDocRecord(); });
  next_.EndDoc();
}

}  // namespace plat::posix
