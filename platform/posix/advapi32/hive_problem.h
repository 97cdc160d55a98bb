// What is wrong with the registry hive, told for people: makecover-reg says it when a registry
// call fails, in place of a bare Win32 error number.
#ifndef MAKECOVER_PLATFORM_POSIX_ADVAPI32_HIVE_PROBLEM_H_
#define MAKECOVER_PLATFORM_POSIX_ADVAPI32_HIVE_PROBLEM_H_

#include <string>

#include "platform/platform.h"

namespace plat::posix {

// A sentence naming the file at fault and what is wrong with it, for a registry call that failed
// with `error` ("the registry hive /r/registry.sqlite3 is damaged (not a database)"). It looks at
// the files without opening any of them with SQLite, so it never blocks. Empty when nothing in
// the files explains the error (a key that is not there, a hive kept busy by another process).
std::string DescribeHiveProblem(LONG error);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_ADVAPI32_HIVE_PROBLEM_H_
