// What the material views' start gives the forms on Qt: the X-Y diagram
// control shows its table, chart and buttons, the materials tree finds the
// theme's folder pictures, and a property editor's control is a Qt widget; the
// end takes them back, and a new start gives them again.
#include <QWidget>

#include <memory>

#include <gtest/gtest.h>

#include "core/CanvasRestorer.h"
#include "materials/classic/MaterialsStructural.h"
#include "materials/classic/QvxMaterialList.h"
#include "materials/views/classic/MaterialPropertyXYList.h"
#include "materials/views/classic/MaterialsTree.h"
#include "materials/views/editors/IPEditorControl.h"
#include "materials/views/editors/MaterialPropertyControls.h"
#include "materials/views/qt/MaterialViewsQt.h"
#include "materials/views/qt/QtIPEditorControls.h"
#include "materials/views/qt/QtMaterialPropertyXYList.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxObjectManager.h"

using namespace qvx;

namespace material_views_start_test {

// The control the views make for a spring's diagram on a Qt panel, and whether it has its widgets.
bool springDiagramHasWidgets(TQtPropertyControlPanel& APanel) {
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};
  QvxPtr<TQvxMaterialList> list = TQvxMaterialList::Create(&manager, true);
  QvxPtr<TMatSpring> spring = TMatSpring::Create(&manager);
  TMatSpring* material = spring.release();
  list->Add(material);
  TMaterialPropertyControls::SetParentControl(&APanel);
  TMaterialPropertyControls::SetActiveMaterialProperty(material, material->GetIntrinsicPropertyByName("XYListNu"),
                                                       false);
  auto* control = dynamic_cast<TMaterialPropertyXYList*>(TMaterialPropertyControls::CurrentControl());
  const bool shown = control && QtXYListFrameOf(*control);
  TMaterialPropertyControls::ReleaseCurrentControl();
  TMaterialPropertyControls::SetParentControl(nullptr);
  return shown;
}

// Whether every kind of editor control the trees ask for is a widget on the parent.
bool editorControlsAreWidgets(QWidget& AParent) {
  for (const TIPEditorControlKind kind :
       {TIPEditorControlKind::LineEdit, TIPEditorControlKind::Memo, TIPEditorControlKind::CheckBox,
        TIPEditorControlKind::ComboBox, TIPEditorControlKind::ValueEdit, TIPEditorControlKind::ReadOnlyEdit}) {
    std::unique_ptr<IIPEditorControl> control = CreateIPEditorControl(kind, &AParent);
    QWidget* root = control ? IPEditorRootWidget(control.get()) : nullptr;
    if (!root || !IPEditorInputWidget(control.get()) || !AParent.isAncestorOf(root)) return false;
  }
  return true;
}

TEST(MaterialViewsStart, GivesTheDiagramWidgetsAndFolderPicturesAndTakesThemBack) {
  QWidget window;
  auto* panel = new TQtPropertyControlPanel(&window);
  EXPECT_TRUE(springDiagramHasWidgets(*panel));
  EXPECT_GE(TSystemImageList::GetImageIndex(TSystemImageType::sitFolder), 0);
  EXPECT_GE(TSystemImageList::GetImageIndex(TSystemImageType::sitFolderOpen), 0);
  EXPECT_TRUE(editorControlsAreWidgets(window));

  finalizeMaterialViewsQt();
  EXPECT_EQ(TSystemImageList::GetImageIndex(TSystemImageType::sitFolder), -1);
  {
    // Without the start an editor gets the headless control.
    std::unique_ptr<IIPEditorControl> control = CreateIPEditorControl(TIPEditorControlKind::LineEdit, &window);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(IPEditorRootWidget(control.get()), nullptr);
  }
  initializeMaterialViewsQt();
  EXPECT_TRUE(springDiagramHasWidgets(*panel));
  EXPECT_GE(TSystemImageList::GetImageIndex(TSystemImageType::sitFolderOpen), 0);
  EXPECT_TRUE(editorControlsAreWidgets(window));
}

}  // namespace material_views_start_test
