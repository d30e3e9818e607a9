// The observable plot over a model view of the two tetrahedra: its plot types
// and events, phase and step against a staged project, images and camera.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/UniqueID.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxObjectManager.h"
#include "project/manager/CalculationStage.h"
#include "runtime/Exceptions.h"
#include "runtime/Streams.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ModelViewFixtures.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScriptedVistarProjectManager.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/ScaleFactorManager.h"
#include "visualization/scene/ObservablePlot.h"
#include "visualization/scene/ResultTypeValue.h"

namespace qvx {
namespace observable_plot_test {

using test::MessageOf;

// What a plot's events told, in order.
struct TEventLog {
  // Each entry joins the event's kind with its payload, so comparing one vector checks kind,
  // order, number and arguments together.
  std::vector<std::string> Calls;
  // The three handlers capture this, so the log must keep its address and outlive whatever the
  // plot can still raise. In these tests it is a fixture member and the plot a local of the test
  // body.
  void Listen(TObservablePlot& APlot) {
    APlot.OnResultTypeChanged().AddHandler(
        APlot.OnResultTypeChanged().MakeAnonymousHandler([this](const TPlotContourChangeInfo& AInfo) {
          // The state index is written for every contour type, so a plain type reads "ResultType
          // ctUz 0".
          Calls.push_back("ResultType " + std::string(ContourTypeIdentifiers()[AInfo.FContourType]) + " " +
                          std::to_string(AInfo.FStateParameterIndex));
        }));
    APlot.OnPlotTypeChanged().AddHandler(APlot.OnPlotTypeChanged().MakeAnonymousHandler(
        [this](const TPlotType& AType) { Calls.push_back("PlotType " + std::string(EnumName(AType))); }));
    APlot.OnCameraChanged().AddHandler(
        APlot.OnCameraChanged().MakeAnonymousHandler([this](TObject*) { Calls.push_back("Camera"); }));
  }
};

// Cameras that answer a fixed projection (100 pixels a unit, y up) and note the zooms.
template <class TWorld>
class TRecordingWorld : public TWorld {
public:
  // The drawing size is fixed because the expected rectangles depend on it: half of 800 x 600
  // gives the 400 and 300 in the Pan check.
  TRecordingWorld() : TWorld(nullptr) {
    this->SetDrawingWidth(800);
    this->SetDrawingHeight(600);
  }
  // With this scale the point (0.5, 0.5, 0) lands on pixel (50, 50) and the unit box spans 0 to
  // 100 both ways. Z passes through unscaled.
  TQvxPointRec ProjectOnClientRect(const TQvxPointRec& APosition) const override {
    return {100 * APosition.X, 100 * APosition.Y, APosition.Z};
  }
  // The base class is not called, so a zoom moves no camera and the projection stays the same for
  // the next one. Each expected rectangle can therefore be worked out without regard to the zooms
  // before it.
  void ZoomToRect(const TRect& AZoomRect, const TRect& AClientRect) override {
    Zooms.push_back(AZoomRect);
    Viewports.push_back(AClientRect);
  }
  void SetViewPoint(double Angle1, double Angle2) override { ViewPoints.push_back({Angle1, Angle2}); }
  std::vector<TRect> Zooms;
  std::vector<TRect> Viewports;
  std::vector<std::pair<double, double>> ViewPoints;
};

// The start of a PNG file: signature, then the IHDR chunk.
struct TPngHeader {
  bool Signature = false;
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
  int BitDepth = 0;
  int ColorType = 0;
};
// 26 bytes are the least that hold every field read here: 8 of signature, 4 of chunk length, 4 of
// chunk type, 4 each of width and height, then one byte of bit depth and one of colour type.
// Shorter input gives the default header, with Signature false and zero sizes.
TPngHeader ReadPngHeader(const std::uint8_t* ABytes, std::size_t ASize) {
  TPngHeader header;
  if (ASize < 26) return header;
  const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // Bytes 8 to 11 are the chunk's length and are skipped; its type starts at 12. The other fields
  // are filled even when this test fails, so they mean something only if Signature is true.
  header.Signature = std::equal(signature, signature + 8, ABytes) && std::string(ABytes + 12, ABytes + 16) == "IHDR";
  // PNG stores integers with the high byte first. Width 300 is 00 00 01 2C, which gives 1 << 8 |
  // 44. The bytes are widened to unsigned before shifting, because a byte of 0x80 or more shifted
  // by 24 does not fit a signed 32-bit int.
  const auto be32 = [&](std::size_t AOffset) {
    return std::uint32_t{ABytes[AOffset]} << 24 | std::uint32_t{ABytes[AOffset + 1]} << 16 |
           std::uint32_t{ABytes[AOffset + 2]} << 8 | ABytes[AOffset + 3];
  };
  header.Width = be32(16);
  header.Height = be32(20);
  header.BitDepth = ABytes[24];
  header.ColorType = ABytes[25];
  return header;
}

// Binary mode keeps line-end bytes as they are, and the stream buffer iterators do not skip white
// space, so two results can be compared byte for byte. A file that cannot be opened gives an empty
// vector.
std::vector<std::uint8_t> ReadBytes(const std::string& AFileName) {
  std::ifstream file(AFileName, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class ObservablePlotTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The view has to exist before MakePlot, which hands its raw pointer to the plot.
    FView = FSetting.MakeView(&FSetting.Catalogue()->TotalDisplacements());
    FView->DisplayManager()->SetPlotType(TPlotType::ptShadings);
  }
  // Without a phase the plot starts with no stage, which is enough for the tests that have no
  // staged project. The contour and structure type are fixed, so the expectations on ctUtot
  // further down depend on them.
  QvxPtr<TObservablePlot> MakePlot(const TAvailablePlotTypes& AAvailable, TCalculationPhase* APhase = nullptr) {
    return TObservablePlot::CreateFor(&FManager, FView.get(), APhase, TContourType::ctUtot, TStructureType::fsSoil,
                                      AAvailable);
  }
  static TAvailablePlotTypes Shadings() {
    return {{TPlotType::ptShadings, TPlotType::ptContourLines, TPlotType::ptIsoAreas}, TPlotType::ptShadings};
  }
  // Asks the property about each integer value from 0 up, so the result is in ascending order
  // whatever the order of the set. This reads what a script would be allowed to assign, not what
  // AvailablePlotTypes reports.
  static std::vector<std::int32_t> EnabledPlotTypes(TObservablePlot& APlot) {
    std::vector<std::int32_t> enabled;
    auto* property = APlot.Property<TIPEnumeration>("PlotType");
    for (std::int32_t i = 0; i < property->EnumerationCount(); ++i)
      if (!property->IsDisabledIntValue(i)) enabled.push_back(i);
    return enabled;
  }

  test::ModelViewSetting FSetting;
  // FManager is given this register's address, so the register is declared first: members are
  // built in order and destroyed in reverse.
  TUniqueIDRegister FIds;
  TQvxObjectManager FManager{&FIds};
  // Outlives the view that refers to it.
  TRecordingWorld<TPlotWorldGimbleLock> FWorld;
  // Empty until SetUp fills it from FSetting. Declared after FSetting, it is destroyed before it.
  std::unique_ptr<TVisualizationDataModel> FView;
  TEventLog FLog;
};

TEST_F(ObservablePlotTest, OnlyTheAvailablePlotTypesAreEnabledAndAnEmptySetMeansNone) {
  QvxPtr<TObservablePlot> plot = MakePlot({{}, TPlotType::ptShadings});
  EXPECT_EQ(plot->AvailablePlotTypes().Types, TPlotTypes{TPlotType::ptNone});
  // The default is kept as given, although the set that replaced the empty one does not contain
  // it.
  EXPECT_EQ(plot->AvailablePlotTypes().Default, TPlotType::ptShadings);
  // The initial type is taken before the others are disabled.
  EXPECT_EQ(plot->GetPlotType(), TPlotType::ptShadings);
  // Value 0 is ptNone. The current type, ptShadings, is itself disabled here, so the current value
  // need not be among the enabled ones.
  EXPECT_EQ(EnabledPlotTypes(*plot), std::vector<std::int32_t>{0});
  EXPECT_EQ(plot->ResultType().ContourType(), TContourType::ctUtot);
  EXPECT_EQ(plot->ResultType().StateIndex(), 0);
  EXPECT_EQ(plot->GetObjectTypeName(plot->ClassType()), "Plot");

  QvxPtr<TObservablePlot> shaded = MakePlot(Shadings());
  // These are enumeration values, not positions in the set: 4 is Shadings, as the last check of
  // this test confirms by name.
  EXPECT_EQ(EnabledPlotTypes(*shaded), (std::vector<std::int32_t>{2, 4, 5}));
  EXPECT_NE(MessageOf([&] { shaded->SetPlotType(TPlotType::ptNodeArrows); }).find("value is disabled"),
            std::string::npos);
  // The refused assignment has thrown and left the earlier type in place.
  EXPECT_EQ(shaded->GetPlotType(), TPlotType::ptShadings);
  EXPECT_EQ(shaded->Property<TIPEnumeration>("PlotType")->EnumerationStrings()[4], "Shadings");
}

TEST_F(ObservablePlotTest, TheWindowsChangesAreTakenSilentlyAndScriptChangesRaiseEvents) {
  QvxPtr<TObservablePlot> plot = MakePlot(Shadings());
  FLog.Listen(*plot);

  // From the window: nothing goes back to it.
  plot->SetContourTypeSilently(TContourType::ctUx, {{TPlotType::ptNodeArrows, TPlotType::ptNone}, TPlotType::ptNone});
  EXPECT_EQ(plot->ResultType().ContourType(), TContourType::ctUx);
  // Replacing the set also moves the plot type to the new default; the earlier ptShadings is no
  // longer in the set.
  EXPECT_EQ(plot->GetPlotType(), TPlotType::ptNone);
  EXPECT_EQ(EnabledPlotTypes(*plot), (std::vector<std::int32_t>{0, 1}));
  plot->SetPlotTypeSilently(TPlotType::ptNodeArrows);
  EXPECT_EQ(plot->GetPlotType(), TPlotType::ptNodeArrows);
  EXPECT_TRUE(FLog.Calls.empty());
  // A default the new set lacks is refused; the events are live again afterwards.
  EXPECT_THROW(plot->SetContourTypeSilently(TContourType::ctUy, {{TPlotType::ptShadings}, TPlotType::ptContourLines}),
               EIntrinsicPropertyAssignError);

  // From a script: each change is told once, with the state index only for state parameters.
  plot->SetContourTypeSilently(TContourType::ctUtot, Shadings());
  // Scripts use the name without its prefix, while the log writes EnumName's result, hence
  // "ptContourLines" below.
  plot->Property<TIPEnumeration>("PlotType")->SetStrValueCompact("ContourLines");
  plot->ResultType().SetContourType(TContourType::ctUtot);  // unchanged
  plot->ResultType().SetContourType(TContourType::ctUz);
  // Giving a state index also turns the contour type from ctUz into ctStateParameter. Both changes
  // arrive in one event.
  plot->ResultType().SetStateIndex(3);
  auto* behaviour = plot->Property<TIPEnumeration>("PhaseBehaviour");
  behaviour->SetStrValueCompact("ProjectPhase");
  behaviour->SetStrValueCompact("ProjectPhase");  // unchanged
  plot->Property<TIPBoolean>("DrawFrame")->SetValue(false);
  // The fourth entry repeats ptContourLines although the plot type has not moved since the first.
  // The two behaviour assignments and the frame change together add just this one event, sent
  // through the plot type channel.
  EXPECT_EQ(FLog.Calls, (std::vector<std::string>{"PlotType ptContourLines", "ResultType ctUz 0",
                                                  "ResultType ctStateParameter 3", "PlotType ptContourLines"}));
  EXPECT_EQ(plot->PhaseBehavior(), TPhaseBehavior::pbProjectPhase);
  EXPECT_FALSE(plot->DrawFrame());
  EXPECT_EQ(behaviour->EnumerationStrings(), (std::vector<std::string>{"ProjectPhase", "PlotPhase"}));
}

TEST_F(ObservablePlotTest, TheDrawingOptionsAreTheViewsFlagsAndTheScaleFactorsItsManualOnes) {
  QvxPtr<TObservablePlot> plot = MakePlot(Shadings());
  TFlagManager& flags = FView->DisplayManager()->FlagManager();
  plot->SetDrawLegend(false);
  plot->Property<TIPBoolean>("DrawTitle")->SetValue(true);
  // The flags are read from the view's own manager, which shows that both the setter and the
  // script property write through to it.
  EXPECT_FALSE(flags.IsViewFlagSet(TViewFlag::vfLegend));
  EXPECT_TRUE(flags.IsViewFlagSet(TViewFlag::vfTitle));
  plot->SetDrawAxes(true);
  EXPECT_TRUE(flags.IsViewFlagSet(TViewFlag::vfAxes));

  TScaleFactorManager& factors = FView->DisplayManager()->ScaleFactors();
  // Scaling is kept per scale group, so the checks must ask for the group the view is using now.
  const TScaleGroup group = FView->DisplayManager()->GetScaleGroup();
  plot->Property<TIPDouble>("ScaleFactor")->SetValue(25);
  EXPECT_EQ(factors.GetScalingType(group), TScalingType::stManualScaling);
  EXPECT_DOUBLE_EQ(plot->ScaleFactor(), 25);
  // The second setter replaces the mode the first one chose: the group goes from manual to log
  // manual scaling.
  plot->SetLogScaleFactor(2);
  EXPECT_EQ(factors.GetScalingType(group), TScalingType::stLogManualScaling);
  EXPECT_DOUBLE_EQ(plot->LogScaleFactor(), 2);

  // The picture's record: the font scaling is a height's eighth taken up.
  plot->SetDrawFrame(false);
  plot->SetProjectDescription("Dam");
  // 601 / 8 is 75.125 and becomes 76; 1250 / 8 is 156.25 and becomes 157. Rounding to the nearest
  // would give 75 and 156, so both heights tell the two rules apart.
  const TPrintRecord record = plot->FillPrintRecord(601);
  EXPECT_EQ(record.FontScaling, 76);
  EXPECT_EQ(plot->FillPrintRecord(1250).FontScaling, 157);
  EXPECT_FALSE(record.PrintFrame);
  // The legend was switched off and the title on at the start of the test, so the record has to
  // pick up the view's flags as well as the plot's own frame setting.
  EXPECT_FALSE(record.PrintLegend);
  EXPECT_TRUE(record.PrintTitle);
  EXPECT_EQ(record.ProjectDescription, "Dam");
}

TEST_F(ObservablePlotTest, ThePlotWritesItsViewAsAPngImageOrNothing) {
  QvxPtr<TObservablePlot> plot = MakePlot(Shadings());
  TMemoryStream stream;
  ASSERT_TRUE(plot->ExportImageToStream(300, 200, stream));
  const TPngHeader header = ReadPngHeader(stream.Memory(), static_cast<std::size_t>(stream.Size()));
  EXPECT_TRUE(header.Signature);
  EXPECT_EQ(header.Width, 300u);
  EXPECT_EQ(header.Height, 200u);
  EXPECT_EQ(header.BitDepth, 8);
  EXPECT_EQ(header.ColorType, 2);  // RGB
  // One export makes one rendering. This count serves below as proof that a refused export drew
  // nothing.
  ASSERT_EQ(FSetting.Renderers().Pictures().Renderings.size(), 1u);

  test::ScopedTempFolder folder;
  // A missing folder: no file, and nothing drawn.
  EXPECT_FALSE(plot->ExportImage(folder.Path("missing/u.png"), 300, 200));
  // The export does not create the missing folder either.
  EXPECT_FALSE(std::filesystem::exists(folder.Path("missing")));
  EXPECT_EQ(FSetting.Renderers().Pictures().Renderings.size(), 1u);

  const std::string file = folder.Path("u.png");
  ASSERT_TRUE(plot->ExportImage(file, 400, 601));
  const std::vector<std::uint8_t> written = ReadBytes(file);
  EXPECT_EQ(ReadPngHeader(written.data(), written.size()).Height, 601u);

  // A render that fails keeps the existing file whole and leaves no other behind.
  const std::vector<std::uint8_t> before = ReadBytes(file);
  FSetting.Renderers().Pictures().Painter = [](TRenderBitmap&) { throw Exception("GL gone"); };
  EXPECT_THROW(plot->ExportImage(file, 400, 601), Exception);
  EXPECT_EQ(ReadBytes(file), before);
  // The single entry is u.png itself, so a temporary file left by the failed render would make
  // this 2.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Folder()), {}), 1);

  // Sizes outside 1 .. 10000 are refused, naming the size, before anything is made.
  FSetting.Renderers().Pictures().Painter = nullptr;
  // Taken as a snapshot, since the check after the loop is about growth and need not know whether
  // the failed render was counted.
  const std::size_t renderings = FSetting.Renderers().Pictures().Renderings.size();
  // Each pair has one bad side and one good one, so width and height are both shown to be checked,
  // at the lower and the upper limit.
  for (const auto& [width, height] : std::vector<std::pair<int, int>>{{0, 10}, {10, -1}, {10001, 10}, {10, 10001}}) {
    EXPECT_THROW(plot->ExportImageToStream(width, height, stream), EArgumentOutOfRangeException) << width;
    EXPECT_THROW(plot->ExportImage(folder.Path("big.png"), width, height), EArgumentOutOfRangeException) << width;
  }
  EXPECT_NE(MessageOf([&] { plot->ExportImage(file, 20000, 20000); }).find("20000 x 20000"), std::string::npos);
  EXPECT_EQ(FSetting.Renderers().Pictures().Renderings.size(), renderings);
  EXPECT_FALSE(std::filesystem::exists(folder.Path("big.png")));
}

TEST_F(ObservablePlotTest, ZoomsLeaveAMarginIn3DOnlyAndBadPixelsLeaveTheCameraAlone) {
  QvxPtr<TObservablePlot> plot = MakePlot(Shadings());
  FLog.Listen(*plot);
  TRecordingWorld<TPlotWorldGimbleLock>& world = FWorld;
  // The view refers to this world from here on, and the plot's camera calls end up in its
  // recording overrides.
  FView->SwitchPlotWorld(&world);

  TDoubleAABB box;
  box.min = {0, 0, 0};
  box.max = {1, 1, 1};
  plot->Zoom(box);
  ASSERT_EQ(world.Zooms.size(), 1u);
  // The unit box projects to 0 to 100 in x and y, and 32 pixels are added on every side: 0 - 32
  // and 100 + 32.
  EXPECT_EQ(world.Zooms[0], (TRect{-32, -32, 132, 132}));
  EXPECT_EQ(world.Viewports[0], (TRect{0, 0, 800, 600}));
  // The position comes to the centre of the drawing, the zoom unchanged.
  plot->Pan({0.5, 0.5, 0});
  // The point projects to (50, 50). A rectangle as large as the drawing is laid around it, so the
  // scale stays 1 and the result is -350, -250, 450, 350.
  EXPECT_EQ(world.Zooms[1], (TRect{50 - 400, 50 - 300, 50 + 400, 50 + 300}));
  // Pixels round to the nearest integer, halves to the even one.
  plot->ZoomToPixels({7.5, 10.5, 0}, {-2.5, 3.5, 0});
  // 7.5 goes to 8, 10.5 to 10, -2.5 to -2 and 3.5 to 4. The first point gives left and top, the
  // second right and bottom, and they are not sorted: right may be less than left.
  EXPECT_EQ(world.Zooms[2], (TRect{8, 10, -2, 4}));
  plot->View({0, 0, -1});
  plot->ResetView();
  // View and ResetView both raise a camera event, but between them just one pair of angles reaches
  // SetViewPoint: -27 and -36 degrees in radians.
  ASSERT_EQ(world.ViewPoints.size(), 1u);
  EXPECT_EQ(world.ViewPoints[0].first, -0.47123889803846897);
  EXPECT_EQ(world.ViewPoints[0].second, -0.6283185307179586);
  // One event for each of Zoom, Pan, ZoomToPixels, View and ResetView.
  EXPECT_EQ(FLog.Calls, std::vector<std::string>(5, "Camera"));

  // Beyond 32 bits or no number at all: a range error, no zoom, no event.
  FLog.Calls.clear();
  // A NaN makes every ordered comparison false, so a range test written as "too small or too
  // large" would let it through.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // 3e9 lies above 2147483647, the largest 32-bit signed integer.
  EXPECT_THROW(plot->ZoomToPixels({0, 0, 0}, {3e9, 10, 0}), ERangeError);
  EXPECT_THROW(plot->ZoomToPixels({nan, 0, 0}, {10, 10, 0}), ERangeError);
  box.max = {nan, 1, 1};
  EXPECT_THROW(plot->Zoom(box), ERangeError);
  // Still the three zooms from before: the coordinates are checked before the camera or the
  // listeners are touched.
  EXPECT_EQ(world.Zooms.size(), 3u);
  EXPECT_TRUE(FLog.Calls.empty());
}

TEST_F(ObservablePlotTest, In2DTheBoxIsProjectedWithoutMarginAndViewIsRefused) {
  test::ModelViewSetting strip(test::ModelViewSetting::Strip(), TProjectType::ptQuelto2DX, 2);
  // Declared before the view that will refer to it, so it is destroyed later, as with the
  // fixture's members.
  TRecordingWorld<TPlotWorld2D> world;
  auto view = strip.MakeView(&strip.Catalogue()->TotalDisplacements());
  QvxPtr<TObservablePlot> plot = TObservablePlot::CreateFor(&FManager, view.get(), nullptr, TContourType::ctUtot,
                                                            TStructureType::fsSoil, Shadings());
  FLog.Listen(*plot);
  view->SwitchPlotWorld(&world);
  EXPECT_FALSE(plot->Is3D());

  TDoubleAABB box;
  box.min = {0, 0, 0};
  box.max = {2, 1, 0};
  plot->Zoom(box);
  // Screen y grows downwards: the lower pixel corner is (min x, max y).
  ASSERT_EQ(world.Zooms.size(), 1u);
  // The 2 x 1 box spans 200 x 100 pixels, and the rectangle keeps exactly that extent, without the
  // 32 pixels added in 3D.
  EXPECT_EQ(world.Zooms[0], (TRect{0, 100, 200, 0}));
  EXPECT_EQ(MessageOf([&] { plot->View({0, 0, -1}); }), "View requires gimbal lock plot world.");
  // The one event comes from Zoom; the refused View raises none.
  EXPECT_EQ(FLog.Calls, std::vector<std::string>{"Camera"});
}

// Plots over a staged project: phase 0 (step 1), phase 1 (steps 5 to 7), phase 2
// (preview only, no steps); the project opened on step 7.
class PlotStageTest : public ObservablePlotTest {
protected:
  // Looks a step up by its number in the project, not by its position: Step(5) is the first step
  // of phase 1.
  TCalculationStep* Step(std::int32_t AStepNr) const { return FStaged.Step(AStepNr); }
  TCalculationPhase* Phase(std::int32_t APhaseNr) const { return FStaged.Phase(APhaseNr); }

