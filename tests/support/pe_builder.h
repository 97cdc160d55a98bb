// Builds tiny PE32 resource libraries in memory for tests: one ".rsrc" section holding string
// tables (one per block of 16 ids), each under one or more languages.
//
// Layout of the resource section, for edits that damage it: the root directory at 0 (one entry,
// RT_STRING) and the type directory at 24 (one entry per block); then one language directory
// per block, one data entry (16 bytes) per block and language, and the tables themselves. With
// one block in one language: the language directory is at 48, the data entry at 72 and the
// table at 88.
#ifndef MAKECOVER_TESTS_SUPPORT_PE_BUILDER_H_
#define MAKECOVER_TESTS_SUPPORT_PE_BUILDER_H_

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mctest {

class PeBuilder {
 public:
  static constexpr std::uint32_t kNtHeaders = 0x40;
  static constexpr std::uint32_t kOptionalHeader = kNtHeaders + 24;
  static constexpr std::uint32_t kOptionalSize = 96 + 16 * 8;
  static constexpr std::uint32_t kSectionTable = kOptionalHeader + kOptionalSize;
  static constexpr std::uint32_t kRawData = 0x200;
  static constexpr std::uint32_t kSectionRva = 0x1000;

  using Strings = std::map<std::uint32_t, std::u16string>;  // id -> UTF-16 text
  using Languages = std::map<std::uint16_t, Strings>;       // language id -> its strings

  static constexpr std::uint32_t kLanguageDirectory = 48;
  static constexpr std::uint32_t kDataEntry = 72;
  static constexpr std::uint32_t kTable = 88;

  // `strings` under one `language`.
  static std::vector<std::uint8_t> Build(const Strings& strings, std::uint16_t language = 0x0409) {
    return Build(Languages{{language, strings}});
  }
  static std::vector<std::uint8_t> Build(const Languages& languages);

  static void Write(const std::string& path, const std::vector<std::uint8_t>& bytes);

  static void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v);
  static void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v);
};

}  // namespace mctest

#endif  // MAKECOVER_TESTS_SUPPORT_PE_BUILDER_H_
