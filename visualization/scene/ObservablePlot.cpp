// The observable plot: its properties and events, phase and step, images and camera.
#include "visualization/scene/ObservablePlot.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <string_view>
#include <utility>

#include "core/Box.h"
#include "core/FileHelpers.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"
#include "project/TypeInfoRegisters.h"
#include "project/manager/CalculationStage.h"
#include "project/manager/ProjectManager.h"
#include "runtime/CheckedMath.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/Streams.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/PlotOutputDevices.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/ScaleFactorManager.h"
#include "visualization/core/VisualizationData.h"
#include "visualization/core/VisualizationProject.h"
#include "visualization/scene/ResultTypeValue.h"

namespace qvx {

namespace observable_plot {

// These names are both the declaration names and the lookup keys of ResultType() and
// PlotTypeProperty(). Those accessors dereference what the lookup returns, so declaration and
// lookup must go on using the same constant.
constexpr const char* kResultType = "ResultType";
constexpr const char* kPlotType = "PlotType";
// Image heights per point of the fonts in a picture.
constexpr std::int32_t kFontScalingDivisor = 8;

// The classes of cross-section and structural-force views, which live above this target.
constexpr std::string_view kSoilCrossSectionClasses[] = {"TVisualizationDataCrossSection",
                                                         "TVisualizationDataStructuralForcesCrossSection"};
// The cross-section view of structural forces stands in both lists, so for it
// IsSoilCrossSectionPlot and IsStructuralForcesPlot are both true.
constexpr std::string_view kStructuralForcesClasses[] = {"TVisualizationDataStructuralForces",
                                                         "TVisualizationDataStructuralForcesCrossSection"};

// Compares whole class names, so a class derived from a listed one matches only when its own name
// is listed as well.
template <std::size_t N>
bool IsOneOf(const std::string& AClassName, const std::string_view (&AClasses)[N]) {
  for (const std::string_view name : AClasses)
    if (AClassName == name) return true;
  return false;
}

// A pixel coordinate to the nearest integer, halves to the even one; ERangeError
// when it is no number or does not fit 32 bits.
std::int32_t PixelOf(double AValue) {
  // nearbyint follows the current rounding mode; in the default one 2.5 gives 2 and 3.5 gives 4.
  const double rounded = std::nearbyint(AValue);
  // Written as a negated range test on purpose: comparisons with NaN are false, so NaN fails the
  // range and raises. The test must precede the cast, because casting a double outside the
  // integer's range is undefined.
  if (!(rounded >= std::numeric_limits<std::int32_t>::min() && rounded <= std::numeric_limits<std::int32_t>::max()))
    RaiseRangeError();
  return static_cast<std::int32_t>(rounded);
}

// Both limits are inclusive, and width and height are each held to the same range. The exporters
// call this first, so a bad size is an exception, while a picture that cannot be made is a false
// result.
void CheckImageSize(std::int32_t AWidth, std::int32_t AHeight) {
  const auto fits = [](std::int32_t ASize) { return ASize >= 1 && ASize <= TObservablePlot::kMaxImageSize; };
  if (!fits(AWidth) || !fits(AHeight))
    throw EArgumentOutOfRangeException(Format("Invalid image size %d x %d: width and height must lie within 1 .. %d",
                                              {AWidth, AHeight, TObservablePlot::kMaxImageSize}));
}

// An empty available set means "no plot".
TAvailablePlotTypes Normalised(const TAvailablePlotTypes& AAvailablePlotTypes) {
  // Works on a copy. Replacing the empty set gives UpdateAvailablePlotTypes at least one type to
  // enable.
  TAvailablePlotTypes result = AAvailablePlotTypes;
  if (result.Types.Empty()) result.Types = {TPlotType::ptNone};
  return result;
}

// Events stay off for the bracket, also when an exception passes.
class TEventsOff {
public:
  // The destructor clears the flag instead of restoring an earlier value, so these brackets must
  // not be nested: the end of an inner one would switch the events on inside the outer one.
  // SetContourTypeSilently therefore calls SetPlotType and not SetPlotTypeSilently.
  explicit TEventsOff(bool& AFlag) : FFlag(AFlag) { FFlag = true; }
  ~TEventsOff() { FFlag = false; }
  TEventsOff(const TEventsOff&) = delete;
  TEventsOff& operator=(const TEventsOff&) = delete;

private:
  // Held by reference, so the flag has to outlive the bracket; here it is a member of the plot
  // whose method is running.
  bool& FFlag;
};

}  // namespace observable_plot

namespace op = observable_plot;

// --- Declarations -----------------------------------------------------------------------------

const TClassTypeInfo& TObservablePlot::ClassTypeInfo() {
  const TQvxIntrinsicPropertyConfig ro{ipkReadOnly};
  using P = TObservablePlot;
  // Built once, on the first call, and shared by all plots. The legend and mesh settings have no
  // setter: callers change the settings object they get, but cannot put another in its place.
  // ResultType and PlotType are absent because CreateIntrinsicPropertyDeclarations adds them by
  // hand.
  static const TClassTypeInfo info =
      TClassTypeInfoOf<TObservablePlot>("TObservablePlot")
          .Property("LegendSettings", &P::LegendSettings, nullptr,
                    IntrinsicAttribute("LegendSettings", "Legend settings", ro))
          .Property("MeshSettings", &P::MeshSettings, nullptr, IntrinsicAttribute("MeshSettings", "Mesh settings", ro))
          .Property("DrawFrame", &P::DrawFrame, &P::SetDrawFrame, IntrinsicAttribute("DrawFrame", "Draw frame", {}))
          .Property("DrawProjectDirectory", &P::DrawProjectDirectory, &P::SetDrawProjectDirectory,
                    IntrinsicAttribute("DrawProjectDirectory", "Draw project directory", {}))
          .Property("DrawTitle", &P::DrawTitle, &P::SetDrawTitle, IntrinsicAttribute("DrawTitle", "Draw title", {}))
          .Property("DrawLegend", &P::DrawLegend, &P::SetDrawLegend,
                    IntrinsicAttribute("DrawLegend", "Draw legend", {}))
          .Property("DrawRulers", &P::DrawRulers, &P::SetDrawRulers,
                    IntrinsicAttribute("DrawRulers", "Draw rulers", {}))
          .Property("DrawAxes", &P::DrawAxes, &P::SetDrawAxes, IntrinsicAttribute("DrawAxes", "Draw axes", {}))
          .Property("DrawLogo", &P::DrawLogo, &P::SetDrawLogo, IntrinsicAttribute("DrawLogo", "Draw logo", {}))
          .Property(
              "ProjectDescription", [](const P& APlot) { return APlot.ProjectDescription(); },
              [](P& APlot, const std::string& AValue) { APlot.SetProjectDescription(AValue); },
              IntrinsicAttribute("ProjectDescription", "Project description", {}))
          .Property("Step", &P::GetStep, &P::SetStep, IntrinsicAttribute("Step", "Step", {}))
          .Property("Phase", &P::GetPhase, &P::SetPhase, IntrinsicAttribute("Phase", "Phase", {}))
          .Property("PhaseBehavior", &P::PhaseBehavior, &P::SetPhaseBehavior,
                    IntrinsicAttribute("PhaseBehaviour", "Phase behaviour", {}))
          .Property("ScaleFactor", &P::ScaleFactor, &P::SetScaleFactor,
                    IntrinsicAttribute("ScaleFactor", "Scale factor", {}))
          .Property("LogScaleFactor", &P::LogScaleFactor, &P::SetLogScaleFactor,
                    IntrinsicAttribute("LogScaleFactor", "Logarithmic scale factor", {}))
          .Property("IgnoreTransitions", &P::IgnoreTransitions, &P::SetIgnoreTransitions,
                    IntrinsicAttribute("IgnoreTransitions", "Ignore transitions", {}));
  return info;
}

// Adds to the inherited list in two ways. ResultType and PlotType are declared explicitly because
// they need property classes of their own, which IntrinsicPropertyChanged later uses to tell them
// apart; the other properties come from the table in ClassTypeInfo.
TQvxIntrinsicPropertyDeclarationList* TObservablePlot::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  list->Add(op::kResultType, &TIPResultTypeValue::StaticClassType(), {}, "Result type");
  TQvxIntrinsicPropertyDeclarationListHelper::AddEnumeration(list, op::kPlotType, &TIPEnumeration::StaticClassType(),
                                                             {}, TObservablePlotTypes::GetCleanPlotCodes(),
                                                             "Plot type");
  TypeInfoRegisters::CreateDeclarations<TObservablePlot>(list);
  return list;
}

