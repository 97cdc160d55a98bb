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
// The log is folded into the hive file once a commit leaves it this many pages long (SQLite's
// default is 1000). A run of the driver's program adds about four pages, and each new process
// reads the whole log once to rebuild its index: a short log keeps that read small (a page costs
// about as much as a read call), and the fold (four flushes: the log, its folder, the hive, the
// log's new header) comes about once in 50 runs.
constexpr int kAutoCheckpointPages = 200;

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

// The process's connection to its writable hive, checked when it was opened (see the header).
std::mutex kept_mutex;
std::shared_ptr<Hive> kept_hive;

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

// How the connection keeps its commits (the header's "Durability"). NORMAL in WAL mode flushes
// only at checkpoints; FULL flushes the log at each commit as well. Without a checkpoint when it
// closes, the last connection leaves the log and its index beside the hive.
int KeepCommits(sqlite3* db, bool synced) {
  int rc = sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, synced ? 0 : 1, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_wal_autocheckpoint(db, kAutoCheckpointPages);
  if (rc != SQLITE_OK) return rc;
  return sqlite3_exec(db, synced ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL",
                      nullptr, nullptr, nullptr);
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

int StatementRef::BindInt(int index, std::int64_t value) {
  return sqlite3_bind_int64(stmt_, index, value);
}

int StatementRef::BindText(int index, std::string_view text) {
  return sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

int StatementRef::BindBlob(int index, const void* data, std::size_t size) {
  // A zero-length blob still has to be a blob, not NULL.
  if (size == 0) return sqlite3_bind_zeroblob(stmt_, index, 0);
  return sqlite3_bind_blob64(stmt_, index, data, size, SQLITE_TRANSIENT);
}

int StatementRef::Step() { return sqlite3_step(stmt_); }

std::int64_t StatementRef::ColumnInt(int column) const {
  return sqlite3_column_int64(stmt_, column);
}

std::string StatementRef::ColumnText(int column) const {
  const unsigned char* text = sqlite3_column_text(stmt_, column);
  const int size = sqlite3_column_bytes(stmt_, column);
  if (text == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
}

std::vector<BYTE> StatementRef::ColumnBlob(int column) const {
  const auto* data = static_cast<const BYTE*>(sqlite3_column_blob(stmt_, column));
  const int size = sqlite3_column_bytes(stmt_, column);
  if (data == nullptr || size <= 0) return {};
  return std::vector<BYTE>(data, data + size);
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

StatementUse::~StatementUse() {
  if (stmt_ == nullptr) return;
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

void StatementUse::Rewind() { sqlite3_reset(stmt_); }

std::shared_ptr<Hive> Hive::Open(LONG* error) {
  *error = ERROR_SUCCESS;
  const Machine& machine = CurrentMachine();
  const std::string& path = machine.registry;
  const std::lock_guard<std::mutex> kept_guard(kept_mutex);
  // The kept connection was checked when it was opened, and holds its files open since.
  if (kept_hive != nullptr && kept_hive->path() == path) return kept_hive;

  // The hive's folder (the root's) is made on first use; a machine without a hive has none.
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos || slash == 0 || !EnsureFolder(path.substr(0, slash))) {
    *error = ERROR_PATH_NOT_FOUND;
    return nullptr;
  }
  *error = CheckHiveFiles(path);
  if (*error != ERROR_SUCCESS) return nullptr;
  bool writable = true;
  UniqueFd file(-1);
  struct stat identity {};
  *error = OpenHiveFile(path, &writable, &file, &identity);
  if (*error != ERROR_SUCCESS) return nullptr;

  sqlite3* raw = nullptr;
  const std::string name = writable ? path : ReadOnlyName(path);
  const int mode = writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
  int rc = sqlite3_open_v2(name.c_str(), &raw, mode | SQLITE_OPEN_NOFOLLOW, nullptr);
  // sqlite3_open_v2 may hand back a connection even when it fails
  std::unique_ptr<sqlite3, DbCloser> db(raw);
  if (rc == SQLITE_OK) rc = sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  if (rc == SQLITE_OK && !writable) rc = ReadOnlyHiveUsable(db.get());
  if (rc == SQLITE_OK && writable) rc = KeepCommits(db.get(), machine.registry_commits_synced);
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
  std::shared_ptr<Hive> hive(new Hive(std::move(db), std::move(file)));
  hive->path_ = path;
  if (writable) kept_hive = hive;
  return hive;
}

void Hive::DbCloser::operator()(sqlite3* db) const { sqlite3_close(db); }

StatementUse Hive::Use(const char* sql, int* result) {
  *result = SQLITE_OK;
  for (const Kept& kept : kept_) {
    if (kept.sql == sql) return StatementUse(kept.statement.get());
  }
  sqlite3_stmt* raw = nullptr;
  *result = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  if (*result != SQLITE_OK) {
    sqlite3_finalize(raw);
    return StatementUse();
  }
  kept_.push_back({sql, Statement(raw)});
  return StatementUse(raw);
}

Statement Hive::Prepare(const char* sql, int* result) {
  sqlite3_stmt* raw = nullptr;
  *result = sqlite3_prepare_v2(db_.get(), sql, -1, &raw, nullptr);
  return Statement(*result == SQLITE_OK ? raw : nullptr);
}

int Hive::Run(const char* sql) {
  int rc = SQLITE_OK;
  StatementUse stmt = Use(sql, &rc);
  if (rc != SQLITE_OK) return rc;
  rc = stmt.Step();
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int Hive::FindChild(KeyId parent, std::string_view name, KeyId* child) {
  int rc = SQLITE_OK;
  StatementUse stmt = Use("SELECT id FROM reg_keys WHERE parent = ?1 AND name = ?2", &rc);
  if (rc != SQLITE_OK) return rc;
  stmt.BindInt(1, parent);
  stmt.BindText(2, name);
  rc = stmt.Step();
  if (rc == SQLITE_ROW) *child = stmt.ColumnInt(0);
  return rc;
}

int Hive::AddChild(KeyId parent, std::string_view name, KeyId* child) {
  int rc = SQLITE_OK;
  StatementUse stmt = Use("INSERT INTO reg_keys(parent, name) VALUES(?1, ?2)", &rc);
  if (rc != SQLITE_OK) return rc;
  stmt.BindInt(1, parent);
  stmt.BindText(2, name);
  rc = stmt.Step();
  if (rc == SQLITE_DONE) *child = sqlite3_last_insert_rowid(db_.get());
  return rc;
}

int Hive::KeyExists(KeyId key) {
  if (key == kHiveRootKey) return SQLITE_ROW;
  int rc = SQLITE_OK;
  StatementUse stmt = Use("SELECT 1 FROM reg_keys WHERE id = ?1", &rc);
  if (rc != SQLITE_OK) return rc;
  stmt.BindInt(1, key);
  return stmt.Step();
}

Transaction::~Transaction() {
  if (open_) hive_.Run("ROLLBACK");
}

int Transaction::BeginImmediate() {
  const int rc = hive_.Run("BEGIN IMMEDIATE");
  open_ = rc == SQLITE_OK;
  return rc;
}

int Transaction::Commit() {
  const int rc = hive_.Run("COMMIT");
  if (rc == SQLITE_OK) open_ = false;
  return rc;
}

}  // namespace plat::posix
