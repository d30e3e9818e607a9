// The project directory's file names over a folder, for tests of the readers of
// per-project files: a project named AProjectName (without extension) in
// AFolder; after a calculation the ".calc" entity description files win when
// they exist (found without regard to case).
#pragma once

#include <cstdint>
#include <string>

#include "runtime/Format.h"
#include "model/datamodel/ProjectDirFileNames.h"
#include "project/CaseInsensitiveFiles.h"

namespace qvx::test {

class TFakeProjectDir : public IProjectDirFileNames {
public:
  TFakeProjectDir(std::string AFolder, std::string AProjectName, bool AAfterCalculation = false)
      : FBase(std::move(AFolder) + std::move(AProjectName)), FAfterCalculation(AAfterCalculation) {}

  std::string GetEXX(std::int32_t APhase) const override {
    const std::string extension = Format(".e%.2d", {APhase});
    if (FAfterCalculation) {
      const std::string calculated = ExistingFileIgnoringCase(FBase + ".calc" + extension);
      if (!calculated.empty()) return calculated;
    }
    return FBase + extension;
  }
  std::string NSL() const override { return FBase + ".nsl"; }

private:
  std::string FBase;
  bool FAfterCalculation;
};

}  // namespace qvx::test
