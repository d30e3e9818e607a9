/*
 * Manages one view of a project's results: it creates the display and visibility managers, the
 * title, legend and ruler drawers, the plot objects, the renderer and the scene builder, and
 * connects them. Construct must follow the constructor; Initialize then fills the scene. Project
 * events pass step changes to the visibility manager, a changed visibility rebuilds the scene, and
 * a changed value range refreshes legend and title. Many parts hold plain pointers to one another,
 * so the order of creation and destruction matters. The title methods turn the display settings
 * and the data model into lines of text, and a view can also be cloned or stored as XML.
 */
#include "visualization/core/VisualizationData.h"

#include <cmath>
#include <pugixml.hpp>

#include "core/NumberFormat.h"
#include "core/Box.h"
#include "core/Translate.h"
#include "model/GenInfo.h"
#include "model/datamodel/EntityKinds.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "model/datamodel/StructureEntities.h"
#include "runtime/Format.h"
#include "visualization/core/CenterLineVisualizationData.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/GlobalSettings.h"
#include "visualization/core/LegendDrawer.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotAnnotationPersistence.h"
#include "visualization/core/PlotAnnotations.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecRenderer.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/RendererAbstract.h"
#include "visualization/core/RulerDrawer.h"
#include "visualization/core/ViewSettingsXml.h"
#include "visualization/core/VisibilityManager.h"
#include "visualization/core/VisualizationBase.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

namespace visualization_data {

using enum TContourType;

constexpr const char* kPlotAnnotations = "PlotAnnotations";
constexpr const char* kCenterLines = "CenterLines";

bool IsConnectivity(TContourType AType) {
  return AType == ctCUx || AType == ctCUy || AType == ctCUz || AType == ctCUtot;
}

bool ContourTypeHasMaximum(TContourType AType) { return !IsConnectivity(AType); }

// For the magnitudes listed here the title leaves the minimum line blank; every other type except
// the connectivity ones has both a maximum and a minimum. For ctUtot the title thus states a
// maximum value alone, and for ctCUtot neither.
bool ContourTypeHasMinimum(TContourType AType) {
  switch (AType) {
    case ctUtot:
    case ctdUtot:
    case ctPUtot:
    case ctVtot:
    case ctAtot:
    case ctIRelUtot:
    case ctIReldUtot:
    case ctIRelPUtot: return false;
    default: return !IsConnectivity(AType);
  }
}

bool IsPressureContourType(TContourType AType) {
  switch (AType) {
    case ctPExcess:
    case ctPActive:
    case ctPSteady:
    case ctPSteadyWithSuction:
    case ctPExcessTotalMin:
    case ctPExcessTotalMax:
    case ctPExcessPhaseMin:
    case ctPExcessPhaseMax:
    case ctPActivePhase:
    case ctPWater: return true;
    default: return false;
  }
}

// The plastic-point kinds the title's legend asks the data model about.
constexpr std::int32_t kCapKind = 3;
// These numbers go to IsPlasticPointTypeAvailable and are a different series from the flags below:
// the cap is kind 3 but geometry flag 42. Failure and tension cut-off have no kind here, as their
// legend entries depend on the flags alone.
constexpr std::int32_t kCapHardeningKind = 4;
constexpr std::int32_t kHardeningKind = 5;
constexpr std::int32_t kLiquefactionKind = 6;

// The plastic-point geometry flags the title's legend reads.
constexpr int kFailure = 40, kTensionCutoff = 41, kCap = 42, kCapAndHardening = 43, kHardening = 44;
constexpr int kFailureInaccurate = 76, kTensionCutoffInaccurate = 77, kCapInaccurate = 78,
              kCapAndHardeningInaccurate = 79, kHardeningInaccurate = 80;
constexpr int kFailureDirection1 = 88, kFailureDirection2 = 89, kFailureDirectionBoth = 90;
constexpr int kLiquefaction = 92, kLiquefactionInaccurate = 93;

}  // namespace visualization_data

using namespace visualization_data;

// Sets up only the base class. The members stay empty until Construct has run, and methods such as
// UpdateTitle use them without a null check.
TVisualizationData::TVisualizationData(TVisualizationProject_Abstract* AProjectManager)
    : TVisualizationDataBase(AProjectManager) {}

