/*
 * Turns font answers into lines of tab-separated text and back, and keeps them in a file between
 * runs. Writing puts the state of fontconfig's watched paths before the answers. Reading parses
 * the text, computes the state anew for the paths it names, and gives the answers only when both
 * states have the same lines in the same order; otherwise it gives an empty map.
 */
#include "platform/posix/gdi32/font/remembered_fonts.h"

#include <charconv>
#include <memory>

#include "platform/posix/base/bounded_file.h"
#include "platform/posix/base/last_error.h"
#include "platform/posix/base/safe_output.h"
#include "platform/posix/gdi32/font/font_lookup_state.h"

namespace plat::posix {
namespace {

constexpr std::string_view kHeader = "makecover-fonts 1";

// Splits at every tab and keeps empty fields. Even an empty line gives one field, so fields[0] can
// be read without a check.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

template <typename Number>
bool ParseNumber(std::string_view text, Number low, Number high, Number* value) {
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, *value);
  // The whole field must be the number: "12x" stops before its end and fails. *value may already
  // hold an out-of-range number when this is false.
  return error == std::errc() && at == end && !text.empty() && *value >= low && *value <= high;
}

bool Plain(std::string_view text) { return text.find_first_of("\t\r\n") == std::string_view::npos; }

// A face or none line into `answers`; false when malformed.
bool ParseAnswer(const std::vector<std::string_view>& fields, FontAnswers* answers) {
  // The caller passes only face and none lines, so whatever is not face is none, which has neither
  // index nor path.
  const bool found = fields[0] == "face";
  if (fields.size() != (found ? 6u : 4u)) return false;
  int weight = 0;
  unsigned code_page = 0;
  if (!ParseNumber(fields[2], 0, 1000, &weight) ||
      !ParseNumber(fields[3], 0u, 65535u, &code_page)) {
    return false;
  }
  // Stays empty for a none line: the request is still stored, so "no face found" differs from a
  // request never looked up.
  std::optional<FontFile> file;
  if (found) {
    int index = 0;
    if (!ParseNumber(fields[4], 0, 0xFFFF, &index) || fields[5].empty()) return false;
    file = FontFile{std::string(fields[5]), index};
  }
  (*answers)[{std::string(fields[1]), weight, code_page}] = std::move(file);
  return true;
}

}  // namespace

std::string FormatRememberedFonts(const std::vector<std::string>& state,
                                  const FontAnswers& answers) {
  std::string text = std::string(kHeader) + "\n";
  for (const std::string& line : state) text += line + "\n";
  for (const auto& [key, file] : answers) {
    const auto& [face, weight, code_page] = key;
    // A tab would shift the fields and a line break would split the line, and then the parser
    // could refuse the whole file.
    if (!Plain(face) || (file && !Plain(file->path))) continue;
    const std::string request =
        face + "\t" + std::to_string(weight) + "\t" + std::to_string(code_page);
    if (file) {
      text += "face\t" + request + "\t" + std::to_string(file->index) + "\t" + file->path + "\n";
    } else {
      text += "none\t" + request + "\n";
    }
  }
  return text;
}

std::optional<RememberedFonts> ParseRememberedFonts(std::string_view text) {
  // The line break is part of the comparison, so a first line of "makecover-fonts 10" does not
  // match.
  if (text.substr(0, kHeader.size() + 1) != std::string(kHeader) + "\n") return std::nullopt;
  text.remove_prefix(kHeader.size() + 1);
  RememberedFonts remembered;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;  // cut short
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    const std::vector<std::string_view> fields = Fields(line);
    // State lines are kept whole, as they are later compared as text. An env or path line with a
    // wrong number of fields falls through to the refusal below.
    if (fields[0] == "env" && (fields.size() == 2 || fields.size() == 3)) {
      remembered.state.emplace_back(line);
    } else if (fields[0] == "path" && fields.size() == 3 && !fields[2].empty()) {
      remembered.state.emplace_back(line);
      remembered.paths.emplace_back(fields[2]);
    } else if (fields[0] != "face" && fields[0] != "none") {
      return std::nullopt;
    } else if (!ParseAnswer(fields, &remembered.answers)) {
      return std::nullopt;
    }
  }
  return remembered;
}

FontAnswers ReadRememberedFonts(const std::string& path) {
  const FileRead read = ReadBoundedFile(path, kMaxRememberedFontBytes);
  if (!read.ok()) return {};
  std::optional<RememberedFonts> remembered = ParseRememberedFonts(read.bytes);
  // Without a path line, no change to a font file could show in the state.
  if (!remembered || remembered->paths.empty()) return {};
  if (FontLookupState(remembered->paths) != remembered->state) return {};
  return std::move(remembered->answers);
}

void WriteRememberedFonts(const std::string& path, const FontAnswers& answers) {
  const std::vector<std::string> state = FontLookupState(FontconfigWatchedPaths());
  for (const std::string& line : state) {
    if (line.find_first_of("\r\n") != std::string::npos) return;  // not one line: not kept
  }
  const std::string text = FormatRememberedFonts(state, answers);
  // The reader's limit is the same, so a longer file would be of no use.
  if (text.size() > kMaxRememberedFontBytes) return;
  const DWORD error = LastError();  // the caller's call did not fail because this did
  std::unique_ptr<SafeOutputFile> file = SafeOutputFile::Create(path);
  if (file != nullptr && file->Write(text.data(), text.size())) file->Commit();
  SetError(error);
}

}  // namespace plat::posix
