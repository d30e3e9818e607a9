// What one view shows: the display type (a copy of the report item chosen from
// the report catalogue), the plot type and the plot types offered, the
// structures shown, transparency and smoothing switches, the scan line, the
// explode factor, the result grid, and the extremes of the data shown with the
// mesh points and elements where they lie. A display manager owns the view's
// scale factors, flags and legend, keeps them consistent when the display type
// or the data range changes, answers what kind of result is shown (a
// displacement, a stress, a force ...), derives the legend mode and the title,
// and saves all of it with the view ("DisplayManager" with "Scaling", "Flags"
// and "LegendData" inside).
//
// The concrete managers of the kinds of view (model, forces, structures, cross
// sections, structural forces) decide the flag manager and the plot types; they
// are made through Create, which runs the construction chain after the object
// exists, so that the kinds' own operations take part in it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/MulticastEvent.h"
#include "core/QvxPoint.h"
#include "model/MagnitudeExtents.h"
#include "model/datamodel/DataPoint.h"
#include "model/datamodel/SmoothingStrategy.h"
#include "project/GlobalDataModelDefinitions.h"
#include "project/ProjectEnvironmentDefinitions.h"
#include "runtime/Object.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/GlobalGUIDefinitions.h"
#include "visualization/core/GlobalVisualizationDefinitions.h"
#include "visualization/core/LegendData.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/ScaleFactorManager.h"

namespace pugi {
class xml_node;
}

namespace qvx {

class TVisualizationProject_Abstract;

#define QVX_EXPLODE_TYPE(X) X(exExplode) X(exImplode)
QVX_ENUM(TExplodeType, std::uint8_t, QVX_EXPLODE_TYPE)
#undef QVX_EXPLODE_TYPE
#define QVX_EXPLODE_DIR(X) X(exOut) X(exIn)
QVX_ENUM(TExplodeDir, std::uint8_t, QVX_EXPLODE_DIR)
#undef QVX_EXPLODE_DIR

// What a display manager needs of its project.
struct TDisplayManProjectData {
  TProjectType ProjectType = TProjectType::ptUndefined;
  TCallType CallType = TCallType::cltUndefined;
  double MeshDiagonal = 0;  // storage units
  double PresentationLengthUnitCoefficient = 0;
  TMagnitudeExtents MagnitudeExtents;
  bool UsesCamClayModel = false;
  bool UsesSofteningModel = false;
  bool UsesUserDefinedModel = false;
  TCrossSectionType CrossSectionType = TCrossSectionType::cstNone;
  TGetStateParamInfoFunction GetStateParameterData;
  TGetCalcParamInfoFunction GetCalcParameterData;
  TIsContourTypePresentFunction IsContourTypePresent;
};

// The four 2D project kinds (the flow-only kind is none of them).
bool Is2DProjectType(TProjectType AProjectType);
// The complete 3D project kinds, whose views get the 3D flag defaults.
bool Is3DProjectType(TProjectType AProjectType);

class TDisplayManager : public TObject {
public:
  // The pair of extremes that means "no range yet".
  static constexpr double kNoRange = 1e100;
  static constexpr std::int32_t kDefaultColorScheme = 2;
  // The explode factor counts as 1 within this.
  static constexpr double kExplodeTolerance = 1e-5;
  // Added to the largest load before its factor 1 / load is taken.
  static constexpr double kLoadEpsilon = 1e-10;

  // Makes a display manager of the kind T: constructs it, then runs the
  // construction chain (Construct) of the kind. ADisplayType, a display manager
  // to copy and the structure types may be null or empty.
  template <class T>
  static std::unique_ptr<T> Create(const TReportInformation* ADisplayType, const TDisplayManager* ADisplayManager,
                                   const TDisplayManProjectData& AProjectData,
                                   TModelComponentSet AStructureTypes = {}) {
    std::unique_ptr<T> manager(new T());
    static_cast<TDisplayManager*>(manager.get())
        ->Construct(ADisplayType, ADisplayManager, AProjectData, AStructureTypes);
    return manager;
  }

  ~TDisplayManager() override;
  TDisplayManager(const TDisplayManager&) = delete;
  TDisplayManager& operator=(const TDisplayManager&) = delete;

  std::string ClassName() const override { return "TDisplayManager"; }

  // What a display manager needs of the project.
  static TDisplayManProjectData FillDisplayManProjectData(const TVisualizationProject_Abstract& AProject,
                                                          TCrossSectionType ACrossSectionType);

