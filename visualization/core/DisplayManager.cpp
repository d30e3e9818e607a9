/*
 * Keeps what a result view shows (display type, plot type, displayed range) together with the
 * scale factors, flags and legend that depend on it. Construct lays down defaults, optionally
 * copies another manager, then takes over the project data that FillDisplayManProjectData gathers.
 * SetDisplayType switches the result and clears the range, and SetMinMaxValues later brings the
 * new range and passes it on to the scale factors and the legend. SelectPlotType settles on a plot
 * type the caller allows. The IsXxx queries and the legend decisions are derived from the leading
 * contour type and the plot type. Loading from XML reads and checks the keys before it changes the
 * manager.
 */
#include "visualization/core/DisplayManager.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <pugixml.hpp>

#include "core/Translate.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultData.h"
#include "platform/os/Registry.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "visualization/core/ViewSettingsXml.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

namespace display_manager {

using enum TContourType;
using enum TPlotType;
using enum TQuantityType_DataModel;

// Width of the integer "StructureTypes" bit mask that ReadSettings unpacks, one bit per component.
constexpr std::int32_t kStructureTypesBits = 32;
// The ID of the empty display type of a view that shows nothing yet.
constexpr std::int32_t kEmptyDisplayTypeID = 0;

// Both ends are included, and the comparison follows the order in which the enumerators are
// declared. Inserting or moving a contour type therefore changes the answer of the queries below
// that test a range.
bool InRange(TContourType AValue, TContourType AFirst, TContourType ALast) {
  return AValue >= AFirst && AValue <= ALast;
}

bool IsOneOf(TPlotType AValue, std::initializer_list<TPlotType> AValues) {
  return std::find(AValues.begin(), AValues.end(), AValue) != AValues.end();
}

// The item of a state or calculated parameter does not say which parameter is meant;
// FStateParameterIndex does. SetDisplayType and GetTitle treat such items separately for that
// reason. Items that are no image are ruled out before the leading contour type is asked for.
bool IsParameterItem(const TReportInformation& AItem) {
  if (!AItem.IsImage()) return false;
  const TContourType leading = AItem.GetLeadingContourType();
  return leading == ctStateParameter || leading == ctCalcParameter;
}

// The quantity kind of the leading contour type.
TQuantityType_DataModel KindOf(TContourType AContourType) { return ContourTypeQuantityKinds()[AContourType]; }

// An absent element gives no value, so the caller decides between keeping the present setting and
// a default. A number outside the enumeration raises before the cast, so no value without an
// enumerator gets through: with 5 enumerators 0 to 4 are accepted, and -1 and 5 raise
// EConvertError.
template <class E>
std::optional<E> ReadEnum(const pugi::xml_node& ANode, std::string_view AName, const char* AKind) {
  const std::optional<std::int32_t> value = ReadXmlInteger(ANode, AName);
  if (!value) return std::nullopt;
  if (*value < 0 || *value >= static_cast<std::int32_t>(EnumCount<E>()))
    throw EConvertError(Format("'%d' is not a valid %s value (element %s)", {*value, AKind, std::string(AName)}));
  return static_cast<E>(*value);
}

// A point is stored as three elements with the suffixes .X, .Y and .Z. A partly given point is
// completed from the current one: with (1, 5, 3) current and only .Y = 2 in the file the result is
// (1, 2, 3). Only when all three are absent is there no value.
std::optional<TQvxPointRec> ReadPoint(const pugi::xml_node& ANode, std::string_view AName,
                                      const TQvxPointRec& ACurrent) {
  const std::string name(AName);
  const std::optional<double> x = ReadXmlDouble(ANode, name + ".X");
  const std::optional<double> y = ReadXmlDouble(ANode, name + ".Y");
  const std::optional<double> z = ReadXmlDouble(ANode, name + ".Z");
  if (!x && !y && !z) return std::nullopt;
  return TQvxPointRec{x.value_or(ACurrent.X), y.value_or(ACurrent.Y), z.value_or(ACurrent.Z)};
}

// Writes the same three suffixed elements that ReadPoint looks for; the two must change together.
void WritePoint(pugi::xml_node& ANode, std::string_view AName, const TQvxPointRec& APoint) {
  const std::string name(AName);
  WriteXmlDouble(ANode, name + ".X", APoint.X);
  WriteXmlDouble(ANode, name + ".Y", APoint.Y);
  WriteXmlDouble(ANode, name + ".Z", APoint.Z);
}

// A name that can stand as an XML element name (older files name structures so).
bool IsXmlName(std::string_view AName) {
  // This is no full check of the XML naming rules. It only refuses an empty name and names with a
  // space, tab, slash, angle bracket, ampersand or quote.
  if (AName.empty()) return false;
  for (const char c : AName)
    if (c == ' ' || c == '\t' || c == '/' || c == '<' || c == '>' || c == '&' || c == '"' || c == '\'') return false;
  return true;
}

// The model components saved under "Structures": each is written as its
// enumerator's name (unique and a valid element name), and read under that
// name or, for older files, its display name where that is a valid element name.
TModelComponentSet ReadStructures(const pugi::xml_node& AStructures) {
  // The loop goes over the known components, not over the child elements, so an element with an
  // unknown name is ignored instead of raising. Components with an empty display name are passed
  // over here just as SaveToXML passes over them.
  TModelComponentSet components;
  for (std::size_t i = 0; i < EnumCount<TModelComponentType>(); ++i) {
    const auto component = static_cast<TModelComponentType>(i);
    const std::string& name = ModelComponentNames()[component];
    if (name.empty()) continue;
    if (FindXmlElement(AStructures, EnumName(component)) || (IsXmlName(name) && FindXmlElement(AStructures, name)))
      components.Include(component);
  }
  return components;
}

// What LoadFromXML reads of the display manager's own keys, before anything changes.
struct TDisplayManagerSettings {
  // An optional member that stays empty means the file had no such key. LoadFromXML then keeps the
  // manager's present value, except for StructureTypes, where a missing key gives the empty set.
  std::optional<TCallType> CallType;
  std::optional<bool> SoilTransparent, ContourTransparent, SmoothMode;
  const TReportInformation* DisplayType = nullptr;
  std::optional<std::int32_t> StateParameterIndex, ColorScheme;
  std::optional<TPlotType> PlotType;
  std::optional<TModelComponentSet> StructureTypes;
  std::optional<bool> DeformedResultView;
  std::optional<TQvxPointRec> ResultGridOffSet, ResultGridStep;
  // The members with a plain default work differently: when their key is absent the default is
  // applied, so loading resets them instead of keeping what the manager had.
  TScanLineType ScanLineType = TScanLineType::sltOFF;
  bool ScanlineLabel = true;
  double ExplodeFactor = 1;
  bool ShouldShowInactiveSafetyClusters = true;
};

// Only reads and checks; the manager is not touched, so an exception from here leaves it as it
// was. The two grid points passed in are the current ones, needed to complete a point that is only
// partly in the file.
TDisplayManagerSettings ReadSettings(const pugi::xml_node& ANode, const TQvxPointRec& AGridOffSet,
                                     const TQvxPointRec& AGridStep) {
  TDisplayManagerSettings settings;
  settings.CallType = ReadEnum<TCallType>(ANode, "CallType", "call type");
  settings.SoilTransparent = ReadXmlBoolean(ANode, "SoilTransparent");
  settings.ContourTransparent = ReadXmlBoolean(ANode, "ContourTransparent");
  settings.SmoothMode = ReadXmlBoolean(ANode, "SmoothMode");
  // The file holds the ID of a catalogue item, not its position, so the item is looked up again.
  // An unknown ID raises, except the one of the empty display type, which leaves DisplayType null
  // so that LoadFromXML keeps the present type.
  if (const std::optional<std::int32_t> id = ReadXmlInteger(ANode, "DisplayType")) {
    const TReportInfoManager_Abstract& catalogue = ReportInfoManager();
    const std::int32_t index = catalogue.IndexOfID(*id);
    if (index >= 0) settings.DisplayType = &catalogue.Items(index);
    else if (*id != kEmptyDisplayTypeID)  // a view that showed nothing yet saved the empty item's ID
      throw EArgumentOutOfRangeException(Format("Argument out of range: display type %d", {*id}));
  }
  settings.StateParameterIndex = ReadXmlInteger(ANode, "StateParameterIndex");
  settings.ColorScheme = ReadXmlInteger(ANode, "ColorScheme");
  settings.PlotType = ReadEnum<TPlotType>(ANode, "PlotType", "plot type");
  // Bit i stands for the component with ordinal i: the value 5 (binary 101) gives components 0 and
  // 2. The cast to unsigned lets bit 31, which makes the stored integer negative, be shifted down
  // like the others.
  if (const std::optional<std::int32_t> bits = ReadXmlInteger(ANode, "StructureTypes")) {
    TModelComponentSet components;
    for (std::int32_t i = 0; i < kStructureTypesBits; ++i)
      if ((static_cast<std::uint32_t>(*bits) >> i) & 1u) components.Include(static_cast<TModelComponentType>(i));
    settings.StructureTypes = components;
  }
  // Read after the bit mask so that the named structures win when a file has both. An empty
  // "Structures" element also wins and gives an empty set.
  if (const pugi::xml_node structures = FindXmlElement(ANode, "Structures"))
    settings.StructureTypes = ReadStructures(structures);
  settings.DeformedResultView = ReadXmlBoolean(ANode, "DeformedResultView");
  settings.ResultGridOffSet = ReadPoint(ANode, "ResultGridOffSet", AGridOffSet);
  settings.ResultGridStep = ReadPoint(ANode, "ResultGridStep", AGridStep);
  settings.ScanLineType =
      ReadEnum<TScanLineType>(ANode, "ScanLineType", "scan line type").value_or(TScanLineType::sltOFF);
  settings.ScanlineLabel = ReadXmlBoolean(ANode, "ScanlineLabel").value_or(true);
  settings.ExplodeFactor = ReadXmlDouble(ANode, "ExplodeFactor").value_or(1.0);
  settings.ShouldShowInactiveSafetyClusters = ReadXmlBoolean(ANode, "ShouldShowInactiveSafetyClusters").value_or(true);
  return settings;
}

}  // namespace display_manager

