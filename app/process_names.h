// The names start-up sets once per run and the page renderer reads afterwards.
#ifndef MAKECOVER_APP_PROCESS_NAMES_H_
#define MAKECOVER_APP_PROCESS_NAMES_H_

#include "platform/platform.h"

namespace mc {

// The layout template's path (empty until start-up sets it).
const char* LayoutTemplate();
void SetLayoutTemplate(const char* path);

// The label library's module handle (null when it could not be loaded).
plat::HMODULE LabelLibrary();
void SetLabelLibrary(plat::HMODULE module);

}  // namespace mc

#endif  // MAKECOVER_APP_PROCESS_NAMES_H_
