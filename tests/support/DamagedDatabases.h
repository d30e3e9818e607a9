// Damaged project databases for the tests of the database library and the
// facade: a copy of a database (one of the canonical ones, say) changed with
// SQLite itself, behind the library's back, the way a damaged file or another
// program's can be. Each helper returns the path of the damaged copy. The test
// executable links SQLite for this (see RawSqlite.h).
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/CanonicalDatabases.h"
#include "tests/support/RawSqlite.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx::test {

// A copy of AFile with ASql run on it. The schema may be written
// ("PRAGMA writable_schema=ON" comes first): tables and indexes can be
// redefined, views and triggers put in their place.
inline std::string DamagedCopy(const std::string& AFile, const ScopedTempFolder& AFolder, const std::string& ASql,
                               const std::string& AName = "damaged.db") {
  const std::string copy = CopyOf(AFile, AFolder, AName);
  ExecuteRawSql(copy, "PRAGMA writable_schema=ON; " + ASql);
  return copy;
}

// The same with several steps of SQL, each in a connection of its own (so that
// a step sees the schema an earlier one wrote: a NOT NULL lifted, say).
inline std::string DamagedCopy(const std::string& AFile, const ScopedTempFolder& AFolder,
                               const std::vector<std::string>& ASteps, const std::string& AName = "damaged.db") {
  const std::string copy = CopyOf(AFile, AFolder, AName);
  for (const std::string& step : ASteps) ExecuteRawSql(copy, "PRAGMA writable_schema=ON; " + step);
  return copy;
}

// A copy of AFile whose index AIndex does not know what ASql changed in its
// table: the index lists rows under keys they no longer hold, as copied or
// swapped index pages do (the page checks do not notice either). The index is
// taken out of the schema while ASql runs and put back unchanged.
inline std::string CopyWithStaleIndex(const std::string& AFile, const ScopedTempFolder& AFolder,
                                      const std::string& AIndex, const std::string& ASql,
                                      const std::string& AName = "damaged.db") {
  const std::string copy = CopyOf(AFile, AFolder, AName);
  const std::string where = " FROM sqlite_schema WHERE type = 'index' AND name = '" + AIndex + "'";
  const long long rootPage = QueryRawInteger(copy, "SELECT rootpage" + where);
  if (rootPage == 0) throw std::runtime_error("no index " + AIndex);
  // The definition, as SQL that writes it back.
  sqlite3* db = nullptr;
  std::string definition;
  if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, ("SELECT quote(tbl_name), quote(sql)" + where).c_str(), -1, &statement, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
      definition = std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))) + ", " +
                   std::to_string(rootPage) + ", " + reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  ExecuteRawSql(copy, "PRAGMA writable_schema=ON; DELETE" + where);
  ExecuteRawSql(copy, ASql);
  ExecuteRawSql(copy, "PRAGMA writable_schema=ON; INSERT INTO sqlite_schema VALUES('index', '" + AIndex + "', " +
                          definition + ")");
  return copy;
}

// A copy of AFile as a writer leaves it that stopped in the middle of a
// change: ASql run in a transaction that never ends, the file and its journal
// ("<copy>-journal") taken while it runs. SQLite rolls the change back when the
// copy is next opened for writing.
inline std::string CopyWithUnfinishedWrite(const std::string& AFile, const ScopedTempFolder& AFolder,
                                           const std::string& ASql, const std::string& AName = "unfinished.db") {
  const std::string source = CopyOf(AFile, AFolder, "writing-" + AName);
  const std::string copy = AFolder.Path(AName);
  // Few pages in memory, so that the change reaches the file before it ends.
  ExecuteRawSql(source, "PRAGMA journal_mode=DELETE");
  sqlite3* db = nullptr;
  int rc = sqlite3_open(source.c_str(), &db);
  if (rc == SQLITE_OK)
    rc = sqlite3_exec(db, ("PRAGMA cache_size=1; BEGIN IMMEDIATE; " + ASql).c_str(), nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    std::filesystem::copy_file(source, copy, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(source + "-journal", copy + "-journal",
                               std::filesystem::copy_options::overwrite_existing);
  }
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  if (rc != SQLITE_OK) throw std::runtime_error("cannot leave a write unfinished: " + ASql);
  return copy;
}

// A copy of AFile kept in write-ahead-log mode, as another program can leave it: ASql committed into the log
// ("<copy>-wal"), which is taken with the file while the writer still holds it (so that the change lies in the log
// alone), unless AWriteBack: then the log is written back into the file and removed, which stays in WAL mode.
inline std::string CopyInWalMode(const std::string& AFile, const ScopedTempFolder& AFolder, const std::string& ASql,
                                 bool AWriteBack, const std::string& AName = "wal.db") {
  const std::string source = CopyOf(AFile, AFolder, "writing-" + AName);
  const std::string copy = AFolder.Path(AName);
  sqlite3* db = nullptr;
  int rc = sqlite3_open(source.c_str(), &db);
  if (rc == SQLITE_OK)
    rc = sqlite3_exec(db, ("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; " + ASql).c_str(), nullptr, nullptr,
                      nullptr);
  if (rc == SQLITE_OK && !AWriteBack) {
    std::filesystem::copy_file(source, copy, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(source + "-wal", copy + "-wal", std::filesystem::copy_options::overwrite_existing);
  }
  sqlite3_close(db);
  if (rc == SQLITE_OK && AWriteBack)
    std::filesystem::copy_file(source, copy, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::remove(source);
  if (rc != SQLITE_OK) throw std::runtime_error("cannot write in WAL mode: " + ASql);
  return copy;
}

}  // namespace qvx::test
