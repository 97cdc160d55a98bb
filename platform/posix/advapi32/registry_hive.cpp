#include "platform/posix/advapi32/registry_hive.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/base/last_error.h"
#include "platform/posix/base/machine.h"
#include "platform/posix/base/root.h"
#include "platform/posix/base/unique_fd.h"

namespace plat::posix {
namespace {

constexpr int kBusyTimeoutMs = 10000;
constexpr int kSchemaVersion = 1;
constexpr int kSetupRetryMs = 5;

constexpr char kSchema[] =
    "CREATE TABLE IF NOT EXISTS reg_keys("
    "  id INTEGER PRIMARY KEY,"
    "  parent INTEGER NOT NULL,"
    "  name TEXT NOT NULL COLLATE NOCASE,"
    "  UNIQUE(parent, name));"
    "CREATE TABLE IF NOT EXISTS reg_values("
    "  key INTEGER NOT NULL,"
    "  name TEXT NOT NULL COLLATE NOCASE,"
    "  type INTEGER NOT NULL,"
    "  data BLOB NOT NULL,"
    "  UNIQUE(key, name));"
    "PRAGMA user_version = 1;";

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;

// The hive file and the files SQLite keeps beside it must each be absent or a regular file.
// lstat neither opens nor blocks: a folder, FIFO, device or link in their place is refused
// before SQLite could open it (a FIFO can block its opener, and SQLite's reads, for ever).
LONG CheckHiveFiles(const std::string& path) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    struct stat st {};
    if (::lstat((path + suffix).c_str(), &st) != 0) {
      if (errno == ENOENT) continue;
      return static_cast<LONG>(ErrorFromErrno(errno));
    }
    if (!S_ISREG(st.st_mode)) return ERROR_REGISTRY_IO_FAILED;
  }
  return ERROR_SUCCESS;
}

// Opens the database file once, without blocking, before SQLite sees it: an absent one is made
// with owner-only access (SQLite gives its -wal and -shm files the mode of the database file);
// one that may not be written is opened for reading, and *writable is false. Whatever was
// opened must be a regular file (something may have taken its place since the check). The
// descriptor is kept with the connection: closing any descriptor of the file would drop every
// lock the process holds on it, SQLite's too.
LONG OpenHiveFile(const std::string& path, bool* writable, UniqueFd* fd, struct stat* identity) {
  *writable = true;
  int opened = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (opened < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
    *writable = false;
    opened = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  }
  if (opened < 0) return static_cast<LONG>(ErrorFromErrno(errno));
  *fd = UniqueFd(opened);
  if (::fstat(fd->get(), identity) != 0 || !S_ISREG(identity->st_mode)) {
    return ERROR_REGISTRY_IO_FAILED;
  }
  return ERROR_SUCCESS;
}

// The process's connection to its writable hive. The connection holds the hive file open, so
// while it lives no other file can take that file's device and inode.
std::mutex kept_mutex;
std::shared_ptr<Hive> kept_hive;

// The kept connection when the root still names its file and that file may still be written;
// checked by name only (lstat, access), never by opening the file.
std::shared_ptr<Hive> KeptHiveFor(const std::string& path) {
  if (kept_hive == nullptr || kept_hive->path() != path) return nullptr;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  if (!kept_hive->IsFile(st) || ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
    return nullptr;
  }
  return kept_hive;
}

// Reads one integer from a single-row statement such as "PRAGMA user_version".
int QueryInt(sqlite3* db, const char* sql, std::int64_t* value) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  if (rc != SQLITE_OK) return rc;
  Statement stmt(raw);
  rc = stmt.Step();
  if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
  *value = stmt.ColumnInt(0);
  return SQLITE_OK;
}

int UseWriteAheadLog(sqlite3* db) {
  sqlite3_stmt* raw = nullptr;
  {
    // The mode is kept in the file: a hive in WAL mode already needs no lock to say so.
    int rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &raw, nullptr);
    if (rc != SQLITE_OK) return rc;
    Statement current(raw);
    rc = current.Step();
    if (rc != SQLITE_ROW) return rc;
    if (current.ColumnText(0) == "wal") return SQLITE_OK;
  }
  int rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode = WAL", -1, &raw, nullptr);
  if (rc != SQLITE_OK) return rc;
  Statement stmt(raw);
  rc = stmt.Step();
  if (rc != SQLITE_ROW) return rc;
  return stmt.ColumnText(0) == "wal" ? SQLITE_OK : SQLITE_CANTOPEN;
}