  test::StagedProjectSetting FStaged;
  // Points into FStaged, so it must be declared after it.
  test::TScriptedVistarProjectManager* FProjectManager = &FStaged.Manager();
};

TEST_F(PlotStageTest, PhaseAndStepLiveInThePlotOrInTheProject) {
  QvxPtr<TObservablePlot> plot = MakePlot(Shadings(), Phase(1));
  // Plot phase: a phase brings its last step, a step its phase, a phase without steps neither.
  EXPECT_EQ(plot->GetPhase(), Phase(1));
  // Phase 1 holds steps 5 to 7, and its last one is chosen.
  EXPECT_EQ(plot->GetStep(), Step(7));
  plot->SetStep(Step(1));
  EXPECT_EQ(plot->GetPhase(), Phase(0));
  plot->SetPhase(Phase(2));
  EXPECT_EQ(plot->GetPhase(), nullptr);
  EXPECT_EQ(plot->GetStep(), nullptr);
  // Scripts set the stages through the properties; a stage of the other kind is refused.
  plot->Property<TIPQvxObject>("Step")->SetValue(Step(5));
  // The cast fails before anything is stored, so the plot keeps step 5.
  EXPECT_THROW(plot->Property<TIPQvxObject>("Step")->SetValue(Phase(0)), EInvalidCast);
  EXPECT_EQ(plot->GetStep(), Step(5));
  EXPECT_EQ(plot->Property<TIPQvxObject>("Phase")->GetValue(), Phase(1));
  // None of the changes so far reached the project manager: in plot phase mode the stage belongs
  // to the plot alone.
  EXPECT_TRUE(FProjectManager->Calls.empty());

  // Project phase: the getters answer the project's current stage, the setters move the project.
  plot->SetPhaseBehavior(TPhaseBehavior::pbProjectPhase);
  EXPECT_EQ(plot->GetStep(), Step(7));
  EXPECT_EQ(plot->GetPhase(), Phase(1));
  plot->SetStep(Step(6));
  EXPECT_EQ(FProjectManager->StepNr(), 6);
  // A phase again stands for its last step. Phase 0 has only step 1, so the project moves there.
  plot->SetPhase(Phase(0));
  EXPECT_EQ(FProjectManager->StepNr(), 1);
  EXPECT_EQ(plot->GetStep(), Step(1));
  plot->SetPhaseBehavior(TPhaseBehavior::pbPlotPhase);
  EXPECT_EQ(plot->GetStep(), Step(5));  // the plot's own, untouched
  // A plot that holds no stage reports none in either mode.
  plot->SetStep(nullptr);
  plot->SetPhaseBehavior(TPhaseBehavior::pbProjectPhase);
  EXPECT_EQ(plot->GetStep(), nullptr);
  EXPECT_EQ(plot->GetPhase(), nullptr);

  // An unknown value is accepted when set; the error comes from the methods that have to choose
  // between the two modes.
  plot->SetPhaseBehavior(static_cast<TPhaseBehavior>(7));
  EXPECT_EQ(MessageOf([&] { plot->SetStep(Step(5)); }), "Invalid TPhaseBehavior value 7");
  EXPECT_EQ(MessageOf([&] { plot->GetPhase(); }), "Invalid TPhaseBehavior value 7");
}

TEST_F(PlotStageTest, APlotPhasePictureIsDrawnAtThePlotsStepWithTheLegendHeld) {
  QvxPtr<TObservablePlot> plot = MakePlot(Shadings(), Phase(1));
  plot->SetStep(Step(5));
  // The painter runs in the middle of the export, so this samples the legend lock at the moment of
  // drawing, and its size counts the drawings.
  std::vector<bool> locked;
  FSetting.Renderers().Pictures().Painter = [&](TRenderBitmap&) {
    locked.push_back(FView->DisplayManager()->LegendLocked());
  };
  TMemoryStream stream;
  ASSERT_TRUE(plot->ExportImageToStream(40, 30, stream));
  // The project stands on step 7, goes to the plot's step 5 for the picture and returns to 7
  // afterwards.
  EXPECT_EQ(test::CallsOf(FProjectManager->Calls, "Reload"), (std::vector<std::string>{"Reload 5 1", "Reload 7 1"}));
  EXPECT_EQ(locked, std::vector<bool>{true});
  EXPECT_FALSE(FView->DisplayManager()->LegendLocked());
  EXPECT_EQ(FProjectManager->StepNr(), 7);

  // The project cannot go to the plot's step: no picture.
  FProjectManager->Loader()->FailReload = true;
  // The stream already holds the first picture, so a failed export is recognised by an unchanged
  // size, not by an empty stream.
  const std::int64_t size = stream.Size();
  EXPECT_FALSE(plot->ExportImageToStream(40, 30, stream));
  EXPECT_EQ(stream.Size(), size);
  EXPECT_EQ(locked.size(), 1u);
  EXPECT_FALSE(FView->DisplayManager()->LegendLocked());
}

TEST_F(PlotStageTest, TheProjectManagerMakesPlotsThroughTheInstalledServices) {
  std::shared_ptr<IVistarPlotServices> services = CreateObservablePlotServices();
  TContourType contourType = TContourType::ctNone;
  TModelComponentSet structureTypes;
  // The contour type and the structure types are output arguments, filled from the view.
  ASSERT_TRUE(services->DescribeViewData(FView.get(), contourType, structureTypes));
  EXPECT_EQ(contourType, TContourType::ctUtot);
  // An object that is not a view is answered with false instead of an exception.
  struct TStranger : TObject {
  } stranger;
  EXPECT_FALSE(services->DescribeViewData(&stranger, contourType, structureTypes));

  // The plot takes the display manager's plot types.
  FView->DisplayManager()->SetPlotTypes();
  // An empty set would be replaced by ptNone in the plot, and the comparison of the two sets below
  // would then fail.
  ASSERT_FALSE(FView->DisplayManager()->PlotTypeSet().Empty());
  QvxPtr<TObservablePlot_Virtual> made = services->CreatePlot(FProjectManager->ObjectManager(), FView.get(), Phase(1),
                                                              TContourType::ctUtot, TStructureType::fsSoil);
  // The service returns the abstract plot. The reference in made keeps it alive; this pointer only
  // gives access to the concrete methods.
  auto* plot = dynamic_cast<TObservablePlot*>(made.get());
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(plot->ViewData(), FView.get());
  EXPECT_EQ(plot->AvailablePlotTypes().Types, FView->DisplayManager()->PlotTypeSet());
  EXPECT_EQ(plot->GetPlotType(), FView->DisplayManager()->PlotType());
  EXPECT_EQ(plot->GetStep(), Step(7));

  // The window follows the plot's events; the plot follows the window's without answering.
  struct TWindow : TObject {
    std::vector<std::string> Heard;
    void ResultTypeChanged(const TPlotContourChangeInfo&) { Heard.push_back("result"); }
    void PlotTypeChanged(const TPlotType&) { Heard.push_back("plot"); }
    void CameraChanged(TObject*) { Heard.push_back("camera"); }
  } window;
  TObservablePlotFormSynchronization::TFormContourTypeEvent contourTypeChanged(&window);
  TObservablePlotFormSynchronization::TFormPlotTypeEvent plotTypeChanged(&window);
  TObservablePlotFormSynchronization form;
  // The record carries both directions: the three On... members are handlers the plot calls, and
  // the two Form... members are events of the window that the plot subscribes to.
  form.OnResultTypeChanged = {&window, &TWindow::ResultTypeChanged};
  form.OnPlotTypeChanged = {&window, &TWindow::PlotTypeChanged};
  form.OnCameraChanged = {&window, &TWindow::CameraChanged};
  form.FormContourTypeChanged = &contourTypeChanged;
  form.FormPlotTypeChanged = &plotTypeChanged;
  plot->AddFormSynchronization(form);
  contourTypeChanged.Notify(TContourType::ctUx, Shadings());
  plotTypeChanged.Notify(TPlotType::ptIsoAreas);
  // An answer to the window's own change could start an endless exchange between the two, so
  // nothing may be heard here.
  EXPECT_TRUE(window.Heard.empty());
  EXPECT_EQ(plot->ResultType().ContourType(), TContourType::ctUx);
  EXPECT_EQ(plot->GetPlotType(), TPlotType::ptIsoAreas);
  plot->SetPlotType(TPlotType::ptContourLines);
  plot->ResetView();
  // Changes made on the plot itself do reach the window, each once.
  EXPECT_EQ(window.Heard, (std::vector<std::string>{"plot", "camera"}));
  // The base record lacks the typed events the plot needs, so it is refused instead of being
  // attached in part.
  EXPECT_THROW(plot->AddFormSynchronization(TPlotFormSynchronization()), EInvalidCast);

  EXPECT_NE(dynamic_cast<TObservablePlotTypes*>(services->CreatePlotTypes(&FManager).get()), nullptr);
}

}  // namespace observable_plot_test
}  // namespace qvx
