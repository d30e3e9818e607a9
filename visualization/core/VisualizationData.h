// What one view window shows besides the project itself. TVisualizationDataBase
// is the root of every view's data (plots and tables); TVisualizationData the
// root of the plots: it owns the scene builder, the display manager, the plot
// data, the camera, the output settings, the renderer, the title, legend and
// ruler drawers, the visibility manager, the view's own annotations and its
// structural-forces centre lines. It builds the title lines, keeps the legend's
// unit in step with the display manager, applies the global display settings
// to a new view's visibility states, saves and loads the view's state as XML
// ("DisplayManager", "PlotWorld", "VisibilityManager", "PlotAnnotations",
// "CenterLines") and copies a view.
//
// The concrete kinds make their display manager and scene builder; they are
// made through Create, which runs the construction after the object exists, so
// that the kinds' own operations take part in it:
//
//   auto view = TVisualizationData::Create<TVisualizationDataModel>(&project, nullptr, &displayType);
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ClassesTypes.h"
#include "core/MulticastEvent.h"
#include "project/ProjectEnvironmentDefinitions.h"
#include "core/QvxPoint.h"
#include "runtime/Object.h"
#include "visualization/core/TitleDrawer.h"
#include "visualization/core/ViewFilters.h"

namespace pugi {
class xml_node;
}

namespace qvx {

class TBox;
class TCanvas;
class TCenterLineVisualizationData;
class TDataModel;
class TDisplayManager;
class TLegendDrawer;
class TNodeStressPointList;
class TPlotAnnotationList;
class TPlotData;
class TPlotPicture;
struct TPlotImage;
class TPlotOutputSettings;
class TPlotWorld;
class TRenderer_Abstract;
class TReportInformation;
class TReportResultData;
class TRulerDrawer;
class TStructuralForcesCenterLine;
class TVisibilityManager;
class TVisualizationBase;
class TVisualizationProject_Abstract;
struct TPrintRecord;

// A view's scale factor as its title writes it (markup), with three digits: below a thousandth with a power of ten
// that is a multiple of three and a mantissa of 1 to below 1000 ("20.0*10^-6#", not "0.0200*10^-3#").
std::string ScaleFactorText(double AFactor);

class TVisualizationDataBase : public TObject {
public:
  explicit TVisualizationDataBase(TVisualizationProject_Abstract* AProjectManager) : FProjectManager(AProjectManager) {}
  std::string ClassName() const override { return "TVisualizationDataBase"; }

  TVisualizationProject_Abstract* ProjectManager() const { return FProjectManager; }
  virtual bool GetIs3D() const = 0;
  bool Is3D() const { return GetIs3D(); }
  virtual void Initialize() {}
  virtual void ReInitialize() {}
  virtual void SaveToXML(pugi::xml_node& ARoot) const = 0;
  virtual void LoadFromXML(const pugi::xml_node& ARoot) = 0;
  virtual std::unique_ptr<TVisualizationDataBase> Clone() const = 0;
  virtual void SwitchProjectManager(TVisualizationProject_Abstract* AProjectManager) {
    FProjectManager = AProjectManager;
  }

private:
  TVisualizationProject_Abstract* FProjectManager = nullptr;
};

// The four title lines of a plot.
using TTitleLines = std::array<std::string, 4>;

// Where the parts of a composed page lie, in page pixels (y grows downwards):
// the breadths of the rulers, the legend's width, the title block's height,
// and the plot image (empty when the page leaves it no room).
struct TPlotPageLayout {
  std::int32_t LeftRulerWidth = 0;
  std::int32_t TopRulerHeight = 0;
  std::int32_t LegendWidth = 0;
  std::int32_t TitleHeight = 0;
  bool DrawLegend = false;
  TRect Image;
  bool operator==(const TPlotPageLayout&) const = default;
  std::int32_t ImageWidth() const { return Image.Right - Image.Left; }
  std::int32_t ImageHeight() const { return Image.Bottom - Image.Top; }
};

// The world coordinates (storage units) at the two ends of a page's rulers:
// the horizontal ruler's from its left end to its right, the vertical ruler's
// from its lower end to its upper.
struct TRulerRanges {
  double HorizontalMin = 0;
  double HorizontalMax = 0;
  double VerticalMin = 0;
  double VerticalMax = 0;
};

class TVisualizationData : public TVisualizationDataBase {
public:
  // The renderer class views draw with.
  static constexpr const char* kRendererClass = "TOpenGLRenderer";
  // The placeholder of the lines the plastic-point legend of the title takes.
  static constexpr const char* kPlasticPointsPlaceholder = "XXX";
  // Significant digits of the values in the title, and of a scale factor.
  static constexpr int kTitleValueDigits = 4;
  static constexpr int kScaleFactorDigits = 3;
  // A scale factor within this of 1 counts as true scale.
  static constexpr double kTrueScaleTolerance = 1e-20;
  // A maximum below this, under a larger minimum, means nothing was computed.
  static constexpr double kNoResultsMaximum = 1e-50;