// Each enumeration is looked up before it is registered, so calling this again does not register
// one twice.
void RegisterObservablePlotEnumerations() {
  if (!TypeInfoRegisters::IsEnumerationRegistered(EnumTraits<TPlotType>::typeName))
    TypeInfoRegisters::RegisterEnumeration<TPlotType>(TObservablePlotTypes::GetCleanPlotCodes());
  if (!TypeInfoRegisters::IsEnumerationRegistered(EnumTraits<TPhaseBehavior>::typeName))
    TypeInfoRegisters::RegisterEnumeration<TPhaseBehavior>({"ProjectPhase", "PlotPhase"});
  if (!TypeInfoRegisters::IsEnumerationRegistered(EnumTraits<TDisplayedElementNumber>::typeName))
    TypeInfoRegisters::RegisterEnumeration<TDisplayedElementNumber>(
        {"None", "ElementNumbers", "MaterialNumbers", "ClusterNumbers"});
}

// --- Life -----------------------------------------------------------------------------------

QvxPtr<TObservablePlot> TObservablePlot::CreateFor(TQvxObjectManager* AObjectManager, TVisualizationDataBase* AViewData,
                                                   TCalculationPhase* APhase, TContourType AInitialContourType,
                                                   TStructureType AStructureType,
                                                   const TAvailablePlotTypes& AAvailablePlotTypes) {
  // The base part is constructed first, because Setup asks for the object manager that it was
  // given. Setup only stores the initial contour and plot type;
  // _InitializeIntrinsicPropsWithoutRevert writes them into the properties.
  QvxPtr<TQvxObject> object = TQvxObject::Construct(StaticClassType(), [&](TQvxObject& o) {
    auto& self = static_cast<TObservablePlot&>(o);
    self.ConstructCreate(AObjectManager);
    self.Setup(AViewData, APhase, AInitialContourType, AStructureType, AAvailablePlotTypes);
  });
  return MetaClassAccess::Downcast<TObservablePlot>(std::move(object));
}

