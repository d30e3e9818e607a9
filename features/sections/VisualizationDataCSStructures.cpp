/*
 * Keeps a view of structures as a section cuts them: the view owns the cut, and its scene builder
 * only borrows it. Creation therefore makes the cut first, then the display manager and scene, and
 * any replacement of the cut drops the scene beforehand. The chosen structure indices reach the
 * scene at each initialisation. Captions, discharge, XML storage, moving the cut and rulers all
 * work from this same cut and selection.
 */
#include "features/sections/VisualizationDataCSStructures.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <pugixml.hpp>
#include <utility>

#include "visualization/core/StringDrawingUtil.h"
#include "core/Translate.h"
#include "features/sections/MeshCrossSection.h"
#include "features/sections/VisualizationCSStructures.h"
#include "features/sections/VisualizationDataCrossSection.h"
#include "model/GenInfo.h"
#include "model/datamodel/CrossSectionStructure.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/DisplayManagers.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

std::unique_ptr<TVisualizationDataCSStructures> TVisualizationDataCSStructures::Create(
    TVisualizationProject_Abstract* AProjectManager, const TDisplayManager* ADisplayManager,
    TModelComponentSet AStructureTypes, const TQvxIntegerList& AStructureIndices, std::uint8_t ACrossSectionNumber,
    const TCrossSectionPoints& APoints) {
  // Checked before anything is built, so a section of kind cstNone raises without leaving a
  // half-made view.
  if (APoints.CSType == TCrossSectionType::cstNone)
    throw EArgumentException("A structure cross-section view needs a section of some kind");
  std::unique_ptr<TVisualizationDataCSStructures> view(new TVisualizationDataCSStructures(AProjectManager));
  // The cut has to exist before Construct, since the display manager asks for its type and the
  // scene receives its pointer. Without a project the cut is made with a null data model.
  view->FCrossSectionData =
      TBaseCrossSection::CreateFromCSPoints(AProjectManager ? AProjectManager->GetDataModel() : nullptr,
                                            ACrossSectionNumber, APoints, TCSDataMode::csdmStructure, nullptr);
  // The kinds first: the display manager and the scene builder are made for them.
  view->SetStructureTypes(AStructureTypes);
  view->Construct(ADisplayManager, nullptr);
  // Without structures named, the selected ones (else all of the kinds), as a structures view takes them.
  if (AStructureIndices.Count() > 0) view->EditStructureIndices().AddIdList(AStructureIndices);
  else view->FillStructureIndicesFromSelection();
  return view;
}

std::unique_ptr<TVisualizationDataCSStructures> TVisualizationDataCSStructures::CreateEmpty(
    TVisualizationProject_Abstract* AProjectManager) {
  TCrossSectionPoints points;
  points.Clear();
  return Create(AProjectManager, nullptr, {}, TQvxIntegerList(), 0, points);
}

TVisualizationDataCSStructures::~TVisualizationDataCSStructures() {
  // The scene builder refers to the cut: it goes first.
  SetVisualization(nullptr);
  FCrossSectionData.reset();
}

TCrossSectionType TVisualizationDataCSStructures::CrossSectionType() const {
  return FCrossSectionData ? FCrossSectionData->CrossSectionType() : TCrossSectionType::cstNone;
}

// Gives null both when there is no scene and when the scene is of another class, so callers test
// the result.
TVisualizationCSStructures* TVisualizationDataCSStructures::GetVisualization() const {
  return dynamic_cast<TVisualizationCSStructures*>(Visualization());
}

void TVisualizationDataCSStructures::CreateVisualization() {
  // The scene gets a raw pointer to the cut, which stays owned here; whenever FCrossSectionData is
  // replaced, the scene has to be made anew.
  SetVisualization(std::make_unique<TVisualizationCSStructures>(
      DisplayManager(), ProjectManager(), &VisibilityManager(), StructureTypes(), FCrossSectionData.get()));
}

