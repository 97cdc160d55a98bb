// The HKEY_CURRENT_USER hive of the Linux emulation: one SQLite database under the root.
//
// Schema (version 1, PRAGMA user_version):
//   reg_keys(id INTEGER PRIMARY KEY, parent INTEGER, name TEXT COLLATE NOCASE,
//            UNIQUE(parent, name))
//   reg_values(key INTEGER, name TEXT COLLATE NOCASE, type INTEGER, data BLOB,
//              UNIQUE(key, name))
// The hive's root (HKEY_CURRENT_USER itself) is key id 0 and has no row. Names compare with
// ASCII case folding (NOCASE) and keep the case in which they were first written.
//
// The database runs in WAL mode with a busy timeout, so several processes can share it. A
// process keeps one connection to its hive for as long as it runs, with every statement it uses
// prepared once for the connection's life.
//
// Durability. The driver's program commits a handful of small transactions per run (DoingCP 1,
// the page names, DoingCP 0) and the driver reads them right after the program exits, on the same
// boot, through the page cache. So its connection never waits for the disk: synchronous=NORMAL
// (a commit is written to the log, not flushed), and no checkpoint when it closes (the log, with
// its index, stays beside the hive for the next run, which appends to it). The log is folded into
// the hive file, with the flushes that takes, only when it grows past kAutoCheckpointPages.
//  - A killed process loses nothing it committed: the commit is in the log, in the page cache.
//  - A power loss (or a kernel crash) may take back the last commits since the last fold -- those
//    the kernel had not yet written back, up to about 30 s old by Linux's defaults -- never a part
//    of one, and never damages the hive: the log's frames are checksummed in a chain, recovery
//    keeps the longest whole prefix of commits, the log header is flushed whenever the log starts
//    over, and a checkpoint flushes the log before it writes the hive file and the hive file
//    before the log may start over.
//  - What that may cost: the hive comes back as it was a few commits earlier. DoingCP may read 1
//    again (a run that had ended) or 0 (one that was under way; its job died with the power
//    anyway). A stale 1 keeps no run out: the run guard's lock (a flock on a file under the
//    root's locks folder) died with the processes, so the next run for the printer takes the lock
//    and, finding 1 with the lock held, takes the guard over -- as after a killed run. A stale
//    CurrentCoverPageFilesName is never read: the driver reads it only after a run it started, and
//    that run wrote its own first. The worst is the state a killed run leaves.
//  - makecover-reg carries a person's change, which must outlive a power cut: with
//    Machine::registry_commits_synced its connection flushes the log at each commit
//    (synchronous=FULL) and, when it is the hive's last connection, folds the log into the hive
//    file as it closes, so that the hive is again one file.
//
// Files. The hive, its log (-wal) and its index (-shm) are the user's alone (0600: SQLite gives
// the files beside the hive the hive's mode). They are checked when a connection is opened -- each
// must be absent or a regular file, never a link, a FIFO or a folder; the hive is opened without
// following a link and must be a regular file once open -- and not again for each call: the kept
// connection holds the hive, the log and the index open by descriptor (SQLite opens the log and
// the index when the connection first reads, within Open, and never again by name), so a later
// change of the names cannot redirect it. A hive replaced, moved or made read-only while a process
// runs is seen by the process's next connection, as a Windows process keeps the hive it loaded.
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

// A prepared statement that someone else owns: bindings, steps and columns.
class StatementRef {
 public:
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

 protected:
  StatementRef() = default;
  explicit StatementRef(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ~StatementRef() = default;
  StatementRef(const StatementRef&) = default;
  StatementRef& operator=(const StatementRef&) = default;

  sqlite3_stmt* stmt_ = nullptr;
};

// One prepared statement; finalized when it goes.
class Statement : public StatementRef {
 public:
  Statement() = default;
  explicit Statement(sqlite3_stmt* stmt) : StatementRef(stmt) {}
  ~Statement();
  Statement(Statement&& other) noexcept : StatementRef(other.stmt_) { other.stmt_ = nullptr; }
  Statement& operator=(Statement&&) = delete;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
};

// One use of a statement the hive keeps prepared: reset, and its bindings cleared, when the use
// ends, so that no statement keeps a read transaction (and an old view of the hive) open between
// calls, nor a copy of the caller's data.
class StatementUse : public StatementRef {
 public:
  StatementUse() = default;
  explicit StatementUse(sqlite3_stmt* stmt) : StatementRef(stmt) {}
  ~StatementUse();
  StatementUse(StatementUse&& other) noexcept : StatementRef(other.stmt_) { other.stmt_ = nullptr; }
  StatementUse& operator=(StatementUse&&) = delete;
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

  // Makes the statement ready to run again, its bindings kept.
  void Rewind();
};

// One connection to the hive. Key handles opened from HKEY_CURRENT_USER share the process's
// connection to the hive under the current root; keys opened below a handle keep the connection
// of that handle. Calls on one connection are serialized by its lock.
class Hive {
 public:
  // Opens (and creates, with its folder and schema) the hive under the root. A hive file that may
  // not be written is opened for reading only (writes through it fail with
  // ERROR_ACCESS_DENIED). The file and the files SQLite keeps beside it must be absent or
  // regular files: anything else (a folder, a FIFO, a link) gives ERROR_REGISTRY_IO_FAILED before
  // SQLite opens it, so the open never blocks. On failure yields null and the Win32 error in
  // *error. A writable hive's connection is kept and handed out again, without looking at the
  // files, while the machine's hive path is the one it was opened for (see the top).
  static std::shared_ptr<Hive> Open(LONG* error);

  ~Hive() = default;
  Hive(const Hive&) = delete;
  Hive& operator=(const Hive&) = delete;

  std::mutex& lock() { return lock_; }

  // The hive file's path under the root it was opened for.
  const std::string& path() const { return path_; }

  // The statement `sql`, prepared on its first use and kept for the connection's life; on
  // failure the use is empty and *result holds the SQLite code. `sql` must be a string that lives
  // as long as the program (a literal): the hive knows its statements by their text's address.
  StatementUse Use(const char* sql, int* result);

  // Prepares `sql` for this use only (the integrity check and the queries of Open).
  Statement Prepare(const char* sql, int* result);

  // Runs the kept statement `sql` (BEGIN IMMEDIATE, COMMIT, ...), which has no results. Yields
  // SQLITE_OK or the SQLite result code.
  int Run(const char* sql);

  // The child of `parent` named `name` (any case): SQLITE_ROW with *child set, SQLITE_DONE
  // when there is none, or an error code.
  int FindChild(KeyId parent, std::string_view name, KeyId* child);

  // Adds the child `name` under `parent`; SQLITE_DONE with *child set, or an error code.
  int AddChild(KeyId parent, std::string_view name, KeyId* child);

  // SQLITE_ROW when the key still exists (the root always does), SQLITE_DONE when it does not.
  int KeyExists(KeyId key);

 private:
  struct DbCloser {
    void operator()(sqlite3* db) const;
  };
  struct Kept {
    const char* sql;
    Statement statement;
  };

  Hive(std::unique_ptr<sqlite3, DbCloser> db, UniqueFd file)
      : file_(std::move(file)), db_(std::move(db)) {}

  // Members go in reverse order: the kept statements before the connection, the connection before
  // the descriptor of the file it was opened on (closing any descriptor of the file drops every
  // lock the process holds on it, SQLite's too).
  std::string path_;
  UniqueFd file_;
  std::unique_ptr<sqlite3, DbCloser> db_;
  std::vector<Kept> kept_;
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
