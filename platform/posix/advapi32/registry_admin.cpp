#include "platform/posix/advapi32/registry_admin.h"

#include <sqlite3.h>

#include <memory>
#include <mutex>

#include "platform/posix/advapi32/hive_problem.h"
#include "platform/posix/advapi32/registry.h"
#include "platform/posix/advapi32/registry_hive.h"

namespace plat::posix {
namespace {

// Deeper than any real key path; stops a walk on a damaged hive whose parents form a loop.
constexpr int kMaxDepth = 4096;

// The values, then the keys, of the key ?1 and every key below it.
constexpr const char* kDeleteTree[] = {
    "WITH RECURSIVE tree(id) AS ("
    "  SELECT ?1 UNION SELECT k.id FROM reg_keys k JOIN tree ON k.parent = tree.id) "
    "DELETE FROM reg_values WHERE key IN tree",
    "WITH RECURSIVE tree(id) AS ("
    "  SELECT ?1 UNION SELECT k.id FROM reg_keys k JOIN tree ON k.parent = tree.id) "
    "DELETE FROM reg_keys WHERE id IN tree",
};

// Why the check itself could not run to its end, in words when the hive's files tell.
std::string CheckFailure(int sqlite_result) {
  std::string problem = DescribeHiveProblem(ErrorFromSqlite(sqlite_result));
  if (problem.empty()) {
    problem = "integrity check failed (SQLite result " + std::to_string(sqlite_result) + ")";
  }
  return problem;
}

}  // namespace

LONG RegistryEnumValues(HKEY key, std::vector<RegistryValue>* values) {
  values->clear();
  std::shared_ptr<Hive> hive;
  KeyId id = kHiveRootKey;
  const LONG resolved = ResolveKey(key, &hive, &id);
  if (resolved != ERROR_SUCCESS) return resolved;
  std::lock_guard<std::mutex> guard(hive->lock());
  int rc = SQLITE_OK;
  StatementUse stmt =
      hive->Use("SELECT name, type, data FROM reg_values WHERE key = ?1 ORDER BY rowid", &rc);
  if (rc != SQLITE_OK) return ErrorFromSqlite(rc);
  stmt.BindInt(1, id);
  while ((rc = stmt.Step()) == SQLITE_ROW) {
    values->push_back(
        {stmt.ColumnText(0), static_cast<DWORD>(stmt.ColumnInt(1)), stmt.ColumnBlob(2)});
  }
  return rc == SQLITE_DONE ? ERROR_SUCCESS : ErrorFromSqlite(rc);
}

LONG RegistryEnumSubKeys(HKEY key, std::vector<std::string>* names) {
  names->clear();
  std::shared_ptr<Hive> hive;
  KeyId id = kHiveRootKey;
  const LONG resolved = ResolveKey(key, &hive, &id);
  if (resolved != ERROR_SUCCESS) return resolved;
  std::lock_guard<std::mutex> guard(hive->lock());
  int rc = SQLITE_OK;
  StatementUse stmt = hive->Use("SELECT name FROM reg_keys WHERE parent = ?1 ORDER BY name", &rc);
  if (rc != SQLITE_OK) return ErrorFromSqlite(rc);
  stmt.BindInt(1, id);
  while ((rc = stmt.Step()) == SQLITE_ROW) names->push_back(stmt.ColumnText(0));
  return rc == SQLITE_DONE ? ERROR_SUCCESS : ErrorFromSqlite(rc);
}

LONG RegistryKeyPath(HKEY key, std::string* path) {
  path->clear();
  std::shared_ptr<Hive> hive;
  KeyId id = kHiveRootKey;
  const LONG resolved = ResolveKey(key, &hive, &id);
  if (resolved != ERROR_SUCCESS) return resolved;
  std::lock_guard<std::mutex> guard(hive->lock());
  int rc = SQLITE_OK;
  StatementUse stmt = hive->Use("SELECT parent, name FROM reg_keys WHERE id = ?1", &rc);
  if (rc != SQLITE_OK) return ErrorFromSqlite(rc);
  for (int depth = 0; id != kHiveRootKey; ++depth) {
    if (depth == kMaxDepth) return ERROR_BADDB;
    stmt.Rewind();
    stmt.BindInt(1, id);
    rc = stmt.Step();
    if (rc == SQLITE_DONE) return ERROR_KEY_DELETED;
    if (rc != SQLITE_ROW) return ErrorFromSqlite(rc);
    const std::string name = stmt.ColumnText(1);
    *path = path->empty() ? name : name + "\\" + *path;
    id = stmt.ColumnInt(0);
  }
  return ERROR_SUCCESS;
}

LONG RegistryDeleteValue(HKEY key, LPCSTR value_name) {
  std::shared_ptr<Hive> hive;
  KeyId id = kHiveRootKey;
  const LONG resolved = ResolveKey(key, &hive, &id);
  if (resolved != ERROR_SUCCESS) return resolved;
  std::lock_guard<std::mutex> guard(hive->lock());
  int rc = SQLITE_OK;
  StatementUse stmt = hive->Use("DELETE FROM reg_values WHERE key = ?1 AND name = ?2", &rc);
  if (rc != SQLITE_OK) return ErrorFromSqlite(rc);
  stmt.BindInt(1, id);
  stmt.BindText(2, value_name != nullptr ? value_name : "");
  rc = stmt.Step();
  if (rc != SQLITE_DONE) return ErrorFromSqlite(rc);
  return sqlite3_changes(sqlite3_db_handle(stmt.get())) > 0 ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

LONG RegistryDeleteTree(HKEY key, LPCSTR sub_key) {
  if (SplitKeyPath(sub_key != nullptr ? sub_key : "").empty()) return ERROR_INVALID_PARAMETER;
  HKEY doomed = nullptr;
  LONG error = posix::RegOpenKeyA(key, sub_key, &doomed);
  if (error != ERROR_SUCCESS) return error;
  RegistryKey* open = FindRegistryKey(doomed);
  {
    Hive& hive = *open->hive;
    std::lock_guard<std::mutex> guard(hive.lock());
    Transaction transaction(hive);
    int rc = transaction.BeginImmediate();
    for (const char* sql : kDeleteTree) {
      if (rc != SQLITE_OK) break;
      StatementUse stmt = hive.Use(sql, &rc);
      if (rc != SQLITE_OK) break;
      stmt.BindInt(1, open->id);
      rc = stmt.Step();
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc == SQLITE_OK) rc = transaction.Commit();
    error = ErrorFromSqlite(rc);
  }
  posix::RegCloseKey(doomed);
  return error;
}

bool RegistryIntegrityOk(std::string* problem) {
  problem->clear();
  LONG error = ERROR_SUCCESS;
  std::shared_ptr<Hive> hive = Hive::Open(&error);
  if (hive == nullptr) {
    *problem = DescribeHiveProblem(error);
    if (problem->empty()) {
      *problem = "cannot open the registry hive (error " + std::to_string(error) + ")";
    }
    return false;
  }
  std::lock_guard<std::mutex> guard(hive->lock());
  int rc = SQLITE_OK;
  {
    Statement stmt = hive->Prepare("PRAGMA integrity_check", &rc);
    if (rc == SQLITE_OK) {
      while ((rc = stmt.Step()) == SQLITE_ROW) {
        const std::string line = stmt.ColumnText(0);
        if (line != "ok") *problem += (problem->empty() ? "" : "\n") + line;
      }
    }
    if (rc != SQLITE_DONE) {
      *problem = CheckFailure(rc);
      return false;
    }
    if (!problem->empty()) return false;
  }
  struct Orphans {
    const char* sql;
    const char* what;
  } const orphan_checks[] = {
      {"SELECT count(*) FROM reg_keys WHERE parent != 0 AND parent NOT IN (SELECT id FROM "
       "reg_keys)",
       "keys whose parent is missing"},
      {"SELECT count(*) FROM reg_values WHERE key != 0 AND key NOT IN (SELECT id FROM reg_keys)",
       "values whose key is missing"},
  };
  for (const Orphans& check : orphan_checks) {
    Statement stmt = hive->Prepare(check.sql, &rc);
    if (rc == SQLITE_OK) rc = stmt.Step();
    if (rc != SQLITE_ROW) {
      *problem = CheckFailure(rc);
      return false;
    }
    if (const std::int64_t count = stmt.ColumnInt(0); count != 0) {
      *problem = std::to_string(count) + " " + check.what;
      return false;
    }
  }
  return true;
}

}  // namespace plat::posix
