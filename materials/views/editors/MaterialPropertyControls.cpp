/*
 * Keeps one process-wide record of the control shown beside a material tree and swaps it as the
 * focused parameter changes. Control classes first register factories, one per supported parameter
 * kind; a focus change then tries, in order, the current control, the kept ones and a newly made
 * one, and sets the panel width to 0 when none serves. A control is owned either by the kept
 * dictionary or by the state, while the current pointer only refers to it. Releasing frees the
 * controls but leaves the factories registered; finalising frees those too.
 */
#include "materials/views/editors/MaterialPropertyControls.h"

#include <algorithm>

#include "materials/classic/MaterialIntrinsicProperties.h"
#include "materials/classic/QvxMaterials.h"
#include "objects/QvxIntrinsicProperty.h"

namespace qvx {

namespace material_property_controls_detail {

// Members are destroyed in reverse order, so the controls go before Factories, whose entries they
// point to; keep Factories declared ahead of both control owners.
struct TState {
  std::vector<std::unique_ptr<TMaterialPropertyControlFactory>> Factories;
  TMaterialPropertyControlDictionary BrowserControls;
  // The current control; owned here unless it is a kept one.
  TMaterialPropertyControl* Current = nullptr;
  std::unique_ptr<TMaterialPropertyControl> OwnedCurrent;
  IPropertyControlPanel* Parent = nullptr;
  const TQvxIntrinsicProperty* CurrentProperty = nullptr;
  const TQvxMaterialClass* CurrentMaterialClass = nullptr;
};

TState& state() {
  static TState s;
  return s;
}

// The current control stops being current: a kept one stays kept, another is freed.
void dropCurrent(TState& AState) {
  // The pointer is cleared first, so code run by the control's destructor finds no current
  // control.
  AState.Current = nullptr;
  AState.OwnedCurrent.reset();
}

void setPanelWidth(const TState& AState, int AWidth) {
  if (AState.Parent) AState.Parent->SetPanelWidth(AWidth);
}

const TQvxMaterialClass* materialClassOf(const TQvxMaterial* AMaterial) {
  return AMaterial ? &AMaterial->MaterialClassType() : nullptr;
}

}  // namespace material_property_controls_detail

namespace mpcd = material_property_controls_detail;

void TMaterialPropertyControlClass::RegisterControlFor(const TQvxMaterialClass& AMaterialClass) const {
  // The description doubles as the lookup key: GetFactoryFor compares it with the property's
  // Name(), so the two must be spelled alike. The factory stores the material class and this
  // object as bare pointers, so both must outlive it.
  for (TMatPropKind kind : GetSupportedMatPropKinds())
    TMaterialPropertyControls::RegisterFactory(std::make_unique<TMaterialPropertyControlFactory>(
        &AMaterialClass, std::string(ParameterInfoArray[kind].Description), this));
}

bool TMaterialPropertyControl::Supports(TQvxMaterial* AMaterial, TQvxIntrinsicProperty* AMaterialProperty) const {
  TMatPropKind kind = ppNull;
  if (AMaterial && AMaterial == FMaterial && AMaterialProperty) {
    // The declaration decides the kind; only when it yields ppNull is the parameter object itself
    // asked.
    kind = MatPropKindOfDeclaration(AMaterialProperty->Declaration());
    if (kind == ppNull)
      if (auto* parameter = dynamic_cast<TIPMatParameter*>(AMaterialProperty))
        if (TMatParameter* p = parameter->GetParameter()) kind = p->ParameterType();
  }
  // A null or different material, or a null property, arrives here as ppNull and is refused unless
  // the class lists ppNull itself.
  const TMatPropKinds supported = ControlClass().GetSupportedMatPropKinds();
  return std::find(supported.begin(), supported.end(), kind) != supported.end();
}

TMaterialPropertyControl* TMaterialPropertyControlDictionary::GetControlFor(
    TQvxMaterial* AMaterial, TQvxIntrinsicProperty* AMaterialProperty) const {
  for (const auto& [control, width] : FControls)
    if (control->Supports(AMaterial, AMaterialProperty)) return control.get();
  return nullptr;
}

int TMaterialPropertyControlDictionary::GetControlWidthFor(const TMaterialPropertyControl* AControl) const {
  for (const auto& [control, width] : FControls)
    if (control.get() == AControl) return width;
  return 0;
}

bool TMaterialPropertyControlDictionary::Contains(const TMaterialPropertyControl* AControl) const {
  return std::any_of(FControls.begin(), FControls.end(),
                     [&](const auto& AEntry) { return AEntry.first.get() == AControl; });
}

TMaterialPropertyControl* TMaterialPropertyControlDictionary::Add(std::unique_ptr<TMaterialPropertyControl> AControl,
                                                                  int AWidth) {
  // Growing the vector moves the owning pointers, not the controls, so the address returned stays
  // valid until Clear.
  FControls.emplace_back(std::move(AControl), AWidth);
  return FControls.back().first.get();
}

void TMaterialPropertyControls::RegisterFactory(std::unique_ptr<TMaterialPropertyControlFactory> AFactory) {
  if (AFactory) mpcd::state().Factories.push_back(std::move(AFactory));
}

void TMaterialPropertyControls::SetParentControl(IPropertyControlPanel* AParentControl) {
  mpcd::state().Parent = AParentControl;
}

IPropertyControlPanel* TMaterialPropertyControls::ParentControl() { return mpcd::state().Parent; }

TMaterialPropertyControl* TMaterialPropertyControls::CurrentControl() { return mpcd::state().Current; }

const TMaterialPropertyControlDictionary& TMaterialPropertyControls::BrowserControls() {
  return mpcd::state().BrowserControls;
}

int TMaterialPropertyControls::FactoryCount() { return static_cast<int>(mpcd::state().Factories.size()); }

TMaterialPropertyControlFactory* TMaterialPropertyControls::GetFactoryFor(
    const TQvxIntrinsicProperty* AMaterialProperty, const TQvxMaterialClass* AMaterialClass) {
  if (!AMaterialProperty || !AMaterialClass) return nullptr;
  const std::string name = AMaterialProperty->Name();
  // Registration order decides. If a factory for a base class is registered before one for its
  // descendant under the same name, a material of the descendant gets the base's factory, so
  // register the more specific class first.
  for (const auto& factory : mpcd::state().Factories)
    if (factory->IntrinsicPropertyName() == name && factory->MaterialClass() &&
        AMaterialClass->InheritsFrom(*factory->MaterialClass()))
      return factory.get();
  return nullptr;
}

void TMaterialPropertyControls::SetActiveMaterialProperty(TQvxMaterial* AMaterial,
                                                          TQvxIntrinsicProperty* AMaterialProperty, bool AReadOnly) {
  mpcd::TState& s = mpcd::state();
  if (!AMaterialProperty) return;
  const TQvxMaterialClass* materialClass = mpcd::materialClassOf(AMaterial);
  if (AMaterialProperty == s.CurrentProperty && materialClass == s.CurrentMaterialClass) return;
  // A current control that supports the new property stays, and its handler below is told of the
  // change. Dropping a kept control only unsets the pointer; BrowserControls still owns it.
  if (s.Current && !s.Current->Supports(AMaterial, AMaterialProperty)) mpcd::dropCurrent(s);
  if (!s.Current)
    if (TMaterialPropertyControl* kept = s.BrowserControls.GetControlFor(AMaterial, AMaterialProperty)) {
      s.Current = kept;
      // Example: a control that sized the panel to 300 while being made was stored with 300;
      // moving to an unserved parameter sets 0, and coming back restores 300 here.
      mpcd::setPanelWidth(s, s.BrowserControls.GetControlWidthFor(kept));
    }
  // Recorded before Create, so a nested call for the same pair during creation returns at the
  // check above.
  s.CurrentProperty = AMaterialProperty;
  s.CurrentMaterialClass = materialClass;
  if (!s.Current)
    if (TMaterialPropertyControlFactory* factory = GetFactoryFor(AMaterialProperty, materialClass)) {
      std::unique_ptr<TMaterialPropertyControl> control =
          factory->MaterialPropertyControlClass()->Create(AMaterial, AMaterialProperty, factory, s.Parent, AReadOnly);
      if (control->HasBrowser()) {
        // Kept with the width the panel has now (a control may have sized it).
        s.Current = s.BrowserControls.Add(std::move(control), s.Parent ? s.Parent->PanelWidth() : 0);
      } else {
        // Freed as soon as it stops being current; the next visit makes a new one.
        s.OwnedCurrent = std::move(control);
        s.Current = s.OwnedCurrent.get();
      }
    }
  if (s.Current && s.Current->OnChangeActiveProperty()) s.Current->OnChangeActiveProperty()(AMaterialProperty);
  if (!s.Current) mpcd::setPanelWidth(s, 0);
}

void TMaterialPropertyControls::ReleaseCurrentControl() {
  mpcd::TState& s = mpcd::state();
  mpcd::dropCurrent(s);
  s.BrowserControls.Clear();
  // The pair must be forgotten too, or focusing the same property again would return early and
  // show no control.
  s.CurrentProperty = nullptr;
  s.CurrentMaterialClass = nullptr;
  mpcd::setPanelWidth(s, 0);
}

void TMaterialPropertyControls::Finalize() {
  mpcd::TState& s = mpcd::state();
  // Same order as in the state's destruction: controls before the factories they point to.
  mpcd::dropCurrent(s);
  s.BrowserControls.Clear();
  s.Factories.clear();
  s.Parent = nullptr;
  s.CurrentProperty = nullptr;
  s.CurrentMaterialClass = nullptr;
}

}  // namespace qvx
