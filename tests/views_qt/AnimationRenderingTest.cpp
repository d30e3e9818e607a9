// A shaded view of the two tetrahedra filmed over three steps of the small
// phase list: the steps loaded for the pre-run and the frames, the film written
// and read back (ffprobe where installed), the frame bitmaps gone, and the
// roads that write nothing (no steps, a cancelled pre-run, a step that fails).
#include "ui/views/qt/AnimationNotificationForm.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/PhaseData.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/StepPhaseList.h"
#include "tests/support/VisualizationDataFixtures.h"
#include "visualization/core/DisplayManagers.h"
#include "visualization/core/LegendData.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/VisualizationBase.h"
#include "visualization/core/qt/QtImageCanvas.h"

namespace qvx {
namespace animation_rendering_test {

namespace fs = std::filesystem;

// The step the fake project is at: the scene's range follows it (minimum -step, maximum 2 × step).
std::int32_t gStep = 0;

// A scene that draws nothing. Its only output is the value range, so the range a film should get
// can be worked out from step numbers alone.
class TSteppedScene final : public TVisualizationBase {
public:
  using TVisualizationBase::TVisualizationBase;
  void CalcMinMax() override {
    // Step 3 gives -3 to 6 and step 4 gives -4 to 8, so the range of a later step encloses those
    // of the earlier ones.
    DisplayManager()->SetMinMaxValues(-gStep, 2.0 * gStep, 0, 0, 0, 0, TMeshPointType::mptNode,
                                      TMeshPointType::mptNode);
  }

protected:
  void DoInitialize() override {}
  void BuildScene() override {}
};

class TSteppedView final : public TVisualizationData {
public:
  std::string ClassName() const override { return "TSteppedView"; }

protected:
  friend class TVisualizationData;
  using TVisualizationData::TVisualizationData;
  void CreateVisualization() override {
    SetVisualization(std::make_unique<TSteppedScene>(DisplayManager(), ProjectManager(), &VisibilityManager()));
  }
  // The given display manager and report type are passed on unchanged; only the project data is
  // filled in here, for a view without a cross section.
  std::unique_ptr<TDisplayManager> CreateDisplayManager(const TDisplayManager* ADisplayManager,
                                                        const TReportInformation* ADisplayType) override {
    return TDisplayManager::Create<TDisplayManagerModel>(
        ADisplayType, ADisplayManager,
        TDisplayManager::FillDisplayManProjectData(*ProjectManager(), TCrossSectionType::cstNone));
  }
  // The clone stores no step of its own: its scene reads the same gStep, so its range follows the
  // step loader just as the first view's does.
  std::unique_ptr<TVisualizationData> CreateEmptyClone() const override {
    return Create<TSteppedView>(ProjectManager(), DisplayManager(), &DisplayManager()->DisplayType());
  }
};

class AnimationRenderingTest : public ::testing::Test {
protected:
  // Runs once for the whole suite, before any fixture is built, so the views made in the
  // constructor find the core ready.
  static void SetUpTestSuite() { initializeVisCoreQt(); }
  static void TearDownTestSuite() { finalizeVisCoreQt(); }

  AnimationRenderingTest() {
    View = Setting.MakeViewOf<TSteppedView>(&Setting.Catalogue()->TotalDisplacements());
    View->DisplayManager()->SetPlotType(TPlotType::ptShadings);
    // The numbers 1, 3, 4 differ from the positions 1, 2, 3, so a mix-up of step number and
    // position shows in Loaded. Each step is paired with the phase that the list finds for it.
    for (std::int32_t n : {1, 3, 4})
      Steps.push_back(
          std::make_unique<TStep>(Phases.List.GetPhaseData(Phases.List.DeterminePhaseNrOfStep(n)), TStepNr{n}));
    Job.ImageWidth = 64;
    Job.ImageHeight = 48;
    Job.AniSpeed = 30;
    Job.ShowAnimation = true;
    Job.Legend = true;
    // The fixture does not create the films folder, yet the first test expects the film in it.
    Job.AnimationFilename = Folder.Folder() + "/films/box.avi";
    Job.Compressor = TAviCompressor{"raw video", "rawvideo", "IYUV"};
  }

