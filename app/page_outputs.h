// Where the pages of a run go: each page is a print job of its own, and a PageOutputs gives each
// job its output (the way a build takes its file system as an interface). The program a driver
// starts spools every page to a new temporary file whose name it publishes in the printer's key
// (SpoolFilesPublished); a front end prints to its printer's own port, which the front end's
// machine gives the one file or descriptor it owns (PrinterPort).
#ifndef MAKECOVER_APP_PAGE_OUTPUTS_H_
#define MAKECOVER_APP_PAGE_OUTPUTS_H_

#include "store/memory_reserve.h"
#include "store/output_file_name.h"

namespace mc {

class PageOutputs {
 public:
  virtual ~PageOutputs() = default;

  // Readies the output of the next page and gives the lpszOutput its print job names in
  // `*output` (null: the printer's own port). False when the page can have no output: printing
  // stops there.
  virtual bool Open(const char** output) = 0;
  // The page's print job has ended; `printed` when EndDoc succeeded.
  virtual void Close(bool printed) = 0;
};

// The driver's: a new temporary name (store/output_file_name.h) published under the printer's
// key while its page prints, the job spooled to that name with "1" appended, the published name
// cleared afterwards. No output when no name can be made, or the name leaves no room for the "1"
// (the published name is cleared then too). A clear that fails is tried once more, after the
// run's memory reserve (when one is given) has been given back.
class SpoolFilesPublished final : public PageOutputs {
 public:
  explicit SpoolFilesPublished(const char* program_key, MemoryReserve* reserve = nullptr)
      : program_key_(program_key), reserve_(reserve) {}

  bool Open(const char** output) override;
  void Close(bool printed) override;

  // False when the last clear of the published name failed even when tried again: the key may
  // still hold a name (whose page may not exist). True before any page.
  bool NameCleared() const { return name_cleared_; }

 private:
  void ClearName();

  const char* program_key_;
  MemoryReserve* reserve_;
  OutputFileName name_;
  bool name_cleared_ = true;
};

// A front end's: every page goes to the printer's port (StartDocA with no output name).
class PrinterPort final : public PageOutputs {
 public:
  bool Open(const char** output) override {
    *output = nullptr;
    return true;
  }
  void Close(bool printed) override { pages_ += printed ? 1 : 0; }

  // The pages printed whole.
  int pages() const { return pages_; }

 private:
  int pages_ = 0;
};

}  // namespace mc

#endif  // MAKECOVER_APP_PAGE_OUTPUTS_H_
