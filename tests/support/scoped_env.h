// Sets (or, with no value, removes) one environment variable for a scope, and puts back what was
// there before.
#ifndef MAKECOVER_TESTS_SUPPORT_SCOPED_ENV_H_
#define MAKECOVER_TESTS_SUPPORT_SCOPED_ENV_H_

#include <optional>
#include <string>

namespace mctest {

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);
  ScopedEnv(const char* name, const std::optional<std::string>& value)
      : ScopedEnv(name, value ? value->c_str() : nullptr) {}
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace mctest

#endif  // MAKECOVER_TESTS_SUPPORT_SCOPED_ENV_H_
