// The canonical models written once per test program as project databases
// (ProjectDatabaseWriter.h), in a temporary folder removed at exit. Tests open
// them read-only; a test that writes makes its own copy (CopyOf).
#pragma once

#include <filesystem>
#include <string>

#include "tests/support/ProjectDatabaseWriter.h"
#include "tests/support/ProjectFolders.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx::test {

struct TCanonicalDatabase {
  std::string File;
  TWrittenProject Project;
};

inline const ScopedTempFolder& CanonicalDatabaseFolder() {
  static const ScopedTempFolder folder;
  return folder;
}

inline const TCanonicalDatabase& TriangleStripDatabase() {
  static const TCanonicalDatabase database = [] {
    const std::string file = CanonicalDatabaseFolder().Path("strip.db");
    return TCanonicalDatabase{file, WriteTriangleStripProject(file)};
  }();
  return database;
}

inline const TCanonicalDatabase& TwoTetrahedraDatabase() {
  static const TCanonicalDatabase database = [] {
    const std::string file = CanonicalDatabaseFolder().Path("tetrahedra.db");
    return TCanonicalDatabase{file, WriteTwoTetrahedraProject(file)};
  }();
  return database;
}

inline const TCanonicalDatabase& ClusterWithHoleDatabase() {
  static const TCanonicalDatabase database = [] {
    const std::string file = CanonicalDatabaseFolder().Path("hole.db");
    return TCanonicalDatabase{file, WriteClusterWithHoleProject(file)};
  }();
  return database;
}

// The database as a project of the type: beside it the project file
// <base><project extension> and the project information <base>.vpi that names
// the database (written on first use). Answers the project file.
inline std::string CanonicalDatabaseProject(const TCanonicalDatabase& ADatabase, TProjectType AType) {
  const std::filesystem::path database(ADatabase.File);
  const std::string base = (database.parent_path() / database.stem()).string();
  const std::string project = base + std::string(GetProjectFileExtension(AType, false));
  if (!std::filesystem::exists(project)) {
    WriteVPIFile(base + ".vpi", {},
                 [&](TVPIProjectInformation& AInfo) { AInfo.SetDatabaseFileName(database.filename().string()); });
    WriteBytesFile(project, "project");
  }
  return project;
}

// A copy of a database file under a new name in AFolder.
inline std::string CopyOf(const std::string& AFile, const ScopedTempFolder& AFolder, const std::string& AName) {
  const std::string copy = AFolder.Path(AName);
  std::filesystem::copy_file(AFile, copy, std::filesystem::copy_options::overwrite_existing);
  return copy;
}

}  // namespace qvx::test
