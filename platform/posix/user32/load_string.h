// LoadStringA: a string resource of a loaded library (RT_STRING tables of its PE image, in the
// language picked for the user's interface language, see ui_language.h and string_table.h),
// converted to the system code page and cut to the buffer.
#ifndef MAKECOVER_PLATFORM_POSIX_USER32_LOAD_STRING_H_
#define MAKECOVER_PLATFORM_POSIX_USER32_LOAD_STRING_H_

#include "platform/platform.h"

namespace plat::posix {

// Copies string `id` into `buffer` as at most size - 1 bytes and a NUL (a double-byte
// character is never split) and returns the bytes copied without the NUL. A character the code
// page cannot hold becomes '?'. A missing or empty string, a module without string tables and
// a handle that is no loaded library (null, the program's own instance) give 0 and an empty
// buffer. LoadStringA has no form with a size of 0 (only LoadStringW hands out a pointer to the
// resource then): such a call, or one without a buffer, writes nothing and gives 0.
int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_USER32_LOAD_STRING_H_
