// Accepting the automatic centre-line wizard: the commands in their order
// ("centerlineconfig" with the materials and the chosen clusters' proxies, four
// "set" of the symmetry flags in 3D and none in 2D, "add" of the new criteria
// object, the generation, "add" of each line it appended), nothing after a
// refused configuration, and no "add" of lines when nothing was generated.
#include "features/forces/AutomaticCenterLineDetection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "features/forces/CenterLineCriteriaObjects.h"
#include "features/forces/CenterLineWizard.h"
#include "features/forces/CenterLinesManager.h"
#include "features/forces/VisualizationDataStructuralForces.h"
#include "features/sections/CenterLine.h"
#include "model/PhaseData.h"
#include "model/datamodel/EntityModel.h"
#include "project/manager/CalculationStage.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/EntityFixtures.h"
#include "tests/support/FakeRenderers.h"
#include "tests/support/PileFixtures.h"
#include "tests/support/RecordingInterpreter.h"
#include "tests/support/ReportCatalogue.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/scene/ObservablePlot.h"

namespace qvx {
namespace automatic_center_line_detection_test {

using R = TQvxPointRec;

// The recording interpreter, whose generation command appends the lines asked for.
class GeneratingInterpreter final : public test::RecordingInterpreter {
public:
  // May stay empty; generation then succeeds without appending a line, which is the case the 2D
  // test uses.
  std::function<void()> Generate;
  // Generation text is recorded in Interpreted but not passed to the base class, so it never
  // appears in Made. Commands() therefore lacks it, and tests look for it in Interpreted. Other
  // text takes the base class's path, which ends in Executor.
  bool Interpret(const std::string& ACode) override {
    if (ACode.find("generate") != std::string::npos) {
      Interpreted.push_back(ACode);
      if (Generate) Generate();
      return true;
    }
    return RecordingInterpreter::Interpret(ACode);
  }
};

// Member order matters: Objects is built on Ids, and members are destroyed in reverse, so the
// proxies, the wizard and the plot go before the object manager, the model and the project they
// were made with.
struct Detection : ::testing::Test {
  test::TPileBox Box;
  test::ScopedReportCatalogue Catalogue;
  test::ScopedRecordingRendererClass Renderer;
  test::TEntityDescriptionFolder Folder;
  std::unique_ptr<TModel> Model;
  TUniqueIDRegister Ids;
  TQvxObjectManager Objects{&Ids};
  std::unique_ptr<TCenterLinesManager> Manager;
  std::unique_ptr<TVisualizationDataStructuralForces3D> View;
  QvxPtr<TObservablePlot> Plot;
  TPhaseData PhaseData;
  QvxPtr<TCalculationPhase> Phase;
  GeneratingInterpreter Interpreter;
  QvxPtr<TCenterLineCriteriaObject> Wizard;
  // Owns the cluster proxies, because the context holds plain pointers to them.
  std::vector<QvxPtr<TQvxObject>> Proxies;