  // --- Display type ---
  const TReportInformation& DisplayType() const { return *FDisplayType; }
  // Takes a copy of the item unless it is the one shown (the state- and
  // calculation-parameter items are always taken) and resets legend and range.
  virtual void SetDisplayType(const TReportInformation* AValue);
  // The display type's flag overrides on the flag manager (images only), no event.
  void ApplyFlagOverrides();
  virtual void Assign(const TDisplayManager& ADisplayManager);
  // The kind's plot types for the display type, and the plot type among them.
  virtual void SetPlotTypes() = 0;

  // --- Range ---
  void SetMinMaxValues(double AMinValue, double AMaxValue, std::int32_t AMinMeshPoint, std::int32_t AMaxMeshPoint,
                       std::int32_t AMinElement, std::int32_t AMaxElement, TMeshPointType AMinMeshPointType,
                       TMeshPointType AMaxMeshPointType);
  virtual void ResetMinMaxValues();
  bool HasMinMax() const { return FMaxDisplayedValue > FMinDisplayedValue; }
  void LockMinMax() { FMinMaxLocked = true; }
  void UnlockMinMax() { FMinMaxLocked = false; }

  // --- Scaling (the scale group of the display type unless named) ---
  virtual TScaleGroup GetScaleGroup() const;
  virtual TScaleGroupArray GetDefaultScaleGroups() const;
  void SetScalingType(TScalingType AValue);
  // Ignored while the legend is locked.
  void SetManualScaleFactor(double AManualScaleFactor);
  void SetMeshDiagonal(double AMeshDiagonal, double APresentationLengthUnitCoefficient);
  bool IsScalable() const { return true; }
  bool IsTrueScalingPossible() const;
  TScalingType GetScaleType() const;
  double GetScaleFactor() const;
  double ScaleUsingStorageMeshDistance(double AValue) const;
  TQvxPointRec ScaleUsingStorageMeshDistance(const TQvxPointRec& AVector) const;
  TQvxPointRec ScaleDeformationUsingStorageMeshDistance(const TQvxPointRec& AVector) const;
  double ScaleConnectivityDistUsingStorageMeshDistance(double AValue) const;
  TQvxPointRec ScaleConnectivityVector(const TQvxPointRec& AVector) const;
  static double GetConnectivityOffsetCoefficient(TStructureType AStructureType);
  // Each load group's automatic factor from the largest load of its kind.
  void UpdateLoads(const TMagnitudeExtents& AMagnitudeExtents);

  // --- Flags ---
  TMaterialInfoText GetMaterialInfoText() const { return FFlagManager->GetMaterialInfoText(); }
  TGeometryFlagSet DisplayedPlasticPoints() const;
  void SetDisplayedPlasticPoints(const TGeometryFlagSet& AValue);

  // --- Classification of the leading contour type (raise EReportException
  // "Information is only available for images." for a display type that is no image) ---
  bool IsTotalDeformation() const;
  bool IsTotalDisplacement() const;
  bool IsIncrementalDisplacement() const;
  bool IsLocalDisplacement() const;
  virtual bool IsDisplacement() const;
  bool IsPrincipalDirections() const;
  bool IsConnectivityPlot() const;
  bool IsPlasticPointsPlot() const;
  bool IsVelocity() const;
  bool IsDeformation() const;
  bool IsStrain() const;
  bool IsStress() const;
  bool IsRelativeShearStress() const;
  bool IsLinearMoment() const;
  bool IsPlaneMoment() const;
  bool IsForce() const;
  bool IsLinearForce() const;
  bool IsWaterFlow() const;
  bool IsDeformedMesh() const { return FIsDeformedMesh && FAllowScaledDeformedMesh; }
  void AllowScaledDeformedMesh(bool AValue) { FAllowScaledDeformedMesh = AValue; }

  // --- Presentation ---
  TLegendMode GetLegendMode() const;
  bool CanDisplayLegend() const;
  bool CanDisplayScanline() const;
  std::string GetTitle() const;
  void Explode(TExplodeType AExplodeType, TExplodeDir AExplodeDir);
  bool DoExplode() const;
  TSmoothingType SmoothingType() const;

  // --- Persistence ---
  void SaveToXML(pugi::xml_node& ARoot) const;
  // From "DisplayManager" anywhere below ARoot; nothing without it. A value that
  // is no value of its kind raises EConvertError naming the element, a display
  // type the catalogue does not know EArgumentOutOfRangeException with its ID;
  // either way nothing has changed.
  void LoadFromXML(const pugi::xml_node& ARoot);
  // "HintBox" under the view settings, then the flag manager's values.
  void WriteToRegistry() const;

