// Loading and binding the project-database library.
#include <gtest/gtest.h>

#include <string>

#include "projectdb/SQLiteApi.h"
#include "projectdb/SQLiteApiInternal.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ScopedTabulonLibrary.h"

using namespace qvx;
using qvx::test::MessageOf;
using qvx::test::ScopedTabulonLibrary;

// The library must be unbound at the start, or the test could not tell that creating the first
// gateway is what binds it.
TEST(TabulonBinding, LoadsOnceAndBindsEveryName) {
  ScopedTabulonLibrary scope;
  EXPECT_FALSE(TSQLiteApi_Internal::IsLibraryLoaded());
  TSQLiteApi first;
  ASSERT_TRUE(TSQLiteApi_Internal::IsLibraryLoaded());
  const TTabulonEntryPoints& entries = TSQLiteApi_Internal::EntryPoints();
  // Copied by value, since entries is a reference and would show the new pointer as well if a
  // second gateway bound the table again.
  const auto freePointer = entries.freePointer;
// The two list macros apply this one to each entry point they name, so a name added to a list is
// checked here without further work.
#define QVX_TEST_BOUND(name) EXPECT_NE(entries.name, nullptr) << #name;
  TABULON_ENTRY_POINTS(QVX_TEST_BOUND)
  TABULON_EXTRA_ENTRY_POINTS(QVX_TEST_BOUND)
#undef QVX_TEST_BOUND
  // A second gateway uses the bound library as it is.
  TSQLiteApi second;
  EXPECT_EQ(TSQLiteApi_Internal::EntryPoints().freePointer, freePointer);
  EXPECT_EQ(TSQLiteApi_Internal::LibraryName(), "libtabulon.so");
}

TEST(TabulonBinding, ALibraryWithoutOneNameFailsEveryCreation) {
  // This library loads but lacks nextGlobalResult, so the failure comes while names are being
  // bound and not while loading.
  ScopedTabulonLibrary scope(QVX_TEST_TABULON_WITHOUT_NAME);
  const std::string expected =
      std::string("Function \"nextGlobalResult\" was not found in the DLL \"") + QVX_TEST_TABULON_WITHOUT_NAME + "\"";
  EXPECT_EQ(MessageOf([] { TSQLiteApi api; }), expected);
  EXPECT_FALSE(TSQLiteApi_Internal::IsLibraryLoaded());
  // The library was released: the next creation starts again and fails the same way.
  EXPECT_EQ(MessageOf([] { TSQLiteApi api; }), expected);
}

TEST(TabulonBinding, AMissingLibraryIsNamed) {
  ScopedTabulonLibrary scope("libqvx-no-such-database.so");
  // Here loading itself fails, so the message names the library and no function.
  EXPECT_EQ(MessageOf([] { TSQLiteApi api; }), "Cannot load the library libqvx-no-such-database.so");
  EXPECT_FALSE(TSQLiteApi_Internal::IsLibraryLoaded());
}
