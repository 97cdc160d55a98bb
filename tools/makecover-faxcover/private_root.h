// A private MAKECOVER_ROOT for one run of a front end: a new folder (mkdtemp, mode 0700) in the
// host's temporary folder, named by MAKECOVER_ROOT while the object lives, with TMPDIR unset so
// that the emulation's temporary files land inside it too. Removed with everything in it, and
// both variables restored, when the object goes.
#ifndef MAKECOVER_TOOLS_PRIVATE_ROOT_H_
#define MAKECOVER_TOOLS_PRIVATE_ROOT_H_

#include <optional>
#include <string>

namespace mc::tools {

class PrivateRoot {
 public:
  PrivateRoot();
  ~PrivateRoot();
  PrivateRoot(const PrivateRoot&) = delete;
  PrivateRoot& operator=(const PrivateRoot&) = delete;

  // False when the folder could not be made (then nothing was changed).
  bool ok() const { return !path_.empty(); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::optional<std::string> old_root_;
  std::optional<std::string> old_tmpdir_;
};

// Writes `bytes` to the new file `path` (mode 0600, never through a link); false on failure.
bool WriteNewFile(const std::string& path, std::string_view bytes);

}  // namespace mc::tools

#endif  // MAKECOVER_TOOLS_PRIVATE_ROOT_H_