using namespace display_manager;

// The four types are listed by hand, and ptQuelto2DFlow is not among them.
bool Is2DProjectType(TProjectType AProjectType) {
  return AProjectType == ptQuelto2DVanilla || AProjectType == ptQuelto2DKinetra ||
         AProjectType == ptQuelto2D2010OrNewer || AProjectType == ptQuelto2DX;
}

// Defined by exclusion: ptUndefined and ptQuelto2DFlow are neither 2D nor 3D here, and a project
// type added later counts as 3D until it is named in one of these two functions. The flag manager
// is created according to this answer.
bool Is3DProjectType(TProjectType AProjectType) {
  return AProjectType != ptUndefined && AProjectType != ptQuelto2DFlow && !Is2DProjectType(AProjectType);
}

TDisplayManager::~TDisplayManager() = default;

// Collects from the project what Construct needs, so that the manager itself does not have to hold
// on to the project.
TDisplayManProjectData TDisplayManager::FillDisplayManProjectData(const TVisualizationProject_Abstract& AProject,
                                                                  TCrossSectionType ACrossSectionType) {
  TDisplayManProjectData data;
  data.ProjectType = AProject.GetProjectType();
  data.CallType = AProject.GetCallType();
  data.CrossSectionType = ACrossSectionType;
  const TDataModel* model = AProject.GetDataModel();
  // Without a data model just the project type, call type and cross-section type are filled in;
  // the lookup functions stay empty, and their users test for that.
  if (!model) return data;
  data.MeshDiagonal = model->MeshDiag();
  data.PresentationLengthUnitCoefficient = model->GenInfo()->GetDistancePresentationCoefficient();
  data.MagnitudeExtents = model->MagnitudeExtents();
  data.UsesCamClayModel = model->CamClay();
  data.UsesSofteningModel = model->Softening();
  data.UsesUserDefinedModel = model->UserDefined();
  // The lookups capture the bare model pointer and own nothing. The returned data, and a manager
  // constructed from it, may call them only while the model exists; the same goes for the results
  // pointer captured below.
  data.GetStateParameterData = [model](std::int32_t AIndex, TStateParameterRec& AStateParam,
                                       TQuantityType_DataModel& AQuantityType) {
    model->GetStateParameterData(AIndex, AStateParam, AQuantityType);
  };
  data.GetCalcParameterData = [model](std::int32_t AIndex, std::string& AParamName, std::string& AParamQuantityType,
                                      TQuantityType_DataModel& AQuantityType) {
    model->GetCalcParameterData(AIndex, AParamName, AParamQuantityType, AQuantityType);
  };
  // When there are no results the function stays empty, which HoldsLeadingResult takes as "cannot
  // be checked" and answers with true.
  if (const TResultData* results = model->ResultData())
    data.IsContourTypePresent = [results](TContourType AContourType) {
      return results->IsContourTypePresent(AContourType);
    };
  return data;
}

