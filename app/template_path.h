// The layout template's path: the file beside the program with the program's base name and the
// extension "INI" (C:\Apps\cover.exe -> C:\Apps\cover.INI).
#ifndef MAKECOVER_APP_TEMPLATE_PATH_H_
#define MAKECOVER_APP_TEMPLATE_PATH_H_

#include <cstddef>

namespace mc {

constexpr std::size_t kDriveSize = 10;
constexpr std::size_t kFolderSize = 256;
constexpr std::size_t kBaseNameSize = 32;
constexpr std::size_t kExtensionSize = 10;
constexpr std::size_t kPathSize = 260;

// The four parts of a path as the C runtime's path splitting gives them: drive ("C:"), folder
// with its trailing separator ("\Apps\"), base name ("cover") and extension with its dot
// (".exe"). Both "\" and "/" separate. False when a part does not fit its buffer (9, 255, 31
// and 9 characters); the parts are then not to be used.
bool SplitPath(const char* path, char* drive, char* folder, char* base_name, char* extension);

// Joins drive, folder, base name and extension into `out` (kPathSize bytes): a backslash after a
// folder that lacks a separator, a dot before an extension that lacks one. False (out empty)
// when the path does not fit.
bool MakePath(char* out, const char* drive, const char* folder, const char* base_name,
              const char* extension);

// The template path for the program file `module_path`; false when it cannot be formed exactly.
bool TemplatePathFor(const char* module_path, char* template_path);

}  // namespace mc

#endif  // MAKECOVER_APP_TEMPLATE_PATH_H_
