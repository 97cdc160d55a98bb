// Names made of a prefix and a number ("R1", "K17"), as tests make many of them.
#ifndef MAKECOVER_TESTS_SUPPORT_NUMBERED_NAME_H_
#define MAKECOVER_TESTS_SUPPORT_NUMBERED_NAME_H_

#include <string>
#include <string_view>

namespace mctest {

// `prefix` followed by `n` in decimal. (Built by appending: GCC 12 warns falsely of overlapping
// copies in `"R" + std::to_string(n)` in optimised builds.)
std::string NumberedName(std::string_view prefix, long long n);

}  // namespace mctest

#endif  // MAKECOVER_TESTS_SUPPORT_NUMBERED_NAME_H_
