// What the targets that damage one BLOB of a fixture database share: the
// template database as bytes with the BLOBs an input may replace, the copy of
// a template with one BLOB replaced (through SQLite itself, behind the database
// library's back), and the BLOBs as stored, for seeds.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace qvx::fuzz {

struct TDatabaseTemplate {
  std::string Bytes;
  // A BLOB an input can replace: the table, column and row id.
  struct TBlob {
    std::string Table;
    std::string Column;
    long long Row = 0;
  };
  std::vector<TBlob> Blobs;
};

inline std::string ReadFileBytes(const std::string& AFile) {
  std::ifstream in(AFile, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs ASql with the blob bound to its one parameter (may be null); false on failure.
inline bool ExecuteWithBlob(const std::string& AFile, const std::string& ASql, const std::uint8_t* AData,
                            std::size_t ASize) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(AFile.c_str(), &db) == SQLITE_OK;
  // A scratch copy: no journal, no waiting for the disk.
  ok = ok &&
       sqlite3_exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_stmt* statement = nullptr;
  ok = ok && sqlite3_prepare_v2(db, ASql.c_str(), -1, &statement, nullptr) == SQLITE_OK;
  ok = ok && sqlite3_bind_blob(statement, 1, ASize ? static_cast<const void*>(AData) : "", static_cast<int>(ASize),
                               SQLITE_TRANSIENT) == SQLITE_OK;
  ok = ok && sqlite3_step(statement) == SQLITE_DONE;
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return ok;
}

// The BLOB of a row as stored.
inline std::string ReadBlob(const std::string& AFile, const TDatabaseTemplate::TBlob& ABlob) {
  sqlite3* db = nullptr;
  std::string bytes;
  if (sqlite3_open_v2(AFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    const std::string sql = "SELECT " + ABlob.Column + " FROM " + ABlob.Table + " WHERE id = ?";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_bind_int64(statement, 1, ABlob.Row) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
      const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, 0));
      bytes.assign(data ? data : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return bytes;
}

// The ids of every row of the table, in ascending order.
inline std::vector<long long> RowIds(const std::string& AFile, const std::string& ATable) {
  sqlite3* db = nullptr;
  std::vector<long long> ids;
  if (sqlite3_open_v2(AFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    const std::string sql = "SELECT id FROM " + ATable + " ORDER BY id";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK)
      while (sqlite3_step(statement) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(statement, 0));
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return ids;
}

// The integer the first row of a query gives (with AId bound to its one parameter); ADefault without a row.
inline long long QueryInteger(const std::string& AFile, const std::string& ASql, long long AId, long long ADefault) {
  sqlite3* db = nullptr;
  long long value = ADefault;
  if (sqlite3_open_v2(AFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, ASql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_bind_int64(statement, 1, AId) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
      value = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return value;
}

// Writes the template to AFile with the BLOB replaced by the bytes; false when SQLite refuses them.
inline bool WriteWithBlob(const TDatabaseTemplate& ATemplate, const TDatabaseTemplate::TBlob& ABlob,
                          const std::string& AFile, const std::uint8_t* AData, std::size_t ASize) {
  {
    std::ofstream out(AFile, std::ios::binary | std::ios::trunc);
    out.write(ATemplate.Bytes.data(), static_cast<std::streamsize>(ATemplate.Bytes.size()));
  }
  const std::string sql =
      "UPDATE " + ABlob.Table + " SET " + ABlob.Column + " = ? WHERE id = " + std::to_string(ABlob.Row);
  return ExecuteWithBlob(AFile, sql, AData, ASize);
}

// With the environment variable AVariable naming a folder, writes one seed per
// template and BLOB: the byte (template | BLOB << 1), then the BLOB as stored.
inline void WriteBlobSeeds(const char* AVariable, const std::vector<TDatabaseTemplate>& ATemplates,
                           const std::vector<std::string>& AFiles, const std::vector<std::string>& ANames) {
  const char* seeds = std::getenv(AVariable);
  if (!seeds) return;
  for (std::size_t t = 0; t < ATemplates.size(); ++t)
    for (std::size_t b = 0; b < ATemplates[t].Blobs.size(); ++b) {
      std::ofstream out(std::string(seeds) + "/" + ANames[t] + "_" + std::to_string(b) + ".bin", std::ios::binary);
      out << static_cast<char>(t | (b << 1)) << ReadBlob(AFiles[t], ATemplates[t].Blobs[b]);
    }
}

}  // namespace qvx::fuzz