void TVisualizationData::Construct(const TDisplayManager* ADisplayManager, const TReportInformation* ADisplayType) {
  TVisualizationProject_Abstract* project = ProjectManager();
  FVisibilityManager = std::make_unique<TVisibilityManager>();
  FVisibilityManager->OnStateChanged().AddHandler({this, &TVisualizationData::VisibleSelectionChanged});
  SubscribeToProject();
  FDataModel = project ? project->GetDataModel() : nullptr;
  FTitleDrawer = std::make_unique<TTitleDrawer>();
  UpdatePlasticPointColors();
  FRulerDrawer = std::make_unique<TRulerDrawer>(FDataModel ? FDataModel->GenInfo() : nullptr);
  FAnimation = false;
  FLocalPlotAnnotations = std::make_unique<TPlotAnnotationList>();
  FDisplayManager = CreateDisplayManager(ADisplayManager, ADisplayType);
  FDisplayManager->AllowScaledDeformedMesh(!(FDataModel && FDataModel->IsMPM()));
  FDisplayManager->OnMinMaxChanged().AddHandler({this, &TVisualizationData::DisplayManagerMinMaxChanged});
  // The legend drawer gets the address of data inside the display manager, so the display manager
  // must be created before it and destroyed after it.
  FLegendDrawer = std::make_unique<TLegendDrawer>(&FDisplayManager->LegendData());
  FCenterLineVisualizationData = std::make_unique<TCenterLineVisualizationData>();
  if (TStructuralForcesCenterLinesList* lines = FCenterLineVisualizationData->StructuralForcesCenterLines())
    lines->OnAdded().AddHandler({this, &TVisualizationData::CenterLineAdded});
  FSFCenterLineAdded = std::make_unique<TMulticastEvent<TVisualizationData*, TStructuralForcesCenterLine*>>(this);
  // The order matters: CreatePlotComponents hands the items of FVisualization to the renderer and
  // gives the scene builder its plot objects, and UpdateMeshDimensions reaches the settings and
  // the plot world through FVisualization. In another order these steps would be skipped without
  // an error, as each is behind a null test.
  CreateVisualization();
  CreatePlotComponents();
  UpdateMeshDimensions();
  // Initialising the model and applying the global settings both work on visibility states, so
  // they are bracketed as one update. The catch block ends the update before it passes the
  // exception on, so that BeginUpdate is matched on both paths. The settings come second because
  // they are ignored while the visibility manager has no model.
  FVisibilityManager->BeginUpdate();
  try {
    if (TModel* model = project ? project->GetModel() : nullptr) FVisibilityManager->Initialize(model);
    ApplyGlobalDisplaySettings();
  } catch (...) {
    FVisibilityManager->EndUpdate(true);
    throw;
  }
  FVisibilityManager->EndUpdate(true);
}

TVisualizationData::~TVisualizationData() {
  // The project can outlive this view, so its events must stop pointing here before any member
  // goes.
  UnsubscribeFromProject();
  // The renderer and the scene builder refer to the plot components: they go first.
  FRenderer.reset();
  // The scene builder lives on until further down, so it must give up its pointer to the renderer
  // that has just been destroyed.
  if (FVisualization) FVisualization->SetRenderer(nullptr);
  FPlotData.reset();
  FOwnedPlotWorld.reset();
  FPlotOutputSettings.reset();
  FLegendDrawer.reset();
  FTitleDrawer.reset();
  FRulerDrawer.reset();
  // The scene builder was given a plain pointer to FLocalPlotAnnotations, so it is destroyed
  // before that list.
  FVisualization.reset();
  FVisibilityManager.reset();
  FLocalPlotAnnotations.reset();
  FDisplayManager.reset();
  FSFCenterLineAdded.reset();
  FCenterLineVisualizationData.reset();
}

bool TVisualizationData::GetIs3D() const { return ProjectManager() && ProjectManager()->GetIs3D(); }

// --- project events ----------------------------------------------------------------------------

void TVisualizationData::SubscribeToProject() {
  TVisualizationProject_Abstract* project = ProjectManager();
  // A second call for the same project does nothing, which keeps each handler from being
  // registered twice. For another project the old handlers are removed first, so the view listens
  // to one project at a time.
  if (!project || project == FSubscribedProject) return;
  UnsubscribeFromProject();
  project->OnStepChanged().AddHandler({this, &TVisualizationData::ProjectStepChanged});
  project->OnBeforeStepChange().AddHandler({this, &TVisualizationData::ProjectBeforeStepChange});
  FSubscribedProject = project;
}