void TObservablePlot::Setup(TVisualizationDataBase* AViewData, TCalculationPhase* APhase,
                            TContourType AInitialContourType, TStructureType AStructureType,
                            const TAvailablePlotTypes& AAvailablePlotTypes) {
  TQvxObjectManager* objects = GetObjectManager();
  // A plot without an object manager is not registered as an event publisher. The flag records
  // which case applied, so that _Destroy undoes only a registration that took place.
  if (objects) {
    TMulticastEventManager::Register(this);
    FRegisteredAsPublisher = true;
  }
  auto* viewData = dynamic_cast<TVisualizationData*>(AViewData);
  // Null view data ends here too, since a dynamic_cast of null gives null.
  if (!viewData) throw EInvalidCast("Invalid class typecast");
  FViewData = viewData;
  // Must be set before the next lines, because DisplayManager() reaches the view through this
  // pointer.
  FVisualizationData = viewData;
  // Both settings objects receive the address of data held by the view's display manager, so they
  // work on the view's own legend and flags and not on a copy in the plot.
  FLegendSettings = TLegendSettings::CreateFor(objects, &DisplayManager().LegendData());
  FMeshSettings = TMeshSettings::CreateFor(objects, &DisplayManager().FlagManager());
  FStructureType = AStructureType;
  FInitialContourType = AInitialContourType;
  FInitialPlotType = AAvailablePlotTypes.Default;
  StoreAvailablePlotTypes(AAvailablePlotTypes);
  // Has to precede SetPhase, which switches on it. With pbProjectPhase the call would change the
  // project's stage instead of storing the phase in this plot.
  FPhaseBehavior = TPhaseBehavior::pbPlotPhase;
  SetPhase(APhase);
  // Comes last, when settings, phase and step are in place; while the flag is set,
  // IntrinsicPropertyChanged notifies nobody.
  FDisableEvents = false;
}

void TObservablePlot::_InitializeIntrinsicPropsWithoutRevert() {
  inherited::_InitializeIntrinsicPropsWithoutRevert();
  ResultType().SetContourTypeSilently(FInitialContourType);
  // Before the unavailable types are disabled, so the initial type is taken in any case.
  SetPlotType(FInitialPlotType);
}

// Narrows the plot type property to the stored available types, once the initial type has been
// set.
void TObservablePlot::AfterConstruction() {
  inherited::AfterConstruction();
  UpdateAvailablePlotTypes();
}

void TObservablePlot::_Destroy() {
  // The events go dead first, so nobody hears of the settings going.
  FOnCameraChanged.SetEnabled(false);
  FOnResultTypeChanged.SetEnabled(false);
  FOnPlotTypeChanged.SetEnabled(false);
  FOnPropertyChanged.SetEnabled(false);
  FMeshSettings.reset();
  FLegendSettings.reset();
  // The flag is cleared before the call, so a second pass through here would not unregister again.
  if (FRegisteredAsPublisher) {
    FRegisteredAsPublisher = false;
    TMulticastEventManager::Unregister(this);
  }
  inherited::_Destroy();
}

// --- Events and the window ---------------------------------------------------------------

void TObservablePlot::IntrinsicPropertyChanged(TQvxIntrinsicProperty* AProperty) {
  // Keeps quiet inside a TEventsOff bracket and while the plot is being torn down, when listeners
  // could reach a half-destroyed object.
  if (FDisableEvents || IsFreedOrBeingDestroyed()) return;
  // The class of the property selects the event: a result type goes out as contour type and state
  // index, an enumeration as the current plot type, and the rest by name. A null property passes
  // all three tests and notifies nobody.
  if (auto* resultType = dynamic_cast<TIPResultTypeValue*>(AProperty)) {
    FOnResultTypeChanged.Notify(TPlotContourChangeInfo::Create(resultType->ContourType(), resultType->StateIndex()));
  } else if (dynamic_cast<TIPEnumeration*>(AProperty)) {
    FOnPlotTypeChanged.Notify(GetPlotType());
  } else if (AProperty) {
    FOnPropertyChanged.Notify(AProperty->GetName());
  }
}