  Detection() {
    Model = std::make_unique<TModel>(Box.Project.GetDataModel(), Folder.ProjectDir());
    // The project gets a plain pointer; the fixture keeps ownership of the model.
    Box.Project.SetModel(Model.get());
    Manager = std::make_unique<TCenterLinesManager>(&Objects, nullptr, Box.Project.GetDataModel(), nullptr);
    View = TVisualizationData::Create<TVisualizationDataStructuralForces3D>(&Box.Project, nullptr, nullptr);
    TDisplayManager& display = *View->DisplayManager();
    // Must come before the plot is created, which reads the display type and plot type from this
    // display manager.
    display.SetPlotTypes();
    Plot = TObservablePlot::CreateFor(&Objects, View.get(), nullptr, display.DisplayType().GetLeadingContourType(),
                                      TStructureType::fsSoil, {display.PlotTypeSet(), display.PlotType()});
    Plot->SetName("Plot_1");
    PhaseData.SetPhaseNr(3);
    const TUniqueID own;
    Phase = TCalculationPhase::Create(&Objects, static_cast<TProjectManager*>(nullptr), &PhaseData, own);
    // Holds the user's choices and is made without an object manager, unlike the criteria object
    // that the configuration command appends. Cluster 2 and the xmin flag are the values the tests
    // look for in the command text.
    Wizard = TCenterLineCriteriaObject::CreateWith(nullptr, Box.Project.GetDataModel());
    Wizard->ClustersIDs() = {2};
    Wizard->SetXMinSymmetry(true);
    // Imitates the one effect of "centerlineconfig" that the detection depends on, a new criteria
    // object in the manager's list. The list takes it over through release(). Each command is
    // reported as successful unless a test replaces this function.
    Interpreter.Executor = [this](const std::string& ACommand, const TConstArray&) {
      if (ACommand == "centerlineconfig")
        Manager->CriteriaObjects().CriteriaObjects().Add(
            TCenterLineCriteriaObject::CreateWith(&Objects, Box.Project.GetDataModel()).release());
      return true;
    };
  }
  // Offers proxies for clusters 1 and 2 while the wizard has chosen only 2, so a missing filter
  // would show up as "Cluster_1" in the configuration text.
  TCenterLineDetectionContext Context(bool AIs3D) {
    TCenterLineDetectionContext context{&Interpreter, Manager.get(), Plot.get(), Phase.get(), AIs3D, false, {}};
    for (std::int32_t cluster : {1, 2}) {
      Proxies.push_back(TQvxObservableObjectList::StaticClassType().Create(&Objects, true));
      Proxies.back()->SetName("Cluster_" + std::to_string(cluster));
      context.ClusterProxies.emplace_back(Proxies.back().get(), cluster);
    }
    return context;
  }
  // Gives the command names in call order, without their parameters and without the generation.
  std::vector<std::string> Commands() const {
    std::vector<std::string> commands;
    for (const auto& call : Interpreter.Made) commands.push_back(call.Command);
    return commands;
  }
};

TEST_F(Detection, In3DTheFourFlagsAreSetAndEveryGeneratedLineIsAdded) {
  // Two vertical lines from z = 0 to z = 3 are appended during generation, so exactly two "add"
  // commands must follow it.
  Interpreter.Generate = [this] {
    for (double x : {1.4, 1.6}) {
      TQvxPointRecList points;
      points.Add(R{x, 1.5, 0});
      points.Add(R{x, 1.5, 3});
      Manager->CenterLines().Add(
          TCenterLine::CreateWith(&Objects, TCenterLineType::cltAutomatic, points, {}).release());
    }
  };
  auto strategy = CreateCenterLineWizardStrategy(cws3DVolume);
  ASSERT_TRUE(DetectCenterLines(Context(true), *Wizard, *strategy));
  // The first "add" is for the criteria object, the other two are for the generated lines.
  EXPECT_EQ(Commands(),
            (std::vector<std::string>{"centerlineconfig", "set", "set", "set", "set", "add", "add", "add"}));
  // Only the chosen cluster's proxy; the symmetry flags in their order.
  EXPECT_EQ(Interpreter.Interpreted[0].find("Cluster_1"), std::string::npos);
  EXPECT_NE(Interpreter.Interpreted[0].find("Cluster_2"), std::string::npos);
  // The flags take entries 1 to 4. The first reflects the wizard's xmin setting, the last a flag
  // the fixture left unset.
  EXPECT_NE(Interpreter.Interpreted[1].find("xmin_symmetry True"), std::string::npos) << Interpreter.Interpreted[1];
  EXPECT_NE(Interpreter.Interpreted[4].find("ymax_symmetry False"), std::string::npos) << Interpreter.Interpreted[4];
  // Entry 0 is the configuration, 1 to 4 are the flags and 5 is the criteria object's "add", so
  // the generation comes at 6, before the lines are added.
  EXPECT_NE(Interpreter.Interpreted[6].find("generate"), std::string::npos);
}

// Generate is left empty here. The detection still returns true, and the single "add" belongs to
// the criteria object.
TEST_F(Detection, In2DNoFlagIsSetAndAnEmptyGenerationAddsNoLine) {
  auto strategy = CreateCenterLineWizardStrategy(cws2DVolume);
  ASSERT_TRUE(DetectCenterLines(Context(false), *Wizard, *strategy));
  EXPECT_EQ(Commands(), (std::vector<std::string>{"centerlineconfig", "add"}));
}

TEST_F(Detection, ARefusedConfigurationEndsIt) {
  // Replaces the fixture's function, so the command fails and no criteria object is appended
  // either.
  Interpreter.Executor = [](const std::string&, const TConstArray&) { return false; };
  auto strategy = CreateCenterLineWizardStrategy(cws3DVolume);
  EXPECT_FALSE(DetectCenterLines(Context(true), *Wizard, *strategy));
  EXPECT_EQ(Commands(), std::vector<std::string>{"centerlineconfig"});
  // Commands() cannot show a generation, so the count of interpreted texts is what proves that
  // none was sent after the refusal.
  EXPECT_EQ(Interpreter.Interpreted.size(), 1u);
}

}  // namespace automatic_center_line_detection_test
}  // namespace qvx