void TVisualizationData::UnsubscribeFromProject() {
  if (!FSubscribedProject) return;
  // Works on FSubscribedProject and not on ProjectManager(), because SwitchProjectManager has
  // already replaced the latter when this runs; the handlers have to come off the project they
  // were added to.
  FSubscribedProject->OnStepChanged().RemoveHandler({this, &TVisualizationData::ProjectStepChanged});
  FSubscribedProject->OnBeforeStepChange().RemoveHandler({this, &TVisualizationData::ProjectBeforeStepChange});
  FSubscribedProject = nullptr;
}

void TVisualizationData::ProjectBeforeStepChange(TDataModel* const&, const std::int32_t& APhase,
                                                 const std::int32_t& AStep) {
  // The event delivers the phase before the step, while the visibility manager takes the step
  // before the phase. Both are integers, so a swap would compile unnoticed.
  if (TModel* model = ProjectManager() ? ProjectManager()->GetModel() : nullptr)
    FVisibilityManager->OnBeforeStepChange(model, AStep, APhase);
}

void TVisualizationData::ProjectStepChanged(TDataModel* const&, const std::int32_t& APhase, const std::int32_t& AStep) {
  if (TModel* model = ProjectManager() ? ProjectManager()->GetModel() : nullptr)
    FVisibilityManager->OnStepChanged(model, AStep, APhase);
  // The renderer works with raw pointers to the MPM results and mesh, so it is set up again after
  // each step change.
  if (FRenderer && FDataModel && FDataModel->IsMPM() && FDataModel->ResultData())
    FRenderer->SetupMPMVisualization(FDataModel->ResultData()->TessikResults().get(), FDataModel->TessikMesh().get());
}

// --- components --------------------------------------------------------------------------------

void TVisualizationData::SetVisualization(std::unique_ptr<TVisualizationBase> AVisualization) {
  FVisualization = std::move(AVisualization);
  if (FVisualization)
    FVisualization->SetPlotAnnotations(FLocalPlotAnnotations.get(),
                                       ProjectManager() ? ProjectManager()->GetGlobalPlotAnnotations() : nullptr);
}

void TVisualizationData::CreatePlotComponents() {
  TVisualizationProject_Abstract* project = ProjectManager();
  FRenderer.reset();
  FPlotData = std::make_unique<TPlotData>(this);
  FOwnedPlotWorld.reset();
  if (GetIs3D()) FOwnedPlotWorld = std::make_unique<TPlotWorldGimbleLockZTop>(this);
  else FOwnedPlotWorld = std::make_unique<TPlotWorld2D>(this);
  // FPlotWorld is the world in use and FOwnedPlotWorld the one this object must delete. They are
  // equal here, but after SwitchPlotWorld the one in use may belong to another owner, and
  // FOwnedPlotWorld is then empty.
  FPlotWorld = FOwnedPlotWorld.get();
  FPlotOutputSettings = std::make_unique<TPlotOutputSettings>(this);
  FRenderer = CreateRendererInstance(kRendererClass, this, GetIs3D(), project ? &project->GetColorManager() : nullptr,
                                     FVisualization ? &FVisualization->VisualizationItems() : nullptr);
  FRenderer->SetPlotData(FPlotData.get());
  FRenderer->SetPlotWorld(FPlotWorld);
  FRenderer->SetPlotOutputSettings(FPlotOutputSettings.get());
  if (project) FRenderer->SetRenderSettings(&project->GetRenderSettings());
  if (FDataModel && FDataModel->IsMPM() && FDataModel->ResultData())
    FRenderer->SetupMPMVisualization(FDataModel->ResultData()->TessikResults().get(), FDataModel->TessikMesh().get());
  if (FVisualization) {
    FVisualization->SetPlotData(FPlotData.get());
    FVisualization->SetPlotWorld(FPlotWorld);
    FVisualization->SetPlotOutputSettings(FPlotOutputSettings.get());
    FVisualization->SetRenderer(FRenderer.get());
  }
}

