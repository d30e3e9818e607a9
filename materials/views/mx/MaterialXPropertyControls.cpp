/*
 * Shows one editing control at a time for the selected material property, or for a custom name, in
 * a shared parent panel. Control classes register factories by property name;
 * SetActiveMaterialProperty keeps the current control if it supports the new property, and
 * otherwise closes it and has a factory create another. All registry calls work on one shared
 * state. A control with a browser outlives its turn as the current one, while others are destroyed
 * on closing. While current, a control compares its observed properties with stored values
 * whenever UpdateCurrentControl is called.
 */
#include "materials/views/mx/MaterialXPropertyControls.h"

#include <algorithm>

#include "materials/framework/core/MaterialXTools.h"
#include "materials/views/editors/MaterialPropertyControls.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "objects/IntrinsicPropertyTools.h"
#include "objects/QvxIntrinsicProperty.h"

namespace qvx {

namespace material_x_property_controls {

// A kept control together with the panel width to restore when it becomes current again.
struct TBrowserControl {
  std::unique_ptr<TMaterialXPropertyControl> Control;
  int Width;
};

struct TState {
  std::vector<std::unique_ptr<TMaterialXPropertyControlFactory>> Factories;
  std::vector<TBrowserControl> BrowserControls;
  // Does not own. It points either at OwnedCurrentControl or at a control held in BrowserControls,
  // so it has to be reset before that owner lets go.
  TMaterialXPropertyControl* CurrentControl = nullptr;
  std::unique_ptr<TMaterialXPropertyControl> OwnedCurrentControl;  // the current one unless a browser keeps it
  IPropertyControlPanel* ParentControl = nullptr;
  // This pointer and the class below serve only to recognise a repeated request; they are
  // compared, not dereferenced.
  TQvxIntrinsicProperty* CurrentProperty = nullptr;
  const TQvxMaterialXClass* CurrentMaterialClass = nullptr;
  std::string CurrentCustomFactoryName;
};

// Created on first use, so factories can be registered during static initialisation of other units
// without depending on its order.
TState& State() {
  static TState state;
  return state;
}

void SetParentWidth(int AWidth) {
  if (IPropertyControlPanel* parent = State().ParentControl) parent->SetPanelWidth(AWidth);
}

// The result points into the vector and is valid only until an entry is added or the list is
// cleared.
TBrowserControl* BrowserEntryOf(const TMaterialXPropertyControl* AControl) {
  for (TBrowserControl& entry : State().BrowserControls)
    if (entry.Control.get() == AControl) return &entry;
  return nullptr;
}

// Ends the current control's turn, with or without saving; does nothing when there is none.
// Callers reset CurrentProperty, CurrentMaterialClass and the panel width themselves.
void CloseCurrent(bool ASave) {
  TState& s = State();
  TMaterialXPropertyControl* control = s.CurrentControl;
  if (!control) return;
  // Listening stops before the save, so that changes made by saving are not reported back to the
  // control being closed.
  control->StopListeningToIPChanges();
  if (ASave) control->ExecuteEventualSave();
  control->StopListeningToProjectUnitChanges();
  // Reset before the callback or the destruction below, so code reached from either finds no
  // current control instead of one on its way out.
  s.CurrentControl = nullptr;
  if (BrowserEntryOf(control)) {
    // A browser control stays; it hears that it has no property now.
    if (control->OnChangeActiveProperty()) control->OnChangeActiveProperty()(nullptr, nullptr, {}, {});
  } else {
    s.OwnedCurrentControl.reset();
  }
}

// The new control becomes current: kept among the browser controls when it has a browser.
TMaterialXPropertyControl* MakeCurrent(std::unique_ptr<TMaterialXPropertyControl> AControl) {
  TState& s = State();
  // The plain pointer is taken first because AControl is empty once it has been moved.
  TMaterialXPropertyControl* control = AControl.get();
  if (control->HasBrowser()) {
    // Read after the control was constructed, so a width it set on the panel while being created
    // is the one remembered. Without a panel the width is 0.
    const int width = s.ParentControl ? s.ParentControl->PanelWidth() : 0;
    s.BrowserControls.push_back({std::move(AControl), width});
  } else {
    s.OwnedCurrentControl = std::move(AControl);
  }
  s.CurrentControl = control;
  return control;
}

}  // namespace material_x_property_controls

// ---------------------------------------------------------------------------
// Control classes and controls

bool TMaterialXPropertyControlClass::Supports(TQvxMaterialX*, TQvxIntrinsicProperty* AMaterialProperty) const {
  if (!AMaterialProperty) return false;
  // A local copy gives find and the comparison with end the same vector.
  const std::vector<std::string> names = GetAllInvolvedIPNames();
  return std::find(names.begin(), names.end(), AMaterialProperty->GetName()) != names.end();
}

// Registers one factory per property name, so three names make three factories. Each refers back
// to this object, which must therefore outlive the registry's factories.
void TMaterialXPropertyControlClass::RegisterControlFor(const TQvxMaterialXClass* AMaterialClass) const {
  for (const std::string& name : GetAllInvolvedIPNames())
    TMaterialXPropertyControls::RegisterFactory(
        std::make_unique<TMaterialXPropertyControlFactory>(AMaterialClass, name, this));
}

// Read-only takes effect only together with a command procedure; with an empty one FReadOnly is
// false even if AReadOnly is true. Members are initialised in declaration order, so FReadOnly must
// be declared ahead of FSetPropertyValuesCommandProc, whose initialiser moves the parameter it
// tests.
TMaterialXPropertyControl::TMaterialXPropertyControl(TQvxMaterialX* AMaterial, TQvxIntrinsicProperty* AMaterialProperty,
                                                     TSetPropertyValuesCommandProc ASetPropertyValuesCommandProc,
                                                     TEnsureNoEditLinkProc AEnsureNoEditLinkProc,
                                                     TMaterialXPropertyControlFactory* AFactory,
                                                     IPropertyControlPanel* AParent, bool AReadOnly)
    : FMaterial(AMaterial),
      FMaterialProperty(AMaterialProperty),
      FMPCRegistryObject(AFactory),
      FParent(AParent),
      FReadOnly(AReadOnly && static_cast<bool>(ASetPropertyValuesCommandProc)),
      FSetPropertyValuesCommandProc(std::move(ASetPropertyValuesCommandProc)),
      FEnsureNoEditLinkProc(std::move(AEnsureNoEditLinkProc)) {}

// Records the present value of each involved property as the baseline for HandleMaterialChanged.
// Calling it again without stopping first keeps the old baselines, as properties already observed
// are skipped.
void TMaterialXPropertyControl::StartListeningToIPChanges() {
  FShouldProcessUpdates = true;
  auto observe = [this](TQvxIntrinsicProperty* AProperty) {
    // Skips names the material has no property for, and duplicates: FMaterialProperty is often
    // among the involved names too and would otherwise be reported twice.
    if (!AProperty || std::find(FObservedIPs.begin(), FObservedIPs.end(), AProperty) != FObservedIPs.end()) return;
    FObservedIPs.push_back(AProperty);
    FObservedIPValues[AProperty] = TIntrinsicPropertyTools::GetValueAsTValue(AProperty);
  };
  if (FMaterial)
    for (const std::string& name : ControlClass().GetAllInvolvedIPNames())
      observe(TMaterialXTools::GetUserPropertyFrom(FMaterial, name));
  observe(FMaterialProperty);
}

void TMaterialXPropertyControl::StopListeningToIPChanges() {
  FShouldProcessUpdates = false;
  FObservedIPs.clear();
  FObservedIPValues.clear();
}

// Finds changes by comparing values, since the caller does not say what changed.
// ObservedPropertyChanged must not stop or restart listening, because the loop and the reference
// kept point into the containers those calls alter.
void TMaterialXPropertyControl::HandleMaterialChanged() {
  if (!FShouldProcessUpdates) return;
  for (TQvxIntrinsicProperty* property : FObservedIPs) {
    // The destruction test comes first, so that Supports does not ask a dying property for its
    // name.
    if (property->IsBeingDestroyed() || !ControlClass().Supports(FMaterial, property)) continue;
    TValue& kept = FObservedIPValues[property];
    if (TIntrinsicPropertyTools::CompareIPValue(property, kept, 1e-10) != 0) {
      ObservedPropertyChanged(property);
      // Read again after the handler, so an adjustment the handler makes to the same property
      // becomes part of the baseline and is not reported as a new change next time.
      kept = TIntrinsicPropertyTools::GetValueAsTValue(property);
    }
  }
}

// BeforeSave is the control's chance to store pending input. Afterwards the property's temporary
// value is dropped, which is why the order matters. Controls of a custom name have no material or
// property and skip that second step.
void TMaterialXPropertyControl::ExecuteEventualSave() {
  StopListeningToIPChanges();
  BeforeSave();
  if (FSetPropertyValuesCommandProc && FMaterial && FMaterialProperty) {
    TPropertyValues values;
    // Only the name counts for a removal, so the value stays empty.
    values.Add(FMaterialProperty->GetName(), TValue());
    FSetPropertyValuesCommandProc(FMaterial, values, spdRemoveFromTemporary);
  }
}

// ---------------------------------------------------------------------------
// The registry

void TMaterialXPropertyControls::RegisterFactory(std::unique_ptr<TMaterialXPropertyControlFactory> AFactory) {
  // A null factory is ignored. The position in the list matters, because GetFactoryFor takes the
  // first match.
  if (AFactory) material_x_property_controls::State().Factories.push_back(std::move(AFactory));
}

// The panel is not owned and must stay valid until it is replaced or Finalize runs. Controls
// receive it on creation, so those already made keep the earlier panel.
void TMaterialXPropertyControls::SetParentControl(IPropertyControlPanel* AParentControl) {
  material_x_property_controls::State().ParentControl = AParentControl;
}

IPropertyControlPanel* TMaterialXPropertyControls::ParentControl() {
  return material_x_property_controls::State().ParentControl;
}

void TMaterialXPropertyControls::SetActiveMaterialProperty(
    TQvxMaterialX* AMaterial, TQvxIntrinsicProperty* AMaterialProperty,
    const TSetPropertyValuesCommandProc& ASetPropertyValuesCommandProc,
    const TEnsureNoEditLinkProc& AEnsureNoEditLinkProc, bool AReadOnly) {
  using namespace material_x_property_controls;
  TState& s = State();
  const TQvxMaterialXClass* materialClass = AMaterial ? &AMaterial->MaterialXClassType() : nullptr;
  // A null property leaves the current control as it is. The class is compared as well as the
  // property, so a change in either one gets past this test.
  if (!AMaterialProperty || (AMaterialProperty == s.CurrentProperty && materialClass == s.CurrentMaterialClass)) return;

  if (s.CurrentControl) {
    if (!s.CurrentControl->ControlClass().Supports(AMaterial, AMaterialProperty)) CloseCurrent(true);
  } else {
    // With nothing current, a kept browser control that supports the property is preferred to
    // creating another, and the panel returns to its stored width.
    for (TBrowserControl& entry : s.BrowserControls)
      if (entry.Control->ControlClass().Supports(AMaterial, AMaterialProperty)) {
        s.CurrentControl = entry.Control.get();
        SetParentWidth(entry.Width);
        break;
      }
  }
  // Recorded even if no control turns up, so repeating the request ends at the test above.
  // Dropping the custom name lets that custom control be requested again later.
  s.CurrentProperty = AMaterialProperty;
  s.CurrentMaterialClass = materialClass;
  s.CurrentCustomFactoryName.clear();

  if (!s.CurrentControl) {
    TMaterialXPropertyControlFactory* factory = GetFactoryFor(AMaterialProperty->GetName(), materialClass);
    // The lookup matches only name and class; Supports lets the factory refuse this particular
    // material or property.
    if (factory && factory->Supports(AMaterial, AMaterialProperty)) {
      TMaterialXPropertyControl* control = MakeCurrent(
          factory->MaterialPropertyControlClass()->Create(AMaterial, AMaterialProperty, ASetPropertyValuesCommandProc,
                                                          AEnsureNoEditLinkProc, factory, s.ParentControl, AReadOnly));
      control->StartListeningToIPChanges();
      control->StartListeningToProjectUnitChanges();
    }
  }
  // Reached by new, retained and reused controls alike, so the callback is where a control learns
  // which property and procedures now apply.
  if (TMaterialXPropertyControl* control = s.CurrentControl) {
    if (control->OnChangeActiveProperty())
      control->OnChangeActiveProperty()(AMaterialProperty, AMaterial, ASetPropertyValuesCommandProc,
                                        AEnsureNoEditLinkProc);
  } else {
    SetParentWidth(0);
  }
}

// Shows a control that belongs to no material. An empty name, or the one already recorded, changes
// nothing.
void TMaterialXPropertyControls::SetCustomMaterialProperty(const std::string& ACustomPropertyFactoryName) {
  using namespace material_x_property_controls;
  TState& s = State();
  if (ACustomPropertyFactoryName.empty() || ACustomPropertyFactoryName == s.CurrentCustomFactoryName) return;
  s.CurrentCustomFactoryName = ACustomPropertyFactoryName;
  // Without this reset, going back to the property shown before would count as a repeat and leave
  // the custom control in place.
  s.CurrentProperty = nullptr;
  s.CurrentMaterialClass = nullptr;
  CloseCurrent(true);
  // With a null class, only factories registered without a material class can match.
  if (TMaterialXPropertyControlFactory* factory = GetFactoryFor(ACustomPropertyFactoryName, nullptr))
    MakeCurrent(
        factory->MaterialPropertyControlClass()->Create(nullptr, nullptr, {}, {}, factory, s.ParentControl, true));
  else SetParentWidth(0);
}

void TMaterialXPropertyControls::CloseCurrentControlWithSaving() {
  using namespace material_x_property_controls;
  CloseCurrent(true);
  // Forgetting the selection lets the same property be opened again straight away.
  State().CurrentProperty = nullptr;
  State().CurrentMaterialClass = nullptr;
  State().CurrentCustomFactoryName.clear();
  SetParentWidth(0);
}

void TMaterialXPropertyControls::CancelCurrentControl() {
  using namespace material_x_property_controls;
  // Skips ExecuteEventualSave, so BeforeSave does not run and no removal of temporary values is
  // requested. A browser control is still told that it has no property.
  CloseCurrent(false);
  State().CurrentProperty = nullptr;
  State().CurrentMaterialClass = nullptr;
  State().CurrentCustomFactoryName.clear();
  SetParentWidth(0);
}

// Only the current control is told; browser controls waiting in the list are not.
void TMaterialXPropertyControls::UpdateCurrentControl() {
  if (TMaterialXPropertyControl* control = material_x_property_controls::State().CurrentControl)
    control->HandleMaterialChanged();
}

// Returns the first match in registration order, not the closest class. If factories for a base
// class and its derived class share a property name, the derived one must be registered first or
// the base one hides it.
TMaterialXPropertyControlFactory* TMaterialXPropertyControls::GetFactoryFor(const std::string& APropertyName,
                                                                            const TQvxMaterialXClass* AMaterialClass) {
  if (APropertyName.empty()) return nullptr;
  for (const auto& factory : material_x_property_controls::State().Factories) {
    if (factory->PropertyName() != APropertyName) continue;
    if (!factory->MaterialClass() || (AMaterialClass && AMaterialClass->InheritsFrom(factory->MaterialClass())))
      return factory.get();
  }
  return nullptr;
}

void TMaterialXPropertyControls::ClearBrowserControls() {
  using namespace material_x_property_controls;
  TState& s = State();
  // The entry has to be looked up before the list is cleared, or CurrentControl would be left
  // pointing at a destroyed control. A current control without a browser is unaffected.
  if (s.CurrentControl && BrowserEntryOf(s.CurrentControl)) s.CurrentControl = nullptr;
  s.BrowserControls.clear();
}

// Closes the browsers but removes no entry itself; ClearBrowserControls does that.
void TMaterialXPropertyControls::CloseBrowserControls() {
  for (auto& entry : material_x_property_controls::State().BrowserControls) entry.Control->CloseBrowser();
}

bool TMaterialXPropertyControls::HasBrowserControl() {
  const auto& controls = material_x_property_controls::State().BrowserControls;
  // Asks each control afresh, since one that had a browser when it was listed may have closed it.
  return std::any_of(controls.begin(), controls.end(), [](const auto& AEntry) { return AEntry.Control->HasBrowser(); });
}

TMaterialXPropertyControl* TMaterialXPropertyControls::CurrentControl() {
  return material_x_property_controls::State().CurrentControl;
}

int TMaterialXPropertyControls::BrowserControlCount() {
  return static_cast<int>(material_x_property_controls::State().BrowserControls.size());
}

// The width stored when the control was listed, or 0 for a control that is not in the list.
int TMaterialXPropertyControls::BrowserControlWidth(const TMaterialXPropertyControl* AControl) {
  const auto* entry = material_x_property_controls::BrowserEntryOf(AControl);
  return entry ? entry->Width : 0;
}

int TMaterialXPropertyControls::FactoryCount() {
  return static_cast<int>(material_x_property_controls::State().Factories.size());
}

const std::string& TMaterialXPropertyControls::CurrentCustomFactoryName() {
  return material_x_property_controls::State().CurrentCustomFactoryName;
}

// Empties the state without saving or notifying any control. Controls go before the factories
// because each was given a pointer to its factory. Factories must be registered again before the
// registry can be used further.
void TMaterialXPropertyControls::Finalize() {
  using namespace material_x_property_controls;
  TState& s = State();
  s.CurrentControl = nullptr;
  s.OwnedCurrentControl.reset();
  s.BrowserControls.clear();
  s.Factories.clear();
  s.ParentControl = nullptr;
  s.CurrentProperty = nullptr;
  s.CurrentMaterialClass = nullptr;
  s.CurrentCustomFactoryName.clear();
}

}  // namespace qvx
