// The path of a printer's data file in the user's application-data folder:
// "<application data>\<printer stem><suffix>" (store/printer_file_stem.h), such as
// "C:\Users\ada\AppData\Roaming\Fax1-FAX_INFO.dat".
#ifndef MAKECOVER_STORE_APP_DATA_FILE_H_
#define MAKECOVER_STORE_APP_DATA_FILE_H_

#include <cstddef>
#include <string_view>

namespace mc {

constexpr std::size_t kAppDataPathSize = 260;
using AppDataPath = char[kAppDataPathSize];

// Forms the path into `path`. False (and `path` empty) when the application-data folder cannot
// be had or is empty, or when the path does not fit 259 characters: a long name is never cut
// into the file of another printer.
bool AppDataFilePath(std::string_view printer_name, std::string_view suffix, AppDataPath& path);

}  // namespace mc

#endif  // MAKECOVER_STORE_APP_DATA_FILE_H_
