#include <memory>

#include "core/HiddenSettings.h"
#include "materials/framework/commands/MaterialXDefinitionText.h"
#include "materials/views/classic/ClassicNodeViewers.h"
#include "materials/views/classic/MaterialPropertyXYList.h"
#include "materials/views/classic/SoilTreeControllers.h"
#include "materials/views/classic/StructuralTreeControllers.h"
#include "materials/views/editors/DefaultColors.h"
#include "materials/views/editors/IPEditors.h"
#include "materials/views/editors/IPValueRenderers.h"
#include "materials/views/editors/MaterialPropertyControls.h"
#include "materials/views/mx/MaterialXEditorControllers.h"
#include "materials/views/mx/MaterialXPropertyControls.h"
#include "materials/views/mx/MaterialXVisibilityManager.h"
#include "objects/AccessStrategyIP_Virtual.h"
#include "objects/QvxIPDoubleWithUnit.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "objects/QvxIntrinsicProperty.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxAdvancedTables.h"
#include "project/manager/DefaultColors.h"
#include "ui/explorer/ModelTreeVirtual.h"

namespace qvx {

// ---- controls ----------------------------------------------------------------------------------

void TIPHeadlessEditorControl::SetText(const std::string& AText) {
  if (FKind == TIPEditorControlKind::ValueEdit) FRule.SetUninterpretedText(AText);  // as typed: the editor commits it
  else FText = AText;
  FSelStart = static_cast<int>(Text().size());
  FSelLength = 0;
}

void TIPHeadlessEditorControl::SelectAll() {
  FSelStart = 0;
  FSelLength = static_cast<int>(Text().size());
}

void TIPHeadlessEditorControl::SetSelection(int AStart, int ALength) {
  FSelStart = AStart;
  FSelLength = ALength;
}

void TIPHeadlessEditorControl::SetItems(const std::vector<std::string>& AItems) {
  FItems = AItems;
  FItemIndex = -1;
}

void TIPHeadlessEditorControl::SetItemIndex(int AIndex) {
  FItemIndex = AIndex >= 0 && AIndex < static_cast<int>(FItems.size()) ? AIndex : -1;
}

void TIPHeadlessEditorControl::SetVisible(bool AVisible) {
  FVisible = AVisible;
  if (!AVisible) FFocused = false;
}

namespace ip_editor_controls {
TIPEditorControlFactory& Factory() {
  static TIPEditorControlFactory factory;
  return factory;
}
}  // namespace ip_editor_controls

TIPEditorControlFactory SetIPEditorControlFactory(TIPEditorControlFactory AFactory) {
  TIPEditorControlFactory previous = std::move(ip_editor_controls::Factory());
  ip_editor_controls::Factory() = std::move(AFactory);
  return previous;
}

std::unique_ptr<IIPEditorControl> CreateIPEditorControl(TIPEditorControlKind AKind, void* AParent) {
  if (const TIPEditorControlFactory& factory = ip_editor_controls::Factory())
    if (std::unique_ptr<IIPEditorControl> control = factory(AKind, AParent)) return control;
  return std::make_unique<TIPHeadlessEditorControl>(AKind);
}

// ---- creators ----------------------------------------------------------------------------------

int TBaseIPEditorCreator::GetSupportLevel(const ClassInfo* ATargetClass) const {
  return ATargetClass ? ATargetClass->InheritanceDistance(SupportedIPClass()) : -1;
}

namespace ip_editor_creators {

// One creator per editor kind: the class it serves and the editor it makes.
template <class TProperty, class TEditor>
class TCreatorOf : public TBaseIPEditorCreator {
public:
  static const ClassInfo& StaticClassType() {
    static const ClassInfo info(std::string("TIPEditorCreatorFor") + TEditor::StaticEditorName,
                                &TBaseIPEditorCreator::StaticClassType());
    return info;
  }
  const ClassInfo& ClassType() const override { return StaticClassType(); }
  const ClassInfo& SupportedIPClass() const override { return TProperty::StaticClassType(); }
  std::unique_ptr<TBaseIPEditor> CreateIPEditor(TQvxIntrinsicProperty* AProperty, TQvxObservableObject* AOwner,
                                                TQvxInterpreter_Virtual*, void* AParent) const override {
    return TBaseIPEditor::Create<TEditor>(AProperty, AOwner, AParent);
  }
};

// The editors under the names their creators carry.
#define QVX_NAMED_EDITOR(Name, Base)                       \
  struct Name : Base {                                     \
    using Base::Base;                                      \
    static constexpr const char* StaticEditorName = #Name; \
  };
QVX_NAMED_EDITOR(Text, TIPTextEditor)
QVX_NAMED_EDITOR(LargeText, TIPLargeTextEditor)
QVX_NAMED_EDITOR(Password, TIPPasswordEditor)
QVX_NAMED_EDITOR(Color, TIPColorEditor)
QVX_NAMED_EDITOR(Boolean, TIPBooleanEditor)
QVX_NAMED_EDITOR(Enumeration, TIPEnumerationEditor)
QVX_NAMED_EDITOR(Integer, TIPIntegerEditor)
QVX_NAMED_EDITOR(Double, TIPDoubleEditor)
QVX_NAMED_EDITOR(DoubleWithUnit, TIPDoubleWithUnitEditor)
QVX_NAMED_EDITOR(XYList, TIPReadOnlyLineEditor)
QVX_NAMED_EDITOR(Table, TIPReadOnlyLineEditor)
#undef QVX_NAMED_EDITOR

bool& Initialized() {
  static bool initialized = false;
  return initialized;
}

}  // namespace ip_editor_creators

void TIPEditorCreators::RegisterIPEditorCreator(std::unique_ptr<TBaseIPEditorCreator> ACreator) {
  Register(std::move(ACreator));
}

TBaseIPEditorCreator* TIPEditorCreators::CreatorFor(const TQvxIntrinsicProperty* AProperty) {
  return AProperty ? static_cast<TBaseIPEditorCreator*>(GetAssociationFor(&AProperty->ClassType())) : nullptr;
}

std::unique_ptr<TBaseIPEditor> TIPEditorCreators::GetIPEditor(TQvxIntrinsicProperty* AProperty,
                                                              TQvxObservableObject* AOwner,
                                                              TQvxInterpreter_Virtual* AInterpreter, void* AParent) {
  const TBaseIPEditorCreator* creator = CreatorFor(AProperty);
  if (!creator) return nullptr;
  std::unique_ptr<TBaseIPEditor> editor = creator->CreateIPEditor(AProperty, AOwner, AInterpreter, AParent);
  if (const TAccessStrategyIPClass strategy = AProperty->AccessStrategyClass())
    if (!strategy->GetIsValidForReading(AProperty)) editor->ClearValue();
  return editor;
}

void initializeMaterialViews() {
  using namespace ip_editor_creators;
  if (Initialized()) return;
  Initialized() = true;
  TIPEditorCreators::RegisterIPEditorCreator(std::make_unique<TCreatorOf<TIPText, Text>>());
  TIPEditorCreators::RegisterIPEditorCreator(std::make_unique<TCreatorOf<TIPLargeText, LargeText>>());
  TIPEditorCreators::RegisterIPEditorCreator(std::make_unique<TCreatorOf<TIPPassword, Password>>());
  TIPEditorCreators::RegisterIPEditorCreator(std::make_unique<TCreatorOf<TIPColor, Color>>());
  TIPEditorCreators::RegisterIPEditorCreator(std::make_unique<TCreatorOf<TIPBoolean, Boolean>>());
  TIPEditorCreators::RegisterIPEditorCreator(std::make_unique<TCreatorOf<TIPEnumeration, Enumeration>>());
  TIPEditorCreators::RegisterIPEditorCreator(std::make_unique<TCreatorOf<TIPInteger, Integer>>());
  TIPEditorCreators::RegisterIPEditorCreator(std::make_unique<TCreatorOf<TIPDouble, Double>>());
  TIPEditorCreators::RegisterIPEditorCreator(std::make_unique<TCreatorOf<TIPDoubleWithUnit, DoubleWithUnit>>());
  TIPEditorCreators::RegisterIPEditorCreator(std::make_unique<TCreatorOf<TIPXYList, XYList>>());
  TIPEditorCreators::RegisterIPEditorCreator(std::make_unique<TCreatorOf<TIPTable, Table>>());
  RegisterIPValueRenderers();
  TQvxObjectClassRegistry::RegisterClassIfAbsent(&TDefaultColors::StaticClassType());
  SetDefaultColorsFactory([] { return QvxPtr<TQvxObservableObject>(TDefaultColors::Create(nullptr).release()); });
  TMaterialXEditorControllerRegistry::RegisterControllers();
  // The classic material trees' controllers.
  RegisterStructuralTreeControllers();
  RegisterSoilTreeControllers();
  RegisterClassicTreeNodeViewers();
  ExtendClassicTreeControllers(!UseLegacyMaterials());
  RegisterMaterialPropertyXYListFactories();
  // Every model tree hides the materials' internal parts.
  SetModelTreeVisibilityManagerFactory([] { return std::make_unique<TMaterialXVisibilityManager>(); });
  // A material copied in a form is pasted back from its definition line.
  RegisterMaterialXDefinitionTextReader();
}

void finalizeMaterialViews() {
  if (!ip_editor_creators::Initialized()) return;
  ip_editor_creators::Initialized() = false;
  TIPEditorCreators::FreeContainer();
  UnregisterIPValueRenderers();
  TMaterialPropertyControls::Finalize();
  TMaterialXPropertyControls::Finalize();
  SetDefaultColorsFactory({});
  SetModelTreeVisibilityManagerFactory({});
  TMaterialXEditorControllerRegistry::UnregisterControllers();
  TMaterialTreeControllers::FreeContainer();
  TTreeNodeViewers::FreeContainer();
  ResetClassicTreeControllersExtension();
  UnregisterMaterialXDefinitionTextReader();
}

}  // namespace qvx
