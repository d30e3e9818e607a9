// The observable, scriptable state of one result view and its settings objects:
// - TObservablePlot: result type, plot type, phase and step, the drawing
//   options of exported images, scale factors and the camera of a view, each
//   setting an intrinsic property ("Plots" of the command language), and three
//   events (result type, plot type, camera) that the view's window follows. It
//   writes the view as a PNG image of any size.
// - TLegendSettings and TMeshSettings: the legend of the plot and what its mesh
//   shows (element numbers, one switch per geometry item), read from and
//   written to the view's display manager, never copied.
// - TIPGeometryFlag: a Boolean property that is one geometry flag of the flag manager.
// - TObservablePlotTypes: the catalogue of plot-type codes ("PlotTypes").
//
// The project manager makes the plots through the plot services installed by
// initializeScene (SetVistarPlotServices); a plot never owns its view data.
//
//   plot->SetPlotType(TPlotType::ptShadings);       // OnPlotTypeChanged(ptShadings)
//   plot->SetDrawFrame(false);
//   plot->ExportImage("/tmp/u.png", 1800, 1250);    // the picture of the plot's own step
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/MulticastEvent.h"
#include "core/QvxPoint.h"
#include "core/VectorGeometryDouble.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIntrinsicPropertyDeclarations.h"
#include "project/GlobalDataModelDefinitions.h"
#include "project/manager/VistarScriptingServices.h"
#include "visualization/core/GlobalGUIDefinitions.h"

namespace qvx {

class TCalculationPhase;
class TCalculationStep;
class TClassTypeInfo;
class TDisplayManager;
class TFlagManager;
class TIPEnumeration;
class TIPResultTypeValue;
class TLegendData;
class TPlotPicture;
class TPlotWorld;
class TStream;
class TVisualizationData;
class TVisualizationDataBase;

// Where a plot's phase and step live: in the project (every view follows its
// current stage) or in the plot itself.
#define QVX_PHASE_BEHAVIOR(X) X(pbProjectPhase) X(pbPlotPhase)
QVX_ENUM(TPhaseBehavior, std::uint8_t, QVX_PHASE_BEHAVIOR)
#undef QVX_PHASE_BEHAVIOR

// Which numbers the mesh writes on its elements.
#define QVX_DISPLAYED_ELEMENT_NUMBER(X) X(denNone) X(denElement) X(denMaterialSet) X(denCluster)
QVX_ENUM(TDisplayedElementNumber, std::uint8_t, QVX_DISPLAYED_ELEMENT_NUMBER)
#undef QVX_DISPLAYED_ELEMENT_NUMBER

// --- Geometry-flag properties ---------------------------------------------------------------

class TIPGeometryFlagDeclaration : public TQvxIntrinsicPropertyDeclaration {
  QVX_IP_DECLARATION(TIPGeometryFlagDeclaration, TQvxIntrinsicPropertyDeclaration)

public:
  TIPGeometryFlagDeclaration() = default;
  TIPGeometryFlagDeclaration(std::uint8_t AGeometryFlag, const std::string& APropName,
                             const TQvxIntrinsicPropertyClass* APropClass, TQvxIntrinsicPropertyConfig AConfig,
                             const std::string& ACaption);

  std::uint8_t GeometryFlag() const { return FGeometryFlag; }
  // A TIPGeometryFlag of the declaration's flag for AOwner.
  QvxPtr<TQvxIntrinsicProperty> CreateInstanceOfProperty(TQvxObservableObject* AOwner) override;
  void Assign(const TQvxIntrinsicPropertyDeclaration* ASourceDeclaration) override;

private:
  std::uint8_t FGeometryFlag = 0;
};

// Reads and writes the flag on its owner's flag manager; stores nothing and tells
// no owner (the flag manager's own change handler runs when the set changes).
// An owner that is no TMeshSettings raises EInvalidCast.
class TIPGeometryFlag : public TIPBoolean {
  QVX_METACLASS(TIPGeometryFlag, TIPBoolean)

public:
  std::uint8_t GeometryFlag() const { return FGeometryFlag; }
  bool GetValue() const override;
  void SetValue(bool AValue) override;

private:
  friend class TIPGeometryFlagDeclaration;
  std::uint8_t FGeometryFlag = 0;
};

// --- Legend and mesh settings ---------------------------------------------------------------

class TLegendSettings : public TQvxObservableObject {
  QVX_METACLASS(TLegendSettings, TQvxObservableObject)

public:
  // The most intervals a script may ask for: the most a legend makes itself.
  static constexpr std::int32_t kMaxIntervals = 255;

