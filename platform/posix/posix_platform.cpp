// The Linux backend (posix_platform.h): every call of the seam's list goes to the emulation of the
// Win32 service of the same name, plat::posix::Name, kept in the folder of the Windows library it
// belongs to (kernel32/, advapi32/, shell32/, winspool/, gdi32/, user32/).
#include "platform/posix/posix_platform.h"

#include "platform/platform.h"
#include "platform/posix/advapi32/process_token.h"
#include "platform/posix/advapi32/registry.h"
#include "platform/posix/base/last_error.h"
#include "platform/posix/call_guard.h"
#include "platform/posix/gdi32/gdi_drawing.h"
#include "platform/posix/gdi32/gdi_objects.h"
#include "platform/posix/gdi32/gdi_text.h"
#include "platform/posix/gdi32/print_dc.h"
#include "platform/posix/kernel32/date_time.h"
#include "platform/posix/kernel32/debug_output.h"
#include "platform/posix/kernel32/files.h"
#include "platform/posix/kernel32/heap.h"
#include "platform/posix/kernel32/module.h"
#include "platform/posix/kernel32/named_mutex.h"
#include "platform/posix/kernel32/private_profile.h"
#include "platform/posix/kernel32/string_compare.h"
#include "platform/posix/kernel32/temp_files.h"
#include "platform/posix/kernel32/wide_text.h"
#include "platform/posix/shell32/shell_folder.h"
#include "platform/posix/user32/load_image.h"
#include "platform/posix/user32/load_string.h"
#include "platform/posix/winspool/printers.h"

namespace plat {
namespace posix {

#define MC_POSIX_CALL(ret, name, params, args, failure)                                 \
  ret PosixPlatform::name params {                                                      \
    const MachineInUse in_use(machine_);                                                \
    return Guarded<ret>(                                                                \
        DcOf args, [&] { return posix::name args; }, [&]() -> ret { return failure; }); \
  }
MC_PLATFORM_CALLS(MC_POSIX_CALL)
#undef MC_POSIX_CALL

}  // namespace posix

Platform& DefaultPlatform() {
  static posix::PosixPlatform platform(posix::MachineFromEnvironment());
  return platform;
}

}  // namespace plat