// The later steps deliberately override the earlier ones: defaults first, then the settings of the
// manager to copy, then the requested display type, and last the values that belong to this
// project. Both pointers may be null, which skips their step.
void TDisplayManager::Construct(const TReportInformation* ADisplayType, const TDisplayManager* ADisplayManager,
                                const TDisplayManProjectData& AProjectData, TModelComponentSet /*AStructureTypes*/) {
  // Must come before InitializeDefaults and Assign, since both create a flag manager for the 2D or
  // 3D kind that is derived from this field.
  FProjectType = AProjectData.ProjectType;
  InitializeDefaults(AProjectData.CallType, AProjectData.MeshDiagonal, AProjectData.PresentationLengthUnitCoefficient);
  if (ADisplayManager) Assign(*ADisplayManager);
  // Assigned directly and not through SetDisplayType, so the item's flag overrides are not applied
  // and a copied state parameter index survives.
  if (ADisplayType) FDisplayType->Assign(*ADisplayType);
  UpdateIsDeformedMesh();
  FMaxDisplayedValue = 0;
  FMinDisplayedValue = 0;
  SetMeshDiagonal(AProjectData.MeshDiagonal, AProjectData.PresentationLengthUnitCoefficient);
  // The lookups replace those that Assign took from the other manager, which may point into
  // another data model.
  FStateParamInfoGetter = AProjectData.GetStateParameterData;
  FCalcParamInfoGetter = AProjectData.GetCalcParameterData;
  UpdateLoads(AProjectData.MagnitudeExtents);
  FIsContourTypePresent = AProjectData.IsContourTypePresent;
  // From here on the settings are reset even when a manager was copied: a scan line or explode
  // factor of the source does not carry over.
  FScanLineType = TScanLineType::sltOFF;
  FScanlineLabel = true;
  FExplodeFactor = 1;
  FUserScanline = std::make_unique<TDataPointList>();
  FShouldShowInactiveSafetyClusters = true;
}

// Creates the owned objects that the other methods use without a null test, so it has to run
// before any of them. FProjectType must already be set, because the flag manager is chosen by it.
void TDisplayManager::InitializeDefaults(TCallType ACallType, double AMeshDiagonalInStorageUnits,
                                         double APresentationLengthUnitCoefficient) {
  FCallType = ACallType;
  FMinMaxLocked = false;
  FSoilTransparent = false;
  FContourTransparent = false;
  FStateParameterIndex = -1;
  FColorScheme = kDefaultColorScheme;
  FChangedDisplaySettings = true;
  FDisplayType = std::make_unique<TDisplayReportInformation>();
  FPlotType = ptNone;
  FPlotTypeSet = {};
  FScaleFactors =
      std::make_unique<TScaleFactorManager>(AMeshDiagonalInStorageUnits, APresentationLengthUnitCoefficient);
  SetFlagManager(CreateFlagManager(ACallType, Is3DProjectType(FProjectType)));
  FLegendData = std::make_unique<TLegendData>();
  ResetMinMaxValues();
  FScanLineType = TScanLineType::sltOFF;
  FScanlineLabel = true;
  FUseSmoothing = true;
  FIgnoreDiscontinuties = false;
  FNodeSelection = false;
  FStructureTypes = {};
  // The user's last choice of the hint box; off without one.
  FShowHintBox = false;
  TRegistry registry(true);
  // This is the value that WriteToRegistry stores, so a new view starts with the hint box as it
  // was last saved.
  if (registry.OpenKeyReadOnly(TGlobalGUIDefinitionsRegistry::GetViewSettingsKey())) {
    try {
      if (registry.ValueExists("HintBox")) FShowHintBox = registry.ReadBool("HintBox");
    } catch (const Exception&) {
      // A value of another type counts as missing.
    }
  }
}

// Flag managers are replaced as a whole by Assign. Installing the forwarding handler here each
// time means that listeners registered with FOnFlagChanged keep hearing of changes without knowing
// about the replacement.
void TDisplayManager::SetFlagManager(std::unique_ptr<TFlagManager> AFlagManager) {
  FFlagManager = std::move(AFlagManager);
  FFlagManager->SetOnChange([this](TObject*) { FOnFlagChanged.Notify(); });
}

// The result is cached, so this must run again after each change of FDisplayType; Construct and
// SetDisplayType do so. A deformed mesh is an image item with a vector whose leading contour type
// is ctUtot.
void TDisplayManager::UpdateIsDeformedMesh() {
  FIsDeformedMesh = FDisplayType->IsImage() && FDisplayType->FHasVector && LeadingContourType() == ctUtot;
}

// A null pointer is ignored. A real change discards what belonged to the old result: the range,
// the scan line and the legend settings. Code that wants to keep or restore one of these must set
// it after this call, as Assign and LoadFromXML do.
void TDisplayManager::SetDisplayType(const TReportInformation* AValue) {
  if (!AValue) return;
  const bool parameterItem = IsParameterItem(*AValue);
  // A parameter item is never skipped as equal: the same item can stand for another parameter once
  // the index changes, and the range and legend of the previous parameter would then remain.
  if (FDisplayType->IsEqual(AValue) && !parameterItem) return;
  // Tests the outgoing type, so it has to come before the assignment. It clears the connectivity
  // factor that was set when the plastic point type was entered.
  if (FDisplayType->HasPlasticPoints()) FScaleFactors->SetAutoScaleFactor(TScaleGroup::sgConnectivityPlot, 0);
  FDisplayType->Assign(*AValue);
  // Reads the overrides from FDisplayType, so the new item must already be assigned.
  ApplyFlagOverrides();
  // For a parameter item the index is left to the caller; for any other result -1 marks that no
  // parameter is chosen.
  if (!parameterItem) FStateParameterIndex = -1;
  FChangedDisplaySettings = true;
  FScanLineType = TScanLineType::sltOFF;
  FLegendData->ResetSettings();
  // Temperatures keep their colours whatever the sign of the larger extreme;
  // every other result gets the legend's usual orientation back.
  FLegendData->SetIsLargestSignalValueUp(!(FDisplayType->IsImage() && LeadingContourType() == ctTemperature));
  ResetMinMaxValues();
  UpdateIsDeformedMesh();
  // SetMinMaxValues leaves the automatic scale factor alone for types with plastic points, so it
  // is set here on entry.
  if (FDisplayType->HasPlasticPoints())
    FScaleFactors->SetScaleFactorOfType(TScaleGroup::sgConnectivityPlot, TScalingType::stAutoScaling, 0);
}

void TDisplayManager::ApplyFlagOverrides() {
  if (!FDisplayType->IsImage() || !FFlagManager) return;
  // Enabled flags are added first and disabled ones removed after, so a flag named in both sets
  // ends up off. With flags {1, 2}, enabled {3} and disabled {2} the result is {1, 3}; flags in
  // neither set keep the user's choice.
  FFlagManager->SetGeometryFlags((FFlagManager->GeometryFlags() | FDisplayType->FEnabledGeometryFlags) -
                                 FDisplayType->FDisabledGeometryFlags);
  FFlagManager->SetViewFlags((FFlagManager->ViewFlags() | FDisplayType->FEnabledViewFlags) -
                             FDisplayType->FDisabledViewFlags);
}

