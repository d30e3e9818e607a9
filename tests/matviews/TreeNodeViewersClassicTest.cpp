// The program's node viewers of the classic material trees: texts per column
// kind for each property kind, the check-box picture of a Boolean, the colour
// text and swatch, the XY list's texts, and group captions.
#include <gtest/gtest.h>

#include <string>

#include "materials/classic/MaterialIntrinsicProperties.h"
#include "materials/classic/MaterialsStructural.h"
#include "materials/views/classic/ClassicNodeViewers.h"
#include "materials/views/editors/IPEditors.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/ClassicMaterials.h"
#include "tests/support/RecordingTreeCanvas.h"

using namespace qvx;
using namespace qvx::test;

namespace classic_node_viewers_test {

// Adds a definition row for a named property, asks the row for the viewer of a given material, and
// checks the viewer's texts and drawing on a canvas that records instead of painting. The fixture
// supplies the object manager that two of the tests create their materials on, and one root group
// that takes the rows of a test. The views are initialised in set-up, so before a viewer is asked
// for. Viewers read the material when they are called, so a test can change a value or a read-only
// flag and ask the same viewer again.
class ClassicNodeViewersTest : public ::testing::Test {
protected:
  void SetUp() override { initializeMaterialViews(); }
  // Declared before the manager, which keeps its address: members are destroyed in reverse order,
  // so the register outlives the manager.
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};
  TTreeDefinitionGroup root{"Parameters", 0, false};

  // Each call adds a new row to root, even for a name used before. The result is null when the
  // material has no such property, so tests check it before use.
  TTreeNodeViewer* Viewer(TQvxMaterial* AMaterial, const std::string& AName) {
    return root.AddIntrinsicProperty(AName, -1)->TreeNodeViewer(AMaterial);
  }
};

TEST_F(ClassicNodeViewersTest, TextsPerPropertyKind) {
  auto material = TTestClassicMaterial::Create(&manager);
  material->SetIdentification("Sand");
  material->SetColor(0x0000FF);  // red
  material->SetParameterValue(ppERef, 12500.0);

  TTreeNodeViewer* name = Viewer(material.get(), "MaterialName");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->GetText(mcValue), "Sand");
  EXPECT_EQ(name->GetText(mcDesignApproachValue), "Sand");

  TTreeNodeViewer* colour = Viewer(material.get(), "Colour");
  ASSERT_NE(colour, nullptr);
  EXPECT_EQ(colour->ClassName(), "TIPColorNodeViewer");
  // The lowest byte of a colour is red: 0x0000FF reads as 255, 0, 0.
  EXPECT_EQ(colour->GetText(mcValue), "RGB 255, 0, 0");
  TRecordingTreeCanvas canvas;
  TActualColumn value;
  value.ColumnType = mcValue;
  colour->Draw(canvas, value, {10, 0, 200, 20});
  ASSERT_FALSE(canvas.Rectangles.empty());
  // The swatch starts at the cell's left edge, 10, is 20 wide and keeps 3 free above and below: 0
  // + 3 = 3 and 20 - 3 = 17. The text then starts 5 past its right edge, 30 + 5 = 35.
  EXPECT_EQ(canvas.Rectangles[0].Rect, (TRect{10, 3, 30, 17}));
  EXPECT_EQ(canvas.Rectangles[0].BrushColor, 0x0000FFu);
  ASSERT_FALSE(canvas.Texts.empty());
  EXPECT_EQ(canvas.Texts.back().At.X, 35);

  TTreeNodeViewer* eref = Viewer(material.get(), "Eref");
  ASSERT_NE(eref, nullptr);
  EXPECT_EQ(eref->ClassName(), "TIPObjectNodeViewer");
  EXPECT_TRUE(eref->CanRightAlign());
  // Compared through the formatter, so the test does not depend on how 12500 is written.
  EXPECT_EQ(eref->GetText(mcValue), FormatMaterialValue(12500.0));
  EXPECT_FALSE(eref->GetText(mcCaption).empty());
  EXPECT_EQ(eref->GetText(mcMinValue), "");

  TTreeNodeViewer* comments = Viewer(material.get(), "Comments");
  ASSERT_NE(comments, nullptr);
  EXPECT_EQ(comments->CellHeightFactor(), 2.0);

  EXPECT_EQ(Viewer(material.get(), "NoSuchProperty"), nullptr);

  // Groups: the caption translated, bold.
  TTreeDefinitionGroup* group = root.AddGroup("Stiffness");
  TTreeNodeViewer* groupViewer = group->TreeNodeViewer(material.get());
  EXPECT_EQ(groupViewer->GetText(mcCaption), "Stiffness");
  EXPECT_EQ(groupViewer->GetText(mcValue), "");
  TRecordingTreeCanvas groupCanvas;
  TActualColumn caption;
  caption.ColumnType = mcCaption;
  groupViewer->Draw(groupCanvas, caption, {0, 0, 100, 20});
  ASSERT_EQ(groupCanvas.Texts.size(), 1u);
  EXPECT_TRUE(groupCanvas.Texts[0].FontStyle.Contains(TFontStyle::fsBold));
}