  // Runs the form as the view's animation command would.
  void Film(std::function<std::int32_t(TFrmAnimationNotification&, const TStep&)> ALoader = {}) {
    // Folder, job, loader and opener are set before Initialize, which queues the frames; exec then
    // does the pre-run and the filming. The form dies at the end of this method, so what the tests
    // check is copied into the fixture.
    TFrmAnimationNotification form(nullptr);
    form.SetTempDir(Folder.Folder() + "/frames");
    form.SetJob(Job, &Steps);
    // The step is recorded before the test's own loader runs, so a step that fails or is cancelled
    // still shows up in Loaded. gStep has to change here, because the scene computes its range
    // from it. The result 0 means the step was read; another value makes the form abort.
    form.SetStepLoader([&](const TStep& AStep) {
      Loaded.push_back(AStep.StepNr().FValue);
      gStep = AStep.StepNr().FValue;
      return ALoader ? ALoader(form, AStep) : 0;
    });
    // Stands in for opening the finished film. It is called while the form still exists, so this
    // is the moment to grab the form and its preview.
    form.SetFilmOpener([&](const std::string& AName) {
      Opened.push_back(AName);
      Picture = form.grab().toImage();
      // Without a preview the size is the invalid QSize(), which cannot be equal to a real frame
      // size.
      PreviewShown = form.Preview()->pixmap().isNull() ? QSize() : form.Preview()->pixmap().size();
    });
    form.Initialize(*View);
    // Read before exec, so it counts the frames planned and not those left after the run.
    Queued = form.Frames().Count();
    form.exec();
    Actions = form.Actions();
    Range = {form.MinValue(), form.MaxValue()};
  }
  // With the error code a folder that cannot be opened gives an empty list instead of an
  // exception, so a missing folder and an empty one look the same. The order of the names is
  // unspecified, which is why the tests expect at most one name.
  std::vector<std::string> FilesIn(const std::string& AFolder) const {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(AFolder, error)) names.push_back(entry.path().filename().string());
    return names;
  }

  // Members are destroyed in reverse order, so the steps and the view go before Phases and
  // Setting, from which they were built.
  test::ScopedPrompts Prompts;
  test::ScopedTempFolder Folder;
  test::StepPhaseList Phases;
  test::ViewSetting Setting;
  std::unique_ptr<TSteppedView> View;
  TStepList Steps;
  TAnimationJob Job;
  // Loaded and Opened grow over several Film calls, so a test that films again clears Loaded
  // first. Actions, Queued and Range are overwritten by each call, Picture and PreviewShown only
  // when a film is opened.
  std::vector<std::int32_t> Loaded;
  std::vector<std::string> Opened;
  std::vector<std::string> Actions;
  std::int32_t Queued = 0;
  std::pair<double, double> Range;
  QImage Picture;
  QSize PreviewShown;
};

TEST_F(AnimationRenderingTest, ThreeStepsGiveAFilmOfThreeFramesAndTheBitmapsGo) {
  Film();
  // The legend scales itself: the pre-run visits every step, then each frame's step once.
  EXPECT_EQ(Loaded, (std::vector<std::int32_t>{1, 3, 4, 1, 3, 4}));
  EXPECT_EQ(Queued, 3);
  // The range of all steps: the smallest minimum and the largest maximum.
  EXPECT_EQ(Range, (std::pair<double, double>{-4, 8}));
  ASSERT_TRUE(fs::exists(Job.AnimationFilename));
  EXPECT_EQ(Opened, std::vector<std::string>{Job.AnimationFilename});
  EXPECT_TRUE(FilesIn(Folder.Folder() + "/frames").empty()) << "the frame bitmaps are deleted";
  EXPECT_EQ(FilesIn(Folder.Folder() + "/films"), std::vector<std::string>{"box.avi"}) << "no temp.avi stays";
  // The progress texts count up to the full number in both passes, first the pre-run and then the
  // frames.
  EXPECT_NE(std::find(Actions.begin(), Actions.end(), "Prerun 3/3"), Actions.end());
  EXPECT_NE(std::find(Actions.begin(), Actions.end(), "3/3 frames"), Actions.end());
  EXPECT_TRUE(Prompts.Service().Requests().empty());
  // Where ffprobe cannot be run, the content of the film goes unchecked and the test can still
  // pass.
  if (std::system("ffprobe -version > /dev/null 2>&1") == 0) {
    const std::string out = Folder.Folder() + "/probe.txt";
    // With -count_frames the frames are really read and not taken from the file's header. The csv
    // option p=0 drops the section name, which leaves the bare line "64,48,3".
    const std::string command =
        "ffprobe -v error -count_frames -show_entries stream=width,height,nb_read_frames -of "
        "csv=p=0 '" +
        Job.AnimationFilename + "' > '" + out + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(out);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "64,48,3");
  }
}

