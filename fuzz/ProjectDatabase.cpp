// Fuzz target: a project database file as a user can hand it to the program.
// The bytes are written to a file, opened read-only through the database
// library's C interface and read whole (tests/support/TabulonReader.h): every
// walk, every BLOB, the derived results in other layouts, curve values and
// variable lists. Any bytes must end in statuses, never in a crash, a leak or a
// hang, and never in two calls that answer differently for one row (a step's
// number, a phase state's material that the material walks do not reach). Links the library's objects (tabulon_core)
// directly.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/tabulon/TabulonApi.h"
#include "platform/tabulon/TabulonEntryPoints.h"
#include "tests/support/TabulonReader.h"
#include "fuzz/support/FuzzSupport.h"

namespace project_database_fuzz {

// The library's own functions, under the names the reader calls.
struct TLinkedEntryPoints {
#define QVX_LINKED_ENTRY(name) decltype(&::name) name = &::name;
  TABULON_ENTRY_POINTS(QVX_LINKED_ENTRY)
  TABULON_EXTRA_ENTRY_POINTS(QVX_LINKED_ENTRY)
#undef QVX_LINKED_ENTRY
};

const std::string& FilePath() {
  static const std::string path = [] {
    char name[] = "/tmp/qvx-fuzz-project-database-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd >= 0) ::close(fd);
    return std::string(name);
  }();
  return path;
}

bool WriteFile(const uint8_t* AData, size_t ASize) {
  FILE* file = std::fopen(FilePath().c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(AData, 1, ASize, file) == ASize;
  return std::fclose(file) == 0 && written;
}

}  // namespace project_database_fuzz

QVX_FUZZ_TARGET(ProjectDatabase, data, size) {
  if (!project_database_fuzz::WriteFile(data, size)) return 0;
  uint64_t db = 0;
  if (openDatabase(&db, project_database_fuzz::FilePath().c_str(), 1) == TABULON_OK) {
    static const project_database_fuzz::TLinkedEntryPoints entries;
    // Two calls about one row answer alike, whatever the bytes.
    if (qvx::test::ReadWholeTabulonDatabase(entries, db).Disagreements != 0) __builtin_trap();
    closeDatabase(db);
  }
  freePointer(getLastErrorMessage());
  return 0;
}