TEST_F(ClassicNodeViewersTest, BooleansDrawTheirCheckBoxDisabledForAReadOnlyMaterial) {
  ScopedTestSoilStrategies strategies;
  QvxPtr<TMatSoil> soil = MakeSoilSet(2);
  auto* gap = soil->Property<TIPBoolean>("ConsiderGapClosure");
  ASSERT_NE(gap, nullptr);
  gap->SetValue(true);
  // The cast gives null both for a missing viewer and for one of another class, so the one
  // assertion below covers both.
  auto* viewer = dynamic_cast<TIPBooleanNodeViewer*>(Viewer(soil.get(), "ConsiderGapClosure"));
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->GetText(mcValue), "Yes");
  EXPECT_EQ(viewer->CheckBoxPicture().Name, "TRUE_CHECKBOX");
  soil->SetReadOnly(true);
  EXPECT_EQ(viewer->CheckBoxPicture().Name, "TRUE_CHECKBOX_DISABLED");
  // The value can still be set in code on a read-only material; the flag shows in the picture.
  gap->SetValue(false);
  EXPECT_EQ(viewer->GetText(mcValue), "No");
  TRecordingTreeCanvas canvas;
  TActualColumn value;
  value.ColumnType = mcValue;
  viewer->Draw(canvas, value, {0, 0, 100, 20});
  ASSERT_EQ(canvas.Images.size(), 1u);
  EXPECT_EQ(canvas.Images[0].List, "FALSE_CHECKBOX_DISABLED");
  // Centred with integer division: (100 - 13) / 2 = 43 across, and (20 - 13) / 2 + 4 = 3 + 4 = 7
  // down.
  EXPECT_EQ(canvas.Images[0].At.X, (100 - 13) / 2);
  EXPECT_EQ(canvas.Images[0].At.Y, (20 - 13) / 2 + 4);
}

TEST_F(ClassicNodeViewersTest, XYListsShowTheirMarkerAndLinesUnlessReadOnly) {
  auto spring = TMatSpring::Create(&manager);
  auto* viewer = dynamic_cast<TIPXYListNodeViewer*>(Viewer(spring.get(), "XYListNu"));
  ASSERT_NE(viewer, nullptr);
  TQvxIntrinsicProperty* list = spring->GetIntrinsicPropertyByName("XYListNu");
  // Both flags are cleared first, so that the empty texts further down come from the read-only
  // flag alone.
  list->SetReadOnly(false);
  list->SetNotPublished(false);
  EXPECT_EQ(viewer->GetText(mcValue), "(XY-list)");
  const std::string lines = viewer->GetMultiLineText();
  // Equal to its own trimmed copy: no blank or line break at either end. An empty text passes too.
  EXPECT_EQ(lines, std::string(Trim(lines)));
  list->SetReadOnly(true);
  EXPECT_EQ(viewer->GetText(mcValue), "");
  EXPECT_EQ(viewer->GetMultiLineText(), "");
}

}  // namespace classic_node_viewers_test