// In WAL mode a commit is durable against a killed process once it is written to the log;
// syncing at checkpoints only is what NORMAL does.
int SyncAtCheckpoints(sqlite3* db) {
  return sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
}

int EnsureSchema(sqlite3* db) {
  std::int64_t version = 0;
  int rc = QueryInt(db, "PRAGMA user_version", &version);
  if (rc != SQLITE_OK) return rc;
  if (version >= kSchemaVersion) return SQLITE_OK;
  rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return rc;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// The name SQLite opens a hive with that may only be read. SQLite would make a missing -shm or
// -wal file with the database's mode, read-only, and so keep writers out once the hive may be
// written again. Without them the file is read as it stands ("immutable": no lock and no file
// beside it); with them SQLite reads the log through its index, as usual.
std::string ReadOnlyName(const std::string& path) {
  if (Exists(path + "-wal") && Exists(path + "-shm")) return path;
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const char byte : path) {
    const auto c = static_cast<unsigned char>(byte);
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kDigits[c >> 4];
      uri += kDigits[c & 0xF];
    }
  }
  return uri + "?immutable=1";
}

// A hive that may only be read is used as it is: it must already hold the schema.
int ReadOnlyHiveUsable(sqlite3* db) {
  std::int64_t version = 0;
  const int rc = QueryInt(db, "PRAGMA user_version", &version);
  if (rc != SQLITE_OK) return rc;
  return version >= kSchemaVersion ? SQLITE_OK : SQLITE_READONLY;
}

}  // namespace

std::string HivePath() { return CurrentMachine().registry; }

LONG ErrorFromSqlite(int sqlite_result) {
  switch (sqlite_result & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return ERROR_SUCCESS;
    case SQLITE_NOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return ERROR_ACCESS_DENIED;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_SCHEMA:
      return ERROR_BADDB;
    case SQLITE_FULL:
      return ERROR_DISK_FULL;
    case SQLITE_TOOBIG:
    case SQLITE_RANGE:
    case SQLITE_MISUSE:
      return ERROR_INVALID_PARAMETER;
    default:
      return ERROR_REGISTRY_IO_FAILED;
  }
}