void TVisualizationData::SwitchPlotWorld(TPlotWorld* ANewPlotWorld) {
  if (ANewPlotWorld == FPlotWorld) return;
  if (FRenderer) FRenderer->SetPlotWorld(ANewPlotWorld);
  if (FVisualization) FVisualization->SetPlotWorld(ANewPlotWorld);
  // The old world is kept alive until the end of the method, when the renderer and the scene
  // builder have moved to the new one, and is then deleted if this object owned it. A caller must
  // not go on using a pointer to it.
  std::unique_ptr<TPlotWorld> previous = std::move(FOwnedPlotWorld);
  FPlotWorld = ANewPlotWorld;
  // A world that names this view as its owner is taken over, and any other is only referred to.
  // The equality test at the top keeps the world in use from being taken a second time.
  if (ANewPlotWorld && ANewPlotWorld->Owner() == this) FOwnedPlotWorld.reset(ANewPlotWorld);
}

void TVisualizationData::UpdateMeshDimensions() {
  if (!FVisualization || !FDataModel) return;
  if (TPlotOutputSettings* settings = FVisualization->PlotOutputSettings())
    settings->SetSmallestElement(FDataModel->GenInfo()->SmallestElem());
  if (TPlotWorld* world = FVisualization->PlotWorld()) world->SetMeshDiag(FDataModel->MeshDiag());
}

std::unique_ptr<TBox> TVisualizationData::CreatePlotBoundingBox() const {
  return FVisualization ? FVisualization->CreatePlotBoundingBox() : std::make_unique<TBox>();
}

void TVisualizationData::ApplyGlobalDisplaySettings() {
  const TGlobalSettings* settings = GlobalSettings();
  TModel* model = FVisibilityManager->Model();
  if (!settings || !model) return;
  // Two sets of states are written. For nodes, stress points and reaction forces, a setting that
  // is on switches on the automatic state, and one that is off sets the explicit visibility to
  // false.
  TVisibilityManager& states = *FVisibilityManager;
  if (settings->DisplayNodes()) states.AutomaticStates().SetStateByClass<TNodeGroupEntity>(true);
  else states.Visibilities().SetStateByClass<TNodeGroupEntity>(false);
  if (settings->DisplayStressPoints()) states.AutomaticStates().SetStateByClass<TStressPointGroupEntity>(true);
  else states.Visibilities().SetStateByClass<TStressPointGroupEntity>(false);
  // The pattern turns round for structures: showing the disabled ones sets the explicit visibility
  // to true, and otherwise the automatic state is switched on instead.
  if (settings->DisplayDisabledStructures()) states.Visibilities().SetStateByClass<TStructureEntityAdapter>(true);
  else states.AutomaticStates().SetStateByClass<TStructureEntityAdapter>(true);
  if (TEntity* reactionForces = model->ReactionForces()) {
    if (settings->DisplayReactionForces()) states.AutomaticStates().SetState(reactionForces, true, false);
    else states.Visibilities().SetState(reactionForces, false, false);
  }
}

void TVisualizationData::VisibleSelectionChanged() {
  if (FVisualization) FVisualization->Initialize();
}

void TVisualizationData::GetValues(std::vector<double>& AValues) {
  if (FVisualization) FVisualization->GetValues(AValues);
}

std::unique_ptr<TFilterList> TVisualizationData::GetFilters() { return nullptr; }

std::unique_ptr<TNodeStressPointList> TVisualizationData::GetClosestNodesAndStressPoints(const TQvxPointRec&) {
  return nullptr;
}

void TVisualizationData::CenterLineAdded(TStructuralForcesCenterLine* const& ACenterLine) {
  ReInitialize();
  FSFCenterLineAdded->Notify(this, ACenterLine);
}

// --- life cycle --------------------------------------------------------------------------------

void TVisualizationData::Initialize() {
  DoInitialize();
  if (FDataModel) {
    FDisplayManager->SetMeshDiagonal(FDataModel->MeshDiag(),
                                     FDataModel->GenInfo()->GetDistancePresentationCoefficient());
    // The getters capture this local pointer and not the view. After SwitchProjectManager they
    // still read the former model until Initialize runs again and installs new ones.
    TDataModel* model = FDataModel;
    FDisplayManager->SetStateParamInfoGetter(
        [model](std::int32_t AIndex, TStateParameterRec& ARecord, TQuantityType_DataModel& AQuantityType) {
          model->GetStateParameterData(AIndex, ARecord, AQuantityType);
        });
    FDisplayManager->SetCalcParamInfoGetter(
        [model](std::int32_t AIndex, std::string& AName, std::string& AQuantityText, TQuantityType_DataModel& AType) {
          model->GetCalcParameterData(AIndex, AName, AQuantityText, AType);
        });
    FDisplayManager->UpdateLoads(FDataModel->MagnitudeExtents());
  }
  UpdateTitle();
  if (FVisualization) FVisualization->Initialize();
}

