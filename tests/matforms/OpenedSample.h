// A sample project written into a folder of its own and opened without
// windows, its materials from the classic file (USE_LEGACY_MATERIALS) or the
// framework's, and what the material forms are opened with. Kept apart from
// the classic materials' headers, which declare enumerations the data model's
// headers declare too.
#pragma once

#include <memory>

#include "tests/support/SampleProjects.h"

namespace qvx {

class TQvxMaterialList_Virtual;
class TQvxMaterialXList_Virtual;
class TSystemOfUnits;

namespace test {

class TOpenedSample {
public:
  TOpenedSample(sample::TSampleKind AKind, bool ALegacyMaterials);
  ~TOpenedSample();
  bool Loaded() const;
  const std::string& Problems() const;
  bool Is3D() const;
  TQvxMaterialList_Virtual* ClassicMaterials() const;
  TQvxMaterialXList_Virtual* MaterialsX() const;
  // The presentation units of the project's general information.
  const TSystemOfUnits* Units() const;

private:
  struct TState;
  std::unique_ptr<TState> FState;
};

}  // namespace test
}  // namespace qvx
