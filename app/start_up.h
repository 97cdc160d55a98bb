// Start-up and job control: the frame of one run.
//
// The tail "Printer!Driver" names the fax printer and its driver. Start-up derives the layout
// template's path, the label library and the printer's registry key, takes the printer's run
// guard, clears the published page name, loads the label library, loads and checks the job
// settings file "<application data>\<stem>-FAX_INFO.dat", runs the print loop when the settings
// are usable, and at the end releases the guard and the label library. It shows nothing and
// always returns 0.
//
// Names that cannot be formed exactly (a program path whose parts do not fit 9/255/31/9
// characters, a printer name of more than 240 characters) end the run before anything is read
// or written: a name is never cut into the name of another printer's key or files. So does a
// printer name that is empty or only backslashes ("!Driver", "\!Driver"): it names no printer,
// and its key would be the one above every printer's. A job settings path of more than 259
// characters, or an application-data folder that cannot be had, counts as a missing job file.
// A tail without "!" is the printer name whole, with an empty driver name. A run that cannot
// set its guard (an unusable registry) ends at once: it prints nothing and makes no file; so does
// one that cannot take its memory reserve (store/memory_reserve.h), before it touches anything.
// A run that cannot clear the published page name at its start prints nothing; a run that cannot
// clear it at its end (even after giving its reserve back and once more after the printer's memory
// is freed) leaves the guard set for the next run to take over (app/run_guard.h).
#ifndef MAKECOVER_APP_START_UP_H_
#define MAKECOVER_APP_START_UP_H_

#include "platform/platform.h"

namespace mc {

int RunStartUp(plat::HINSTANCE instance, char* tail);

}  // namespace mc

#endif  // MAKECOVER_APP_START_UP_H_