void TVisualizationData::ReInitialize() {
  if (FDataModel) FDisplayManager->UpdateLoads(FDataModel->MagnitudeExtents());
  DoReInitialize();
  UpdateTitle();
  if (FVisualization) FVisualization->Initialize();
}

void TVisualizationData::SwitchProjectManager(TVisualizationProject_Abstract* AProjectManager) {
  // The base class switches first, since SubscribeToProject below reads ProjectManager() and
  // compares it with the project whose events are connected.
  TVisualizationDataBase::SwitchProjectManager(AProjectManager);
  FDataModel = AProjectManager ? AProjectManager->GetDataModel() : nullptr;
  if (FVisualization) FVisualization->SwitchProject(AProjectManager);
  FVisibilityManager->SwitchModel(AProjectManager ? AProjectManager->GetModel() : nullptr);
  SubscribeToProject();
}

std::unique_ptr<TVisualizationDataBase> TVisualizationData::Clone() const {
  std::unique_ptr<TVisualizationData> copy = CreateEmptyClone();
  copy->FDisplayManager->Assign(*FDisplayManager);
  // The handler is bound to the copy, so a new range there updates the copy's legend and title and
  // not those of this view.
  copy->FDisplayManager->OnMinMaxChanged().AddHandler({copy.get(), &TVisualizationData::DisplayManagerMinMaxChanged});
  copy->FPlotWorld->Assign(*FPlotWorld);
  copy->FVisibilityManager->Assign(*FVisibilityManager);
  copy->FLocalPlotAnnotations->Assign(*FLocalPlotAnnotations);
  copy->UpdateMeshDimensions();
  return copy;
}

// --- XML ---------------------------------------------------------------------------------------

void TVisualizationData::SaveToXML(pugi::xml_node& ARoot) const {
  FDisplayManager->SaveToXML(ARoot);
  FPlotWorld->SaveToXML(ARoot);
  FVisibilityManager->SaveToXML(ARoot);
  TPlotAnnotationListPersister::SaveToXML(*FLocalPlotAnnotations, ARoot, kPlotAnnotations);
  pugi::xml_node centerLines = AddXmlElement(ARoot, kCenterLines);
  if (const TStructuralForcesCenterLinesList* lines = FCenterLineVisualizationData->StructuralForcesCenterLines())
    lines->SaveToXML(centerLines);
}

void TVisualizationData::LoadFromXML(const pugi::xml_node& ARoot) {
  // Each part is read into a scratch copy first, so that a malformed part
  // raises before the view has changed; then the view reads what is known to load.
  CreateDisplayManager(FDisplayManager.get(), &FDisplayManager->DisplayType())->LoadFromXML(ARoot);
  FPlotWorld->Clone(nullptr)->LoadFromXML(ARoot);
  FVisibilityManager->Clone()->LoadFromXML(ARoot, FDataModel);
  // The annotations are read only once, into this list, and moved over later, while the display
  // manager, plot world and visibility manager are each read twice.
  TPlotAnnotationList annotations;
  TPlotAnnotationListPersister::LoadFromXML(annotations, ARoot, FDataModel, kPlotAnnotations);

  FDisplayManager->LoadFromXML(ARoot);
  FPlotWorld->LoadFromXML(ARoot);
  FVisibilityManager->LoadFromXML(ARoot, FDataModel);
  FLocalPlotAnnotations->Clear();
  // Taking entry 0 each time keeps the order: A, B, C arrive as A, B, C. The unique_ptr takes over
  // each extracted annotation at once, so it has an owner throughout.
  while (annotations.Count() > 0)
    FLocalPlotAnnotations->Add(std::unique_ptr<TPlotAnnotation>(annotations.ExtractAt(0)));
  // The centre lines leave their list as it was when they cannot be read.
  if (const pugi::xml_node centerLines = FindXmlElement(ARoot, kCenterLines))
    if (TStructuralForcesCenterLinesList* lines = FCenterLineVisualizationData->StructuralForcesCenterLines())
      lines->LoadFromXML(centerLines, ProjectManager() ? ProjectManager()->GetProjectCenterLines() : nullptr,
                         ProjectManager(), FDisplayManager->UseSmoothing());
}

