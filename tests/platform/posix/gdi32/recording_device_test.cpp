// The recording device on its own: each call's record goes to the job's records before the call
// goes on, unchanged, to the device behind; a record without the memory to build it is lost, and
// the call still goes on. (The records' contents for real drawing: gdi_records_test.cpp.)
#include "platform/posix/gdi32/recording_device.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/posix/gdi32/gdi_object.h"
#include "tests/platform/posix/gdi32/tight_memory.h"

namespace {

using namespace plat;
using nlohmann::json;

// What reached the records and the device behind, in order.
struct Events {
  std::vector<std::string> order;  // "record <op>", "lost" or "device <call>"
  std::vector<json> records;
};

class FakeRecords final : public posix::JobRecords {
 public:
  explicit FakeRecords(Events& events) : events_(events) {}
  void Add(const json& record) override {
    events_.order.push_back("record " + record.value("op", std::string()));
    events_.records.push_back(record);
  }
  void Lose() override { events_.order.emplace_back("lost"); }

 private:
  Events& events_;
};

// Notes each call with what it was given.
class FakeDevice final : public posix::GraphicsDevice {
 public:
  explicit FakeDevice(Events& events) : events_(events) {}
  void TextOut(const posix::DcState&, const posix::TextOutCall&) override { Note("TextOut"); }
  void Line(const posix::DcState&, POINT from, POINT to) override {
    Note("Line " + Point(from) + " " + Point(to));
  }
  void Rectangle(const posix::DcState&, const posix::RectangleCall& c) override {
    Note("Rectangle " + Point({c.left, c.top}) + " " + Point({c.right, c.bottom}));
  }
  BOOL StretchBlt(const posix::StretchBltCall& c) override {
    Note("StretchBlt " + Point({c.x, c.y}) + " " + Point({c.width, c.height}) + " " +
         Point({c.source_x, c.source_y}) + " " + Point({c.source_width, c.source_height}));
    return FALSE;  // as a copy that could not be drawn
  }
  void StartDoc(const std::string& doc_name, const char* output) override {
    Note("StartDoc " + doc_name + " " + (output != nullptr ? output : "(port)"));
  }
  void StartPage(const posix::PageGeometry& g) override {
    Note("StartPage " + Point({g.width, g.height}));
  }
  void EndPage() override { Note("EndPage"); }
  void EndDoc() override { Note("EndDoc"); }

 private:
  static std::string Point(POINT p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
  void Note(const std::string& call) { events_.order.push_back("device " + call); }
  Events& events_;
};

TEST(RecordingDeviceTest, EachCallIsRecordedThenHandedOnUnchanged) {
  Events events;
  FakeRecords records(events);
  FakeDevice next(events);
  posix::RecordingDevice device(records, next);
  const posix::DcState state(false);  // BLACK_PEN, WHITE_BRUSH
  const posix::BitmapObject bitmap(2, 1, {0, 0xFFFFFF});
  posix::PageGeometry geometry;
  geometry.width = 157;
  geometry.height = 78;
  geometry.dpi_x = 200;
  geometry.dpi_y = 100;

  device.StartDoc("MAKE COVER PAGE", "C:\\Temp\\CP_0001.tmp1");
  device.StartPage(geometry);
  device.Line(state, POINT{10, 20}, POINT{-5, 70});
  device.Rectangle(state, posix::RectangleCall{9, 8, 1, 2});
  EXPECT_EQ(device.StretchBlt(
                posix::StretchBltCall{100, 0, -20, 10, &bitmap, false, 1, 0, 2, 1, SRCCOPY}),
            FALSE);  // the result of the device behind
  device.EndPage();
  device.EndDoc();

  EXPECT_EQ(events.order, (std::vector<std::string>{
                              "record StartDoc",
                              "device StartDoc MAKE COVER PAGE C:\\Temp\\CP_0001.tmp1",
                              "record StartPage",
                              "device StartPage 157,78",
                              "record Line",
                              "device Line 10,20 -5,70",
                              "record Rectangle",
                              "device Rectangle 9,8 1,2",
                              "record StretchBlt",
                              "device StretchBlt 100,0 -20,10 1,0 2,1",
                              "record EndPage",
                              "device EndPage",
                              "record EndDoc",
                              "device EndDoc",
                          }));
  ASSERT_EQ(events.records.size(), 7u);
  EXPECT_EQ(events.records[0], (json{{"op", "StartDoc"},
                                     {"docName", "MAKE COVER PAGE"},
                                     {"output", "C:\\Temp\\CP_0001.tmp1"}}));
  EXPECT_EQ(
      events.records[1],
      (json{{"op", "StartPage"}, {"width", 157}, {"height", 78}, {"dpiX", 200}, {"dpiY", 100}}));
  EXPECT_EQ(events.records[2], (json{{"op", "Line"},
                                     {"x1", 10},
                                     {"y1", 20},
                                     {"x2", -5},
                                     {"y2", 70},
                                     {"penWidth", 1},
                                     {"penColor", 0}}));
  EXPECT_EQ(events.records[3], (json{{"op", "Rectangle"},
                                     {"left", 9},
                                     {"top", 8},
                                     {"right", 1},
                                     {"bottom", 2},
                                     {"brushColor", 0xFFFFFF},
                                     {"penWidth", 1},
                                     {"penColor", 0}}));
  EXPECT_EQ(events.records[4], (json{{"op", "StretchBlt"},
                                     {"x", 100},
                                     {"y", 0},
                                     {"w", -20},
                                     {"h", 10},
                                     {"srcX", 1},
                                     {"srcY", 0},
                                     {"srcW", 2},
                                     {"srcH", 1},
                                     {"rop", 13369376}}));
  EXPECT_EQ(events.records[5], (json{{"op", "EndPage"}}));
  EXPECT_EQ(events.records[6], (json{{"op", "EndDoc"}}));
}

// In a process of its own, whose address space is held to a little more than it has mapped: no
// record is built then (a megabyte cannot be had), each is lost instead, and every call still
// reaches the device behind. Exits 0 when it went so.
[[noreturn]] void RecordUnderATightLimit() {
  Events events;
  events.order.reserve(16);
  FakeRecords records(events);
  FakeDevice next(events);
  posix::RecordingDevice device(records, next);
  const posix::DcState state(false);
  if (!mctest::HoldAddressSpaceTight()) ::_exit(2);
  device.Line(state, POINT{1, 2}, POINT{3, 4});
  device.EndPage();
  const bool kept_none = events.records.empty();
  const bool went_on = events.order.size() == 4 && events.order[0] == "lost" &&
                       events.order[1] == "device Line 1,2 3,4" && events.order[2] == "lost" &&
                       events.order[3] == "device EndPage";
  ::_exit(kept_none && went_on ? 0 : 1);
}

TEST(RecordingDeviceTest, ARecordWithoutTheMemoryToBuildItIsLostAndTheCallGoesOn) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a sanitizer's shadow memory does not run under an address-space limit";
#endif
  // A fresh process, so that no freed block of this one lends the megabyte.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RecordUnderATightLimit(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
