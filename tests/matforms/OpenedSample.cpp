/*
 * Writes a sample project into a temporary folder, opens it headless and hands out its material
 * lists and units. The constructor does all the work and keeps the result in FState, which the
 * accessors read. Ask Loaded() first: Is3D(), the material lists and Units() dereference the model
 * without a check.
 */
#include "tests/matforms/OpenedSample.h"

#include "apps/headless/HeadlessProject.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "project/manager/VistarProjectManager.h"
#include "tests/support/SampleProjects.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"

namespace qvx::test {

// Members are destroyed in reverse order, so the opened project goes before the folder that holds
// its files, and the prompts and toggles outlast both.
struct TOpenedSample::TState {
  ScopedToggles Toggles;
  ScopedPrompts Prompts;
  ScopedTempFolder Folder;
  THeadlessOpenResult Opened;
  TDataModel* Model() const { return Opened.Manager ? Opened.Manager->DataModel() : nullptr; }
};

TOpenedSample::TOpenedSample(TSampleKind AKind, bool ALegacyMaterials) : FState(std::make_unique<TState>()) {
  // Set before the open below, so that the toggle is already in force while the project loads.
  if (ALegacyMaterials) FState->Toggles.CreateToggleFile("USE_LEGACY_MATERIALS");
  TSampleProjectSpec spec;
  spec.Kind = AKind;
  if (AKind == TSampleKind::skStrip) {
    spec.Triangles = 8;
  } else {
    spec.Box = {2, 2, 2};
    spec.Pile = {0, 0, 1};
  }
  const char* name = AKind == TSampleKind::skStrip ? "strip" : "box";
  FState->Opened = OpenProjectHeadless(WriteSampleProject(FState->Folder.Folder(), name, spec), TProjectRoute::prFiles);
}

TOpenedSample::~TOpenedSample() = default;

bool TOpenedSample::Loaded() const { return FState->Opened.Loaded && FState->Model(); }

const std::string& TOpenedSample::Problems() const { return FState->Opened.Problems; }

bool TOpenedSample::Is3D() const { return FState->Model()->Is3D(); }

TQvxMaterialList_Virtual* TOpenedSample::ClassicMaterials() const { return FState->Model()->MaterialList(); }

TQvxMaterialXList_Virtual* TOpenedSample::MaterialsX() const { return FState->Model()->MaterialXList(); }

const TSystemOfUnits* TOpenedSample::Units() const {
  TGenInfo* info = FState->Model()->GenInfo();
  return info ? info->PresentationSystemOfUnits() : nullptr;
}

}  // namespace qvx::test
