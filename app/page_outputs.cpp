#include "app/page_outputs.h"

#include "platform/platform.h"
#include "store/narrow_text.h"
#include "store/registry_values.h"

namespace mc {

bool SpoolFilesPublished::Open(const char** output) {
  name_ = MakeOutputFileName(program_key_);
  if (name_) name_cleared_ = false;  // a name, or zeros, stands published until it is cleared
  // An empty name (the system made none) or one that leaves no room for the "1" is no name.
  if (!name_ || name_[0] == '\0' || !mc::AppendText(name_.get(), kCoverPageFileNameSize, "1")) {
    if (name_) ClearName();
    name_.reset();
    plat::OutputDebugStringA("makecover: no temporary file name for a page: printing stopped\n");
    return false;
  }
  *output = name_.get();
  return true;
}

void SpoolFilesPublished::Close(bool /*printed*/) {
  ClearName();
  name_.reset();
}

void SpoolFilesPublished::ClearName() {
  name_cleared_ = WriteRetried(reserve_, [this] { return ClearCoverPageFileName(program_key_); });
}

}  // namespace mc
