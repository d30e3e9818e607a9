/*
 * Checks the trees of text rows that the info table builders make for areas, volumes and
 * connections. A test sets up a builder, usually on a fake project whose model it first changes,
 * calls Build, and compares the returned root's groups, rows, cell texts, text types and column
 * widths with fixed expectations. Child 0 of the root is the first group, and a group's children
 * are its rows, so most checks walk the tree by index. Builders read the model when Build runs, so
 * a changed model needs a fresh Build. Screen metrics are shared global state, changed only
 * through a scoped guard.
 */
#include <gtest/gtest.h>

#include "core/NumberFormat.h"
#include "features/tables/AreaVolumeInfoBuilder.h"
#include "features/tables/ConnectionsInfoBuilder.h"
#include "features/tables/InfoTableBuilder.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "runtime/Exceptions.h"
#include "tests/support/FakeVisualizationProject.h"
#include "tests/support/LocalizedNumbers.h"
#include "visualization/core/ScreenMetrics.h"

namespace qvx::test {
namespace {

// The tree control's columns, as the form's model keeps them.
class TRecordingTreeColumns final : public TInfoTreeColumns {
public:
  int ColumnCount() const override { return static_cast<int>(Widths.size()); }
  void AddColumn() override { Widths.push_back(0); }
  // at() throws std::out_of_range for a column that was not added first. A negative index becomes
  // a huge size_t in the cast and throws as well.
  void SetColumnWidth(int AColumn, int AWidth) override { Widths.at(static_cast<std::size_t>(AColumn)) = AWidth; }
  std::vector<int> Widths;
};

// Sets the global pixel density for the lifetime of the object and puts the former metrics back on
// leaving the scope, also when a failed ASSERT returns early. Without this, later tests in the
// same process would compute with the changed density.
class ScopedPixelsPerInch {
public:
  explicit ScopedPixelsPerInch(int AValue) {
    // Starts from the current metrics so that only the density differs while the guard lives.
    TScreenMetrics metrics = GetScreenMetrics();
    metrics.PixelsPerInch = AValue;
    // SetScreenMetrics returns the metrics it replaces, and the destructor needs exactly these.
    FPrevious = SetScreenMetrics(metrics);
  }
  ~ScopedPixelsPerInch() { SetScreenMetrics(FPrevious); }

private:
  TScreenMetrics FPrevious;
};

// Two groups of one row each under the headings "", "Axis 1".
class TTwoGroupBuilder final : public TInfoTableBuilder {
public:
  using TInfoTableBuilder::TInfoTableBuilder;
  using TInfoTableBuilder::FormatValue;

protected:
  void DefineColumns() override {
    // The empty heading is a placeholder: adding a group writes the group's title into column 0.
    MutableColumns().AddColumn("", 250);
    MutableColumns().AddColumn("Axis_1#", 75);
  }
  std::string GetTableDescription() override { return "Connections information"; }
  void FillTable(TRootTreeNodeInfo& ARoot) override {
    // AddGroup returns the new group's node, so the row can be attached to it directly; the
    // unique_ptr hands the row over to the group.
    AddGroup(ARoot, "Beam-plate connections")
        ->AddChild(std::make_unique<TTreeNodeInfo>(std::vector<std::string>{"Connection 1"}));
    AddGroup(ARoot, "Plate-plate connections")
        ->AddChild(std::make_unique<TTreeNodeInfo>(std::vector<std::string>{"Connection 1"}));
  }
};

TEST(InfoTableBuilder, GroupRowsCarryTheTitleAndTheHeadingsAndTheRootTheWidths) {
  // The overrides above use only literals, so this builder gets by without a project.
  TTwoGroupBuilder builder(nullptr);
  std::unique_ptr<TRootTreeNodeInfo> root = builder.Build();
  EXPECT_EQ(root->Description(), "Connections information");
  EXPECT_EQ(root->Columns(), (std::vector<std::int32_t>{250, 75}));
  ASSERT_EQ(root->ChildCount(), 2);
  const TTreeNodeInfo& first = *root->GetChild(0);
  // The first group still shows its own title although the second group has since replaced the
  // text of column 0, so a group row keeps the headings as they were when it was added.
  EXPECT_EQ(first.Strings(), (std::vector<std::string>{"Beam-plate connections", "Axis_1#"}));
  EXPECT_EQ(first.GetTextType(0), TTextType::ttQuelto);
  EXPECT_EQ(first.GetTextType(1), TTextType::ttQuelto);
  // The title stays in the column list: the second group's.
  EXPECT_EQ(builder.Columns().GetDescription(0), "Plate-plate connections");
  // Two columns are defined, so index 2 is the first one out of range.
  EXPECT_THROW(builder.Columns().GetWidth(2), EListError);

  // The density changes only after Build. The root keeps the unscaled 250 and 75, and ResizeColums
  // applies the factor 144 / 96 = 1.5: 250 becomes 375 and 75 becomes 112.5.
  ScopedPixelsPerInch screen(144);
  TRecordingTreeColumns tree;
  // The control starts with one column where the root has two. The two widths expected below show
  // that ResizeColums adds just the missing column and also sets the width of the existing one.
  tree.AddColumn();
  root->ResizeColums(tree);
  EXPECT_EQ(tree.Widths, (std::vector<int>{375, 112}));  // 112.5 to the even neighbour
}

TEST(InfoTableBuilder, ValuesAreWrittenWithFourDigitsAndARaisedExponent) {
  EXPECT_EQ(TTwoGroupBuilder::FormatValue(1.5, "kN"), LocalizedNumbers("1.500") + " kN");
  const std::string small = TTwoGroupBuilder::FormatValue(1.5e-12, "m");
  EXPECT_NE(small.find("*10^"), std::string::npos) << small;
  // The last three characters must be the "#" that closes the raised exponent, a space and the
  // unit.
  EXPECT_EQ(small.substr(small.size() - 3), "# m");
  EXPECT_EQ(small.find('E'), std::string::npos);
}

// --- area and volume ---------------------------------------------------------------------------

struct TTreeCounts {
  // Groups and Rows run in parallel: Rows[i] is the number of rows under the title Groups[i].
  std::vector<std::string> Groups;
  std::vector<int> Rows;
};

TTreeCounts Shape(const TRootTreeNodeInfo& ARoot) {
  TTreeCounts counts;
  for (int i = 0; i < ARoot.ChildCount(); ++i) {
    counts.Groups.push_back(ARoot.GetChild(i)->Strings()[0]);
    counts.Rows.push_back(ARoot.GetChild(i)->ChildCount());
  }
  return counts;
}

// A quantity text of the value 0 (the number as the trees write it, then the unit).
bool IsZero(const std::string& AText) { return AText.rfind(FloatToTextDigits(0.0, 4) + " ", 0) == 0; }

// Column 1 holds the value text. The reference points into the tree, so it must not be kept longer
// than the tree lives.
const std::string& ValueOf(const TRootTreeNodeInfo& ARoot, int AGroup, int ARow) {
  return ARoot.GetChild(AGroup)->GetChild(ARow)->Strings()[1];
}

TEST(AreaVolumeTree, AreasInTwoDimensionsAndVolumesInThree) {
  FakeVisualizationProject strip(FakeVisualizationProject::ModelKind::TriangleStrip);
  auto area = TAreaVolumeInfoBuilder::Build(&strip);
  EXPECT_EQ(area->Description(), "Area information");
  const int clusters = strip.GetDataModel()->Clusters().Count();
  TTreeCounts shape = Shape(*area);
  EXPECT_EQ(shape.Groups, (std::vector<std::string>{"Bounds", "Total area", "Area per cluster"}));
  // Two dimensions give four bounds rows, there is a single total, and the last group has one row
  // for each cluster of the model.
  EXPECT_EQ(shape.Rows, (std::vector<int>{4, 1, clusters}));
  EXPECT_EQ(area->GetChild(0)->GetChild(0)->Strings()[0], "Min_x#");
  EXPECT_EQ(area->GetChild(0)->GetChild(0)->GetTextType(0), TTextType::ttQuelto);
  // Text types are set per cell: the label here is plain while the value beside it uses the markup
  // type. The count of 3 matches the three columns.
  EXPECT_EQ(area->GetChild(1)->GetChild(0)->GetTextType(0), TTextType::ttPlain);
  EXPECT_EQ(area->GetChild(1)->GetChild(0)->GetTextType(1), TTextType::ttQuelto);
  EXPECT_EQ(area->GetChild(1)->GetChild(0)->TextTypeCount(), 3);
  EXPECT_EQ(area->Columns(), (std::vector<std::int32_t>{300, 100, 50}));

  FakeVisualizationProject tetrahedra(FakeVisualizationProject::ModelKind::TwoTetrahedra);
  auto volume = TAreaVolumeInfoBuilder::Build(&tetrahedra);
  EXPECT_EQ(volume->Description(), "Volume information");
  shape = Shape(*volume);
  EXPECT_EQ(shape.Groups, (std::vector<std::string>{"Bounds", "Total volume", "Volume per cluster"}));
  EXPECT_EQ(shape.Rows[0], 6);
  EXPECT_EQ(volume->GetChild(0)->GetChild(2)->Strings()[0], "Min_z#");
  EXPECT_EQ(volume->GetChild(2)->GetChild(0)->Strings()[0], "Cluster 1");
}

TEST(AreaVolumeTree, FilteredElementsNeverCountAndInactiveOnesOnlyInThreeDimensions) {
  for (const auto kind :
       {FakeVisualizationProject::ModelKind::TriangleStrip, FakeVisualizationProject::ModelKind::TwoTetrahedra}) {
    FakeVisualizationProject project(kind);
    const bool is3D = project.GetIs3D();
    TSoilElemList& elements = project.GetDataModel()->SoilElementList();
    ASSERT_GE(elements.Count(), 2);
    // Copied into a string because the temporary tree is destroyed at the end of this statement.
    const std::string first = TAreaVolumeInfoBuilder::Build(&project)->GetChild(1)->GetChild(0)->Strings()[1];
    // Every element inactive: nothing in 2D, everything in 3D.
    for (std::int32_t i = 0; i < elements.Count(); ++i) elements[i]->SetIsActive(false);
    auto inactive = TAreaVolumeInfoBuilder::Build(&project);
    const std::string total = ValueOf(*inactive, 1, 0);
    // IsZero must be true in 2D and false in 3D, hence the comparison with !is3D.
    EXPECT_EQ(IsZero(total), !is3D) << total;
    for (int c = 0; c < inactive->GetChild(2)->ChildCount(); ++c) EXPECT_EQ(IsZero(ValueOf(*inactive, 2, c)), !is3D);
    // Every element filtered: nothing, also in 3D.
    for (std::int32_t i = 0; i < elements.Count(); ++i) {
      // Activated again first, so that a zero total can only come from the filter; in 2D the
      // inactive state alone would already give zero.
      elements[i]->SetIsActive(true);
      elements[i]->SetIsFiltered(true);
    }
    auto filtered = TAreaVolumeInfoBuilder::Build(&project);
    EXPECT_TRUE(IsZero(ValueOf(*filtered, 1, 0))) << ValueOf(*filtered, 1, 0);
    // All active and none filtered again: the first total.
    for (std::int32_t i = 0; i < elements.Count(); ++i) elements[i]->SetIsFiltered(false);
    EXPECT_EQ(ValueOf(*TAreaVolumeInfoBuilder::Build(&project), 1, 0), first);
    // Guards the comparison above: were the first total zero, finding it again would prove
    // nothing.
    EXPECT_FALSE(IsZero(first)) << first;
  }
}

}  // namespace
}  // namespace qvx::test

