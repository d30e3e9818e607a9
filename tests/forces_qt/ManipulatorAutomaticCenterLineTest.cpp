// The automatic centre-line tool: refused on other views, its wizard's page
// set chosen by the kind of view, shown while the tool is active and hidden
// after, and closing it finishes the tool.
#include "features/forces/qt/ManipulatorAutomaticCenterLine.h"

#include <gtest/gtest.h>

#include <memory>

#include "features/forces/VisualizationDataStructuralForces.h"
#include "features/forces/qt/FrmCenterLineWizard.h"
#include "model/datamodel/EntityModel.h"
#include "runtime/Exceptions.h"
#include "tests/support/EntityFixtures.h"
#include "tests/support/FakeRenderers.h"
#include "tests/support/PileFixtures.h"
#include "tests/support/ReportCatalogue.h"
#include "tests/support/TestChecks.h"
#include "visualization/core/VisualizationData.h"

namespace qvx {
namespace manipulator_automatic_center_line_test {

// The members the model depends on are declared before it: it is built from the box's data model
// and the folder's directory, and it is destroyed first. The project is handed a plain pointer,
// while ownership stays with the fixture.
struct AutomaticTool : ::testing::Test {
  test::TPileBox Box;
  test::ScopedReportCatalogue Catalogue;
  test::ScopedRecordingRendererClass Renderer;
  test::TEntityDescriptionFolder Folder;
  std::unique_ptr<TModel> Model;
  AutomaticTool() {
    Model = std::make_unique<TModel>(Box.Project.GetDataModel(), Folder.ProjectDir());
    Box.Project.SetModel(Model.get());
  }
};

// Walks one life of the tool in order: construction on a 3D view, activation, finish,
// deactivation. The wizard's visibility is checked after Activate and again after DeActivate.
TEST_F(AutomaticTool, TheWizardShowsWhileActiveAndClosingItFinishes) {
  auto view = TVisualizationData::Create<TVisualizationDataStructuralForces3D>(&Box.Project, nullptr, nullptr);
  TManipulatorAutomaticCenterLine tool(view.get());
  EXPECT_EQ(tool.GetImageIndex(), 33);
  EXPECT_EQ(tool.Wizard().WizardStrategy().Kind(), cws3DVolume);
  EXPECT_EQ(tool.Wizard().CriteriaObject(), &tool.CriteriaObject());
  int finished = 0;
  // The handler must be set before Finish. It expects the tool itself as sender and no data, and
  // it counts its calls so that a second notification would fail the test too.
  tool.SetOnFinished([&](TManipulatorBase* ASender, TObject* AData) {
    EXPECT_EQ(ASender, &tool);
    EXPECT_EQ(AData, nullptr);
    ++finished;
  });
  tool.Activate();
  EXPECT_TRUE(tool.Wizard().isVisible());
  tool.Finish();
  EXPECT_EQ(finished, 1);
  tool.DeActivate();
  EXPECT_FALSE(tool.Wizard().isVisible());
  EXPECT_NO_THROW(tool.Detect()) << "without the viewer's project nothing is run";
}

TEST_F(AutomaticTool, OtherViewsAreRefused) {
  // A null view counts as a view of the wrong kind. The constructor raises, so the tool is built
  // inside the lambda, where the message can be caught and compared.
  EXPECT_EQ(test::RaisedMessage<Exception>([] { TManipulatorAutomaticCenterLine tool(nullptr); }),
            "Fatal error: automatic centerline wizard can only work with structural forces views");
}

}  // namespace manipulator_automatic_center_line_test
}  // namespace qvx