std::vector<std::string_view> SplitKeyPath(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('\\', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

int Statement::BindInt(int index, std::int64_t value) {
  return sqlite3_bind_int64(stmt_, index, value);
}

int Statement::BindText(int index, std::string_view text) {
  return sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

int Statement::BindBlob(int index, const void* data, std::size_t size) {
  // A zero-length blob still has to be a blob, not NULL.
  if (size == 0) return sqlite3_bind_zeroblob(stmt_, index, 0);
  return sqlite3_bind_blob64(stmt_, index, data, size, SQLITE_TRANSIENT);
}

int Statement::Step() { return sqlite3_step(stmt_); }

std::int64_t Statement::ColumnInt(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string Statement::ColumnText(int column) const {
  const unsigned char* text = sqlite3_column_text(stmt_, column);
  const int size = sqlite3_column_bytes(stmt_, column);
  if (text == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
}

std::vector<BYTE> Statement::ColumnBlob(int column) const {
  const auto* data = static_cast<const BYTE*>(sqlite3_column_blob(stmt_, column));
  const int size = sqlite3_column_bytes(stmt_, column);
  if (data == nullptr || size <= 0) return {};
  return std::vector<BYTE>(data, data + size);
}

std::shared_ptr<Hive> Hive::Open(LONG* error) {
  *error = ERROR_SUCCESS;
  // The hive's folder (the root's) is made on first use; a machine without a hive has none.
  const std::string path = HivePath();
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos || slash == 0 || !EnsureFolder(path.substr(0, slash))) {
    *error = ERROR_PATH_NOT_FOUND;
    return nullptr;
  }
  *error = CheckHiveFiles(path);
  if (*error != ERROR_SUCCESS) return nullptr;
  const std::lock_guard<std::mutex> kept_guard(kept_mutex);
  if (std::shared_ptr<Hive> kept = KeptHiveFor(path)) return kept;
  bool writable = true;
  UniqueFd file(-1);
  struct stat identity {};
  *error = OpenHiveFile(path, &writable, &file, &identity);
  if (*error != ERROR_SUCCESS) return nullptr;

  sqlite3* raw = nullptr;
  const std::string name = writable ? path : ReadOnlyName(path);
  const int mode = writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
  int rc = sqlite3_open_v2(name.c_str(), &raw, mode | SQLITE_OPEN_NOFOLLOW, nullptr);
  DbPtr db(raw);  // sqlite3_open_v2 may hand back a connection even when it fails
  if (rc == SQLITE_OK) rc = sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  if (rc == SQLITE_OK && !writable) rc = ReadOnlyHiveUsable(db.get());
  if (rc == SQLITE_OK && writable) rc = SyncAtCheckpoints(db.get());
  // Switching a new hive to WAL and making its schema can report SQLITE_BUSY at once, without
  // the busy handler, while another process does the same: such setup is tried again.
  for (int waited_ms = 0; rc == SQLITE_OK && writable;) {
    rc = UseWriteAheadLog(db.get());
    if (rc == SQLITE_OK) rc = EnsureSchema(db.get());
    if ((rc & 0xff) != SQLITE_BUSY || waited_ms >= kBusyTimeoutMs) break;
    sqlite3_sleep(kSetupRetryMs);
    waited_ms += kSetupRetryMs;
    rc = SQLITE_OK;
  }
  if (rc != SQLITE_OK) {
    *error = ErrorFromSqlite(rc);
    return nullptr;
  }
  std::shared_ptr<Hive> hive(new Hive(db.release()));
  hive->path_ = path;
  hive->file_ = std::move(file);
  hive->device_ = identity.st_dev;
  hive->inode_ = identity.st_ino;
  if (writable) kept_hive = hive;
  return hive;
}

Hive::~Hive() { sqlite3_close(db_); }

bool Hive::IsFile(const struct stat& st) const {
  return st.st_dev == device_ && st.st_ino == inode_;
}

Statement Hive::Prepare(const char* sql, int* result) {
  sqlite3_stmt* raw = nullptr;
  *result = sqlite3_prepare_v2(db_, sql, -1, &raw, nullptr);
  return Statement(*result == SQLITE_OK ? raw : nullptr);
}

int Hive::Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

int Hive::FindChild(KeyId parent, std::string_view name, KeyId* child) {
  int rc = SQLITE_OK;
  Statement stmt = Prepare("SELECT id FROM reg_keys WHERE parent = ?1 AND name = ?2", &rc);
  if (rc != SQLITE_OK) return rc;
  stmt.BindInt(1, parent);
  stmt.BindText(2, name);
  rc = stmt.Step();
  if (rc == SQLITE_ROW) *child = stmt.ColumnInt(0);
  return rc;
}

int Hive::AddChild(KeyId parent, std::string_view name, KeyId* child) {
  int rc = SQLITE_OK;
  Statement stmt = Prepare("INSERT INTO reg_keys(parent, name) VALUES(?1, ?2)", &rc);
  if (rc != SQLITE_OK) return rc;
  stmt.BindInt(1, parent);
  stmt.BindText(2, name);
  rc = stmt.Step();
  if (rc == SQLITE_DONE) *child = sqlite3_last_insert_rowid(db_);
  return rc;
}

int Hive::KeyExists(KeyId key) {
  if (key == kHiveRootKey) return SQLITE_ROW;
  int rc = SQLITE_OK;
  Statement stmt = Prepare("SELECT 1 FROM reg_keys WHERE id = ?1", &rc);
  if (rc != SQLITE_OK) return rc;
  stmt.BindInt(1, key);
  return stmt.Step();
}

Transaction::~Transaction() {
  if (open_) hive_.Exec("ROLLBACK");
}

int Transaction::BeginImmediate() {
  const int rc = hive_.Exec("BEGIN IMMEDIATE");
  open_ = rc == SQLITE_OK;
  return rc;
}

int Transaction::Commit() {
  const int rc = hive_.Exec("COMMIT");
  if (rc == SQLITE_OK) open_ = false;
  return rc;
}

}  // namespace plat::posix