  // --- Support of the kinds' SetPlotTypes ---
  // Stores the set and picks the plot type: the current one when offered, else
  // the preferred one, ptDistribution, ptDistributionPlane, else the first offered.
  void SelectPlotType(TPlotTypes APlotTypes, TPlotType APreferredPlotType);
  void SetAllowedPlotTypes(TPlotTypes APlotTypes, TPlotType ADefault) { SelectPlotType(APlotTypes, ADefault); }
  // Without both envelope plot types unless the display type has three scalar
  // contour types of which the second or the third is present in the results.
  TPlotTypes FilterEnvelopePlotTypes(TPlotTypes APlotTypes) const;

  // --- Properties ---
  TMulticastEventNoArgs& OnMinMaxChanged() { return FOnMinMaxChanged; }
  TMulticastEventNoArgs& OnFlagChanged() { return FOnFlagChanged; }
  bool SoilTransparent() const { return FSoilTransparent; }
  void SetSoilTransparent(bool AValue);
  bool ContourTransparent() const { return FContourTransparent; }
  void SetContourTransparent(bool AValue);
  bool DeformedResultView() const { return FDeformedResultView; }
  void SetDeformedResultView(bool AValue) { FDeformedResultView = AValue; }
  bool ShowHintBox() const { return FShowHintBox; }
  void SetShowHintBox(bool AValue) { FShowHintBox = AValue; }
  std::int32_t StateParameterIndex() const { return FStateParameterIndex; }
  void SetStateParameterIndex(std::int32_t AValue) { FStateParameterIndex = AValue; }
  TScaleFactorManager& ScaleFactors() const { return *FScaleFactors; }
  TFlagManager& FlagManager() const { return *FFlagManager; }
  TLegendData& LegendData() const { return *FLegendData; }
  std::int32_t ColorScheme() const { return FColorScheme; }
  void SetColorScheme(std::int32_t AValue);
  TPlotType PlotType() const { return FPlotType; }
  // Marks the display settings changed, also for the same plot type.
  void SetPlotType(TPlotType AValue);
  TPlotTypes PlotTypeSet() const { return FPlotTypeSet; }
  double MaxDisplayedValue() const { return FMaxDisplayedValue; }
  double MinDisplayedValue() const { return FMinDisplayedValue; }
  std::int32_t MeshPointNumberMinValue() const { return FMeshPointNumberMinValue; }
  std::int32_t MeshPointNumberMaxValue() const { return FMeshPointNumberMaxValue; }
  TMeshPointType MeshPointTypeMin() const { return FMeshPointTypeMin; }
  TMeshPointType MeshPointTypeMax() const { return FMeshPointTypeMax; }
  std::int32_t ElementNumberMinValue() const { return FElementNumberMinValue; }
  std::int32_t ElementNumberMaxValue() const { return FElementNumberMaxValue; }
  TDataPointList& UserScanline() const { return *FUserScanline; }
  // The own flag, the legend's or the flag manager's; clearing clears all three.
  bool ChangedDisplaySettings() const;
  void SetChangedDisplaySettings(bool AValue);
  bool UseSmoothing() const { return FUseSmoothing; }
  void SetUseSmoothing(bool AValue) { FUseSmoothing = AValue; }
  bool IgnoreTransitions() const { return FIgnoreDiscontinuties; }
  void SetIgnoreTransitions(bool AValue) { FIgnoreDiscontinuties = AValue; }
  bool NodeSelection() const { return FNodeSelection; }
  void SetNodeSelection(bool AValue);
  TScanLineType ScanLineType() const { return FScanLineType; }
  void SetScanLineType(TScanLineType AValue) { FScanLineType = AValue; }
  bool ScanlineLabel() const { return FScanlineLabel; }
  void SetScanlineLabel(bool AValue) { FScanlineLabel = AValue; }
  bool LegendLocked() const { return FMinMaxLocked; }
  const TQvxPointRec& ResultGridOffSet() const { return FResultGridOffSet; }
  void SetResultGridOffSet(const TQvxPointRec& AValue) { FResultGridOffSet = AValue; }
  const TQvxPointRec& ResultGridStep() const { return FResultGridStep; }
  void SetResultGridStep(const TQvxPointRec& AValue) { FResultGridStep = AValue; }
  double ExplodeFactor() const { return FExplodeFactor; }
  void SetExplodeFactor(double AValue) { FExplodeFactor = AValue; }
  const TGetStateParamInfoFunction& StateParamInfoGetter() const { return FStateParamInfoGetter; }
  void SetStateParamInfoGetter(TGetStateParamInfoFunction AValue) { FStateParamInfoGetter = std::move(AValue); }
  const TGetCalcParamInfoFunction& CalcParamInfoGetter() const { return FCalcParamInfoGetter; }
  void SetCalcParamInfoGetter(TGetCalcParamInfoFunction AValue) { FCalcParamInfoGetter = std::move(AValue); }
  TModelComponentSet StructureTypes() const { return FStructureTypes; }
  void SetStructureTypes(TModelComponentSet AValue) { FStructureTypes = AValue; }
  bool ShouldShowInactiveSafetyClusters() const { return FShouldShowInactiveSafetyClusters; }
  void SetShouldShowInactiveSafetyClusters(bool AValue) { FShouldShowInactiveSafetyClusters = AValue; }
  TProjectType ProjectType() const { return FProjectType; }
  TCallType CallType() const { return FCallType; }

protected:
  TDisplayManager() = default;

