// "centerlineconfig" of the criteria container: a new criteria object with the
// container's data model appended and named in the result, also through the
// interpreter's text; an object that is no soil material or cluster refused
// without appending anything.
#include "features/forces/CenterLineCriteriaCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/QvxCommandHistory.h"
#include "commands/QvxCommandParameters.h"
#include "commands/QvxInterpreter.h"
#include "features/forces/CenterLineCriteriaObjects.h"
#include "features/sections/CenterLine.h"
#include "objects/ObjectAccessors.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/PileFixtures.h"

namespace qvx {
namespace center_line_criteria_commands_test {

struct CenterLineConfig : ::testing::Test {
  test::TPileBox Box;
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};
  QvxPtr<TCenterLineCriteriaObjects> Container = [this] {
    auto container = TCenterLineCriteriaObjects::CreateWith(&Manager, Box.Project.GetDataModel());
    container->SetName("CenterLineCriteriaObjects");
    return container;
  }();

  struct TResult {
    bool Error = false;
    std::string Info;
    std::vector<TObject*> Objects;
  };
  TResult Run(std::vector<TObject*> AParameters) {
    TCommandParameterList parameters(true);
    for (TObject* object : AParameters) parameters.Add(new TComParObject(object));
    TCommandOutput output;
    TObjectAccessors::GetAccessorCoupling(Container.get())
        .ExecuteCommand("centerlineconfig", &parameters, output, false);
    TResult result{output.HasError(), output.AdditionalInfo, {}};
    for (int i = 0; i < output.GetResultObjectsCount(); ++i) result.Objects.push_back(output.GetResultObject(i));
    return result;
  }
};

TEST_F(CenterLineConfig, ANewCriteriaObjectIsAppendedWithTheContainersDataModel) {
  const TResult output = Run({});
  ASSERT_FALSE(output.Error) << output.Info;
  ASSERT_EQ(Container->CriteriaObjects().Count(), 1);
  auto* criteria = dynamic_cast<TCenterLineCriteriaObject*>(Container->CriteriaObjects().GetItem(0));
  ASSERT_NE(criteria, nullptr);
  EXPECT_EQ(criteria->DataModel(), Box.Project.GetDataModel());
  EXPECT_TRUE(criteria->ClustersIDs().empty());
  EXPECT_EQ(output.Objects, std::vector<TObject*>{criteria});
  // Through the interpreter's text, as the wizard's manipulator sends it: the last one is the new one.
  TCommandHistory successful, all;
  TObject* const defaults[] = {Container.get()};
  TQvxInterpreter interpreter(&Manager, defaults, &successful, &all);
  std::int32_t position = 0;
  std::string message, comments;
  EXPECT_TRUE(interpreter.Interpret("centerlineconfig CenterLineCriteriaObjects", position, message, comments))
      << message;
  EXPECT_EQ(Container->CriteriaObjects().Count(), 2);
}

TEST_F(CenterLineConfig, AnObjectThatIsNoSoilMaterialOrClusterIsRefused) {
  TQvxPointRecList points;
  QvxPtr<TCenterLine> line = TCenterLine::CreateWith(&Manager, TCenterLineType::cltManual, points, {});
  EXPECT_TRUE(Run({line.get()}).Error);
  EXPECT_EQ(Container->CriteriaObjects().Count(), 0);
}

}  // namespace center_line_criteria_commands_test
}  // namespace qvx