// Links form and plot in both directions. The form's handlers join the plot's events, and the
// plot's silent setters join the form's events; being silent, they do not send the form's own
// change back to it. Handlers and events that the form left unset are skipped.
void TObservablePlot::AddFormSynchronization(const TPlotFormSynchronization& ASynchronization) {
  const auto* form = dynamic_cast<const TObservablePlotFormSynchronization*>(&ASynchronization);
  if (!form) throw EInvalidCast("Invalid class typecast");
  if (form->OnResultTypeChanged) FOnResultTypeChanged.AddHandler(form->OnResultTypeChanged);
  if (form->OnPlotTypeChanged) FOnPlotTypeChanged.AddHandler(form->OnPlotTypeChanged);
  if (form->OnCameraChanged) FOnCameraChanged.AddHandler(form->OnCameraChanged);
  if (form->OnPropertyChanged) FOnPropertyChanged.AddHandler(form->OnPropertyChanged);
  if (form->FormContourTypeChanged)
    form->FormContourTypeChanged->AddHandler({this, &TObservablePlot::SetContourTypeSilently});
  if (form->FormPlotTypeChanged) form->FormPlotTypeChanged->AddHandler({this, &TObservablePlot::SetPlotTypeSilently});
}

// The order matters: the new contour type and its set of plot types are stored, the property is
// narrowed to that set, and only then is the current plot type checked. If the plot shows a type
// that the new set lacks, it changes to the set's default.
void TObservablePlot::SetContourTypeSilently(const TContourType& AContourType,
                                             const TAvailablePlotTypes& AAvailablePlotTypes) {
  // Covers the whole method, so the plot type change at the end stays silent as well.
  const op::TEventsOff off(FDisableEvents);
  ResultType().SetContourTypeSilently(AContourType);
  StoreAvailablePlotTypes(AAvailablePlotTypes);
  UpdateAvailablePlotTypes();
  if (!FAvailablePlotTypes.Types.Contains(GetPlotType())) SetPlotType(FAvailablePlotTypes.Default);
}

void TObservablePlot::SetPlotTypeSilently(const TPlotType& APlotType) {
  const op::TEventsOff off(FDisableEvents);
  SetPlotType(APlotType);
}

void TObservablePlot::StoreAvailablePlotTypes(const TAvailablePlotTypes& AAvailablePlotTypes) {
  FAvailablePlotTypes = op::Normalised(AAvailablePlotTypes);
}

// Turns the set into ascending ordinals, so a set holding the types with ordinals 0 and 2 gives
// the list 0, 2. Values outside the list are switched off by EnableValuesExclusively.
void TObservablePlot::UpdateAvailablePlotTypes() {
  std::vector<std::int32_t> enabled;
  for (std::size_t i = 0; i < EnumCount<TPlotType>(); ++i)
    if (FAvailablePlotTypes.Types.Contains(static_cast<TPlotType>(i))) enabled.push_back(static_cast<std::int32_t>(i));
  // The snapshot must be closed on both ways out, hence the catch block that ends it and passes
  // the exception on.
  BeginUndoSnapshot("");
  try {
    PlotTypeProperty().EnableValuesExclusively(enabled);
  } catch (...) {
    EndUndoSnapshot();
    throw;
  }
  EndUndoSnapshot();
}

// --- Accessors -------------------------------------------------------------------------------

TDisplayManager& TObservablePlot::DisplayManager() const { return *FVisualizationData->DisplayManager(); }

TPlotWorld& TObservablePlot::PlotWorld() const { return *FVisualizationData->PlotWorld(); }

// The property lookup is not const, so the cast lets const getters use it. The result is
// dereferenced unchecked, which relies on the property having been declared under this name.
TIPResultTypeValue& TObservablePlot::ResultType() const {
  return *const_cast<TObservablePlot*>(this)->Property<TIPResultTypeValue>(op::kResultType);
}

TIPEnumeration& TObservablePlot::PlotTypeProperty() const {
  return *const_cast<TObservablePlot*>(this)->Property<TIPEnumeration>(op::kPlotType);
}

bool TObservablePlot::Is3D() const { return FVisualizationData->Is3D(); }

bool TObservablePlot::IsSoilCrossSectionPlot() const {
  return op::IsOneOf(FVisualizationData->ClassName(), op::kSoilCrossSectionClasses);
}

bool TObservablePlot::IsStructuralForcesPlot() const {
  return op::IsOneOf(FVisualizationData->ClassName(), op::kStructuralForcesClasses);
}

// Relies on the property's integer values being the ordinals of TPlotType, as SetPlotType and
// UpdateAvailablePlotTypes do.
TPlotType TObservablePlot::GetPlotType() const { return static_cast<TPlotType>(PlotTypeProperty().GetIntValue()); }