  static const TClassTypeInfo& ClassTypeInfo();
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  // Over ALegendData (not owned), which must outlive the settings.
  static QvxPtr<TLegendSettings> CreateFor(TQvxObjectManager* AObjectManager, TLegendData* ALegendData);

  std::int32_t GetIntervals() const;
  // Fixes the range as it is and subdivides it anew; EArgumentOutOfRangeException
  // naming the count above kMaxIntervals (nothing changes then).
  void SetIntervals(std::int32_t AValue);
  double GetMinValue() const;
  // Fixes the range: automatic scaling off, the other bound kept.
  void SetMinValue(double AValue);
  double GetMaxValue() const;
  void SetMaxValue(double AValue);
  bool GetGrayscale() const;
  void SetGrayscale(bool AValue);

private:
  TLegendData* FLegendData = nullptr;
};

class TMeshSettings : public TQvxObservableObject {
  QVX_METACLASS(TMeshSettings, TQvxObservableObject)

public:
  static const TClassTypeInfo& ClassTypeInfo();
  // The attributed DisplayedElementNumber, then one geometry-flag property per
  // published flag name (a leading "gf" dropped; InputNodes and
  // InputNodeNumbers not published).
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  // Over AFlagManager (not owned), which must outlive the settings.
  static QvxPtr<TMeshSettings> CreateFor(TQvxObjectManager* AObjectManager, TFlagManager* AFlagManager);

  // The flags that get no property: structures, loads and the element numbers
  // (those go through DisplayedElementNumber).
  static const std::vector<std::uint8_t>& ExcludedGeometryFlags();
  // The flags whose properties exist but are not published.
  static const std::vector<std::uint8_t>& UnpublishedGeometryFlags();

  // Element numbers first, then material numbers, then cluster numbers.
  TDisplayedElementNumber GetDisplayedElementNumber() const;
  // Clears every element-number flag and sets the one of the value (flag 0 for denNone).
  void SetDisplayedElementNumber(TDisplayedElementNumber AValue);
  bool GetGeometryFlag(std::uint8_t AFlag) const;
  void SetGeometryFlag(std::uint8_t AFlag, bool AValue);

private:
  TFlagManager* FFlagManager = nullptr;
};

// --- The catalogue of plot types ------------------------------------------------------------

// One read-only text per plot type scripts may use, holding its own name.
// Which types are offered is decided when the object is made (the toggle
// VISTAR_EXPERIMENTAL_PLOTS adds two).
class TObservablePlotTypes : public TQvxObservableObject {
  QVX_METACLASS(TObservablePlotTypes, TQvxObservableObject)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);

  // The identifier without its leading "pt".
  static std::string GetCleanPlotCode(TPlotType APlotType);
  // The 39 codes in plot-type order.
  static std::vector<std::string> GetCleanPlotCodes();
  // The types scripts are not offered (two of them only while the toggle is off).
  static bool IsHiddenPlotType(TPlotType APlotType);

  // The declarations of the toggle's state when the object was made.
  TQvxIntrinsicPropertyDeclarationList* IntrinsicPropertyDeclarations() const override;

protected:
  void ConstructCreate(TQvxObjectManager* AObjectManager) override;
  void _InitializeIntrinsicPropsWithoutRevert() override;

private:
  bool FExperimental = false;
};

// --- The plot ---------------------------------------------------------------------------------

// The window side of a plot: the window's three handlers and its two events.
class TObservablePlotFormSynchronization : public TPlotFormSynchronization {
public:
  using TResultTypeHandler = TMulticastEvent<TPlotContourChangeInfo>::TObjectHandlerProc;
  using TPlotTypeHandler = TMulticastEvent<TPlotType>::TObjectHandlerProc;
  using TCameraHandler = TNonconstMulticastEvent<TObject*>::TObjectHandlerProc;
  using TFormContourTypeEvent = TMulticastEvent<TContourType, TAvailablePlotTypes>;
  using TFormPlotTypeEvent = TMulticastEvent<TPlotType>;

  using TPropertyHandler = TMulticastEvent<std::string>::TObjectHandlerProc;

  TResultTypeHandler OnResultTypeChanged;
  TPlotTypeHandler OnPlotTypeChanged;
  TCameraHandler OnCameraChanged;
  // Another property of the plot was set (by a command): its name; the window shows it.
  TPropertyHandler OnPropertyChanged;
  TFormContourTypeEvent* FormContourTypeChanged = nullptr;
  TFormPlotTypeEvent* FormPlotTypeChanged = nullptr;
};

