// The recording device of a records job (the printer's format is records), in front of the
// device that draws, as a metafile driver stands in front of a printer's: it keeps a record of
// every call it is given (gdi_records.h), in call order, then hands the call on to the device
// behind it.
//
// A record is built only while the memory to build one is there: a record's JSON that runs out
// of memory half-built cannot be unwound safely (its destructor allocates), so a record that
// lacks that memory is lost instead (JobRecords::Lose), which fails the job: its page is never
// published. The call itself still goes on to the device behind.
#ifndef MAKECOVER_PLATFORM_POSIX_GDI32_RECORDING_DEVICE_H_
#define MAKECOVER_PLATFORM_POSIX_GDI32_RECORDING_DEVICE_H_

#include "platform/posix/faxdrv/page_writer.h"
#include "platform/posix/gdi32/graphics_device.h"

namespace plat::posix {

class RecordingDevice final : public GraphicsDevice {
 public:
  // `records` and `next` outlive the device.
  RecordingDevice(JobRecords& records, GraphicsDevice& next) : records_(records), next_(next) {}
  RecordingDevice(const RecordingDevice&) = delete;
  RecordingDevice& operator=(const RecordingDevice&) = delete;

  void TextOut(const DcState& state, const TextOutCall& call) override;
  void Line(const DcState& state, POINT from, POINT to) override;
  void Rectangle(const DcState& state, const RectangleCall& call) override;
  BOOL StretchBlt(const StretchBltCall& call) override;

  void StartDoc(const std::string& doc_name, const char* output) override;
  void StartPage(const PageGeometry& geometry) override;
  void EndPage() override;
  void EndDoc() override;

 private:
  // Adds the record `build` makes, or loses it when the memory to build it is not there.
  template <class Build>
  void Keep(Build build);

  JobRecords& records_;
  GraphicsDevice& next_;
};

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_GDI32_RECORDING_DEVICE_H_