void TObservablePlot::SetPlotType(TPlotType AValue) {
  PlotTypeProperty().SetIntValue(static_cast<std::int32_t>(AValue));
}

// Title, legend, rulers and axes are flags of the view, not fields of the plot, so a change here
// also holds for the view itself. The frame, project directory and logo switches belong to the
// plot alone.
bool TObservablePlot::DrawTitle() const { return DisplayManager().FlagManager().IsViewFlagSet(TViewFlag::vfTitle); }
bool TObservablePlot::DrawLegend() const { return DisplayManager().FlagManager().IsViewFlagSet(TViewFlag::vfLegend); }
bool TObservablePlot::DrawRulers() const { return DisplayManager().FlagManager().IsViewFlagSet(TViewFlag::vfRulers); }
bool TObservablePlot::DrawAxes() const { return DisplayManager().FlagManager().IsViewFlagSet(TViewFlag::vfAxes); }

namespace observable_plot {
void SetViewFlag(TFlagManager& AFlags, TViewFlag AFlag, bool AValue) {
  if (AValue) AFlags.AddViewFlag(AFlag);
  else AFlags.RemoveViewFlag(AFlag);
}
}  // namespace observable_plot

void TObservablePlot::SetDrawTitle(bool AValue) {
  op::SetViewFlag(DisplayManager().FlagManager(), TViewFlag::vfTitle, AValue);
}
void TObservablePlot::SetDrawLegend(bool AValue) {
  op::SetViewFlag(DisplayManager().FlagManager(), TViewFlag::vfLegend, AValue);
}
void TObservablePlot::SetDrawRulers(bool AValue) {
  op::SetViewFlag(DisplayManager().FlagManager(), TViewFlag::vfRulers, AValue);
}
void TObservablePlot::SetDrawAxes(bool AValue) {
  op::SetViewFlag(DisplayManager().FlagManager(), TViewFlag::vfAxes, AValue);
}

// Reads the manual factor of the current scale group, whichever scaling type that group is using
// at the moment.
double TObservablePlot::ScaleFactor() const {
  return DisplayManager().ScaleFactors().GetScaleFactorOfType(DisplayManager().GetScaleGroup(),
                                                              TScalingType::stManualScaling);
}

// Also switches the group to manual scaling, since a stored manual factor has no effect under
// another scaling type. The group is read once so that both calls address the same one.
void TObservablePlot::SetScaleFactor(double AValue) {
  TScaleFactorManager& factors = DisplayManager().ScaleFactors();
  const TScaleGroup group = DisplayManager().GetScaleGroup();
  factors.SetScalingType(group, TScalingType::stManualScaling);
  factors.SetScaleFactorOfType(group, TScalingType::stManualScaling, AValue);
}

double TObservablePlot::LogScaleFactor() const {
  return DisplayManager().ScaleFactors().GetScaleFactorOfType(DisplayManager().GetScaleGroup(),
                                                              TScalingType::stLogManualScaling);
}

// The logarithmic counterpart of SetScaleFactor. The two factors are stored under separate scaling
// types, so whichever setter ran last decides the scaling in use.
void TObservablePlot::SetLogScaleFactor(double AValue) {
  TScaleFactorManager& factors = DisplayManager().ScaleFactors();
  const TScaleGroup group = DisplayManager().GetScaleGroup();
  factors.SetScalingType(group, TScalingType::stLogManualScaling);
  factors.SetScaleFactorOfType(group, TScalingType::stLogManualScaling, AValue);
}

bool TObservablePlot::IgnoreTransitions() const { return DisplayManager().IgnoreTransitions(); }

// The view is initialised again at once, even when the value is the same as before.
void TObservablePlot::SetIgnoreTransitions(bool AValue) {
  DisplayManager().SetIgnoreTransitions(AValue);
  FVisualizationData->ReInitialize();
}

// --- Phase and step ---------------------------------------------------------------------------

void TObservablePlot::RaiseInvalidPhaseBehavior() const {
  throw Exception(Format("Invalid TPhaseBehavior value %d", {static_cast<std::int32_t>(Ord(FPhaseBehavior))}));
}

// With pbProjectPhase the stored step only tells that the plot has one, and the project's current
// stage is returned instead. The result is null when that stage is not a calculation step, for
// instance when it is a phase.
TCalculationStep* TObservablePlot::GetStep() const {
  switch (FPhaseBehavior) {
    case TPhaseBehavior::pbProjectPhase:
      return FStep ? dynamic_cast<TCalculationStep*>(GetCurrentStage(FStep)) : nullptr;
    case TPhaseBehavior::pbPlotPhase: return FStep;
  }
  RaiseInvalidPhaseBehavior();
}

