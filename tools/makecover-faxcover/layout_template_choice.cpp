/*
 * Picks the layout template for a run and proves it usable before anything is drawn. A relative
 * name is first resolved to a path; the choice then reads that file through the caller's HeldFile,
 * falls back to the shipped template where that applies, and checks the requested style last. On
 * success the file still held is the one whose bytes were checked.
 */
#include "tools/makecover-faxcover/layout_template_choice.h"

#include <sys/stat.h>

#include "platform/posix/base/ascii_case.h"
#include "platform/posix/base/bounded_file.h"
#include "tools/makecover-faxcover/message_text.h"

namespace mc::tools {
namespace {

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

bool HasAnyStyle(std::string_view text) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    // More than 7 characters means something stands between "[STYLE" and the end: "[STYLE1]" has 8
    // and counts, a bare "[STYLE]" has 7 and does not.
    if (line.size() > 7 && plat::posix::EqualsIgnoringCase(line.substr(0, 6), "[STYLE"))
      return true;
    // npos + 1 wraps to 0, so without this test a last line lacking '\n' would be scanned forever.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  return false;
}

// Opens `path` into `held` and reads it through the held file.
bool Read(const std::string& path, HeldFile& held, std::string& bytes, std::string& error) {
  held.Open(path);
  plat::posix::FileRead read =
      plat::posix::ReadBoundedFile(held.name(), plat::posix::kMaxProfileBytes);
  if (!read.ok()) {
    error = "-C: cannot read the template " + Quoted(path) + ": " +
            plat::posix::DescribeReadFault(read, plat::posix::kMaxProfileBytes);
    return false;
  }
  bytes = std::move(read.bytes);
  return true;
}

}  // namespace

std::string ResolveTemplateName(const std::string& name, std::span<const std::string> folders) {
  if (name.empty() || name.front() == '/') return name;
  for (const std::string& folder : folders) {
    const std::string path = folder + "/" + name;
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) return path;
  }
  return name;
}

bool TemplateHasStyle(std::string_view text, int style) {
  // The closing bracket is part of the comparison, so style 1 does not match "[STYLE12]".
  const std::string section = "[STYLE" + std::to_string(style) + "]";
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string line;
    for (const char c : text.substr(0, end)) {
      if (c != ' ' && c != '\t' && c != '\r') line += c;
    }
    if (plat::posix::EqualsIgnoringCase(line, section)) return true;
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  return false;
}

bool ChooseLayoutTemplate(const std::optional<std::string>& name, const std::string& shipped_path,
                          int style, HeldFile& chosen, std::string& error) {
  std::string source = shipped_path;
  std::string bytes;
  if (name && !name->empty()) {
    if (!Read(*name, chosen, bytes, error)) return false;
    if (bytes.starts_with("%!")) {
      // `source` still names the shipped template, so the test below reads that one into `chosen`
      // in place of this file.
      bytes.clear();
    } else if (!HasAnyStyle(bytes)) {
      error = "-C: the template " + Quoted(*name) +
              " is neither a PostScript template nor a layout template with [STYLE<n>] sections";
      return false;
    } else {
      source = *name;
    }
  }
  if (source == shipped_path && !Read(shipped_path, chosen, bytes, error)) return false;
  // `bytes` now belongs to the file named by `source`, whichever branch filled it.
  if (!TemplateHasStyle(bytes, style)) {
    error = "--style: the template " + Quoted(source) + " has no style " + std::to_string(style);
    return false;
  }
  return true;
}

}  // namespace mc::tools
