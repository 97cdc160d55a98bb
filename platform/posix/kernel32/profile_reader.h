// Reading INI files with the rules of the Win32 private-profile calls
// (GetPrivateProfileStringA / GetPrivateProfileIntA): section and key names compare without
// regard to ASCII letter case; blanks around names and values are dropped; a value enclosed in
// a matching pair of double or single quotes loses them; the first section of a name, and the
// first key of a name within it, wins; lines starting with ';' are comments; a ';' inside a
// value is part of the value.
#ifndef MAKECOVER_PLATFORM_POSIX_KERNEL32_PROFILE_READER_H_
#define MAKECOVER_PLATFORM_POSIX_KERNEL32_PROFILE_READER_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/base/bounded_file.h"

namespace plat::posix {

class Profile {
 public:
  // Parses INI text.
  static Profile Parse(std::string_view text);
  // Reads (see ReadBoundedFile, at most kMaxProfileBytes) and parses a file; nullopt when it
  // cannot be read, and then why in `*fault` when it is given.
  static std::optional<Profile> Load(const std::string& host_path, FileRead* fault = nullptr);

  // The value of `key` in `section`, or nullopt when either is absent.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;

  // The value parsed as GetPrivateProfileIntA does: optional blanks, an optional sign, then
  // decimal digits (or "0x" and hex digits); text after the number is ignored; a value with no
  // leading number gives 0; an absent key gives `default_value`.
  int GetInt(std::string_view section, std::string_view key, int default_value) const;

  // Section names in file order (first spelling of each), and key names of one section.
  std::vector<std::string> Sections() const;
  std::vector<std::string> Keys(std::string_view section) const;

 private:
  struct Entry {
    std::string key;
    std::string value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };
  const Section* FindSection(std::string_view name) const;
  std::vector<Section> sections_;
};

// GetPrivateProfileIntA's reading of a value's text (see Profile::GetInt).
int ParseProfileInt(std::string_view text);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_KERNEL32_PROFILE_READER_H_
