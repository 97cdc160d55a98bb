// A fresh, private MAKECOVER_ROOT for one test, with TMPDIR unset so that temporary files land in
// it too; removed (with everything in it) afterwards.
#ifndef MAKECOVER_TESTS_SUPPORT_TEMP_ROOT_H_
#define MAKECOVER_TESTS_SUPPORT_TEMP_ROOT_H_

#include <filesystem>
#include <optional>
#include <string>

namespace mctest {

class TempRoot {
 public:
  TempRoot();
  ~TempRoot();
  TempRoot(const TempRoot&) = delete;
  TempRoot& operator=(const TempRoot&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& relative) const { return path_ / relative; }

 private:
  std::filesystem::path path_;
  std::optional<std::string> old_root_;
  std::optional<std::string> old_tmpdir_;
};

}  // namespace mctest

#endif  // MAKECOVER_TESTS_SUPPORT_TEMP_ROOT_H_