// Takes over the extremes of the result as now drawn and passes them on to the scale factor and
// the legend, unless the view is locked. The locations are stored even when the values turn out
// unchanged, and they cause no notification by themselves.
void TDisplayManager::SetMinMaxValues(double AMinValue, double AMaxValue, std::int32_t AMinMeshPoint,
                                      std::int32_t AMaxMeshPoint, std::int32_t AMinElement, std::int32_t AMaxElement,
                                      TMeshPointType AMinMeshPointType, TMeshPointType AMaxMeshPointType) {
  // The extremes may lie at other mesh points with the same values (another step,
  // another filter): the points always follow the latest range, each with its kind.
  FMeshPointNumberMinValue = AMinMeshPoint;
  FMeshPointNumberMaxValue = AMaxMeshPoint;
  FElementNumberMinValue = AMinElement;
  FElementNumberMaxValue = AMaxElement;
  FMeshPointTypeMin = AMinMeshPointType;
  FMeshPointTypeMax = AMaxMeshPointType;
  if (AMaxValue == FMaxDisplayedValue && AMinValue == FMinDisplayedValue) return;
  // ResetMinMaxValues leaves a minimum above the maximum as its mark for "no range". This has to
  // be tested before the new values overwrite it. It lets a locked view still pick up a first
  // scale factor.
  const bool noRangeYet = FMinDisplayedValue > FMaxDisplayedValue;
  FMaxDisplayedValue = AMaxValue;
  FMinDisplayedValue = AMinValue;

  if (!FMinMaxLocked || noRangeYet) {
    if (!FDisplayType->HasPlasticPoints()) {
      // The span counts as well as the two extremes, which matters when they differ in sign: -3
      // and 2 give max(2, 3, 5) = 5, while 1 and 4 give max(4, 1, 3) = 4.
      const double largest = std::max({std::fabs(FMaxDisplayedValue), std::fabs(FMinDisplayedValue),
                                       std::fabs(FMaxDisplayedValue - FMinDisplayedValue)});
      FScaleFactors->SetAutoScaleFactor(GetScaleGroup(), largest);
    }
    double fixedMinimum = 0, fixedMaximum = 0;
    bool hasFixedMinimum = false, hasFixedMaximum = false;
    // Some contour types prescribe one or both ends of their range. Items that are no image report
    // neither, and the four calls below then also clear the limits left by the previous result.
    if (FDisplayType->IsImage()) {
      hasFixedMinimum = GetContourTypeFixedMinimum(LeadingContourType(), fixedMinimum);
      hasFixedMaximum = GetContourTypeFixedMaximum(LeadingContourType(), fixedMaximum);
    }
    FLegendData->SetHasFixedMin(hasFixedMinimum);
    FLegendData->SetFixedMinValue(fixedMinimum);
    FLegendData->SetHasFixedMax(hasFixedMaximum);
    FLegendData->SetFixedMaxValue(fixedMaximum);
    // Here the view is either unlocked or had no range yet. A locked view whose legend already
    // holds a valid range keeps that legend range; a locked view without one takes over the
    // displayed values.
    if (!FMinMaxLocked || !FLegendData->HasValidRange(false))
      FLegendData->SetMinMaxValues(FMinDisplayedValue, FMaxDisplayedValue);
  }
  // Sent for a locked view too, because the displayed extremes have changed even though the legend
  // and scale may not have.
  FOnMinMaxChanged.Notify();
}

// Sets an inverted range, minimum above maximum, so that the next SetMinMaxValues recognises that
// there was none. The mesh point and element numbers become -1, for no location. Listeners are
// told, so they may be called while a change of display type is still under way.
void TDisplayManager::ResetMinMaxValues() {
  FMaxDisplayedValue = -kNoRange;
  FMinDisplayedValue = kNoRange;
  FMeshPointNumberMinValue = -1;
  FMeshPointNumberMaxValue = -1;
  FElementNumberMinValue = -1;
  FElementNumberMaxValue = -1;
  FOnMinMaxChanged.Notify();
}

// Copies the settings of another manager, while the project type and the owned legend object stay
// this manager's own. Assigning a manager to itself does nothing.
void TDisplayManager::Assign(const TDisplayManager& ADisplayManager) {
  if (&ADisplayManager == this) return;
  const TDisplayManager& source = ADisplayManager;
  FCallType = source.FCallType;
  // Must come before the copies below: it resets the parameter index, range, scan line and legend
  // settings, which are then filled from the source. Placed later, it would wipe the copied
  // values.
  SetDisplayType(source.FDisplayType.get());
  FStateParameterIndex = source.FStateParameterIndex;
  FScaleFactors->Assign(*source.FScaleFactors);
  // The flags are copied into a new manager made for the copied call type and this view's own 2D
  // or 3D kind. It goes through SetFlagManager so that change notifications are connected again.
  std::unique_ptr<TFlagManager> flags = CreateFlagManager(FCallType, Is3DProjectType(FProjectType));
  flags->Assign(*source.FFlagManager);
  SetFlagManager(std::move(flags));
  FColorScheme = source.FColorScheme;
  FPlotType = source.FPlotType;
  FPlotTypeSet = source.FPlotTypeSet;
  FMaxDisplayedValue = source.FMaxDisplayedValue;
  FMinDisplayedValue = source.FMinDisplayedValue;
  FMeshPointNumberMinValue = source.FMeshPointNumberMinValue;
  FMeshPointNumberMaxValue = source.FMeshPointNumberMaxValue;
  FMeshPointTypeMin = source.FMeshPointTypeMin;
  FMeshPointTypeMax = source.FMeshPointTypeMax;
  FElementNumberMinValue = source.FElementNumberMinValue;
  FElementNumberMaxValue = source.FElementNumberMaxValue;
  FShowHintBox = source.FShowHintBox;
  FSoilTransparent = source.FSoilTransparent;
  FContourTransparent = source.FContourTransparent;
  FUseSmoothing = source.FUseSmoothing;
  FIgnoreDiscontinuties = source.FIgnoreDiscontinuties;
  FNodeSelection = source.FNodeSelection;
  FIsDeformedMesh = source.FIsDeformedMesh;
  FAllowScaledDeformedMesh = source.FAllowScaledDeformedMesh;
  FResultGridOffSet = source.FResultGridOffSet;
  FResultGridStep = source.FResultGridStep;
  FExplodeFactor = source.FExplodeFactor;
  FScanLineType = source.FScanLineType;
  FScanlineLabel = source.FScanlineLabel;
  // The copy may differ from what is on screen, so the view counts as changed whatever the
  // source's own state was.
  FChangedDisplaySettings = true;
  // Into this manager's own legend: the view's legend drawer (and whoever else asked for
  // LegendData()) keeps its address. Its fixed range starts cleared, as a new legend's would:
  // the legend's Assign leaves that range alone.
  FLegendData->SetHasFixedMin(false);
  FLegendData->SetFixedMinValue(0);
  FLegendData->SetHasFixedMax(false);
  FLegendData->SetFixedMaxValue(0);
  FLegendData->Assign(*source.FLegendData);
  FStructureTypes = source.FStructureTypes;
  FStateParamInfoGetter = source.FStateParamInfoGetter;
  FCalcParamInfoGetter = source.FCalcParamInfoGetter;
  FShouldShowInactiveSafetyClusters = source.FShouldShowInactiveSafetyClusters;
}

