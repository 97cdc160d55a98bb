// Reading INI files with the rules of the Win32 private-profile calls
// (GetPrivateProfileStringA / GetPrivateProfileIntA): section and key names compare without
// regard to ASCII letter case; blanks around names and values are dropped; a value enclosed in
// a matching pair of double or single quotes loses them; the first section of a name, and the
// first key of a name within it, wins; a line without '=' is no key; a line starting with ';' is
// read like any other (";key=value" is the key ";key"), and a ';' inside a value is part of the
// value; lines end with LF or CR LF; a UTF-8 byte-order mark at the start is skipped.
#ifndef MAKECOVER_PLATFORM_POSIX_KERNEL32_PROFILE_READER_H_
#define MAKECOVER_PLATFORM_POSIX_KERNEL32_PROFILE_READER_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/base/bounded_file.h"
#include "platform/posix/kernel32/folded_name_index.h"

namespace plat::posix {

// A parsed file keeps only the first section of each name and the first key of each name in
// it, copied out of the text and indexed by their case-folded names: lookups take constant
// time, and the text need not outlive the Profile. A Profile does not change once made, so one
// may be kept and shared (read from several threads) for as long as its file is unchanged.
class Profile {
 public:
  // Parses INI text.
  static Profile Parse(std::string_view text);
  // Reads (see ReadBoundedFile, at most kMaxProfileBytes) and parses a file; nullopt when it
  // cannot be read, and then why in `*fault` when it is given.
  static std::optional<Profile> Load(const std::string& host_path, FileRead* fault = nullptr);

  // The value of `key` in `section`, or nullopt when either is absent.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  // The same value as Get without a copy: valid as long as this Profile.
  std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;

  // The value parsed as GetPrivateProfileIntA does: optional blanks, an optional sign, then
  // decimal digits (or "0x" and hex digits); text after the number is ignored; a value with no
  // leading number gives 0; an absent key gives `default_value`.
  int GetInt(std::string_view section, std::string_view key, int default_value) const;

  // The spelling in the file of the section named `name` (no blanks dropped), or nullopt.
  std::optional<std::string> SectionName(std::string_view name) const;

  // Section names in file order (first spelling of each), and key names of one section.
  std::vector<std::string> Sections() const;
  std::vector<std::string> Keys(std::string_view section) const;

 private:
  // Names and values are spans of `text_`.
  struct Span {
    std::size_t offset;
    std::size_t size;
  };
  struct Section {
    Span name;
    std::size_t first_entry;  // its entries are entries_[first_entry, end_entry)
    std::size_t end_entry;
  };
  struct Entry {
    Span key;
    Span value;
  };

  std::string_view View(Span span) const {
    return std::string_view(text_).substr(span.offset, span.size);
  }
  Span Keep(std::string_view text);
  // The number of the section named `name`, or FoldedNameIndex::kNone.
  std::size_t FindSection(std::string_view name) const;
  std::size_t FindEntry(std::size_t section, std::string_view key) const;
  // Starts section `name`; false when one of that name came before (its lines are not kept).
  bool AddSection(std::string_view name);
  // Adds `key` to the last section unless it has a key of that name already.
  void AddEntry(std::string_view key, std::string_view value);

  std::string text_;  // every kept name and value, one after the other
  std::vector<Section> sections_;
  std::vector<Entry> entries_;
  FoldedNameIndex section_index_;  // sections_ by name
  FoldedNameIndex entry_index_;    // entries_ by section number and key
};

// GetPrivateProfileIntA's reading of a value's text (see Profile::GetInt).
int ParseProfileInt(std::string_view text);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_KERNEL32_PROFILE_READER_H_