  // Makes a view of the kind T for the project: constructs it, then runs the
  // construction (Construct). ADisplayManager (to copy) and ADisplayType may be null.
  template <class T>
  static std::unique_ptr<T> Create(TVisualizationProject_Abstract* AProjectManager,
                                   const TDisplayManager* ADisplayManager, const TReportInformation* ADisplayType) {
    std::unique_ptr<T> view(new T(AProjectManager));
    static_cast<TVisualizationData*>(view.get())->Construct(ADisplayManager, ADisplayType);
    return view;
  }

  ~TVisualizationData() override;
  TVisualizationData(const TVisualizationData&) = delete;
  TVisualizationData& operator=(const TVisualizationData&) = delete;
  std::string ClassName() const override { return "TVisualizationData"; }

  bool GetIs3D() const override;
  // Before the view is first shown and after project changes: the mesh
  // diagonal, parameter getters and load factors of the display manager, the
  // title, then the scene builder's Initialize.
  void Initialize() override;
  // After a step or selection change.
  void ReInitialize() override;
  void SaveToXML(pugi::xml_node& ARoot) const override;
  // Reads what ARoot holds of the five parts, in the order they are saved. A
  // malformed display manager, camera, visibility or annotation part raises its
  // error naming the element before anything of the view has changed.
  void LoadFromXML(const pugi::xml_node& ARoot) override;
  // A view of the same kind with the same display settings, camera, visibility
  // states and annotations.
  std::unique_ptr<TVisualizationDataBase> Clone() const override;
  void SwitchProjectManager(TVisualizationProject_Abstract* AProjectManager) override;

  // --- title ---
  virtual TTitleLines DetermineTitleText() const;
  // What follows the display type's title in line 1 (a scale, the pressure
  // sign, the step time, the step while recording).
  virtual std::string DetermineTitleSuffix() const;
  // The unit shown with the extreme values.
  virtual std::string DetermineUnitText() const;
  // Whether a stress point the view shows has a plastic state of the step (the soil's here; a structures view's
  // its structures'): a picture of plastic points without one says so instead of drawing nothing.
  virtual bool HoldsPlasticStates() const;
  // " (Element 12 at Node 345)", " (Element 12)", " (at Stress point 7)" or empty.
  std::string DetermineLocationText(std::int32_t AElementNumber, std::int32_t AMeshPointNumber, bool AIsMinimum) const;
  void UpdateTitle();

  // --- components ---
  virtual void UpdateMeshDimensions();
  // Frees the present scene builder, installs AVisualization and hands it the annotations.
  void SetVisualization(std::unique_ptr<TVisualizationBase> AVisualization);
  // (Re)creates plot data, camera, output settings and renderer, and wires them.
  void CreatePlotComponents();
  // Installs a camera: taken over when this view is its owner, else only referred to.
  void SwitchPlotWorld(TPlotWorld* ANewPlotWorld);
  // A new box around the plot (the caller's).
  std::unique_ptr<TBox> CreatePlotBoundingBox() const;
  // The four display switches of the global settings on the visibility states.
  void ApplyGlobalDisplaySettings();

  virtual std::string GetDescription() const { return {}; }

  // What the rulers of a page measure when AWorld (sized as the page's plot
  // image, of aspect AAspect) shows the plot: the camera's view rectangle;
  // nothing when the picture has no length along its edges to measure.
  virtual std::optional<TRulerRanges> RulerRanges(const TPlotWorld& AWorld, double AAspect) const;

