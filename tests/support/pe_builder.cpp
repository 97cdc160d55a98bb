#include "tests/support/pe_builder.h"

#include <fstream>

namespace mctest {
namespace {

using Languages = PeBuilder::Languages;
constexpr std::uint32_t kSectionRva = PeBuilder::kSectionRva;

std::uint32_t Align(std::size_t n, std::uint32_t a) {
  return static_cast<std::uint32_t>((n + a - 1) / a * a);
}

// Directory with `ids` entries pointing at `targets` (subdirectories when `sub`).
void Directory(std::vector<std::uint8_t>& b, std::size_t at,
               const std::vector<std::pair<std::uint32_t, std::uint32_t>>& entries, bool sub) {
  PeBuilder::Put16(b, at + 14, static_cast<std::uint32_t>(entries.size()));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    PeBuilder::Put32(b, at + 16 + i * 8, entries[i].first);
    PeBuilder::Put32(b, at + 20 + i * 8, entries[i].second | (sub ? 0x80000000u : 0));
  }
}

std::vector<std::uint8_t> Table(const std::vector<std::u16string>& texts) {
  std::vector<std::uint8_t> table;
  for (const std::u16string& text : texts) {
    table.push_back(static_cast<std::uint8_t>(text.size()));
    table.push_back(static_cast<std::uint8_t>(text.size() >> 8));
    for (const char16_t c : text) {
      table.push_back(static_cast<std::uint8_t>(c));
      table.push_back(static_cast<std::uint8_t>(c >> 8));
    }
  }
  return table;
}

std::vector<std::uint8_t> Resources(const Languages& languages) {
  // block id -> language -> its 16 strings
  std::map<std::uint32_t, std::map<std::uint16_t, std::vector<std::u16string>>> blocks;
  std::size_t copies = 0;
  for (const auto& [language, strings] : languages) {
    for (const auto& [id, text] : strings) {
      auto& block = blocks[id / 16 + 1][language];
      if (block.empty()) ++copies;
      block.resize(16);
      block[id % 16] = text;
    }
  }
  const std::size_t n = blocks.size();
  const std::size_t type_dir = 24;
  const std::size_t lang_dirs = type_dir + 16 + 8 * n;
  const std::size_t data_entries = lang_dirs + 16 * n + 8 * copies;
  std::vector<std::uint8_t> b(data_entries + 16 * copies, 0);
  Directory(b, 0, {{6, static_cast<std::uint32_t>(type_dir)}}, true);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> type_entries;
  std::size_t lang_dir = lang_dirs;
  std::size_t data_entry = data_entries;
  for (const auto& [block_id, copies_of_block] : blocks) {
    type_entries.push_back({block_id, static_cast<std::uint32_t>(lang_dir)});
    std::vector<std::pair<std::uint32_t, std::uint32_t>> language_entries;
    for (const auto& [language, texts] : copies_of_block) {
      language_entries.push_back({language, static_cast<std::uint32_t>(data_entry)});
      const std::vector<std::uint8_t> table = Table(texts);
      const std::size_t at = b.size();
      b.insert(b.end(), table.begin(), table.end());
      PeBuilder::Put32(b, data_entry, kSectionRva + static_cast<std::uint32_t>(at));
      PeBuilder::Put32(b, data_entry + 4, static_cast<std::uint32_t>(table.size()));
      data_entry += 16;
    }
    Directory(b, lang_dir, language_entries, false);
    lang_dir += 16 + 8 * language_entries.size();
  }
  Directory(b, type_dir, type_entries, true);
  return b;
}

}  // namespace

std::vector<std::uint8_t> PeBuilder::Build(const Languages& languages) {
  std::vector<std::uint8_t> rsrc = Resources(languages);
  std::vector<std::uint8_t> out(kRawData, 0);
  out[0] = 'M';
  out[1] = 'Z';
  Put32(out, 0x3C, kNtHeaders);
  out[kNtHeaders] = 'P';
  out[kNtHeaders + 1] = 'E';
  Put16(out, kNtHeaders + 4, 0x14C);  // i386
  Put16(out, kNtHeaders + 6, 1);      // one section
  Put16(out, kNtHeaders + 20, kOptionalSize);
  Put16(out, kNtHeaders + 22, 0x2102);           // DLL, 32-bit, executable
  Put16(out, kOptionalHeader, 0x10B);            // PE32
  Put32(out, kOptionalHeader + 28, 0x10000000);  // image base
  Put32(out, kOptionalHeader + 32, 0x1000);      // section alignment
  Put32(out, kOptionalHeader + 36, 0x200);       // file alignment
  Put32(out, kOptionalHeader + 56, kSectionRva + Align(rsrc.size(), 0x1000));
  Put32(out, kOptionalHeader + 60, kRawData);  // size of headers
  Put32(out, kOptionalHeader + 92, 16);        // data directories
  Put32(out, kOptionalHeader + 96 + 2 * 8, kSectionRva);
  Put32(out, kOptionalHeader + 96 + 2 * 8 + 4, static_cast<std::uint32_t>(rsrc.size()));
  const char name[] = ".rsrc";
  for (int i = 0; i < 5; ++i) out[kSectionTable + i] = static_cast<std::uint8_t>(name[i]);
  Put32(out, kSectionTable + 8, static_cast<std::uint32_t>(rsrc.size()));
  Put32(out, kSectionTable + 12, kSectionRva);
  const std::uint32_t raw_size = Align(rsrc.size(), 0x200);
  Put32(out, kSectionTable + 16, raw_size);
  Put32(out, kSectionTable + 20, kRawData);
  Put32(out, kSectionTable + 36, 0x40000040);  // initialised data, readable
  rsrc.resize(raw_size, 0);
  out.insert(out.end(), rsrc.begin(), rsrc.end());
  return out;
}

void PeBuilder::Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

void PeBuilder::Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void PeBuilder::Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  Put16(b, at, v & 0xFFFF);
  Put16(b, at + 2, v >> 16);
}

}  // namespace mctest
