#include "tests/support/numbered_name.h"

namespace mctest {

std::string NumberedName(std::string_view prefix, long long n) {
  std::string name(prefix);
  name += std::to_string(n);
  return name;
}

}  // namespace mctest