  // --- pictures, printing and reports (VisualizationDataOutput.cpp) ---
  // The page of every output: the plot rendered off screen, the title block
  // below it, the legend at its right and rulers above and left of it, inside
  // the page frame of the project.
  //
  // Prints (cdPrinter), copies to the clipboard (cdClipBoard) or exports a
  // picture file (cdExport); metafiles do not exist on this platform, so
  // cdWMFFile and cdEMFFile export the picture file as well.
  void PrintDisplay(TCopyDestination ADestination, const TPrintRecord& APrintRecord);
  // A new white picture of the size with the page composed on it (the caller's).
  std::unique_ptr<TPlotPicture> PlotToBitmap(std::int32_t AWidth, std::int32_t AHeight,
                                             const TPrintRecord& APrintRecord);
  // The same, for PNG files (RGB, 8 bits a channel): what exported images,
  // scripted image requests and report pictures are made of.
  //
  //   auto picture = view->PlotToGraphic(record, 1800, 1250);
  //   picture->SaveToPngFile(fileName);
  std::unique_ptr<TPlotPicture> PlotToGraphic(const TPrintRecord& APrintRecord, std::int32_t AWidth,
                                              std::int32_t AHeight);
  // The same picture with its plot image rendered before the page is made, so
  // that the renderer's frame buffers and the page's pixels never add up: the
  // project's frame is asked for the page's area once more, without drawing.
  std::unique_ptr<TPlotPicture> PlotToGraphicImageFirst(const TPrintRecord& APrintRecord, std::int32_t AWidth,
                                                        std::int32_t AHeight);
  // Writes a report picture (1800 × 1250, title, the legend when the view can
  // show one, no frame, rulers or logo) into the report's working folder and
  // registers it as a chapter. An empty ACustomDescription takes GetDescription.
  void AddImageToReport(TReportResultData& AReportResultData, const std::string& AChapterNr,
                        const std::string& ACustomDescription = {});
  // Asks for a file name and saves an 1800 × 1250 picture there (PNG, level 7);
  // a failure shows "Problem exporting image.".
  void ExportImageToFile(const TPrintRecord& APrintRecord);
  // The save dialog's answer; empty when cancelled (or without a dialog).
  std::string AskImageFileName();
  // An 1800 × 1250 picture on the clipboard; failures are shown in error boxes.
  void CopyToClipboard(const TPrintRecord& APrintRecord);
  // Prints one landscape page on the installed printer; the orientation is
  // restored and the document ended in every case. Lack of memory is shown in
  // an error box; other errors (also: no printer) reach the caller.
  void PrintToPrinter(const TPrintRecord& APrintRecord);
  // Prints the page as one picture 1800 pixels wide, stretched to the page width.
  void PrintAsBitmap(const TPrintRecord& APrintRecord);
  // Composes the page into AArea, whose Top is its lower edge and Bottom its
  // upper edge (as the plot frame gives it). AResolution: pixels per inch of
  // the page; AScale: that resolution over the screen's.
  void DrawPlotPage(TCanvas& ACanvas, const TRect& AArea, std::int32_t AResolution, double AScale, bool ADrawTitle,
                    bool ADrawLegend, bool ADrawRulers);
  // Where PlotToGraphic puts the parts of a picture of that size made with the
  // record; its plot image is the room a plot control showing the page's plot
  // would have (nothing is drawn).
  TPlotPageLayout PlotPageLayout(const TPrintRecord& APrintRecord, std::int32_t AWidth, std::int32_t AHeight);
  // The widest off-screen plot image; wider pages stretch it.
  static constexpr std::int32_t kMaxOffscreenImageWidth = 2000;
  // A plot image narrower or lower than this is left out of the page.
  static constexpr std::int32_t kMinPlotImageSize = 11;
  // The size of clipboard, export and report pictures, and report pictures' resolution.
  static constexpr std::int32_t kPictureWidth = 1800;
  static constexpr std::int32_t kPictureHeight = 1250;
  static constexpr std::int32_t kReportFontScaling = 150;
  // Appends every value the plot shows (the scene builder's).
  virtual void GetValues(std::vector<double>& AValues);
  // The filters the view offers (the caller's); none here.
  virtual std::unique_ptr<TFilterList> GetFilters();
  // The nodes and stress points nearest to APoint (the caller's); none here.
  virtual std::unique_ptr<TNodeStressPointList> GetClosestNodesAndStressPoints(const TQvxPointRec& APoint);
  // The scene builder re-initialised (the visibility states changed).
  virtual void VisibleSelectionChanged();

  TVisualizationBase* Visualization() const { return FVisualization.get(); }
  TDisplayManager* DisplayManager() const { return FDisplayManager.get(); }
  TPlotAnnotationList& LocalPlotAnnotations() const { return *FLocalPlotAnnotations; }
  TCenterLineVisualizationData& CenterLineVisualizationData() const { return *FCenterLineVisualizationData; }
  TMulticastEvent<TVisualizationData*, TStructuralForcesCenterLine*>& StructuralForcesCenterLineAdded() {
    return *FSFCenterLineAdded;
  }
  TDataModel* DataModel() const { return FDataModel; }
  TVisibilityManager& VisibilityManager() const { return *FVisibilityManager; }
  bool Animation() const { return FAnimation; }
  void SetAnimation(bool AValue) { FAnimation = AValue; }
  TTitleDrawer& TitleDrawer() const { return *FTitleDrawer; }
  TLegendDrawer& LegendDrawer() const { return *FLegendDrawer; }
  TRulerDrawer& RulerDrawer() const { return *FRulerDrawer; }
  TPlotData* PlotData() const { return FPlotData.get(); }
  TPlotWorld* PlotWorld() const { return FPlotWorld; }
  TPlotOutputSettings* PlotOutputSettings() const { return FPlotOutputSettings.get(); }
  TRenderer_Abstract* Renderer() const { return FRenderer.get(); }

protected:
  explicit TVisualizationData(TVisualizationProject_Abstract* AProjectManager);