class TObservablePlot : public TObservablePlot_Virtual {
  QVX_METACLASS(TObservablePlot, TObservablePlot_Virtual)

public:
  // The largest width and height of an image.
  static constexpr std::int32_t kMaxImageSize = 10000;
  // The margin around a zoomed box in 3D views, in pixels.
  static constexpr double kZoomMargin = 32;

  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "Plot"; }
  static const TClassTypeInfo& ClassTypeInfo();
  // ResultType and PlotType, then the attributed class properties.
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);

  // Create of the plot: a plot over AViewData (a TVisualizationData, not owned; EInvalidCast for
  // another kind) in the object manager (null allowed), in its own phase
  // APhase (null allowed; its last step with it).
  static QvxPtr<TObservablePlot> CreateFor(TQvxObjectManager* AObjectManager, TVisualizationDataBase* AViewData,
                                           TCalculationPhase* APhase, TContourType AInitialContourType,
                                           TStructureType AStructureType,
                                           const TAvailablePlotTypes& AAvailablePlotTypes);

  TVisualizationData& VisualizationData() const { return *FVisualizationData; }
  TStructureType StructureType() const { return FStructureType; }
  bool Is3D() const;
  bool IsSoilCrossSectionPlot() const;
  bool IsStructuralForcesPlot() const;
  const TAvailablePlotTypes& AvailablePlotTypes() const { return FAvailablePlotTypes; }
  TIPResultTypeValue& ResultType() const;

  // --- events ---
  TMulticastEvent<TPlotContourChangeInfo>& OnResultTypeChanged() { return FOnResultTypeChanged; }
  TMulticastEvent<TPlotType>& OnPlotTypeChanged() { return FOnPlotTypeChanged; }
  TNonconstMulticastEvent<TObject*>& OnCameraChanged() { return FOnCameraChanged; }
  // The window's handlers join the plot's events, the plot's silent setters the window's.
  void AddFormSynchronization(const TPlotFormSynchronization& ASynchronization) override;

  // --- from the window, not echoed back ---
  void SetContourTypeSilently(const TContourType& AContourType, const TAvailablePlotTypes& AAvailablePlotTypes);
  void SetPlotTypeSilently(const TPlotType& APlotType);

  // --- settings ---
  TPlotType GetPlotType() const;
  // "Invalid value %d for %s, value is disabled" for a type the view does not offer.
  void SetPlotType(TPlotType AValue);
  TLegendSettings* LegendSettings() const { return FLegendSettings.get(); }
  TMeshSettings* MeshSettings() const { return FMeshSettings.get(); }
  bool DrawFrame() const { return FDrawFrame; }
  void SetDrawFrame(bool AValue) { FDrawFrame = AValue; }
  bool DrawProjectDirectory() const { return FDrawProjectDirectory; }
  void SetDrawProjectDirectory(bool AValue) { FDrawProjectDirectory = AValue; }
  bool DrawLogo() const { return FDrawLogo; }
  void SetDrawLogo(bool AValue) { FDrawLogo = AValue; }
  const std::string& ProjectDescription() const { return FProjectDescription; }
  void SetProjectDescription(const std::string& AValue) { FProjectDescription = AValue; }
  // The view flags of the live view.
  bool DrawTitle() const;
  void SetDrawTitle(bool AValue);
  bool DrawLegend() const;
  void SetDrawLegend(bool AValue);
  bool DrawRulers() const;
  void SetDrawRulers(bool AValue);
  bool DrawAxes() const;
  void SetDrawAxes(bool AValue);
  // The manual factors of the display type's scale group; setting one switches to that scaling.
  double ScaleFactor() const;
  void SetScaleFactor(double AValue);
  double LogScaleFactor() const;
  void SetLogScaleFactor(double AValue);
  bool IgnoreTransitions() const;
  // Rebuilds the plot.
  void SetIgnoreTransitions(bool AValue);

  // --- phase and step ---
  TPhaseBehavior PhaseBehavior() const { return FPhaseBehavior; }
  // Stores the value; nothing else changes.
  void SetPhaseBehavior(TPhaseBehavior AValue) { FPhaseBehavior = AValue; }
  // In project-phase mode the project's current stage (nil while the plot holds
  // none), in plot-phase mode the plot's own.
  TCalculationStep* GetStep() const;
  // Project-phase mode: the project switches to the step; plot-phase mode: the
  // plot takes the step and its phase. Nil clears both. A step of the plot's
  // project that cannot be read is refused (Exception with what the Steps box
  // says of it): the plot keeps its step.
  void SetStep(TCalculationStep* AStep);
  // Plot-phase mode: the plot reads the step the project shows, and its phase.
  void FollowStep(TCalculationStep* AStep) override;
  TCalculationPhase* GetPhase() const;
  // Plot-phase mode: the phase and its last step (both nil for a phase without steps).
  void SetPhase(TCalculationPhase* APhase);

  // --- images ---
  // The view as a PNG image (8-bit RGB) of that size, at the plot's own step in
  // plot-phase mode. False when the project cannot be switched to that step or
  // back. EArgumentOutOfRangeException naming the size for a width or height
  // outside 1 .. kMaxImageSize, before anything is made.
  bool ExportImageToStream(std::int32_t AWidth, std::int32_t AHeight, TStream& AStream);
  // The same into a file, written whole or not at all (a failed export keeps an
  // existing file and leaves no empty one). False when the file cannot be written.
  bool ExportImage(const std::string& AFileName, std::int32_t AWidth, std::int32_t AHeight);
  // The print record of an image of that height.
  TPrintRecord FillPrintRecord(std::int32_t AHeight) const;

  // --- camera (each raises OnCameraChanged once) ---
  void Zoom(const TDoubleAABB& ABox);
  // ERangeError when a corner, taken to the nearest integer, does not fit 32
  // bits (or is no number); the camera then stays as it was.
  void ZoomToPixels(const TQvxPointRec& ALower, const TQvxPointRec& AUpper);
  void ResetZoom();
  void Pan(const TQvxPointRec& APosition);
  // Exception "View requires gimbal lock plot world." in 2D views.
  void View(const TQvxPointRec& ADirection);
  void ResetView();