// --- title -------------------------------------------------------------------------------------

void TVisualizationData::UpdatePlasticPointColors() {
  if (!ProjectManager()) return;
  const TColorManager& colors = ProjectManager()->GetColorManager();
  FTitleDrawer->UpdateColors(colors.GetColor(clMohrCoulomb), colors.GetColor(clCap), colors.GetColor(clTensionCutOff),
                             colors.GetColor(clCapHardening), colors.GetColor(clHardening),
                             colors.GetColor(clLiquefaction), colors.GetColor(clFailurePointDirection1),
                             colors.GetColor(clFailurePointDirection2), colors.GetColor(clFailurePointDirectionBoth));
}

void TVisualizationData::UpdateTitle() { FTitleDrawer->SetTitleText(DetermineTitleText()); }

TTitleLines TVisualizationData::DetermineTitleText() const {
  TTitleLines lines;
  const TReportInformation& displayType = FDisplayManager->DisplayType();
  if (displayType.FID == 0 || !displayType.IsImage()) {
    // The method is const, yet it sets state in the title drawer: the plastic-point mode has to be
    // switched off here, or it would remain from an earlier display type.
    FTitleDrawer->SetIsPlasticPointsTitle(false);
    return lines;
  }
  lines[0] = FDisplayManager->GetTitle() + DetermineTitleSuffix();
  const std::string unit = DetermineUnitText();
  const std::string maxLocation = DetermineLocationText(FDisplayManager->ElementNumberMaxValue(),
                                                        FDisplayManager->MeshPointNumberMaxValue(), false);
  const std::string minLocation =
      DetermineLocationText(FDisplayManager->ElementNumberMinValue(), FDisplayManager->MeshPointNumberMinValue(), true);
  const TContourType contourType = displayType.GetLeadingContourType();
  const bool hasMaximum = ContourTypeHasMaximum(contourType), hasMinimum = ContourTypeHasMinimum(contourType);
  const double maxValue = FDisplayManager->MaxDisplayedValue(), minValue = FDisplayManager->MinDisplayedValue();
  if (hasMaximum || hasMinimum) {
    // There are three cases: a valid range gives the maximum and minimum with their places, and an
    // invalid one gives either no results or one uniform value. Connectivity plots have neither
    // maximum nor minimum and skip all three.
    if (FDisplayManager->LegendData().HasValidRange(false)) {
      lines[1] = hasMaximum ? TranslateText("Maximum value") + " = " +
                                  FloatToFormattedText(maxValue, kTitleValueDigits) + " " + unit + maxLocation
                            : " ";
      lines[2] = hasMinimum ? TranslateText("Minimum value") + " = " +
                                  FloatToFormattedText(minValue, kTitleValueDigits) + " " + unit + minLocation
                            : " ";
    } else if (minValue > maxValue && maxValue < kNoResultsMaximum) {
      lines[1] = TranslateText("No results");
      lines[2] = " ";
    } else {
      lines[1] =
          TranslateText("Uniform value of") + " " + FloatToFormattedText(maxValue, kTitleValueDigits) + " " + unit;
      lines[2] = " ";
    }
  }
  UpdatePlasticPointTitle(lines);
  return lines;
}

bool TVisualizationData::HoldsPlasticStates() const {
  if (!FDataModel) return false;
  // A point counts only if its value is finite; NaN or infinity is taken as having no state. The
  // search stops at the first hit, so it goes through the whole list only when no point has a
  // state.
  TStressPointList& points = FDataModel->StressPoints();
  for (std::int32_t i = 0; i < points.Count(); ++i)
    if (TStressPoint* point = points.Items(i);
        point && std::isfinite(FDataModel->GetSoilStressPointContourTypeData(TContourType::ctPlasticPoint, nullptr,
                                                                             point, 0, 0, nullptr)))
      return true;
  return false;
}