// The scaling methods without a group in their name all act on the group of the current display
// type. The same call therefore addresses another factor after SetDisplayType has switched to a
// type of another group.
TScaleGroup TDisplayManager::GetScaleGroup() const { return FDisplayType->FScaleGroup; }

TScaleGroupArray TDisplayManager::GetDefaultScaleGroups() const {
  return {TScaleGroup::sgConnectivityPlot, TScaleGroup::sgLocalAxes};
}

void TDisplayManager::SetScalingType(TScalingType AValue) { FScaleFactors->SetScalingType(GetScaleGroup(), AValue); }

// Switches the current group to manual scaling along with setting the factor. While the minimum
// and maximum are locked the call has no effect.
void TDisplayManager::SetManualScaleFactor(double AManualScaleFactor) {
  if (FMinMaxLocked) return;
  FScaleFactors->SetScaleFactorOfType(GetScaleGroup(), TScalingType::stManualScaling, AManualScaleFactor);
}

void TDisplayManager::SetMeshDiagonal(double AMeshDiagonal, double APresentationLengthUnitCoefficient) {
  FScaleFactors->SetMeshDiagonal(AMeshDiagonal, APresentationLengthUnitCoefficient);
}

// The sgForcesForce group is refused outright; for the other groups the scale factors decide by
// the display type.
bool TDisplayManager::IsTrueScalingPossible() const {
  if (GetScaleGroup() == TScaleGroup::sgForcesForce) return false;
  return FScaleFactors->IsTrueScalingPossible(*FDisplayType);
}

TScalingType TDisplayManager::GetScaleType() const { return FScaleFactors->GetScalingType(GetScaleGroup()); }
double TDisplayManager::GetScaleFactor() const { return FScaleFactors->GetScaleFactor(GetScaleGroup()); }

double TDisplayManager::ScaleUsingStorageMeshDistance(double AValue) const {
  return FScaleFactors->ScaleUsingStorageMeshDistance(GetScaleGroup(), AValue);
}

TQvxPointRec TDisplayManager::ScaleUsingStorageMeshDistance(const TQvxPointRec& AVector) const {
  return FScaleFactors->ScaleUsingStorageMeshDistance(GetScaleGroup(), AVector);
}

// Uses the deformation group whatever result is displayed, unlike the general overloads above. The
// connectivity versions below are tied to their own group in the same way.
TQvxPointRec TDisplayManager::ScaleDeformationUsingStorageMeshDistance(const TQvxPointRec& AVector) const {
  return FScaleFactors->ScaleUsingStorageMeshDistance(TScaleGroup::sgDeformation, AVector);
}

double TDisplayManager::ScaleConnectivityDistUsingStorageMeshDistance(double AValue) const {
  return FScaleFactors->ScaleUsingStorageMeshDistance(TScaleGroup::sgConnectivityPlot, AValue);
}

TQvxPointRec TDisplayManager::ScaleConnectivityVector(const TQvxPointRec& AVector) const {
  return FScaleFactors->ScaleVector(TScaleGroup::sgConnectivityPlot, AVector);
}

// For the two discontinuity structure types an offset of 2 becomes 1 when multiplied by this
// coefficient; other types keep the full offset.
double TDisplayManager::GetConnectivityOffsetCoefficient(TStructureType AStructureType) {
  return AStructureType == TStructureType::fsDiscontinuity2D || AStructureType == TStructureType::fsDiscontinuity3D
             ? 0.5
             : 1.0;
}

// Gives each kind of load an automatic factor that is the reciprocal of its largest magnitude. A
// largest point load of 50 gives about 1/50 = 0.02, so that load is scaled to a length of about 1.
// The added kLoadEpsilon keeps a maximum of 0 from dividing by zero.
void TDisplayManager::UpdateLoads(const TMagnitudeExtents& AMagnitudeExtents) {
  const struct {
    TScaleGroup Group;
    TMagnitudeType Magnitude;
  } loads[] = {{TScaleGroup::sgLoadPoint, TMagnitudeType::mtPointLoad},
               {TScaleGroup::sgLoadLine, TMagnitudeType::mtLineLoad},
               {TScaleGroup::sgLoadArea, TMagnitudeType::mtAreaLoad},
               {TScaleGroup::sgWaterLoad, TMagnitudeType::mtWaterLoad},
               {TScaleGroup::sgPrescDispl, TMagnitudeType::mtPrescDispl},
               {TScaleGroup::sgReactionForce, TMagnitudeType::mtReactionForce},
               {TScaleGroup::sgBendingMomentX, TMagnitudeType::mtBendingMomentX},
               {TScaleGroup::sgBendingMomentY, TMagnitudeType::mtBendingMomentY},
               {TScaleGroup::sgBendingMomentZ, TMagnitudeType::mtBendingMomentZ}};
  for (const auto& load : loads)
    FScaleFactors->SetScaleFactorOfType(load.Group, TScalingType::stAutoScaling,
                                        1.0 / (AMagnitudeExtents.GetMaximum(load.Magnitude) + kLoadEpsilon));
}

TGeometryFlagSet TDisplayManager::DisplayedPlasticPoints() const {
  return FFlagManager->GeometryFlags() & PlasticPointGeometryFlags();
}

// Replaces just the plastic point part of the geometry flags. Other flags present in the argument
// are masked out, and the view's other geometry flags stay as they are.
void TDisplayManager::SetDisplayedPlasticPoints(const TGeometryFlagSet& AValue) {
  FFlagManager->SetGeometryFlags((FFlagManager->GeometryFlags() - PlasticPointGeometryFlags()) |
                                 (AValue & PlasticPointGeometryFlags()));
}

bool TDisplayManager::IsTotalDeformation() const {
  const TContourType leading = LeadingContourType();
  return leading == ctUtot || leading == ctdUtot || leading == ctPUtot;
}

// A view without a contour type counts as total displacement too, so ctNone answers true here but
// false in IsTotalDeformation.
bool TDisplayManager::IsTotalDisplacement() const {
  const TContourType leading = LeadingContourType();
  return InRange(leading, ctUx, ctUtot) || leading == ctNone;
}