TEST_F(AnimationRenderingTest, UseCurrentOnAZoomedViewFilmsAtOnceWithTheViewsRange) {
  // The range -1 to 5 is one that no step yields (step 1 gives -1 to 2, step 3 gives -3 to 6), so
  // finding it in the form shows that it came from the view.
  View->DisplayManager()->LegendData().SetAutoScale(false);
  View->DisplayManager()->SetMinMaxValues(-1, 5, 0, 0, 0, 0, TMeshPointType::mptNode, TMeshPointType::mptNode);
  View->PlotWorld()->Zoom(2);
  // Guards the starting point: the test is about a view that is really zoomed in.
  ASSERT_FALSE(View->PlotWorld()->IsCompleteZoomOut());
  Job.UseCurrent = true;
  Film();
  // No pre-run: each frame's step is loaded once.
  EXPECT_EQ(Loaded, (std::vector<std::int32_t>{1, 3, 4}));
  // Compared with the legend's own limits rather than with -1 and 5, so the test holds even if the
  // legend adjusts them.
  EXPECT_EQ(Range.first, View->DisplayManager()->LegendData().GetMinValue());
  EXPECT_EQ(Range.second, View->DisplayManager()->LegendData().GetMaxValue());
  // rfind from position 0 finds only a match at the very start, so this checks that no action text
  // begins with "Prerun".
  EXPECT_TRUE(
      std::none_of(Actions.begin(), Actions.end(), [](const std::string& A) { return A.rfind("Prerun", 0) == 0; }));
  EXPECT_TRUE(fs::exists(Job.AnimationFilename));
}

TEST_F(AnimationRenderingTest, WithoutStepsACancelledPreRunOrAStepThatFailsNoFilmIsWritten) {
  Steps.clear();
  Film();
  EXPECT_TRUE(Loaded.empty());
  EXPECT_FALSE(fs::exists(Job.AnimationFilename));

  for (const std::int32_t step : {1, 3, 4})
    Steps.push_back(
        std::make_unique<TStep>(Phases.List.GetPhaseData(Phases.List.DeterminePhaseNrOfStep(step)), TStepNr{step}));
  Loaded.clear();
  // The click comes from inside the loader, while step 3 is being read, and the loader still
  // returns 0. The run therefore ends through the button and not through a read error, and step 4
  // is never asked for.
  Film([](TFrmAnimationNotification& AForm, const TStep& AStep) {
    if (AStep.StepNr().FValue == 3) AForm.CancelButton()->click();
    return 0;
  });
  EXPECT_EQ(Loaded, (std::vector<std::int32_t>{1, 3})) << "cancelled during the pre-run";
  EXPECT_FALSE(fs::exists(Job.AnimationFilename));
  EXPECT_TRUE(Opened.empty());

  Loaded.clear();
  // Only the last step fails, after steps 1 and 3 were read.
  Film([](TFrmAnimationNotification&, const TStep& AStep) { return AStep.StepNr().FValue == 4 ? 2 : 0; });
  EXPECT_FALSE(fs::exists(Job.AnimationFilename));
  // The prompts are kept over all three runs, so a single request also shows that the empty run
  // and the cancelled run showed no message.
  ASSERT_EQ(Prompts.Service().Requests().size(), 1u);
  EXPECT_EQ(
      Prompts.Service().Requests()[0].Text,
      "An error occurred while reading step 4. The step could not be read. Creating the animation will be aborted.");
  EXPECT_EQ(Prompts.Service().Requests()[0].Caption, "Error creating animations");
  EXPECT_TRUE(FilesIn(Folder.Folder() + "/frames").empty());
}

TEST_F(AnimationRenderingTest, UnderX_TheProgressFormShowsTheLastFrameAsItsPreview) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  // A larger frame than the fixture's 64 × 48, in the proportions 16 : 9.
  Job.ImageWidth = 320;
  Job.ImageHeight = 180;
  Film();
  // Picture is filled only by the film opener, so this also checks that a film was finished.
  ASSERT_FALSE(Picture.isNull());
  // The preview keeps the frame's proportions: 320 wide, 180 high.
  EXPECT_EQ(PreviewShown, QSize(320, 180));
  if (const char* dir = std::getenv("QVX_PICTURE_DIR"))
    Picture.save(QDir(QString::fromUtf8(dir)).filePath("animation_progress_form.png"));
}

}  // namespace animation_rendering_test
}  // namespace qvx