void TVisualizationData::UpdatePlasticPointTitle(TTitleLines& ALines) const {
  const TGeometryFlagSet plastic = FDisplayManager->DisplayType().FEnabledGeometryFlags & PlasticPointGeometryFlags();
  const bool states = !plastic.Empty() && HoldsPlasticStates();
  FTitleDrawer->SetIsPlasticPointsTitle(states);
  // Plastic points of a step that states none of the shown points' are not a picture of elastic points.
  if (!plastic.Empty() && !states) {
    ALines[1] = TranslateText("The step stores no plastic states of these points");
    ALines[2] = ALines[3] = " ";
  }
  if (!states) return;
  // The const_cast serves only to refresh the colours in the title drawer, so that the legend
  // follows a change in the colour manager.
  const_cast<TVisualizationData*>(this)->UpdatePlasticPointColors();
  const TFlagManager& flags = FDisplayManager->FlagManager();
  const auto set = [&](int AFlag) { return flags.IsGeometryFlagSet(AFlag); };
  const auto available = [&](std::int32_t AKind) {
    return FDataModel && FDataModel->IsPlasticPointTypeAvailable(AKind);
  };
  TTitleDrawer& title = *FTitleDrawer;
  title.SetPaintFailurePoint(set(kFailure) || set(kFailureInaccurate));
  // A kind that depends on the data model appears only when the model reports it as available and
  // one of its two flags, plain or inaccurate, is set. Failure and tension cut-off skip the first
  // test, and each direction entry depends on a single flag.
  title.SetPaintCap(available(kCapKind) && (set(kCap) || set(kCapInaccurate)));
  title.SetPaintTensionCutOff(set(kTensionCutoff) || set(kTensionCutoffInaccurate));
  title.SetPaintHardening(available(kHardeningKind) && (set(kHardening) || set(kHardeningInaccurate)));
  title.SetPaintCapHardening(available(kCapHardeningKind) &&
                             (set(kCapAndHardening) || set(kCapAndHardeningInaccurate)));
  title.SetPaintFailureDirection1(set(kFailureDirection1));
  title.SetPaintFailureDirection2(set(kFailureDirection2));
  title.SetPaintFailureDirectionBoth(set(kFailureDirectionBoth));
  title.SetPaintLiquefaction(available(kLiquefactionKind) && (set(kLiquefaction) || set(kLiquefactionInaccurate)));
  ALines[1] = ALines[2] = ALines[3] = kPlasticPointsPlaceholder;
}

std::string ScaleFactorText(double AFactor) {
  const double factor = std::fabs(AFactor);
  // From a thousandth up the general format reads well ("0.500", "2.50×10⁻³"); below, it writes a mantissa below
  // 1 ("0.0200×10⁻³"): there a power of ten that is a multiple of three takes a mantissa of 1 to below 1000.
  constexpr double kThousandth = 1e-3;
  // The negated comparison catches NaN as well as zero, so log10 below gets only a positive finite
  // number. A factor of 0.5 leaves here through the general format.
  if (!(factor > 0) || !std::isfinite(factor) || factor >= kThousandth)
    return FloatToFormattedText(factor, TVisualizationData::kScaleFactorDigits);
  // Floor rounds down for negative numbers too: for 0.00002 the logarithm is about -4.7 and a
  // third of it -1.57, so the power is -6 and the mantissa 20. Truncation would give a power of -3
  // and a mantissa of 0.02.
  int power = static_cast<int>(std::floor(std::log10(factor) / 3)) * 3;
  double mantissa = factor / std::pow(10.0, power);
  std::string text = FloatToTextDigits(mantissa, TVisualizationData::kScaleFactorDigits);
  if (text.find('E') != std::string::npos || mantissa < 1) {
    // Rounded up to 1000 or down below 1 by the digits: the next power of three.
    power += mantissa < 1 ? -3 : 3;
    // The mantissa is computed again from the factor and not from the rounded text. For
    // 0.0009999999 the first try is 999.9999 with power -6, which can round to 1000; the power
    // then becomes -3 and the mantissa 0.9999999, which rounds to 1.
    mantissa = factor / std::pow(10.0, power);
    text = FloatToTextDigits(mantissa, TVisualizationData::kScaleFactorDigits);
  }
  return power == 0 ? text : text + "*10^" + std::to_string(power) + "#";
}