bool TDisplayManager::IsIncrementalDisplacement() const { return InRange(LeadingContourType(), ctdUx, ctdUtot); }
bool TDisplayManager::IsLocalDisplacement() const { return InRange(LeadingContourType(), ctU1, ctPU3); }
bool TDisplayManager::IsDisplacement() const { return IsDisplacementContourType(LeadingContourType()); }

// Principal results do not lie together in the enumeration, hence three ranges and one single
// type. A new principal contour type outside them has to be added here.
bool TDisplayManager::IsPrincipalDirections() const {
  const TContourType leading = LeadingContourType();
  return InRange(leading, ctEps1, ctPEps3) || leading == ctPhasePrincipalStrain ||
         InRange(leading, ctSigmaTotal1, ctPrincipalTotalStress) ||
         InRange(leading, ctTotPrincipalStrain, ctSigmaEffective3);
}

bool TDisplayManager::IsConnectivityPlot() const { return FDisplayType->HasVector() && LeadingContourType() == ctCUx; }

// Either the plot type or the contour type is enough.
bool TDisplayManager::IsPlasticPointsPlot() const {
  return FPlotType == ptPlasticPoints || IsPlasticPointContourType(LeadingContourType());
}

// This query and the ones that follow compare the quantity kind found in the contour type table,
// so a new contour type is covered as soon as its table entry is right.
bool TDisplayManager::IsVelocity() const { return KindOf(LeadingContourType()) == qtdmVelocity; }
bool TDisplayManager::IsDeformation() const { return KindOf(LeadingContourType()) == qtdmDeformation; }
bool TDisplayManager::IsStrain() const { return KindOf(LeadingContourType()) == qtdmStrain; }
// Relative stress is included, so a result for which IsRelativeShearStress is true is a stress as
// well.
bool TDisplayManager::IsStress() const {
  const TQuantityType_DataModel kind = KindOf(LeadingContourType());
  return kind == qtdmStress || kind == qtdmRelativeStress;
}
bool TDisplayManager::IsRelativeShearStress() const { return KindOf(LeadingContourType()) == qtdmRelativeStress; }
bool TDisplayManager::IsLinearMoment() const { return KindOf(LeadingContourType()) == qtdmLinearMoment; }
bool TDisplayManager::IsPlaneMoment() const { return KindOf(LeadingContourType()) == qtdmPlaneMoment; }
bool TDisplayManager::IsForce() const { return KindOf(LeadingContourType()) == qtdmForce; }
bool TDisplayManager::IsLinearForce() const { return KindOf(LeadingContourType()) == qtdmLinearForce; }
bool TDisplayManager::IsWaterFlow() const {
  const TQuantityType_DataModel kind = KindOf(LeadingContourType());
  return kind == qtdmFlowField || kind == qtdmTotalDischarge || kind == qtdmFlowRatePerLength;
}

// The lists do not overlap, so their order does not matter. A plot type that is in none of them,
// such as ptNodeArrows, falls through to the distance legend, and so does a new one until it is
// listed.
TLegendMode TDisplayManager::GetLegendMode() const {
  if (FPlotType == ptFilterShading) return TLegendMode::lmQuality;
  if (IsOneOf(FPlotType, {ptContourLines, ptShrinkContourLines})) return TLegendMode::lmLines;
  if (IsOneOf(FPlotType, {ptColorContourLines, ptIsoAreas, ptShrinkColorContourLines}))
    return TLegendMode::lmColorLines;
  if (IsOneOf(FPlotType, {ptShadings, ptGradient, ptStressPointColoring, ptShrinkShading, ptSoilFill,
                          ptGridPrincipalBoxes, ptGridGradientBoxes, ptGridGradientGlyphs, ptPrincipalDirections,
                          ptCenterPrincipalDirections, ptDistributionColor}))
    return TLegendMode::lmShading;
  if (IsOneOf(FPlotType, {ptGradientWithLines, ptSingleIsoArea})) return TLegendMode::lmShadingIso;
  return TLegendMode::lmDistance;
}

// The first matching branch decides which range test is used: the mesh quality and geometry
// contour types come before the plot type. The comparisons with >= and <= rely on the declaration
// order of the plot types.
bool TDisplayManager::CanDisplayLegend() const {
  const TContourType leading = LeadingContourType();
  bool result = false;
  if (InRange(leading, ctQualityLength, ctQualitySpheres) || leading == ctVolume || leading == ctArea ||
      leading == ctIsCurved || leading == ctCurvatureFactor || InRange(leading, ctQualityLinLength, ctQualitySICN)) {
    result = FLegendData->HasValidRange(false);
  } else if (IsOneOf(FPlotType, {ptContourLines, ptColorContourLines})) {
    result = FLegendData->HasValidRange(false);
  } else if ((FPlotType >= ptShadings && FPlotType <= ptGradientWithLines) ||
             (FPlotType >= ptStressPointColoring && FPlotType <= ptGridGradientBoxes) ||
             IsOneOf(FPlotType, {ptGridGradientGlyphs, ptSingleIsoArea, ptPrincipalDirections,
                                 ptCenterPrincipalDirections, ptDistributionColor})) {
    result = FLegendData->HasValidRange(true);
  }
  // In 2D projects these plot types get a legend even without a valid range, except for
  // connectivity plots. Contour lines are not in the list, so without a valid range they have no
  // legend in 2D either.
  if (!result && Is2DProjectType(FProjectType) &&
      IsOneOf(FPlotType, {ptNone, ptNodeArrows, ptDeformation, ptDistribution, ptDistributionOpen, ptGridGradientBoxes,
                          ptGridArrows, ptGridGradientGlyphs, ptGridDirGlyphs, ptStressPointArrows,
                          ptDistributionEnvelope, ptDistributionEnvelopeOpen}) &&
      !IsConnectivityPlot())
    result = true;
  return result;
}

bool TDisplayManager::CanDisplayScanline() const { return IsOneOf(FPlotType, {ptContourLines, ptColorContourLines}); }

