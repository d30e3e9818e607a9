// The display settings a view keeps as XML: the document is loaded into a
// whole model view (see CheckView), into a legend, into flag managers, into both kinds of camera and into the display
// managers of model, structure, cross-section and structural-forces views (with
// their scale factors), which are then used and saved; what they save must load
// again, and the flags, the 2D camera and the display managers must save the
// same a second time.
#include <algorithm>
#include <memory>
#include <pugixml.hpp>
#include <sstream>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "platform/os/Registry.h"
#include "runtime/Exceptions.h"
#include "tests/support/ReportCatalogue.h"
#include "tests/support/VisualizationDataFixtures.h"
#include "visualization/core/DisplayManagers.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/LegendData.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/VisCoreInit.h"

namespace view_settings_xml_fuzz {

using namespace qvx;

std::string Text(const pugi::xml_document& ADocument) {
  std::ostringstream out;
  ADocument.save(out, "", pugi::format_raw);
  return out.str();
}

// Uses the legend as scene builders and the legend drawer do.
void UseLegend(const TLegendData& ALegend) {
  const double lo = ALegend.LegendMinValue(), hi = ALegend.LegendMaxValue();
  for (double value : {lo, hi, (lo + hi) / 2, ALegend.IsoValue()}) {
    ALegend.GetValueColor(value, 0);
    ALegend.InRange(value);
  }
  for (int i = -1; i <= ALegend.NumberIntervals(); ++i) ALegend.MakeLegendColor(i, 0);
  ALegend.GetUnitExponent();
  ALegend.GetPostionValue(0.5);
}

template <class TManager>
void CheckFlags(const pugi::xml_node& ARoot) {
  TManager flags(TCallType::cltCalculationResults, true);
  try {
    flags.LoadFromXML(ARoot);
  } catch (const Exception&) {
    return;  // a malformed value: a clear error
  }
  flags.GetMaterialInfoText();
  pugi::xml_document first;
  pugi::xml_node firstRoot = first.append_child("DisplayManager");
  flags.SaveToXML(firstRoot);
  // What was saved loads into a fresh manager of the same kind and saves the same.
  TManager again(TCallType::cltCalculationResults, true);
  try {
    again.LoadFromXML(firstRoot);
  } catch (const Exception&) {
    __builtin_trap();
  }
  pugi::xml_document second;
  pugi::xml_node secondRoot = second.append_child("DisplayManager");
  again.SaveToXML(secondRoot);
  if (Text(first) != Text(second)) __builtin_trap();
}

// Uses a camera as views and renderers do.
void UseCamera(TPlotWorld& AWorld) {
  AWorld.SetDrawingWidth(64);
  AWorld.SetDrawingHeight(48);
  double fovX = 0, fovY = 0, clipNear = 0, clipFar = 0;
  AWorld.FOV(4.0 / 3, fovX, fovY);
  AWorld.GetClipPlanes(clipNear, clipFar);
  float x = 0, y = 0, z = 0;
  for (int light = 0; light < 3; ++light) AWorld.GetLightPosition(light, x, y, z);
  AWorld.ProjectOnClientRect({1, 2, 3});
  AWorld.GetViewRect(4.0 / 3);
  AWorld.UpdateScreenVectors();
  AWorld.Pan(0.1, -0.2);
  AWorld.Rotate(0.05, 0.05);
  AWorld.BackupZoom();
  AWorld.ZoomToRect({0, 0, 16, 12}, {0, 0, 64, 48});
  AWorld.ZoomPrevious();
}

template <class TWorld>
void CheckCamera(const pugi::xml_node& ARoot, bool AMustSaveAlike) {
  TWorld world(nullptr);
  try {
    world.LoadFromXML(ARoot);
  } catch (const Exception&) {
    return;  // a malformed or non-finite value: a clear error
  }
  pugi::xml_document first;
  pugi::xml_node firstRoot = first.append_child("View");
  world.SaveToXML(firstRoot);
  TWorld again(nullptr);
  try {
    again.LoadFromXML(firstRoot);
  } catch (const Exception&) {
    // The 2D camera saves what it loaded; the 3D one recomputes its eye, which may overflow.
    if (AMustSaveAlike) __builtin_trap();
    return;
  }
  pugi::xml_document second;
  pugi::xml_node secondRoot = second.append_child("View");
  again.SaveToXML(secondRoot);
  if (AMustSaveAlike && Text(first) != Text(second)) __builtin_trap();
  UseCamera(world);
}

// A structural-forces view of structure forces.
class TFuzzStructuralForces final : public TDisplayManagerStructuralForcesBase {
protected:
  friend class TDisplayManager;
  TFuzzStructuralForces() = default;
  TContourType GetDefaultContourType() const override { return TContourType::ctLinearStructureN; }
  std::int32_t GetContourScaleGroup() const override { return kStructureForcesScaleFamily; }
};

TDisplayManProjectData ProjectData() {
  TDisplayManProjectData data;
  data.ProjectType = TProjectType::ptQuelto3DComplete;
  data.CallType = TCallType::cltCalculationResults;
  data.MeshDiagonal = 20;
  data.PresentationLengthUnitCoefficient = 1;
  data.CrossSectionType = TCrossSectionType::cstVertical;
  data.IsContourTypePresent = [](TContourType AType) { return static_cast<int>(AType) % 2 == 0; };
  return data;
}

std::string SavedText(const TDisplayManager& AManager) {
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("View");
  AManager.SaveToXML(root);
  return Text(document);
}

// Uses a display manager as views, scene builders and the legend drawer do;
// classifications of a display type that is no image raise a clear error.
void UseDisplayManager(TDisplayManager& AManager) {
  try {
    AManager.SetPlotTypes();
    AManager.GetTitle();
    AManager.CanDisplayLegend();
    AManager.IsStress();
    AManager.IsDisplacement();
  } catch (const Exception&) {}
  AManager.GetLegendMode();
  AManager.IsTrueScalingPossible();
  const double low = AManager.ExplodeFactor(), high = AManager.ScaleFactors().GetScalePower(TScaleGroup::sgStress);
  AManager.SetMinMaxValues(std::min(low, high), std::max(low, high), 1, 2, 3, 4, TMeshPointType::mptNode,
                           TMeshPointType::mptStress);
  AManager.ScaleUsingStorageMeshDistance(TQvxPointRec{1, 2, 3});
  AManager.ScaleFactors().InvertScaleValue(AManager.GetScaleGroup(), 0.5);
  AManager.Explode(TExplodeType::exExplode, TExplodeDir::exOut);
}

template <class TManager>
void CheckDisplayManager(const pugi::xml_node& ARoot) {
  auto manager = TDisplayManager::Create<TManager>(nullptr, nullptr, ProjectData());
  try {
    manager->LoadFromXML(ARoot);
  } catch (const Exception&) {
    return;  // a malformed value or an unknown display type: a clear error
  }
  const std::string first = SavedText(*manager);
  pugi::xml_document document;
  if (!document.load_string(first.c_str())) __builtin_trap();
  auto again = TDisplayManager::Create<TManager>(nullptr, nullptr, ProjectData());
  try {
    again->LoadFromXML(document);
  } catch (const Exception&) {
    __builtin_trap();
  }
  if (SavedText(*again) != first) __builtin_trap();
  UseDisplayManager(*manager);
}

// A whole view element ("DisplayManager", "PlotWorld", "VisibilityManager",
// "PlotAnnotations", "CenterLines") loaded into a model view over the two
// tetrahedra: a malformed part raises a clear error and leaves the view as it
// was; a loaded view gives its title and saves, and its saved element loads
// into another view. The two views are made once; the first is brought back to
// its first state before each input.
struct TViewFixture {
  test::ViewSetting Setting;
  std::unique_ptr<TVisualizationData> View;
  std::unique_ptr<TVisualizationData> Other;
  std::string Pristine;
  pugi::xml_document PristineDocument;
};

std::string SavedView(const TVisualizationData& AView) {
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("View");
  AView.SaveToXML(root);
  return Text(document);
}

void LoadView(TVisualizationData& AView, const std::string& AText) {
  pugi::xml_document document;
  if (!document.load_string(AText.c_str())) __builtin_trap();
  AView.LoadFromXML(document.child("View"));
}

TViewFixture& ViewFixture() {
  static TViewFixture* fixture = [] {
    auto* made = new TViewFixture;
    made->View = made->Setting.MakeView(&made->Setting.Catalogue()->TotalDisplacements());
    made->Other = made->Setting.MakeView(&made->Setting.Catalogue()->TotalDisplacements());
    made->Pristine = SavedView(*made->View);
    if (!made->PristineDocument.load_string(made->Pristine.c_str())) __builtin_trap();
    return made;
  }();
  return *fixture;
}

void CheckView(const pugi::xml_node& ARoot) {
  TViewFixture& fixture = ViewFixture();
  TVisualizationData& view = *fixture.View;
  view.LoadFromXML(fixture.PristineDocument.child("View"));
  try {
    view.LoadFromXML(ARoot);
  } catch (const Exception&) {
    if (SavedView(view) != fixture.Pristine) __builtin_trap();  // a failed load changes nothing
    return;
  }
  try {
    view.UpdateTitle();
  } catch (const Exception&) {
    // a loaded display type that is no image has no contour type to title
  }
  const std::string saved = SavedView(view);
  try {
    LoadView(*fixture.Other, saved);
  } catch (const Exception&) {
    // The 3D camera recomputes its eye on saving, which may overflow on reading.
  }
}

}  // namespace view_settings_xml_fuzz