std::unique_ptr<TDisplayManager> TVisualizationDataCSStructures::CreateDisplayManager(
    const TDisplayManager* ADisplayManager, const TReportInformation* ADisplayType) {
  const TDisplayManProjectData data = TDisplayManager::FillDisplayManProjectData(*ProjectManager(), CrossSectionType());
  std::unique_ptr<TDisplayManager> display =
      TDisplayManager::Create<TDisplayManagerCSStructures>(ADisplayType, ADisplayManager, data, StructureTypes());
  // The mesh diagonal and the presentation coefficient come from the model, so they are set only
  // when the project has one.
  if (TDataModel* model = ProjectManager()->GetDataModel())
    display->SetMeshDiagonal(model->MeshDiag(), model->GenInfo()->GetDistancePresentationCoefficient());
  return display;
}

std::unique_ptr<TVisualizationData> TVisualizationDataCSStructures::CreateEmptyClone() const {
  // The clone builds its own cut from this one's points and number, so moving one view's cut
  // leaves the other's in place. An empty index list makes the clone take the selection instead.
  return Create(ProjectManager(), DisplayManager(), StructureTypes(), StructureIndices(),
                FCrossSectionData->CrossSectionNumber(), FCrossSectionData->GetCSPoints());
}

void TVisualizationDataCSStructures::HandStructuresToScene() {
  // The indices are not part of the scene's constructor, so a changed selection reaches the scene
  // only through the next initialisation or reinitialisation.
  if (TVisualizationCSStructures* scene = GetVisualization())
    scene->CreateElementsFromStructureIndices(StructureIndices());
}

void TVisualizationDataCSStructures::DoInitialize() { HandStructuresToScene(); }
void TVisualizationDataCSStructures::DoReInitialize() { HandStructuresToScene(); }

void TVisualizationDataCSStructures::SwitchProjectManager(TVisualizationProject_Abstract* AProjectManager) {
  // The base switches first, because DataModel() below has to return the new project's model when
  // the cut is moved over to it.
  TVisualizationDataStructures::SwitchProjectManager(AProjectManager);
  FCrossSectionData->SwitchDataModel(DataModel());
  UpdateMeshDimensions();
}

// --- texts ----------------------------------------------------------------------------------

std::string TVisualizationDataCSStructures::GetDescription() const {
  const TVisualizationProject_Abstract* project = ProjectManager();
  const std::string callType = project ? CallTypeNames()[project->GetCallType()] : std::string();
  // The phase's name and identification are plain text in a formatted caption ("Phase_1" is no subscript).
  const std::string phaseStep = EscapeFormatCodes(project ? project->GetPhaseStepDescription() : std::string());
  const std::string title = DisplayManager()->GetTitle();
  // Without a phase step the three-part caption is used, which avoids an empty item between two
  // commas.
  if (phaseStep.empty())
    return Format(TranslateText("%s, %s cross section, %s"), {callType, GetStructureNames(), title});
  return Format(TranslateText("%s, %s cross section, %s, %s"), {callType, GetStructureNames(), phaseStep, title});
}

// Integrates ctQn along the cut interfaces that belong to shown structures. Other structure types
// and hidden interfaces do not count, and without a cut, a model or a matching interface the
// result is 0.
double TVisualizationDataCSStructures::GetTotalDischarge() const {
  if (!FCrossSectionData || !DataModel()) return 0;
  const std::vector<TStructure*> shown = ShownStructures();
  // The cut interfaces of the view's structures, lent to the integral (never freed by it).
  struct TLentCuts {
    TCrossSectionStructureList List;
    // Takes the cuts out from the back before the list itself is destroyed, so the list never
    // deletes what FCrossSectionData owns. As a destructor it also runs when the integration
    // throws.
    ~TLentCuts() {
      while (List.Count() > 0) List.ExtractAt(List.Count() - 1);
    }
  } lent;
  for (TCrossSectionStructure* cut : FCrossSectionData->CrossSectionStructureList()) {
    TStructure* structure = cut->Structure();
    // A cut may have no structure, so the pointer is tested before its type is read.
    if (structure && structure->StructureType() == TStructureType::fsInterface &&
        std::find(shown.begin(), shown.end(), structure) != shown.end())
      lent.List.Add(cut);
  }
  if (lent.List.Count() == 0) return 0;
  return FCrossSectionData->IntegrateLineValuesForce(lent.List, [](const TCSStructurePoint& APoint) {
    return APoint.StructureResults[static_cast<std::size_t>(TContourType::ctQn)];
  });
}

