// Points the scan of user-defined soil-model libraries at a fresh temporary
// "udsm" folder (and at a describer program and a time-out) for the life of the
// guard; afterwards the scan settings are as they were and the folder is gone.
//
//   ScopedUserDLLFolder udsm(QVX_TEST_UDSM_DESCRIBER);
//   udsm.AddLibrary(moduleFile, "usermod64.so");
//   TUserDLLs libraries;   // scans the temporary folder
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "materials/classic/UserDLLs.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx::test {

class ScopedUserDLLFolder {
public:
  explicit ScopedUserDLLFolder(const std::string& ADescriber, std::int64_t ATimeoutMs = kUserDLLDescribeTimeoutMs)
      : FFolder(FTemp.Folder() + "udsm/"),
        FSaved(SetUserDLLScanSettings(TUserDLLScanSettings{FFolder, ADescriber, ATimeoutMs})) {
    std::filesystem::create_directories(FFolder);
  }
  ~ScopedUserDLLFolder() { SetUserDLLScanSettings(FSaved); }
  ScopedUserDLLFolder(const ScopedUserDLLFolder&) = delete;
  ScopedUserDLLFolder& operator=(const ScopedUserDLLFolder&) = delete;

  // The folder the scan reads, with a trailing "/".
  const std::string& Folder() const { return FFolder; }
  // Copies a library into the folder under AName; its full path there.
  std::string AddLibrary(const std::string& ASourceFile, const std::string& AName) const {
    const std::string target = FFolder + AName;
    std::filesystem::copy_file(ASourceFile, target, std::filesystem::copy_options::overwrite_existing);
    return target;
  }
  // Removes the folder itself, as on an installation without user libraries.
  void RemoveFolder() const { std::filesystem::remove_all(FFolder); }

private:
  ScopedTempFolder FTemp;
  std::string FFolder;
  TUserDLLScanSettings FSaved;
};

}  // namespace qvx::test
