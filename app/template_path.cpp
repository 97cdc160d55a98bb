#include "app/template_path.h"

#include <cstring>
#include <string_view>

#include "store/narrow_text.h"

namespace mc {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

bool SplitPath(const char* path, char* drive, char* folder, char* base_name, char* extension) {
  std::string_view rest(path);
  std::string_view drive_part;
  if (rest.size() >= 2 && rest[1] == ':') {
    drive_part = rest.substr(0, 2);
    rest.remove_prefix(2);
  }
  std::size_t last_separator = std::string_view::npos;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (IsSeparator(rest[i])) last_separator = i;
  }
  std::string_view folder_part;
  if (last_separator != std::string_view::npos) {
    folder_part = rest.substr(0, last_separator + 1);
    rest.remove_prefix(last_separator + 1);
  }
  const std::size_t dot = rest.rfind('.');
  std::string_view base_part = rest.substr(0, dot);
  std::string_view extension_part = dot == std::string_view::npos ? "" : rest.substr(dot);
  return mc::CopyText(drive, kDriveSize, drive_part) &&
         mc::CopyText(folder, kFolderSize, folder_part) &&
         mc::CopyText(base_name, kBaseNameSize, base_part) &&
         mc::CopyText(extension, kExtensionSize, extension_part);
}

bool MakePath(char* out, const char* drive, const char* folder, const char* base_name,
              const char* extension) {
  std::string_view folder_view(folder);
  std::string_view extension_view(extension);
  const bool needs_separator = !folder_view.empty() && !IsSeparator(folder_view.back());
  const bool needs_dot = !extension_view.empty() && extension_view.front() != '.';
  return mc::JoinText(out, kPathSize,
                      {drive, folder_view, needs_separator ? "\\" : "", base_name,
                       needs_dot ? "." : "", extension_view});
}

bool TemplatePathFor(const char* module_path, char* template_path) {
  char drive[kDriveSize] = {};
  char folder[kFolderSize] = {};
  char base_name[kBaseNameSize] = {};
  char extension[kExtensionSize] = {};
  if (!SplitPath(module_path, drive, folder, base_name, extension)) {
    template_path[0] = '\0';
    return false;
  }
  return MakePath(template_path, drive, folder, base_name, "INI");
}

}  // namespace mc
