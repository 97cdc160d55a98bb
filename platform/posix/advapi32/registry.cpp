#include "platform/posix/advapi32/registry.h"

#include <sqlite3.h>

#include <cstring>
#include <mutex>
#include <string_view>

#include "platform/posix/base/last_error.h"

namespace plat::posix {
namespace {

LONG Fail(LONG error) {
  SetError(static_cast<DWORD>(error));
  return error;
}

LONG FailSqlite(int sqlite_result) { return Fail(ErrorFromSqlite(sqlite_result)); }

// Walks `parts` down from `from` without writing. *found is the deepest key reached and
// *matched the number of parts it took; SQLITE_OK unless the hive could not be read.
int WalkExisting(Hive& hive, KeyId from, const std::vector<std::string_view>& parts, KeyId* found,
                 std::size_t* matched) {
  *found = from;
  *matched = 0;
  for (std::string_view part : parts) {
    KeyId child = 0;
    const int rc = hive.FindChild(*found, part, &child);
    if (rc == SQLITE_DONE) return SQLITE_OK;
    if (rc != SQLITE_ROW) return rc;
    *found = child;
    ++*matched;
  }
  return SQLITE_OK;
}

LONG OpenKey(HKEY key, LPCSTR sub_key, HKEY* result, bool create) {
  if (result == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  *result = nullptr;
  // A path relative to a key cannot start at the root of the hive.
  if (sub_key != nullptr && sub_key[0] == '\\') return Fail(ERROR_BAD_PATHNAME);
  std::shared_ptr<Hive> hive;
  KeyId id = kHiveRootKey;
  const LONG resolved = ResolveKey(key, &hive, &id);
  if (resolved != ERROR_SUCCESS) return Fail(resolved);
  const std::vector<std::string_view> parts = SplitKeyPath(sub_key != nullptr ? sub_key : "");

  std::lock_guard<std::mutex> guard(hive->lock());
  int rc = hive->KeyExists(id);
  if (rc == SQLITE_DONE) return Fail(ERROR_KEY_DELETED);
  if (rc != SQLITE_ROW) return FailSqlite(rc);
  KeyId found = id;
  std::size_t matched = 0;
  rc = WalkExisting(*hive, id, parts, &found, &matched);
  if (rc != SQLITE_OK) return FailSqlite(rc);
  if (matched < parts.size()) {
    if (!create) return Fail(ERROR_FILE_NOT_FOUND);
    // Another process may create or delete keys meanwhile: walk again under the write lock.
    Transaction transaction(*hive);
    rc = transaction.BeginImmediate();
    if (rc != SQLITE_OK) return FailSqlite(rc);
    rc = hive->KeyExists(id);
    if (rc == SQLITE_DONE) return Fail(ERROR_KEY_DELETED);
    if (rc != SQLITE_ROW) return FailSqlite(rc);
    rc = WalkExisting(*hive, id, parts, &found, &matched);
    if (rc != SQLITE_OK) return FailSqlite(rc);
    for (std::size_t i = matched; i < parts.size(); ++i) {
      rc = hive->AddChild(found, parts[i], &found);
      if (rc != SQLITE_DONE) return FailSqlite(rc);
    }
    rc = transaction.Commit();
    if (rc != SQLITE_OK) return FailSqlite(rc);
  }
  HANDLE handle = AddObject(std::make_unique<RegistryKey>(hive, found));
  if (handle == nullptr) return Fail(ERROR_NOT_ENOUGH_MEMORY);
  *result = static_cast<HKEY>(handle);
  return ERROR_SUCCESS;
}

}  // namespace

RegistryKey* FindRegistryKey(HKEY key) { return ObjectAs<RegistryKey>(key); }

LONG ResolveKey(HKEY key, std::shared_ptr<Hive>* hive, KeyId* id) {
  if (key == HKEY_CURRENT_USER) {
    LONG error = ERROR_SUCCESS;
    *hive = Hive::Open(&error);
    *id = kHiveRootKey;
    return error;
  }
  RegistryKey* open = FindRegistryKey(key);
  if (open == nullptr) return ERROR_INVALID_HANDLE;
  *hive = open->hive;
  *id = open->id;
  return ERROR_SUCCESS;
}

LONG RegCreateKeyA(HKEY key, LPCSTR sub_key, HKEY* result) {
  return OpenKey(key, sub_key, result, /*create=*/true);
}

LONG RegOpenKeyA(HKEY key, LPCSTR sub_key, HKEY* result) {
  return OpenKey(key, sub_key, result, /*create=*/false);
}

LONG RegSetValueExA(HKEY key, LPCSTR value_name, DWORD /*reserved*/, DWORD type, const BYTE* data,
                    DWORD size) {
  if (data == nullptr && size != 0) return Fail(ERROR_NOACCESS);
  std::shared_ptr<Hive> hive;
  KeyId id = kHiveRootKey;
  const LONG resolved = ResolveKey(key, &hive, &id);
  if (resolved != ERROR_SUCCESS) return Fail(resolved);

  std::lock_guard<std::mutex> guard(hive->lock());
  Transaction transaction(*hive);
  int rc = transaction.BeginImmediate();
  if (rc != SQLITE_OK) return FailSqlite(rc);
  rc = hive->KeyExists(id);
  if (rc == SQLITE_DONE) return Fail(ERROR_KEY_DELETED);
  if (rc != SQLITE_ROW) return FailSqlite(rc);
  StatementUse stmt = hive->Use(
      "INSERT INTO reg_values(key, name, type, data) VALUES(?1, ?2, ?3, ?4) "
      "ON CONFLICT(key, name) DO UPDATE SET type = excluded.type, data = excluded.data",
      &rc);
  if (rc != SQLITE_OK) return FailSqlite(rc);
  stmt.BindInt(1, id);
  stmt.BindText(2, value_name != nullptr ? value_name : "");
  stmt.BindInt(3, type);
  stmt.BindBlob(4, data, size);
  rc = stmt.Step();
  if (rc != SQLITE_DONE) return FailSqlite(rc);
  rc = transaction.Commit();
  if (rc != SQLITE_OK) return FailSqlite(rc);
  return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY key, LPCSTR value_name, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* size) {
  if (reserved != nullptr || (data != nullptr && size == nullptr)) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  std::shared_ptr<Hive> hive;
  KeyId id = kHiveRootKey;
  const LONG resolved = ResolveKey(key, &hive, &id);
  if (resolved != ERROR_SUCCESS) return Fail(resolved);

  std::lock_guard<std::mutex> guard(hive->lock());
  int rc = SQLITE_OK;
  StatementUse stmt =
      hive->Use("SELECT type, data FROM reg_values WHERE key = ?1 AND name = ?2", &rc);
  if (rc != SQLITE_OK) return FailSqlite(rc);
  stmt.BindInt(1, id);
  stmt.BindText(2, value_name != nullptr ? value_name : "");
  rc = stmt.Step();
  if (rc == SQLITE_DONE) {
    rc = hive->KeyExists(id);
    return Fail(rc == SQLITE_DONE ? ERROR_KEY_DELETED : ERROR_FILE_NOT_FOUND);
  }
  if (rc != SQLITE_ROW) return FailSqlite(rc);
  const std::vector<BYTE> stored = stmt.ColumnBlob(1);
  const auto stored_size = static_cast<DWORD>(stored.size());
  if (type != nullptr) *type = static_cast<DWORD>(stmt.ColumnInt(0));
  if (data != nullptr && *size < stored_size) {
    *size = stored_size;  // the caller's buffer stays as it was
    return Fail(ERROR_MORE_DATA);
  }
  if (data != nullptr && stored_size != 0) std::memcpy(data, stored.data(), stored.size());
  if (size != nullptr) *size = stored_size;
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
  if (key == HKEY_CURRENT_USER) return ERROR_SUCCESS;
  if (FindRegistryKey(key) == nullptr || !CloseObject(key)) return Fail(ERROR_INVALID_HANDLE);
  return ERROR_SUCCESS;
}

}  // namespace plat::posix
