// A fresh, private MAKECOVER_ROOT for one test, with TMPDIR unset so that temporary files land in
// it too; removed (with everything in it) afterwards.
#ifndef MAKECOVER_TESTS_SUPPORT_TEMP_ROOT_H_
#define MAKECOVER_TESTS_SUPPORT_TEMP_ROOT_H_

#include <cstdlib>
#include <filesystem>
#include <string>

namespace mctest {

class TempRoot {
 public:
  TempRoot() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "makecover-test-XXXXXX").string();
    char* made = ::mkdtemp(pattern.data());
    path_ = made != nullptr ? made : "";
    const char* old = std::getenv("MAKECOVER_ROOT");
    had_old_ = old != nullptr;
    if (had_old_) old_ = old;
    ::setenv("MAKECOVER_ROOT", path_.c_str(), 1);
    // Temporary files go to <root>/Temp unless TMPDIR names another folder: keep them here.
    const char* tmpdir = std::getenv("TMPDIR");
    had_tmpdir_ = tmpdir != nullptr;
    if (had_tmpdir_) old_tmpdir_ = tmpdir;
    ::unsetenv("TMPDIR");
  }
  ~TempRoot() {
    if (had_old_) {
      ::setenv("MAKECOVER_ROOT", old_.c_str(), 1);
    } else {
      ::unsetenv("MAKECOVER_ROOT");
    }
    if (had_tmpdir_) ::setenv("TMPDIR", old_tmpdir_.c_str(), 1);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempRoot(const TempRoot&) = delete;
  TempRoot& operator=(const TempRoot&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& relative) const { return path_ / relative; }

 private:
  std::filesystem::path path_;
  std::string old_;
  bool had_old_ = false;
  std::string old_tmpdir_;
  bool had_tmpdir_ = false;
};

}  // namespace mctest

#endif  // MAKECOVER_TESTS_SUPPORT_TEMP_ROOT_H_