  // The construction chain (the kinds extend it).
  virtual void Construct(const TReportInformation* ADisplayType, const TDisplayManager* ADisplayManager,
                         const TDisplayManProjectData& AProjectData, TModelComponentSet AStructureTypes);
  virtual void InitializeDefaults(TCallType ACallType, double AMeshDiagonalInStorageUnits,
                                  double APresentationLengthUnitCoefficient);
  // The flag manager of the kind of view.
  virtual std::unique_ptr<TFlagManager> CreateFlagManager(TCallType ACallType, bool AIs3D) const = 0;
  // Last steps of saving and loading; empty here.
  virtual void SaveAdditionalToXML(pugi::xml_node& ANode) const;
  virtual void LoadAdditionalFromXML(const pugi::xml_node& ANode);
  // Raises for what LoadAdditionalFromXML would refuse, before loading changes anything; nothing here.
  virtual void CheckAdditionalXML(const pugi::xml_node& ANode) const;

  // The leading contour type of the display type; EReportException "Information is
  // only available for images." for a display type that is no image.
  TContourType LeadingContourType() const {
    FDisplayType->CheckIsImage();
    return FDisplayType->GetLeadingContourType();
  }
  bool DisplayTypeIs(const TReportInformation* AItem) const { return AItem && FDisplayType->IsEqual(AItem); }
  bool IsContourTypePresent(TContourType AContourType) const {
    return FIsContourTypePresent && FIsContourTypePresent(AContourType);
  }
  // Whether the step holds a picture's leading result (an item that is no picture holds it, and so does any where
  // the project's results do not tell which results the step holds).
  bool HoldsLeadingResult(const TReportInformation& AItem) const;
  void SetFlagManager(std::unique_ptr<TFlagManager> AFlagManager);
  void UpdateIsDeformedMesh();

  TMulticastEventNoArgs FOnMinMaxChanged{this};
  TMulticastEventNoArgs FOnFlagChanged{this};
  bool FMinMaxLocked = false;
  bool FSoilTransparent = false;
  bool FContourTransparent = false;
  bool FUseSmoothing = false;
  bool FIgnoreDiscontinuties = false;
  bool FNodeSelection = false;
  std::unique_ptr<TReportInformation> FDisplayType;
  TPlotTypes FPlotTypeSet;
  bool FDeformedResultView = false;
  TQvxPointRec FResultGridStep;
  TQvxPointRec FResultGridOffSet;
  std::unique_ptr<TDataPointList> FUserScanline;
  TScanLineType FScanLineType = TScanLineType::sltOFF;
  bool FScanlineLabel = false;
  double FExplodeFactor = 1;
  bool FShouldShowInactiveSafetyClusters = false;
  TPlotType FPlotType = TPlotType::ptNone;
  TProjectType FProjectType = TProjectType::ptUndefined;
  TCallType FCallType = TCallType::cltUndefined;
  bool FShowHintBox = false;
  std::int32_t FStateParameterIndex = -1;
  std::unique_ptr<TScaleFactorManager> FScaleFactors;
  std::int32_t FColorScheme = 0;
  std::unique_ptr<TFlagManager> FFlagManager;
  std::unique_ptr<TLegendData> FLegendData;
  double FMaxDisplayedValue = 0;
  double FMinDisplayedValue = 0;
  std::int32_t FMeshPointNumberMinValue = -1;
  std::int32_t FMeshPointNumberMaxValue = -1;
  std::int32_t FElementNumberMinValue = -1;
  std::int32_t FElementNumberMaxValue = -1;
  TMeshPointType FMeshPointTypeMin = TMeshPointType::mptNode;
  TMeshPointType FMeshPointTypeMax = TMeshPointType::mptNode;
  bool FChangedDisplaySettings = false;
  bool FIsDeformedMesh = false;
  bool FAllowScaledDeformedMesh = false;
  TIsContourTypePresentFunction FIsContourTypePresent;
  TModelComponentSet FStructureTypes;
  TGetStateParamInfoFunction FStateParamInfoGetter;
  TGetCalcParamInfoFunction FCalcParamInfoGetter;
};

}  // namespace qvx
