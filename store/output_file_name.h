// The temporary file a page is spooled beside, and its publication in the printer's key.
#ifndef MAKECOVER_STORE_OUTPUT_FILE_NAME_H_
#define MAKECOVER_STORE_OUTPUT_FILE_NAME_H_

#include <memory>

#include "platform/platform.h"

namespace mc {

struct FreeDeleter {
  void operator()(char* block) const { plat::free(block); }
};
using OutputFileName = std::unique_ptr<char[], FreeDeleter>;

// A new unique, empty "CP_XXXX.tmp" file in the user's temporary folder: its full path in a
// zeroed 260-byte block, also stored whole (name and trailing zeros) as
// CurrentCoverPageFilesName under `program_key`. Null when no memory can be had (then nothing
// is made or published). When the system cannot make a name, the block stays all zeros and 260
// zero bytes are published.
OutputFileName MakeOutputFileName(const char* program_key);

// Sets CurrentCoverPageFilesName to 260 zero bytes (the value is kept, never deleted). Whether
// they were stored.
bool ClearCoverPageFileName(const char* program_key);

}  // namespace mc

#endif  // MAKECOVER_STORE_OUTPUT_FILE_NAME_H_