// --- XML ------------------------------------------------------------------------------------

void TVisualizationDataCSStructures::SaveToXML(pugi::xml_node& ARoot) const {
  TVisualizationDataStructures::SaveToXML(ARoot);
  WriteCrossSectionPointsXml(ARoot, FCrossSectionData->GetCSPoints());
}

void TVisualizationDataCSStructures::LoadFromXML(const pugi::xml_node& ARoot) {
  // The cut is read first, so that a damaged one raises before the view has changed.
  const std::optional<TCrossSectionPoints> points = ReadCrossSectionPointsXml(ARoot);
  // Remembered because the base's loading may leave the kinds empty; in that case the earlier ones
  // are put back, and the new scene is made for them.
  const TModelComponentSet kinds = StructureTypes();
  TVisualizationDataStructures::LoadFromXML(ARoot);
  if (StructureTypes().Empty()) SetStructureTypes(kinds);
  // Without stored section points the present cut and scene stay as they are.
  if (!points) return;
  std::unique_ptr<TBaseCrossSection> cut =
      TBaseCrossSection::CreateFromCSPoints(DataModel(), 0, *points, TCSDataMode::csdmStructure, nullptr);
  // The old scene still points to the old cut, which the assignment below destroys, so the scene
  // goes first. The new scene can be made only after the assignment, as it takes the new cut's
  // pointer.
  SetVisualization(nullptr);
  FCrossSectionData = std::move(cut);
  CreateVisualization();
  CreatePlotComponents();
  // The new camera takes the stored one again.
  PlotWorld()->LoadFromXML(ARoot);
  UpdateMeshDimensions();
}

bool TVisualizationDataCSStructures::MoveCrossSection(double AFraction) {
  if (!FCrossSectionData || !DataModel()) return false;
  const double distance = AFraction * DataModel()->MeshDiag();
  FCrossSectionData->Move(distance);
  // The scene has to be rebuilt at the new place before HasCorrectData can tell whether the cut
  // still meets something.
  Initialize();
  TVisualizationCSStructures* scene = GetVisualization();
  if (scene && scene->HasCorrectData()) return true;
  FCrossSectionData->Move(-distance);
  Initialize();
  return false;
}

TCrossSectionCurveDataFactory TVisualizationDataCSStructures::CreateCrossSectionCurveDataFactory() const {
  const TVisualizationCSStructures* scene = GetVisualization();
  // Without a scene an empty factory is returned.
  return scene ? scene->CreateCrossSectionDataFactory() : TCrossSectionCurveDataFactory();
}

// Sets up ruler axes in the plane through the look-at point, square to the sight. From a camera at
// (10, -20, 5) looking at (10, 0, 5), along is (0, 1, 0), right is (1, 0, 0), up is (0, 0, 1) and
// the origin becomes (0, 0, 0).
std::optional<TRulerRanges> TVisualizationDataCSStructures::RulerRanges(const TPlotWorld& AWorld,
                                                                        double AAspect) const {
  using R = TQvxPointRec;
  if (!Is3D()) return TVisualizationDataStructures::RulerRanges(AWorld, AAspect);
  const R look = AWorld.LookAtPoint(AAspect);
  const R sight = look - AWorld.CamPosition();
  // A camera standing on its look-at point has no direction, and normalising a zero vector would
  // fail to give one, so there are no rulers.
  if (sight.Length() == 0) return std::nullopt;
  const R along = sight.Normalized();
  // Across the sight level; looking straight down or up, along x.
  R right = R::Cross(along, R{0, 0, 1});
  // The cross product of two unit vectors shrinks to zero as the sight turns vertical. Straight
  // down, right is then (1, 0, 0) and up becomes (0, 1, 0), so the rulers read x and y.
  right = right.Length() < 1e-9 ? R{1, 0, 0} : right.Normalized();
  const R up = R::Cross(right, along).Normalized();
  // Coordinates from the plane's point where the world's origin has both of its coordinates 0.
  const R origin = look - R::Dot(look, right) * right - R::Dot(look, up) * up;
  return PlaneRulerRanges(AWorld, origin, right, up);
}

}  // namespace qvx
