// Transactions: nested on the program's side, one on the library's.
#include <gtest/gtest.h>

#include "runtime/Exceptions.h"
#include "projectdb/SQLiteApi.h"
#include "projectdb/SQLiteApiInternal.h"
#include "tests/support/RawSqlite.h"
#include "tests/support/ScopedTempFolder.h"

using namespace qvx;
using namespace qvx::test;

namespace tabulon_transaction_test {

// Counts the rows of the project table with a raw query on the file, apart from the connection
// under test, so uncommitted rows do not show. The tests use that count to check when work done
// through TSQLiteApi, or directly through the library's entry points, reaches the file. A begin
// raises the depth by one and an end lowers it, and the commit or the release of the read lock
// comes with the end that brings it back to zero.
long long Projects(const std::string& AFile) { return QueryRawInteger(AFile, "SELECT count(*) FROM project"); }

}  // namespace tabulon_transaction_test

using tabulon_transaction_test::Projects;

TEST(TabulonTransaction, NestedPairsCommitAtTheOutermostEnd) {
  ScopedTempFolder folder;
  const std::string file = folder.Path("t.db");
  TSQLiteApi api;
  ASSERT_EQ(api.OpenDatabase(file, false), 0);
  api.BeginTransaction();
  api.BeginTransaction();
  EXPECT_EQ(api.TransactionDepth(), 2);
  api.InsertProject("");
  api.EndTransaction();
  // Still inside the outer transaction: another reader sees nothing yet.
  EXPECT_EQ(Projects(file), 0);
  api.BeginTransaction();
  api.InsertProject("");
  api.EndTransaction();
  EXPECT_EQ(Projects(file), 0);
  api.EndTransaction();
  EXPECT_EQ(api.TransactionDepth(), 0);
  EXPECT_EQ(Projects(file), 2);
  // The depth is already zero here. The class throws for a surplus end, where the bare entry point
  // answers with a status.
  EXPECT_THROW(api.EndTransaction(), EInvalidOperation);
}

TEST(TabulonTransaction, AnUnfinishedTransactionIsRolledBackOnClose) {
  ScopedTempFolder folder;
  const std::string file = folder.Path("t.db");
  {
    // The inner scope destroys the api, and so closes the file, before the count is taken; the
    // folder outlives both.
    TSQLiteApi api;
    ASSERT_EQ(api.OpenDatabase(file, false), 0);
    // Inserted with no transaction open, so it is committed at once. It is the one row left after
    // the second insert is rolled back.
    api.InsertProject("");
    api.BeginTransaction();
    api.InsertProject("");
  }
  EXPECT_EQ(Projects(file), 1);
}

TEST(TabulonTransaction, TheLibraryCountsNestedBeginsItself) {
  // Callers that send a begin per level get one transaction too.
  ScopedTempFolder folder;
  const std::string file = folder.Path("t.db");
  const auto& e = TSQLiteApi_Internal::EntryPoints();
  TSQLiteApi binding;  // loads the library
  std::uint64_t db = 0;
  ASSERT_EQ(e.openDatabase(&db, file.c_str(), 0), 0);
  std::int32_t status = -1;
  EXPECT_EQ(e.beginTransaction(db), 0);
  EXPECT_EQ(e.beginTransaction(db), 0);
  e.insertProject(db, "", &status);
  EXPECT_EQ(e.endTransaction(db), 0);
  EXPECT_EQ(Projects(file), 0);
  EXPECT_EQ(e.endTransaction(db), 0);
  EXPECT_EQ(Projects(file), 1);
  EXPECT_EQ(e.endTransaction(db), TABULON_INVALID_ARGUMENT);
  EXPECT_EQ(e.closeDatabase(db), 0);
  // A closed handle is refused as invalid, not closed a second time.
  EXPECT_EQ(e.closeDatabase(db), TABULON_INVALID_HANDLE);
}

TEST(TabulonTransaction, AReadTransactionSeesOneStateOfTheFileUntilItEnds) {
  ScopedTempFolder folder;
  const std::string file = folder.Path("t.db");
  {
    TSQLiteApi writer;
    ASSERT_EQ(writer.OpenDatabase(file, false), 0);
    writer.InsertProject("");
  }
  TSQLiteApi reader;
  ASSERT_EQ(reader.OpenDatabase(file, true), 0);
  const auto projects = [&reader] {
    int count = 0;
    reader.EnumerateProjects([&](TDBId, const TGUID&) { ++count; });
    return count;
  };
  reader.BeginReadTransaction();
  reader.BeginReadTransaction();
  EXPECT_EQ(reader.TransactionDepth(), 2);
  EXPECT_EQ(projects(), 1);
  // The file stays locked for reading: no writer commits in between.
  EXPECT_THROW(ExecuteRawSql(file, "INSERT INTO project(guid) VALUES('{5A1E0000-0000-4000-8000-0000000000AA}')"),
               std::runtime_error);
  // Depth goes from 2 to 1: the read lock belongs to the outer begin and stays.
  reader.EndTransaction();
  EXPECT_THROW(ExecuteRawSql(file, "INSERT INTO project(guid) VALUES('{5A1E0000-0000-4000-8000-0000000000AA}')"),
               std::runtime_error);
  EXPECT_EQ(projects(), 1);
  // Depth reaches 0 and the lock goes, so the insert refused twice above now succeeds.
  reader.EndTransaction();
  ExecuteRawSql(file, "INSERT INTO project(guid) VALUES('{5A1E0000-0000-4000-8000-0000000000AA}')");
  EXPECT_EQ(projects(), 2);
  EXPECT_THROW(reader.EndTransaction(), EInvalidOperation);

  // On a writable open it nests with a write transaction, which commits at the outermost end.
  TSQLiteApi both;
  ASSERT_EQ(both.OpenDatabase(file, false), 0);
  both.BeginReadTransaction();
  both.BeginTransaction();
  both.InsertProject("");
  // Only lowers the depth from 2 to 1. The new row stays unseen from outside until the end that
  // matches the read begin.
  both.EndTransaction();
  EXPECT_EQ(Projects(file), 2);
  both.EndTransaction();
  EXPECT_EQ(Projects(file), 3);
}
