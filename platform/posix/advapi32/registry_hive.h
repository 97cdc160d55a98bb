// The HKEY_CURRENT_USER hive of the Linux emulation: one SQLite database under the root.
//
// Schema (version 1, PRAGMA user_version):
//   reg_keys(id INTEGER PRIMARY KEY, parent INTEGER, name TEXT COLLATE NOCASE,
//            UNIQUE(parent, name))
//   reg_values(key INTEGER, name TEXT COLLATE NOCASE, type INTEGER, data BLOB,
//              UNIQUE(key, name))
// The hive's root (HKEY_CURRENT_USER itself) is key id 0 and has no row. Names compare with
// ASCII case folding (NOCASE) and keep the case in which they were first written.
// The database runs in WAL mode with a busy timeout, so several processes can share it. A
// process keeps one connection to its hive for as long as it runs (synchronous=NORMAL: a commit
// is in the log before the call returns, so a killed process loses nothing committed; only a
// power loss may take back the last commits, as the Windows registry's lazy flush may).
#ifndef MAKECOVER_PLATFORM_POSIX_ADVAPI32_REGISTRY_HIVE_H_
#define MAKECOVER_PLATFORM_POSIX_ADVAPI32_REGISTRY_HIVE_H_

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/base/unique_fd.h"

struct sqlite3;
struct stat;
struct sqlite3_stmt;

namespace plat::posix {

using KeyId = std::int64_t;
constexpr KeyId kHiveRootKey = 0;

// The current machine's hive file (base/machine.h): <root>/registry.sqlite3 for a root's machine;
// empty for a machine without a registry, on which every open fails.
std::string HivePath();

// The Win32 error for an SQLite result code (SQLITE_OK gives ERROR_SUCCESS).
LONG ErrorFromSqlite(int sqlite_result);

// Splits a key path at backslashes, dropping empty components ("a\\\\b\" -> {a, b}).
std::vector<std::string_view> SplitKeyPath(std::string_view path);

// One prepared statement; finalized when it goes.
class Statement {
 public:
  Statement() = default;
  explicit Statement(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ~Statement();
  Statement(Statement&& other) noexcept : stmt_(other.stmt_) { other.stmt_ = nullptr; }
  Statement& operator=(Statement&&) = delete;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  sqlite3_stmt* get() const { return stmt_; }

  // Bindings are 1-based like SQLite's. Text and blobs are copied.
  int BindInt(int index, std::int64_t value);
  int BindText(int index, std::string_view text);
  int BindBlob(int index, const void* data, std::size_t size);

  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step();

  std::int64_t ColumnInt(int column) const;
  std::string ColumnText(int column) const;
  std::vector<BYTE> ColumnBlob(int column) const;

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// One connection to the hive. Key handles opened from HKEY_CURRENT_USER share the process's
// connection to the hive under the current root; keys opened below a handle keep the connection
// of that handle. Calls on one connection are serialized by its lock.
class Hive {
 public:
  // Opens (and creates, with its folder and schema) the hive under the root. A hive file that may
  // not be written is opened for reading only (writes through it fail with
  // ERROR_ACCESS_DENIED). The file and the files SQLite keeps beside it must be absent or
  // regular files: anything else (a folder, a FIFO) gives ERROR_REGISTRY_IO_FAILED before
  // SQLite opens it, so the open never blocks. On failure yields null and the Win32 error in
  // *error. A writable hive's connection is kept and handed out again while the root names the
  // same hive file (a hive replaced, moved or made read-only meanwhile gets a new connection).
  static std::shared_ptr<Hive> Open(LONG* error);

  ~Hive();
  Hive(const Hive&) = delete;
  Hive& operator=(const Hive&) = delete;

  std::mutex& lock() { return lock_; }

  // The hive file's path under the root it was opened for, and whether `st` describes that file.
  const std::string& path() const { return path_; }
  bool IsFile(const struct stat& st) const;

  // Prepares `sql`; on failure the statement is empty and *result holds the SQLite code.
  Statement Prepare(const char* sql, int* result);

  // Runs SQL without results (BEGIN IMMEDIATE, COMMIT, ...). Yields the SQLite result code.
  int Exec(const char* sql);

  // The child of `parent` named `name` (any case): SQLITE_ROW with *child set, SQLITE_DONE
  // when there is none, or an error code.
  int FindChild(KeyId parent, std::string_view name, KeyId* child);

  // Adds the child `name` under `parent`; SQLITE_DONE with *child set, or an error code.
  int AddChild(KeyId parent, std::string_view name, KeyId* child);

  // SQLITE_ROW when the key still exists (the root always does), SQLITE_DONE when it does not.
  int KeyExists(KeyId key);

 private:
  explicit Hive(sqlite3* db) : db_(db) {}

  sqlite3* db_;
  // The file the connection was opened on, to tell whether the root still names it; its
  // descriptor outlives the connection (closed after it, so SQLite's locks hold meanwhile).
  std::string path_;
  UniqueFd file_{-1};
  std::uint64_t device_ = 0;
  std::uint64_t inode_ = 0;
  std::mutex lock_;
};

// Rolls back an open transaction unless Commit() succeeded.
class Transaction {
 public:
  explicit Transaction(Hive& hive) : hive_(hive) {}
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  int BeginImmediate();
  int Commit();

 private:
  Hive& hive_;
  bool open_ = false;
};

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_ADVAPI32_REGISTRY_HIVE_H_