// --- connections -------------------------------------------------------------------------------

namespace qvx::test {
namespace {

// Connections put into the model's structure list and its list of connections.
TStructureConnection& AddConnection(TDataModel& AModel, std::unique_ptr<TStructureConnection> AConnection,
                                    bool AWithPair = true) {
  // Taken before release(), which leaves the unique_ptr empty. Both lists below must receive this
  // same object.
  TStructureConnection* connection = AConnection.get();
  if (AWithPair) {
    auto pair = std::make_unique<TConnectionNodePair>(AModel.Nodes()[0], AModel.Nodes()[1]);
    // The tests read these values back as captions: rotation freedom 2 on the first axis appears
    // as "Elastic", and translation freedom 4 on the second axis as an empty text. Axes left unset
    // appear as "Fixed".
    pair->RotationFreedom.SetItem(0, 2);
    pair->RotationStiffness.SetItem(0, 1500);
    pair->TranslationFreedom.SetItem(1, 4);
    pair->CustomTotalRotation.SetItem(0, 0.25);
    connection->ConnectionNodePairs().Add(pair.release());
  }
  AModel.StructureList().Add(AConnection.release());
  AModel.GetStructureTypeList(TStructureType::fsHingePoint).Add(connection);
  return *connection;
}

TEST(ConnectionsTree, AKindWithoutConnectionsHasNoGroupAndRowsCountFromOneInEachGroup) {
  FakeVisualizationProject project(FakeVisualizationProject::ModelKind::TriangleStrip);
  TDataModel& model = *project.GetDataModel();
  AddConnection(model, std::make_unique<TStructureConnectionPlatePlate2D>());
  AddConnection(model, std::make_unique<TStructureConnectionPlatePlate2D>());
  TConnectionsInfoBuilder2D plates(&project);
  auto tree = plates.Build();
  EXPECT_EQ(tree->Description(), "Connections information");
  // Two plate-plate connections give one group, and no empty beam-plate group is shown beside it.
  ASSERT_EQ(tree->ChildCount(), 1);
  const TTreeNodeInfo& group = *tree->GetChild(0);
  EXPECT_EQ(group.Strings()[0], "Plate-plate connections");
  EXPECT_EQ(group.Strings()[2], "Stiffness");
  ASSERT_EQ(group.ChildCount(), 2);
  EXPECT_EQ(group.GetChild(1)->Strings()[0], "Connection 2");
  const TTreeNodeInfo& row = *group.GetChild(0);
  EXPECT_EQ(row.Strings()[1], "Elastic");
  const std::string stiffness = row.Strings()[2];
  EXPECT_NE(stiffness.find("/rad/"), std::string::npos) << stiffness;
  ASSERT_EQ(row.ChildCount(), 2);
  EXPECT_EQ(row.GetChild(0)->Strings()[0], "Custom part");
  EXPECT_EQ(row.GetChild(0)->Strings().size(), 8u);
  EXPECT_EQ(row.GetChild(1)->Strings()[0], "Reference part");

  AddConnection(model, std::make_unique<TStructureConnectionBeamPlate>());
  TConnectionsInfoBuilder2D both(&project);
  auto two = both.Build();
  ASSERT_EQ(two->ChildCount(), 2);
  // The beam-plate connection was added last but its group comes first, so groups follow the kind
  // and not the order of insertion. Numbering restarts at 1 in each group.
  EXPECT_EQ(two->GetChild(0)->Strings()[0], "Beam-plate connections");
  EXPECT_EQ(two->GetChild(0)->GetChild(0)->Strings()[0], "Connection 1");
  EXPECT_EQ(two->GetChild(1)->GetChild(0)->Strings()[0], "Connection 1");
  EXPECT_EQ(both.Columns().GetDescription(0), "Plate-plate connections");

  // A connection without node pairs is a range error for the caller.
  AddConnection(model, std::make_unique<TStructureConnectionPlatePlate2D>(), false);
  // This step has to come last, because the connection without pairs stays in the model and would
  // make a later 2D Build of it throw too.
  TConnectionsInfoBuilder2D broken(&project);
  EXPECT_THROW(broken.Build(), EArgumentOutOfRangeException);
}

TEST(ConnectionsTree, ThreeDimensionalRowsListTheFreedomsPerAxis) {
  FakeVisualizationProject project(FakeVisualizationProject::ModelKind::TwoTetrahedra);
  AddConnection(*project.GetDataModel(), std::make_unique<TStructureConnectionBeamPlate>());
  TConnectionsInfoBuilder3D builder(&project);
  auto tree = builder.Build();
  EXPECT_EQ(tree->Columns(), (std::vector<std::int32_t>{250, 100, 100, 100}));
  ASSERT_EQ(tree->ChildCount(), 1);
  EXPECT_EQ(tree->GetChild(0)->Strings(),
            (std::vector<std::string>{"Beam-plate connections", "Axis 1", "Axis 2", "Axis 3"}));
  const TTreeNodeInfo& row = *tree->GetChild(0)->GetChild(0);
  // In 3D the connection's own row holds just its name; the freedoms are in its child rows, with
  // the label first and then one cell per axis.
  EXPECT_EQ(row.Strings(), (std::vector<std::string>{"Connection 1"}));
  // A freedom of 4 or more has no caption.
  EXPECT_EQ(row.GetChild(0)->Strings(), (std::vector<std::string>{"Translation freedom", "Fixed", "", "Fixed"}));
  EXPECT_EQ(row.GetChild(1)->Strings(), (std::vector<std::string>{"Rotation freedom", "Elastic", "Fixed", "Fixed"}));
  for (int value : {0, 1, 2, 3}) EXPECT_FALSE(ConnectionFreedomCaption(static_cast<TConnectionFreedom>(value)).empty());
  EXPECT_EQ(ConnectionFreedomCaption(4), "");
}

}  // namespace
}  // namespace qvx::test
