// The name of the run guard's OS lock: one lock per registry key, per user.
//
// HKEY_CURRENT_USER is one per user across every session of that user, so the lock is as well:
// "Global\makecover-guard-<user SID>-<hash>" (the user's identifier in the name keeps two users
// apart and lets neither block the other's lock). When the user's identifier cannot be had,
// the lock falls back to "Local\makecover-guard-<hash>", one per session.
//
// <hash> is 16 hex digits of the 64-bit FNV-1a hash of the key as the registry opens it, so
// that every spelling of one key shares one lock:
//  - the key path, in the system code page, is read as UTF-16 (MultiByteToWideChar), so a
//    double-byte character whose second byte is 0x5C is no separator;
//  - its names are joined by single backslashes, the empty names of leading, trailing or
//    doubled backslashes dropped;
//  - every UTF-16 unit is upper-cased as the registry folds key names (RtlUpcaseUnicodeChar);
//  - the hash is taken over that text in UTF-8. An ASCII key is hashed as its upper-cased
//    bytes, and one key hashes alike whatever code page spells it.
// A path that is no text in the system code page is hashed as its bytes, ASCII letters
// upper-cased.
//
// The name can be worked out by anyone, and a Global\ name can be made by any user first. So
// the lock is made with a descriptor that is the user's alone (owner the user, a protected DACL
// that allows the user and nobody else), and a lock of that name that already exists is used
// only when its descriptor is such a one: owner the user and every entry of its DACL for the
// user. Only the user (or an administrator) can make such a lock. One that another made first
// guards nothing of this user's: the run goes on without the lock, as when none can be had, and
// the registry byte alone decides (a run under way still keeps it out; a byte left at 1 by a
// dead run then keeps runs out until the one who holds the name lets it go).
//
// Without the user's identifier the lock is the session's Local\ name with the default
// descriptor: only processes of this session (the user's own logon, services, administrators)
// can make it first.
#ifndef MAKECOVER_APP_GUARD_LOCK_NAME_H_
#define MAKECOVER_APP_GUARD_LOCK_NAME_H_

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace mc {

// The folded key path in UTF-8 (what the hash is taken over), see above.
std::string FoldedKeyPath(const char* key_path);

std::string GuardLockName(const char* key_path);

// The run guard's lock for `key_path` (CreateMutexA, not owned), see above; null when it cannot
// be had or is not the user's alone.
plat::HANDLE CreateGuardLock(const char* key_path);

}  // namespace mc

#endif  // MAKECOVER_APP_GUARD_LOCK_NAME_H_
