#include "materials/views/qt/MaterialViewsQt.h"

#include <utility>

#include "core/CanvasRestorer.h"  // the colours the X-Y diagram control's header names
#include "materials/classic/QvxMaterialList.h"
#include "materials/framework/core/MaterialXFiles.h"
#include "materials/views/editors/IPEditors.h"
#include "materials/views/lookups/MaterialClientSwitches.h"
#include "materials/views/qt/QtClassicMaterialForms.h"
#include "materials/views/qt/QtDisplayUnitsSelector.h"
#include "materials/views/qt/QtIPEditorControls.h"
#include "materials/views/qt/QtMaterialPropertyXYList.h"
#include "materials/views/qt/QtMaterialSelection.h"
#include "materials/views/qt/QtMaterialXForm.h"
#include "materials/views/qt/MaterialViewsService.h"

namespace qvx {

namespace material_views_qt {

// The framework list behind the data model's handle; null for a list of another kind.
TQvxMaterialXList* frameworkList(TQvxMaterialXList_Virtual* AMaterials) {
  auto* handle = dynamic_cast<TQvxMaterialXListHandle*>(AMaterials);
  return handle ? &handle->List() : nullptr;
}

template <class TForm>
QWidget* showForm(QWidget* AOwner, TQvxMaterialXList_Virtual* AMaterials, const TSystemOfUnits* AUnits) {
  TQvxMaterialXList* list = frameworkList(AMaterials);
  if (!list) return nullptr;
  auto* form = new TForm(list, AUnits, true, AOwner);
  form->show();
  return form;
}

// The classic forms over the data model's classic list; a list of another kind opens nothing.
template <class TForm>
QWidget* showClassicForm(QWidget* AOwner, TQvxMaterialList_Virtual* AMaterials, const TSystemOfUnits* AUnits) {
  TQvxMaterialList* list = dynamic_cast<TQvxMaterialList*>(AMaterials);
  if (auto* handle = dynamic_cast<TQvxMaterialListHandle*>(AMaterials)) list = &handle->List();
  if (!list) return nullptr;
  auto* form = new TForm(AOwner, list, {}, AUnits, true);
  form->show();
  return form;
}

// The editors' control factory before the start installed the Qt controls, given back by the end.
TIPEditorControlFactory& previousEditorControls() {
  static TIPEditorControlFactory previous;
  return previous;
}
bool& editorControlsInstalled() {
  static bool installed = false;
  return installed;
}

}  // namespace material_views_qt

void initializeMaterialViewsQt() {
  // The editors, renderers, controllers and tree viewers the forms show materials with.
  initializeMaterialViews();
  // The controls an edit in a property tree opens: Qt widgets on the tree's viewport.
  if (!material_views_qt::editorControlsInstalled()) {
    material_views_qt::previousEditorControls() = InstallQtIPEditorControls();
    material_views_qt::editorControlsInstalled() = true;
  }
  // The classic forms' side control for X-Y diagrams and the theme's folder pictures of the materials tree.
  InstallQtXYListFrames();
  InstallQtSystemImages();
  TMaterialViewsService& service = MaterialViewsService();
  service.ShowMaterialX = material_views_qt::showForm<TfrmVistarMaterialX>;
  service.ShowMultiMaterialX = material_views_qt::showForm<TfrmVistarMultiMaterialX>;
  service.ShowClassicMaterialSets = material_views_qt::showClassicForm<TfrmVistarMaterials>;
  service.ShowClassicMultiMaterials = material_views_qt::showClassicForm<TfrmVistarMultiMaterials>;
  service.SetMaterialClientIs3D = [](bool AIs3D) { SetMaterialClientIs3D(AIs3D); };
  service.SetMaterialClientAllowFlow = [](bool AAllow) { SetMaterialClientAllowFlow(AAllow); };
  service.CreateDisplayUnitsSelector = [] { return std::unique_ptr<IDisplayUnitsSelector>(new TdmUnitsSelector); };
}

void finalizeMaterialViewsQt() {
  MaterialViewsService() = {};
  if (material_views_qt::editorControlsInstalled()) {
    SetIPEditorControlFactory(std::move(material_views_qt::previousEditorControls()));
    material_views_qt::previousEditorControls() = {};
    material_views_qt::editorControlsInstalled() = false;
  }
  TSystemImageList::Finalize();
  SetXYListFrameFactory({});
  finalizeMaterialViews();
}

}  // namespace qvx