QVX_FUZZ_TARGET(ViewSettingsXml, AData, ASize) {
  using namespace view_settings_xml_fuzz;
  fuzz::InitializeOnce([] {
    // Legends and flag managers read the user's settings: never the real registry here.
    SetRegistryStore(std::make_shared<TMemoryRegistryStore>());
    initializeVisCore();
    SetReportInfoManager(std::make_unique<test::TTestReportCatalogue>());
    ViewFixture();
  });
  pugi::xml_document document;
  if (!document.load_buffer(AData, ASize)) return 0;
  const pugi::xml_node root = document.document_element();

  TLegendData legend;
  try {
    legend.LoadFromXML(root);
  } catch (const Exception&) {
    return 0;  // a malformed value: a clear error
  }
  UseLegend(legend);
  // Values of the file as a displayed range: the widening, rounding and rebuilding on any numbers.
  legend.SetMinMaxValues(std::min(legend.IsoValue(), legend.LogScale()),
                         std::max(legend.IsoValue(), legend.LogScale()));
  UseLegend(legend);
  legend.SetMinMaxValues(legend.IsoValue(), legend.IsoValue());
  UseLegend(legend);

  // What the legend saves, it loads.
  pugi::xml_document saved;
  pugi::xml_node savedRoot = saved.append_child("DisplayManager");
  legend.SaveToXML(savedRoot);
  TLegendData reloaded;
  try {
    reloaded.LoadFromXML(savedRoot);
  } catch (const Exception&) {
    __builtin_trap();
  }

  CheckFlags<TFlagManagerModel>(root);
  CheckFlags<TFlagManagerCrossSection>(root);
  CheckCamera<TPlotWorld2D>(root, true);
  CheckCamera<TPlotWorldGimbleLockZTop>(root, false);
  CheckDisplayManager<TDisplayManagerModel>(root);
  CheckDisplayManager<TDisplayManagerStructures>(root);
  CheckDisplayManager<TDisplayManagerCrossSection>(root);
  CheckDisplayManager<TFuzzStructuralForces>(root);
  CheckView(root);
  return 0;
}