std::string TVisualizationData::DetermineTitleSuffix() const {
  const TContourType contourType = FDisplayManager->DisplayType().GetLeadingContourType();
  if (IsConnectivity(contourType)) return " ";
  std::string result = " ";
  if (FDisplayManager->IsScalable()) {
    const TScalingType scaling = FDisplayManager->GetScaleType();
    const double factor = std::fabs(FDisplayManager->GetScaleFactor());
    // A factor close to 1 counts as true scale only for displacements and deformations. True scale
    // is then printed as 1.0, so the small difference from 1 does not show in the title.
    const bool trueScale = scaling == TScalingType::stTrueScaling ||
                           (std::fabs(factor - 1) < kTrueScaleTolerance &&
                            (FDisplayManager->IsDisplacement() || FDisplayManager->IsDeformation()));
    const bool linear = scaling == TScalingType::stAutoScaling || scaling == TScalingType::stManualScaling;
    // One wording whether the factor scales up or down, true scale being a factor of 1.
    const std::string text = ScaleFactorText(trueScale ? 1.0 : factor);
    result =
        " " + Format(TranslateText(linear || trueScale ? "(scaled by %s)" : "(logarithmically scaled by %s)"), {text});
  }
  if (IsPressureContourType(contourType)) result += " " + TranslateText("(Pressure = negative)");
  if (ProjectManager() && FDataModel) {
    const std::string time = ProjectManager()->GetFormattedStepTime(FDataModel->StepNr());
    if (!time.empty()) result += " " + time;
  }
  if (FAnimation && FDataModel) result += " " + Format(TranslateText("(Step %d)"), {FDataModel->StepNr()});
  return result;
}

std::string TVisualizationData::DetermineUnitText() const {
  if (!FDataModel) return {};
  const TContourType contourType = FDisplayManager->DisplayType().GetLeadingContourType();
  TQuantityType_DataModel quantityType{};
  if (contourType == ctStateParameter) {
    TStateParameterRec parameter;
    // StateParameterIndex serves both the state and the calculation parameters. The unit that
    // belongs to the quantity type comes first; when it is empty, the text delivered with the
    // parameter is used.
    FDataModel->GetStateParameterData(FDisplayManager->StateParameterIndex(), parameter, quantityType);
    std::string unit = FDataModel->GenInfo()->QuantityTypeToString(quantityType);
    return unit.empty() ? parameter.QuantityType : unit;
  }
  if (contourType == ctCalcParameter) {
    std::string name, quantityText;
    FDataModel->GetCalcParameterData(FDisplayManager->StateParameterIndex(), name, quantityText, quantityType);
    std::string unit = FDataModel->GenInfo()->QuantityTypeToString(quantityType);
    return unit.empty() ? quantityText : unit;
  }
  return FDataModel->GetUnit(contourType);
}

std::string TVisualizationData::DetermineLocationText(std::int32_t AElementNumber, std::int32_t AMeshPointNumber,
                                                      bool AIsMinimum) const {
  std::string element, point;
  // Element and point each carry half of the brackets: the element opens them and the point closes
  // them. A number of -1 means there is none to show.
  if (AElementNumber != -1) element = "(" + TranslateText("Element") + " " + std::to_string(AElementNumber);
  const TContourType contourType = FDisplayManager->DisplayType().GetLeadingContourType();
  if (!IsPerElementContourType(contourType) && AMeshPointNumber != -1) {
    const TMeshPointType pointType =
        AIsMinimum ? FDisplayManager->MeshPointTypeMin() : FDisplayManager->MeshPointTypeMax();
    std::string kind =
        IsStressPointPlotType(FDisplayManager->PlotType()) ? TranslateText("Stress point") : TranslateText("Node");
    if (pointType == TMeshPointType::mptMaterial) kind = TranslateText("Material point");
    point = TranslateText("at") + " " + kind + " " + std::to_string(AMeshPointNumber) + ")";
  }
  std::string joined;
  // A part that stands alone gets the missing bracket: element 12 with node 45 gives "(Element 12
  // at Node 45)", node 45 alone "(at Node 45)" and element 12 alone "(Element 12)". The space
  // added in front separates the text from the unit in the title.
  if (element.empty() && !point.empty()) joined = "(" + point;
  else if (!element.empty() && point.empty()) joined = element + ")";
  else if (!element.empty()) joined = element + " " + point;
  return joined.empty() ? joined : " " + joined;
}

void TVisualizationData::DisplayManagerMinMaxChanged() {
  // Refreshes the legend and the title, which both show the range, without calling Initialize on
  // the scene builder.
  FLegendDrawer->SetLegendParameters(DetermineUnitText(), FDisplayManager->LegendData().GetUnitExponent(),
                                     FDisplayManager->GetLegendMode());
  UpdateTitle();
  UpdateMeshDimensions();
}

}  // namespace qvx
