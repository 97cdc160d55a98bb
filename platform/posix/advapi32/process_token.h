// The process's access token, as far as the core asks it: who the user is. GetCurrentProcess
// gives the pseudo handle of the calling process, OpenProcessToken a token object for it, and
// GetTokenInformation(TokenUser) the user's security identifier, which ConvertSidToStringSidA
// writes in its "S-1-..." form.
//
// The user of the emulation is the process's real user id: its identifier is S-1-22-1-<uid>,
// the authority 22 and first sub-authority 1 that stand for a Unix user id (the form Samba and
// Windows interoperation give a Unix user), so two processes of one user get one identifier
// and two users never share one.
#ifndef MAKECOVER_PLATFORM_POSIX_ADVAPI32_PROCESS_TOKEN_H_
#define MAKECOVER_PLATFORM_POSIX_ADVAPI32_PROCESS_TOKEN_H_

#include "platform/platform.h"

namespace plat::posix {

// The pseudo handle (HANDLE)-1, which needs no closing.
HANDLE GetCurrentProcess();

// Only the calling process's own pseudo handle is accepted (ERROR_INVALID_HANDLE otherwise);
// the token is closed with CloseHandle.
BOOL OpenProcessToken(HANDLE process, DWORD desired_access, HANDLE* token);

// TokenUser only (ERROR_INVALID_PARAMETER for any other class): a TOKEN_USER followed by the
// identifier it points at. A buffer too small fails with ERROR_INSUFFICIENT_BUFFER and the size
// needed in *return_length.
BOOL GetTokenInformation(HANDLE token, int information_class, void* information, DWORD length,
                         DWORD* return_length);

// The "S-1-..." text of a binary identifier, in memory that LocalFree gives back.
// ERROR_INVALID_PARAMETER for a null identifier or one whose revision is not 1.
BOOL ConvertSidToStringSidA(void* sid, LPSTR* string_sid);

// Frees what ConvertSidToStringSidA and the descriptor calls below gave; null in, null out.
// Returns null (success).
void* LocalFree(void* memory);

// Security descriptors, as far as the run guard's lock needs them. The emulation's named mutex
// is a lock file in the user's own root folder (0700), which no other user can reach or make:
// its descriptor is always the user's alone. A descriptor is kept as its SDDL text.
//
// The descriptor of `string_descriptor` (revision SDDL_REVISION_1 only), in memory that
// LocalFree gives back; *size, when asked, is its size. ERROR_INVALID_PARAMETER otherwise.
BOOL ConvertStringSecurityDescriptorToSecurityDescriptorA(LPCSTR string_descriptor, DWORD revision,
                                                          void** descriptor, DWORD* size);

// The descriptor of a kernel object (SE_KERNEL_OBJECT only, else ERROR_INVALID_PARAMETER; a
// handle that is none, ERROR_INVALID_HANDLE): owner the user, a protected DACL that allows the
// user everything and nobody else anything, in *descriptor (LocalFree gives it back). The
// owner, group and ACL pointers are not given (set to null where asked).
DWORD GetSecurityInfo(HANDLE handle, int object_type, DWORD information, void** owner, void** group,
                      void** dacl, void** sacl, void** descriptor);

// The SDDL text of a descriptor (revision SDDL_REVISION_1 only), in memory that LocalFree gives
// back; *length, when asked, is its length with the NUL.
BOOL ConvertSecurityDescriptorToStringSecurityDescriptorA(void* descriptor, DWORD revision,
                                                          DWORD information,
                                                          LPSTR* string_descriptor, DWORD* length);

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_ADVAPI32_PROCESS_TOKEN_H_