void TObservablePlot::SetStep(TCalculationStep* AStep) {
  // Phase and step are cleared together, because the plot holds either both or neither.
  if (!AStep) {
    FStep = nullptr;
    FPhase = nullptr;
    return;
  }
  // A step that cannot be read is refused, as the Steps box refuses it: the plot keeps the step it shows.
  if (TVisualizationProject_Abstract* project = FVisualizationData ? FVisualizationData->ProjectManager() : nullptr)
    if (TProjectManager* manager = project->GetProjectManager())
      if (const std::string message = manager->UnreadableStepMessage(AStep->StepNr()); !message.empty())
        throw Exception(message);
  // With pbProjectPhase the project itself moves to the step, and the plot's own FStep and FPhase
  // are left alone. With pbPlotPhase only the plot's fields change and the project stays where it
  // is.
  switch (FPhaseBehavior) {
    case TPhaseBehavior::pbProjectPhase: ChangeStage(AStep); return;
    case TPhaseBehavior::pbPlotPhase:
      FStep = AStep;
      FPhase = AStep->ParentPhase();
      // A step stage without a phase would break "both or neither".
      if (!FPhase) FStep = nullptr;
      return;
  }
  RaiseInvalidPhaseBehavior();
}

// A lenient form of SetStep: a null step, a step without a phase, or a plot that follows the
// project changes nothing, where SetStep would clear the fields or move the project. It does not
// ask whether the step can be read.
void TObservablePlot::FollowStep(TCalculationStep* AStep) {
  if (FPhaseBehavior != TPhaseBehavior::pbPlotPhase || !AStep || !AStep->ParentPhase()) return;
  FStep = AStep;
  FPhase = AStep->ParentPhase();
}

// Works like GetStep, with the phase in place of the step.
TCalculationPhase* TObservablePlot::GetPhase() const {
  switch (FPhaseBehavior) {
    case TPhaseBehavior::pbProjectPhase:
      return FPhase ? dynamic_cast<TCalculationPhase*>(GetCurrentStage(FPhase)) : nullptr;
    case TPhaseBehavior::pbPlotPhase: return FPhase;
  }
  RaiseInvalidPhaseBehavior();
}

// Giving a phase also selects a step, so that phase and step stay a pair.
void TObservablePlot::SetPhase(TCalculationPhase* APhase) {
  if (!APhase) {
    FPhase = nullptr;
    FStep = nullptr;
    return;
  }
  switch (FPhaseBehavior) {
    case TPhaseBehavior::pbProjectPhase: ChangeStage(APhase); return;
    case TPhaseBehavior::pbPlotPhase: {
      TQvxObservableObjectList* steps = APhase->GetSteps();
      // The last step stands for the phase: a phase with steps 1 to 5 selects step 5. A phase
      // without steps leaves both fields null, and CreateGraphic then draws the view as it is.
      auto* last = steps && steps->Count() > 0 ? dynamic_cast<TCalculationStep*>(steps->Last()) : nullptr;
      FPhase = last ? APhase : nullptr;
      FStep = last;
      return;
    }
  }
  RaiseInvalidPhaseBehavior();
}

// --- Images ------------------------------------------------------------------------------------

TPrintRecord TObservablePlot::FillPrintRecord(std::int32_t AHeight) const {
  TPrintRecord record;
  // Frame, project directory, logo and description come from the plot's own fields, while title,
  // legend and rulers are read from the view flags at this moment.
  record.PrintFrame = FDrawFrame;
  record.PrintProjectDirectory = FDrawProjectDirectory;
  record.PrintTitle = DrawTitle();
  record.PrintLegend = DrawLegend();
  record.PrintRulers = DrawRulers();
  record.PrintCompanyLogo = FDrawLogo;
  // Taken up to the next whole number: 601 pixels give 76.
  record.FontScaling = (AHeight + op::kFontScalingDivisor - 1) / op::kFontScalingDivisor;
  record.ProjectDescription = FProjectDescription;
  return record;
}

// Draws the values that the view has loaded now; choosing the stage is left to CreateGraphic.
std::unique_ptr<TPlotPicture> TObservablePlot::RenderGraphic(std::int32_t AWidth, std::int32_t AHeight) {
  return FVisualizationData->PlotToGraphicImageFirst(FillPrintRecord(AHeight), AWidth, AHeight);
}

