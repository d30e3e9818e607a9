// A stored-view element (one view of a project's stored-view file) read against
// the two tetrahedra with the view kinds the scene builders, the cross sections and
// the result tables register (structure, model, cross-section and structural-forces tables fill
// themselves once read), forces views (kind 8, their forces built on reading), and the stored form of cross-section
// curves views (kind 40, copied and written again with the same steps): whatever the bytes, reading gives a stored view
// (with or without view data) or raises one of the program's exceptions; the texts and icon of the list are made, and
// what the view saves reads again with the same step, phase and description.
#include <cstdint>
#include <pugixml.hpp>
#include <sstream>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "platform/os/Registry.h"
#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "tests/support/SavedXml.h"
#include "tests/support/VisualizationDataFixtures.h"
#include "visualization/core/StoredView.h"
#include "visualization/core/VisualizationData.h"
#include "features/tables/TableDataCSStructures.h"
#include "features/tables/TableDataCrossSection.h"
#include "features/tables/TableDataModel.h"
#include "features/tables/TableDataStructuralForces.h"
#include "features/curves/paths/CsCurvesViewXml.h"
#include "features/forces/VisualizationDataForces.h"
#include "features/sections/SectionsInit.h"
#include "features/tables/TableDataStructures.h"
#include "features/tables/TablesInit.h"
#include "visualization/scene/SceneInit.h"

namespace stored_views_xml_fuzz {

using namespace qvx;

test::ViewSetting& Setting() {
  static test::ViewSetting* setting = new test::ViewSetting;
  return *setting;
}

// Whether the text comes back from XML as it is (pugixml drops text of spaces
// only and reads line ends as "\n").
bool KeepsText(const std::string& AText) {
  return AText.find('\r') == std::string::npos && Trim(std::string_view(AText)).size() == AText.size();
}

}  // namespace stored_views_xml_fuzz

QVX_FUZZ_TARGET(StoredViewsXml, AData, ASize) {
  using namespace stored_views_xml_fuzz;
  fuzz::InitializeOnce([] {
    // Views read the user's settings: never the real registry here.
    SetRegistryStore(std::make_shared<TMemoryRegistryStore>());
    initializeScene();
    initializeSections();
    initializeTables();
    RegisterCsCurvesStoredViewData();
    RegisterForcesViewData();
    Setting();
  });
  pugi::xml_document document;
  if (!document.load_buffer(AData, ASize)) return 0;

  TStoredView view;
  try {
    view.LoadFromXML(document.document_element(), &Setting().Project());
  } catch (const Exception&) {
    return 0;  // a step, phase or identifier that is no number: a clear error
  }
  view.StepPhaseDescription();
  view.TypeDescription();
  view.IconID();
  if (auto* plot = dynamic_cast<TVisualizationData*>(view.VisualizationDataBase())) {
    try {
      plot->DetermineTitleText();
    } catch (const Exception&) {
      // a loaded display type that is no image has no contour type to title
    }
  }

  if (auto* table = dynamic_cast<TTableDataStructures*>(view.VisualizationDataBase())) {
    try {
      table->Initialize(nullptr, nullptr);  // into a table of its own
      table->SaveToFile("/dev/null");
    } catch (const Exception&) {
      // a display type without a table, or an item that is no table item: a clear error
    }
  }

  if (auto* table = dynamic_cast<TTableDataModel*>(view.VisualizationDataBase())) {
    try {
      table->GetRowHint();
      table->Initialize(nullptr, nullptr);  // into a table of its own, over the two tetrahedra
      table->SaveToFile("/dev/null");
      table->Clone();
    } catch (const Exception&) {
      // no table type read, a display type without a table or an estimate beyond 32 bits: a clear error
    }
  }

  // The tables of cross sections and of structural forces: filled over the two tetrahedra and copied.
  if (auto* table = dynamic_cast<TTableDataBase*>(view.VisualizationDataBase());
      table && (dynamic_cast<TTableDataCrossSection*>(table) || dynamic_cast<TTableDataCSStructures*>(table) ||
                dynamic_cast<TTableDataStructuralForces*>(table))) {
    try {
      table->Initialize(nullptr, nullptr);
      table->SaveToFile("/dev/null");
      table->ReInitialize(nullptr, nullptr);
      table->Clone();
    } catch (const Exception&) {
      // an item that is no table item, a force type the lines' evaluators lack: a clear error
    }
  }

  // The stored form of cross-section curves: a copy writes the same steps.
  if (auto* curves = dynamic_cast<TCsCurvesStoredViewData*>(view.VisualizationDataBase())) {
    const std::unique_ptr<TVisualizationDataBase> copy = curves->Clone();
    const auto* copied = dynamic_cast<const TCsCurvesStoredViewData*>(copy.get());
    if (!copied || copied->StepList() != curves->StepList()) __builtin_trap();
  }

  const std::string saved = test::SavedXml(view, "StoredView");
  pugi::xml_document again;
  if (!again.load_string(saved.c_str())) __builtin_trap();
  TStoredView reloaded;
  try {
    reloaded.LoadFromXML(again.document_element(), &Setting().Project());
  } catch (const Exception&) {
    __builtin_trap();  // what the view saved reads again
  }
  if (reloaded.StepNr() != view.StepNr() || reloaded.PhaseNr() != view.PhaseNr()) __builtin_trap();
  if (KeepsText(view.Description()) && reloaded.Description() != view.Description()) __builtin_trap();
  if (auto* curves = dynamic_cast<TCsCurvesStoredViewData*>(view.VisualizationDataBase())) {
    const auto* again = dynamic_cast<const TCsCurvesStoredViewData*>(reloaded.VisualizationDataBase());
    if (!again || again->StepList() != curves->StepList()) __builtin_trap();
  }
  return 0;
}