// For state and calculated parameters the item's own description is too general, so the name is
// fetched from the data model through the lookup. Items that are no image have an empty title.
std::string TDisplayManager::GetTitle() const {
  if (!FDisplayType->IsImage()) return "";
  std::string title = FDisplayType->DescriptionWithUnits();
  const TContourType leading = LeadingContourType();
  if (leading == ctStateParameter) {
    if (FStateParamInfoGetter) {
      TStateParameterRec parameter;
      TQuantityType_DataModel kind = qtdmUndefined;
      FStateParamInfoGetter(FStateParameterIndex, parameter, kind);
      title = parameter.Name;
    } else {
      // Without a lookup the parameter is numbered. The index counts from 0 and the title from 1,
      // so index 2 gives the description followed by 3.
      title = FDisplayType->FDescription + " " + IntToStr(FStateParameterIndex + 1);
    }
  } else if (leading == ctCalcParameter) {
    if (FCalcParamInfoGetter) {
      std::string name, quantity;
      TQuantityType_DataModel kind = qtdmUndefined;
      FCalcParamInfoGetter(FStateParameterIndex, name, quantity, kind);
      title = name;
    } else {
      title = FDisplayType->FDescription + " " + IntToStr(FStateParameterIndex + 1);
    }
  }
  // An envelope needs two more scalars after the leading one, at positions 1 and 2, and both must
  // be envelope types. The count is tested first so that these positions exist.
  if (IsOneOf(FPlotType, {ptDistributionEnvelope, ptDistributionEnvelopeOpen}) && FDisplayType->ScalarCount() > 2 &&
      IsEnvelopeContourType(FDisplayType->GetScalarContour(1)) &&
      IsEnvelopeContourType(FDisplayType->GetScalarContour(2)))
    title = Format(TranslateText("Envelope of %s"), {title});
  return title;
}

// Each call moves the factor one step, and after the last step it returns to 1. Exploding outward
// from 1 runs 1.25, 1.5, 2, 1; exploding inward runs 2, 1.5, 1.25, 1. Imploding outward runs 0.75,
// 0.5, 0.25, 1, and inward the reverse.
void TDisplayManager::Explode(TExplodeType AExplodeType, TExplodeDir AExplodeDir) {
  static constexpr double kExplodeSteps[] = {1.25, 1.5, 2};
  static constexpr double kImplodeSteps[] = {0.75, 0.5, 0.25};
  const bool explode = AExplodeType == TExplodeType::exExplode;
  const bool outward = AExplodeDir == TExplodeDir::exOut;
  const double* steps = explode ? kExplodeSteps : kImplodeSteps;
  // Going out walks the steps forward from the first, going in backward from the last.
  const double first = outward ? steps[0] : steps[2];
  // A factor on the other side of 1 also counts as the start: exploding outward from an imploded
  // 0.5 goes straight to 1.25.
  const bool atStart = explode ? FExplodeFactor <= 1 : FExplodeFactor >= 1;
  if (atStart) {
    FExplodeFactor = first;
    return;
  }
  for (int i = 0; i < 3; ++i) {
    // The exact comparison works because the factors come from these tables and are all exactly
    // representable in binary.
    if (FExplodeFactor != steps[i]) continue;
    const int next = outward ? i + 1 : i - 1;
    FExplodeFactor = next >= 0 && next < 3 ? steps[next] : 1;
    return;
  }
  // Reached when the factor is on the right side of 1 but not in the table, as one loaded from a
  // file can be: exploding from 1.3 gives 1.
  FExplodeFactor = 1;
}

bool TDisplayManager::DoExplode() const { return std::fabs(FExplodeFactor - 1) > kExplodeTolerance; }

TSmoothingType TDisplayManager::SmoothingType() const {
  return SmoothingTypeFromFlags(FUseSmoothing, FIgnoreDiscontinuties);
}

// Setting the value already held does not mark the view as changed. The next three setters keep
// the same rule, while SetPlotType marks a change every time.
void TDisplayManager::SetSoilTransparent(bool AValue) {
  if (AValue == FSoilTransparent) return;
  FSoilTransparent = AValue;
  FChangedDisplaySettings = true;
}

void TDisplayManager::SetContourTransparent(bool AValue) {
  if (AValue == FContourTransparent) return;
  FContourTransparent = AValue;
  FChangedDisplaySettings = true;
}

void TDisplayManager::SetColorScheme(std::int32_t AValue) {
  if (AValue == FColorScheme) return;
  FColorScheme = AValue;
  FChangedDisplaySettings = true;
}

void TDisplayManager::SetNodeSelection(bool AValue) {
  if (AValue == FNodeSelection) return;
  FNodeSelection = AValue;
  FChangedDisplaySettings = true;
}

void TDisplayManager::SetPlotType(TPlotType AValue) {
  FPlotType = AValue;
  FChangedDisplaySettings = true;
}

// The legend and the flag manager keep change marks of their own, so a change made directly on
// them is noticed without passing through this class.
bool TDisplayManager::ChangedDisplaySettings() const {
  return FChangedDisplaySettings || FLegendData->Changed() || FFlagManager->Changed();
}

// Clearing reaches the legend and the flags, since otherwise ChangedDisplaySettings would go on
// answering true. Setting touches just the manager's own mark.
void TDisplayManager::SetChangedDisplaySettings(bool AValue) {
  FChangedDisplaySettings = AValue;
  if (!AValue) {
    FLegendData->SetChanged(false);
    FFlagManager->SetChanged(false);
  }
}

// Keeps the current plot type if it is allowed. Otherwise it tries the preferred one, then
// ptDistribution, then ptDistributionPlane. The allowed set is remembered in FPlotTypeSet even
// when the choice does not change.
void TDisplayManager::SelectPlotType(TPlotTypes APlotTypes, TPlotType APreferredPlotType) {
  FPlotTypeSet = APlotTypes;
  TPlotType result = FPlotType;
  if (!APlotTypes.Contains(result)) {
    if (APlotTypes.Contains(APreferredPlotType)) result = APreferredPlotType;
    else if (APlotTypes.Contains(ptDistribution)) result = ptDistribution;
    else if (APlotTypes.Contains(ptDistributionPlane)) result = ptDistributionPlane;
    else result = ptNone;
  }
  // When none of these fits but something is allowed, the allowed type declared first is taken.
  // For the set {ptShadings, ptGradient}, with neither current nor preferred, that is whichever of
  // the two has the lower ordinal. Only an empty set always ends in ptNone.
  if (!APlotTypes.Empty() && result == ptNone)
    for (std::size_t i = 0; i < EnumCount<TPlotType>(); ++i)
      if (APlotTypes.Contains(static_cast<TPlotType>(i))) {
        result = static_cast<TPlotType>(i);
        break;
      }
  if (result != FPlotType) {
    FPlotType = result;
    FChangedDisplaySettings = true;
  }
}

// Answers false only when the lookup exists and says that the leading contour type is absent. An
// item that is no image or has no scalar, or a view without results, cannot be checked and counts
// as present.
bool TDisplayManager::HoldsLeadingResult(const TReportInformation& AItem) const {
  return !AItem.IsImage() || !AItem.HasScalar() || !FIsContourTypePresent ||
         FIsContourTypePresent(AItem.GetLeadingContourType());
}