std::unique_ptr<TPlotPicture> TObservablePlot::CreateGraphic(std::int32_t AWidth, std::int32_t AHeight) {
  // Without a step, or when the plot follows the project, the view already holds what should be
  // drawn and no stage change is needed.
  if (!FStep || FPhaseBehavior == TPhaseBehavior::pbProjectPhase) return RenderGraphic(AWidth, AHeight);
  if (FPhaseBehavior != TPhaseBehavior::pbPlotPhase) RaiseInvalidPhaseBehavior();
  std::unique_ptr<TPlotPicture> graphic;
  // The legend range and the automatic scale factor of the view stay while the
  // values of the plot's own step are loaded.
  const bool switched = ExecuteInStage(FStep, [&] {
    TDisplayManager& display = DisplayManager();
    // A lock that was there before must survive the drawing, so it is noted first and the range is
    // released afterwards only if this call locked it, on the normal way out and on an exception
    // alike.
    const bool wasLocked = display.LegendLocked();
    display.LockMinMax();
    try {
      graphic = RenderGraphic(AWidth, AHeight);
    } catch (...) {
      if (!wasLocked) display.UnlockMinMax();
      throw;
    }
    if (!wasLocked) display.UnlockMinMax();
  });
  // If the stage could not be entered, the caller gets null, which the export methods report as
  // false.
  if (!switched) graphic.reset();
  return graphic;
}

// When no picture comes back, the result is false and nothing has been written to the stream.
bool TObservablePlot::ExportImageToStream(std::int32_t AWidth, std::int32_t AHeight, TStream& AStream) {
  op::CheckImageSize(AWidth, AHeight);
  const std::unique_ptr<TPlotPicture> graphic = CreateGraphic(AWidth, AHeight);
  if (!graphic) return false;
  graphic->SaveToPngStream(AStream);
  return true;
}

bool TObservablePlot::ExportImage(const std::string& AFileName, std::int32_t AWidth, std::int32_t AHeight) {
  // Checked here as well as in ExportImageToStream, so that a wrong size raises even when the file
  // name would have returned false.
  op::CheckImageSize(AWidth, AHeight);
  // A file that cannot be made is known before anything is drawn.
  std::error_code error;
  const std::filesystem::path path(AFileName);
  // A bare name such as plot.png has no parent path and is tested against the current directory.
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  // The overload with an error code is used, so a folder that cannot be examined gives false and
  // not an exception.
  if (AFileName.empty() || !std::filesystem::is_directory(folder, error)) return false;
  // The picture is completed in memory first, so a drawing that fails never touches the file.
  TMemoryStream stream;
  if (!ExportImageToStream(AWidth, AHeight, stream)) return false;
  // Written beside the file and renamed over it: a failure keeps what was there.
  return ReplaceFileContent(AFileName, std::string_view(reinterpret_cast<const char*>(stream.Memory()),
                                                        static_cast<std::size_t>(stream.Size())));
}

// --- Camera ------------------------------------------------------------------------------------

void TObservablePlot::ZoomToPixels(const TQvxPointRec& ALower, const TQvxPointRec& AUpper) {
  // Left, top, right and bottom in pixels, measured against the full drawing area passed in the
  // next call. Coordinates that are not numbers or do not fit raise here, before the camera has
  // moved.
  const TRect zoom{op::PixelOf(ALower.X), op::PixelOf(ALower.Y), op::PixelOf(AUpper.X), op::PixelOf(AUpper.Y)};
  TPlotWorld& world = PlotWorld();
  world.ZoomToRect(zoom, {0, 0, world.DrawingWidth(), world.DrawingHeight()});
  // Zoom, ResetZoom and Pan all end in this method, so each of them sends one camera event.
  FOnCameraChanged.Notify(this);
}

// In 3D the view may be turned, so two opposite corners are not enough: all eight are projected,
// and the pixel rectangle around them is used. In 2D two corners settle the rectangle.
void TObservablePlot::Zoom(const TDoubleAABB& ABox) {
  TPlotWorld& world = PlotWorld();
  if (Is3D()) {
    TBox pixels;
    // The three bits of the counter choose minimum or maximum for x, y and z. Corner 5, binary
    // 101, takes the maximum x, the minimum y and the maximum z.
    for (int corner = 0; corner < 8; ++corner) {
      const TQvxPointRec p{(corner & 1) ? ABox.max[0] : ABox.min[0], (corner & 2) ? ABox.max[1] : ABox.min[1],
                           (corner & 4) ? ABox.max[2] : ABox.min[2]};
      const TQvxPointRec projected = world.ProjectOnClientRect(p);
      // A corner that is no number is refused as a pixel beyond 32 bits would be.
      if (!std::isfinite(projected.X) || !std::isfinite(projected.Y) || !std::isfinite(projected.Z)) RaiseRangeError();
      pixels.ExpandToContain(projected);
    }
    // The margin is added in pixels, after projection, so it is equally wide on all four sides
    // whatever the model's size.
    ZoomToPixels({pixels.MinX() - kZoomMargin, pixels.MinY() - kZoomMargin, pixels.MinZ()},
                 {pixels.MaxX() + kZoomMargin, pixels.MaxY() + kZoomMargin, pixels.MaxZ()});
  } else {
    // Screen y grows downwards.
    ZoomToPixels(world.ProjectOnClientRect({ABox.min[0], ABox.max[1], ABox.min[2]}),
                 world.ProjectOnClientRect({ABox.max[0], ABox.min[1], ABox.max[2]}));
  }
}

