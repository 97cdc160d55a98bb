// HylaFAX's library folders, where its pagesizes(5) file and its cover page templates lie:
// $MAKECOVER_HYLAFAX_LIBRARY (folders separated by ':', empty entries skipped) when it is set,
// else /etc/hylafax (a Debian system's) and then /usr/share/hylafax (the file the package ships).
#ifndef MAKECOVER_TOOLS_HYLAFAX_LIBRARY_H_
#define MAKECOVER_TOOLS_HYLAFAX_LIBRARY_H_

#include <string>
#include <vector>

namespace mc::tools {

std::vector<std::string> HylafaxLibraryFolders();

}  // namespace mc::tools

#endif  // MAKECOVER_TOOLS_HYLAFAX_LIBRARY_H_