  // The construction steps (the kinds' operations below take part).
  virtual void Construct(const TDisplayManager* ADisplayManager, const TReportInformation* ADisplayType);
  // Makes the scene builder of the kind and installs it with SetVisualization.
  virtual void CreateVisualization() = 0;
  // The display manager of the kind: a copy of ADisplayManager when given, starting from ADisplayType.
  virtual std::unique_ptr<TDisplayManager> CreateDisplayManager(const TDisplayManager* ADisplayManager,
                                                                const TReportInformation* ADisplayType) = 0;
  // A new, constructed view of the same kind for the same project and display manager.
  virtual std::unique_ptr<TVisualizationData> CreateEmptyClone() const = 0;
  virtual void DoInitialize() {}
  virtual void DoReInitialize() {}

  // The legend's unit, the title and the mesh dimensions anew (the display manager's range changed).
  void DisplayManagerMinMaxChanged();
  void CenterLineAdded(TStructuralForcesCenterLine* const& ACenterLine);

private:
  void ProjectBeforeStepChange(TDataModel* const& ADataModel, const std::int32_t& APhase, const std::int32_t& AStep);
  void ProjectStepChanged(TDataModel* const& ADataModel, const std::int32_t& APhase, const std::int32_t& AStep);
  void SubscribeToProject();
  void UnsubscribeFromProject();
  void UpdatePlasticPointColors();
  void UpdatePlasticPointTitle(TTitleLines& ALines) const;
  // The picture preparation: font resolution and scale from the record, then the page.
  void PreparePicture(TCanvas& ACanvas, std::int32_t AWidth, std::int32_t AHeight, const TPrintRecord& APrintRecord);
  // The area the project's plot frame leaves for the page's parts (drawing the
  // frame on ACanvas when there is one).
  TRect PageArea(TCanvas* ACanvas, std::int32_t AWidth, std::int32_t AHeight, std::int32_t AResolution,
                 const TPrintRecord& APrintRecord);
  // The plot image of a page of that layout, rendered off screen, with what the
  // legend and the rulers take from its camera.
  std::unique_ptr<TPlotImage> RenderPlotImage(const TPlotPageLayout& ALayout, std::int32_t AResolution, double AScale,
                                              bool ADrawRulers);
  // DrawPlotPage after the plot is drawn; an image rendered beforehand for the
  // same layout is used, any other is rendered anew.
  void DrawPlotPageWith(TCanvas& ACanvas, const TRect& AArea, std::int32_t AResolution, double AScale, bool ADrawTitle,
                        bool ADrawLegend, bool ADrawRulers, std::unique_ptr<TPlotImage> AImage);
  // The parts of the page in AArea (the canvas takes the page's font size).
  TPlotPageLayout PageLayout(TCanvas& ACanvas, const TRect& AArea, double AScale, bool ADrawTitle, bool ADrawLegend,
                             bool ADrawRulers) const;
  // The frame of the page drawn by the project's plot frame, then DrawPlotPage.
  void ComposePage(TCanvas& ACanvas, std::int32_t AWidth, std::int32_t AHeight, std::int32_t AResolution, double AScale,
                   const TPrintRecord& APrintRecord);

  std::unique_ptr<TVisualizationBase> FVisualization;
  std::unique_ptr<TDisplayManager> FDisplayManager;
  std::unique_ptr<TPlotAnnotationList> FLocalPlotAnnotations;
  std::unique_ptr<TCenterLineVisualizationData> FCenterLineVisualizationData;
  std::unique_ptr<TMulticastEvent<TVisualizationData*, TStructuralForcesCenterLine*>> FSFCenterLineAdded;
  TDataModel* FDataModel = nullptr;
  std::unique_ptr<TVisibilityManager> FVisibilityManager;
  bool FAnimation = false;
  std::unique_ptr<TTitleDrawer> FTitleDrawer;
  std::unique_ptr<TLegendDrawer> FLegendDrawer;
  std::unique_ptr<TRulerDrawer> FRulerDrawer;
  std::unique_ptr<TPlotData> FPlotData;
  // The camera in use, and the same when this view owns it.
  TPlotWorld* FPlotWorld = nullptr;
  std::unique_ptr<TPlotWorld> FOwnedPlotWorld;
  std::unique_ptr<TPlotOutputSettings> FPlotOutputSettings;
  std::unique_ptr<TRenderer_Abstract> FRenderer;
  // The project whose step events this view follows.
  TVisualizationProject_Abstract* FSubscribedProject = nullptr;
};

}  // namespace qvx