// Fits the view to the bounding box of the plot. Because it goes through Zoom, a 3D plot gets the
// pixel margin here too.
void TObservablePlot::ResetZoom() {
  const std::unique_ptr<TBox> box = FVisualizationData->CreatePlotBoundingBox();
  TDoubleAABB bounds;
  bounds.min = {box->MinX(), box->MinY(), box->MinZ()};
  bounds.max = {box->MaxX(), box->MaxY(), box->MaxZ()};
  Zoom(bounds);
}

void TObservablePlot::Pan(const TQvxPointRec& APosition) {
  TPlotWorld& world = PlotWorld();
  // Kept as doubles, so that the ratio width / height below is not an integer division.
  const double width = world.DrawingWidth(), height = world.DrawingHeight();
  if (Is3D()) {
    const TQvxPointRec p = world.ProjectOnClientRect(APosition);
    // The zoom rectangle keeps the size of the drawing area and only moves its centre. In an 800 x
    // 600 area, a point projected at (500, 300) gives the rectangle from (100, 0) to (900, 600).
    const TQvxPointRec half{width * 0.5, height * 0.5, 0};
    ZoomToPixels({p.X - half.X, p.Y - half.Y, p.Z}, {p.X + half.X, p.Y + half.Y, p.Z});
  } else {
    // In 2D the move is made in model coordinates: the visible rectangle keeps its size and is
    // centred on the position. A view of 20 x 10 centred on (15, 5) covers x from 5 to 25 and y
    // from 0 to 10.
    const TRRect view = world.GetNonInsetViewRect(width / height);
    const TQvxPointRec size{view.Right - view.Left, view.Bottom - view.Top, 0};
    TDoubleAABB box;
    box.min = {APosition.X - 0.5 * size.X, APosition.Y - 0.5 * size.Y, APosition.Z};
    box.max = {APosition.X + 0.5 * size.X, APosition.Y + 0.5 * size.Y, APosition.Z};
    Zoom(box);
  }
}

void TObservablePlot::View(const TQvxPointRec& ADirection) {
  // Only this kind of plot world is given a look direction here. With another kind the call raises
  // before anything changes, and no camera event is sent.
  auto* world = dynamic_cast<TPlotWorldGimbleLock*>(&PlotWorld());
  if (!world) throw Exception("View requires gimbal lock plot world.");
  world->SetLookDirection(ADirection);
  FOnCameraChanged.Notify(this);
}

void TObservablePlot::ResetView() {
  // Needs no particular kind of plot world, unlike View, because the two angles are set through
  // the base class.
  PlotWorld().SetViewPoint(TPlotWorld::kDefaultViewAngle1, TPlotWorld::kDefaultViewAngle2);
  FOnCameraChanged.Notify(this);
}

// --- The project manager's plot services ---------------------------------------------------------

namespace observable_plot {

// Gives the project manager access to views and plots through an interface, so the views arrive as
// plain TObject pointers and are cast here. It holds no data of its own.
class TObservablePlotServices final : public IVistarPlotServices {
public:
  bool DescribeViewData(TObject* AViewData, TContourType& ALeadingContourType,
                        TModelComponentSet& AStructureTypes) const override {
    auto* view = dynamic_cast<TVisualizationData*>(AViewData);
    // An object of another class, a null pointer or a view without a display manager gives false
    // and leaves both output arguments as they were.
    if (!view || !view->DisplayManager()) return false;
    ALeadingContourType = view->DisplayManager()->DisplayType().GetLeadingContourType();
    AStructureTypes = view->DisplayManager()->StructureTypes();
    return true;
  }
  QvxPtr<TObservablePlot_Virtual> CreatePlot(TQvxObjectManager* AObjectManager, TObject* AViewData,
                                             TCalculationPhase* APhaseStage, TContourType AContourType,
                                             TStructureType AStructureType) override {
    auto* view = dynamic_cast<TVisualizationData*>(AViewData);
    if (!view) throw EInvalidCast("Invalid class typecast");
    // The view's current plot type becomes the default of the set, and CreateFor takes that
    // default as the initial type, so a new plot starts with the type that the view shows.
    const TAvailablePlotTypes available{view->DisplayManager()->PlotTypeSet(), view->DisplayManager()->PlotType()};
    return TObservablePlot::CreateFor(AObjectManager, view, APhaseStage, AContourType, AStructureType, available);
  }
  QvxPtr<TQvxObservableObject> CreatePlotTypes(TQvxObjectManager* AObjectManager) override {
    return TObservablePlotTypes::Create(AObjectManager);
  }
};

}  // namespace observable_plot

std::shared_ptr<IVistarPlotServices> CreateObservablePlotServices() {
  return std::make_shared<op::TObservablePlotServices>();
}

}  // namespace qvx
