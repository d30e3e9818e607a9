// Changes a database file behind the library's back, with SQLite itself: for
// tests that need rows breaking the schema, other schema versions or files of
// other programs. The test executable links SQLite for this.
#pragma once

#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace qvx::test {

// Runs ASql on the file (created when missing); raises std::runtime_error on failure.
inline void ExecuteRawSql(const std::string& AFile, const std::string& ASql) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open(AFile.c_str(), &db);
  char* message = nullptr;
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, ASql.c_str(), nullptr, nullptr, &message);
  const std::string error = message ? message : (db ? sqlite3_errmsg(db) : "cannot open");
  sqlite3_free(message);
  sqlite3_close(db);
  if (rc != SQLITE_OK) throw std::runtime_error(ASql + ": " + error);
}

// The first column of the first row of AQuery as integer (0 when none).
inline long long QueryRawInteger(const std::string& AFile, const std::string& AQuery) {
  sqlite3* db = nullptr;
  long long value = 0;
  if (sqlite3_open_v2(AFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, AQuery.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
      value = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return value;
}

}  // namespace qvx::test