protected:
  void AfterConstruction() override;
  void _InitializeIntrinsicPropsWithoutRevert() override;
  void _Destroy() override;
  // Raises the result-type or the plot-type event for the property; no observer notification.
  void IntrinsicPropertyChanged(TQvxIntrinsicProperty* AProperty) override;

private:
  TDisplayManager& DisplayManager() const;
  TPlotWorld& PlotWorld() const;
  TIPEnumeration& PlotTypeProperty() const;
  void UpdateAvailablePlotTypes();
  void StoreAvailablePlotTypes(const TAvailablePlotTypes& AAvailablePlotTypes);
  std::unique_ptr<TPlotPicture> CreateGraphic(std::int32_t AWidth, std::int32_t AHeight);
  std::unique_ptr<TPlotPicture> RenderGraphic(std::int32_t AWidth, std::int32_t AHeight);
  [[noreturn]] void RaiseInvalidPhaseBehavior() const;
  void Setup(TVisualizationDataBase* AViewData, TCalculationPhase* APhase, TContourType AInitialContourType,
             TStructureType AStructureType, const TAvailablePlotTypes& AAvailablePlotTypes);

  TVisualizationData* FVisualizationData = nullptr;
  TStructureType FStructureType = TStructureType::fsSoil;
  TContourType FInitialContourType = TContourType::ctNone;
  TPlotType FInitialPlotType = TPlotType::ptNone;
  TAvailablePlotTypes FAvailablePlotTypes;
  bool FDrawFrame = true;
  bool FDrawProjectDirectory = false;
  bool FDrawLogo = false;
  std::string FProjectDescription;
  TCalculationStep* FStep = nullptr;
  TCalculationPhase* FPhase = nullptr;
  TPhaseBehavior FPhaseBehavior = TPhaseBehavior::pbPlotPhase;
  QvxPtr<TLegendSettings> FLegendSettings;
  QvxPtr<TMeshSettings> FMeshSettings;
  bool FDisableEvents = false;
  bool FRegisteredAsPublisher = false;
  TMulticastEvent<TPlotContourChangeInfo> FOnResultTypeChanged{this};
  TMulticastEvent<TPlotType> FOnPlotTypeChanged{this};
  TNonconstMulticastEvent<TObject*> FOnCameraChanged{this};
  TMulticastEvent<std::string> FOnPropertyChanged{this};
};

// The plot services of the project manager: plots for the views' data, the catalogue of plot types.
std::shared_ptr<IVistarPlotServices> CreateObservablePlotServices();

// The enumeration texts of the plots' class properties (plot types, phase
// behaviour, displayed element numbers), registered once.
void RegisterObservablePlotEnumerations();

}  // namespace qvx