TPlotTypes TDisplayManager::FilterEnvelopePlotTypes(TPlotTypes APlotTypes) const {
  if (!APlotTypes.Contains(ptDistributionEnvelope) && !APlotTypes.Contains(ptDistributionEnvelopeOpen))
    return APlotTypes;
  // The envelope types stay when the item has exactly three scalars and at least one of the two
  // after the leading one has results. Otherwise just these two plot types are taken out and the
  // rest of the set is returned unchanged.
  const bool envelope = FDisplayType->IsImage() && FDisplayType->ScalarCount() == 3 &&
                        (IsContourTypePresent(FDisplayType->GetScalarContour(1)) ||
                         IsContourTypePresent(FDisplayType->GetScalarContour(2)));
  if (envelope) return APlotTypes;
  return APlotTypes - TPlotTypes{ptDistributionEnvelope, ptDistributionEnvelopeOpen};
}

// The element names must match those in ReadSettings. The call, plot and scan line types are
// stored as ordinals, so reordering those enumerations would change the meaning of saved files.
// The display type is stored by its ID, which ReadSettings looks up in the catalogue.
void TDisplayManager::SaveToXML(pugi::xml_node& ARoot) const {
  pugi::xml_node node = AddXmlElement(ARoot, "DisplayManager");
  WriteXmlInteger(node, "CallType", static_cast<std::int64_t>(FCallType));
  WriteXmlBoolean(node, "SoilTransparent", FSoilTransparent);
  WriteXmlBoolean(node, "ContourTransparent", FContourTransparent);
  WriteXmlBoolean(node, "SmoothMode", FUseSmoothing);
  WriteXmlInteger(node, "DisplayType", FDisplayType->FID);
  WriteXmlInteger(node, "StateParameterIndex", FStateParameterIndex);
  WriteXmlInteger(node, "ColorScheme", FColorScheme);
  WriteXmlInteger(node, "PlotType", static_cast<std::int64_t>(FPlotType));
  pugi::xml_node structures = AddXmlElement(node, "Structures");
  FStructureTypes.ForEach([&](TModelComponentType AComponent) {
    // A component without a display name is left out, because ReadStructures does not look for it
    // either.
    if (!ModelComponentNames()[AComponent].empty()) AddXmlElement(structures, EnumName(AComponent));
  });
  WriteXmlBoolean(node, "DeformedResultView", FDeformedResultView);
  WritePoint(node, "ResultGridOffSet", FResultGridOffSet);
  WritePoint(node, "ResultGridStep", FResultGridStep);
  WriteXmlInteger(node, "ScanLineType", static_cast<std::int64_t>(FScanLineType));
  WriteXmlBoolean(node, "ScanlineLabel", FScanlineLabel);
  WriteXmlDouble(node, "ExplodeFactor", FExplodeFactor);
  FScaleFactors->SaveToXML(node);
  FFlagManager->SaveToXML(node);
  FLegendData->SaveToXML(node);
  WriteXmlBoolean(node, "ShouldShowInactiveSafetyClusters", FShouldShowInactiveSafetyClusters);
  SaveAdditionalToXML(node);
}

// A document without a "DisplayManager" element leaves the manager as it is.
void TDisplayManager::LoadFromXML(const pugi::xml_node& ARoot) {
  const pugi::xml_node node = FindXmlElement(ARoot, "DisplayManager");
  if (!node) return;
  // Everything is read and checked first, the owned objects on scratch copies, so
  // that a malformed file raises before anything has changed.
  const TDisplayManagerSettings settings = ReadSettings(node, FResultGridOffSet, FResultGridStep);
  {
    // The scale values of this scratch object do not matter: it exists only so that a malformed
    // scaling section raises here, and it is dropped at the end of the block.
    TScaleFactorManager scaling(1, 1);
    scaling.LoadFromXML(node);
    // The file's call type must be one the view's flags know (copies and reloads make flags of it).
    std::unique_ptr<TFlagManager> flags =
        CreateFlagManager(settings.CallType.value_or(FCallType), Is3DProjectType(FProjectType));
    flags->LoadFromXML(node);
    TLegendData legend;
    legend.LoadFromXML(node);
    CheckAdditionalXML(node);
  }

  if (settings.CallType) FCallType = *settings.CallType;
  if (settings.SoilTransparent) FSoilTransparent = *settings.SoilTransparent;
  if (settings.ContourTransparent) FContourTransparent = *settings.ContourTransparent;
  if (settings.SmoothMode) FUseSmoothing = *settings.SmoothMode;
  // Comes before the other result settings because it resets the parameter index, scan line,
  // legend settings and range, and may override flags. The values from the file follow and so have
  // the last word.
  if (settings.DisplayType) SetDisplayType(settings.DisplayType);
  if (settings.StateParameterIndex) FStateParameterIndex = *settings.StateParameterIndex;
  if (settings.ColorScheme) FColorScheme = *settings.ColorScheme;
  if (settings.PlotType) FPlotType = *settings.PlotType;
  // A file with no structure information clears the set instead of keeping the present one.
  FStructureTypes = settings.StructureTypes.value_or(TModelComponentSet{});
  if (settings.DeformedResultView) FDeformedResultView = *settings.DeformedResultView;
  if (settings.ResultGridOffSet) FResultGridOffSet = *settings.ResultGridOffSet;
  if (settings.ResultGridStep) FResultGridStep = *settings.ResultGridStep;
  FScanLineType = settings.ScanLineType;
  FScanlineLabel = settings.ScanlineLabel;
  FExplodeFactor = settings.ExplodeFactor;
  // The owned objects are now loaded for real, from the node the scratch copies have already read.
  // Coming after SetDisplayType, the saved flags and legend settings replace those it reset or
  // overrode.
  FScaleFactors->LoadFromXML(node);
  FFlagManager->LoadFromXML(node);
  FLegendData->LoadFromXML(node);
  FShouldShowInactiveSafetyClusters = settings.ShouldShowInactiveSafetyClusters;
  LoadAdditionalFromXML(node);
}

// If the key cannot be opened the hint box choice is not stored, but the flag manager still writes
// its own settings.
void TDisplayManager::WriteToRegistry() const {
  TRegistry registry;
  if (registry.OpenKey(TGlobalGUIDefinitionsRegistry::GetViewSettingsKey(), true))
    registry.WriteBool("HintBox", FShowHintBox);
  FFlagManager->WriteToRegistry();
}

// These three do nothing here and mark the places for additional keys. A check that can fail
// belongs in CheckAdditionalXML, which LoadFromXML calls while nothing has changed yet;
// LoadAdditionalFromXML runs last, when the other settings are already in place.
void TDisplayManager::SaveAdditionalToXML(pugi::xml_node& /*ANode*/) const {}
void TDisplayManager::LoadAdditionalFromXML(const pugi::xml_node& /*ANode*/) {}
void TDisplayManager::CheckAdditionalXML(const pugi::xml_node& /*ANode*/) const {}

}  // namespace qvx
