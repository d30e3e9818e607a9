// The side controls of the MaterialX property trees: a control class
// registers for a material class and the names of the properties it handles;
// when the tree's focus reaches such a property the control is made in the
// side panel, told of value changes, and saves through the tree's command
// procedure when it closes. Controls with a browser are kept and reused.
//
// The program registers no control class and sets no panel, so the trees'
// calls find nothing and the panel keeps width 0; the registry is the
// extension point.
//
//   class TMyControl : public TMaterialXPropertyControl {
//   public:
//     using TMaterialXPropertyControl::TMaterialXPropertyControl;
//     static const TMaterialXPropertyControlClass& StaticClassType();   // a
//     TMaterialXPropertyControlClassOf<TMyControl> const TMaterialXPropertyControlClass& ControlClass() const override
//     { return StaticClassType(); } static std::vector<std::string> GetAllInvolvedIPNames() { return {"Eref", "Eoed"};
//     }
//   };
//   TMyControl::StaticClassType().RegisterControlFor(&TQvxSoilMaterialX::StaticClassType());
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "materials/views/mx/MaterialXGUITypes.h"
#include "objects/DynamicValue.h"
#include "runtime/ClassInfo.h"
#include "runtime/Object.h"

namespace qvx {

class IPropertyControlPanel;  // the side panel (materials/views/editors/MaterialPropertyControls.h)
class TQvxIntrinsicProperty;
class TQvxMaterialX;
class TQvxMaterialXClass;
class TMaterialXPropertyControl;
class TMaterialXPropertyControlFactory;

// Ends an edit open in the tree.
using TEnsureNoEditLinkProc = std::function<void()>;
using TOnChangeActiveMaterialXProperty =
    std::function<void(TQvxIntrinsicProperty* AMaterialProperty, TQvxMaterialX* AMaterial,
                       const TSetPropertyValuesCommandProc& ASetPropertyValuesCommandProc,
                       const TEnsureNoEditLinkProc& AEnsureNoEditLinkProc)>;

// The class object of a control class: makes its controls and names the properties they handle.
class TMaterialXPropertyControlClass : public ClassInfo {
public:
  using ClassInfo::ClassInfo;
  virtual std::unique_ptr<TMaterialXPropertyControl> Create(TQvxMaterialX* AMaterial,
                                                            TQvxIntrinsicProperty* AMaterialProperty,
                                                            TSetPropertyValuesCommandProc ASetPropertyValuesCommandProc,
                                                            TEnsureNoEditLinkProc AEnsureNoEditLinkProc,
                                                            TMaterialXPropertyControlFactory* AFactory,
                                                            IPropertyControlPanel* AParent, bool AReadOnly) const = 0;
  // Empty in the base.
  virtual std::vector<std::string> GetAllInvolvedIPNames() const { return {}; }
  // A property whose name is one of the involved names (exactly); never a null property.
  virtual bool Supports(TQvxMaterialX* AMaterial, TQvxIntrinsicProperty* AMaterialProperty) const;
  // A factory per involved name, for the material class and this class.
  void RegisterControlFor(const TQvxMaterialXClass* AMaterialClass) const;
};

template <class C>
class TMaterialXPropertyControlClassOf : public TMaterialXPropertyControlClass {
public:
  using TMaterialXPropertyControlClass::TMaterialXPropertyControlClass;
  std::unique_ptr<TMaterialXPropertyControl> Create(TQvxMaterialX* AMaterial, TQvxIntrinsicProperty* AMaterialProperty,
                                                    TSetPropertyValuesCommandProc ASetProc,
                                                    TEnsureNoEditLinkProc AEnsureProc,
                                                    TMaterialXPropertyControlFactory* AFactory,
                                                    IPropertyControlPanel* AParent, bool AReadOnly) const override {
    return std::make_unique<C>(AMaterial, AMaterialProperty, std::move(ASetProc), std::move(AEnsureProc), AFactory,
                               AParent, AReadOnly);
  }
  std::vector<std::string> GetAllInvolvedIPNames() const override { return C::GetAllInvolvedIPNames(); }
};

class TMaterialXPropertyControlFactory : public TObject {
public:
  TMaterialXPropertyControlFactory(const TQvxMaterialXClass* AMaterialClass, std::string APropertyName,
                                   const TMaterialXPropertyControlClass* AControlClass)
      : FMaterialClass(AMaterialClass), FPropertyName(std::move(APropertyName)), FControlClass(AControlClass) {}
  std::string ClassName() const override { return "TMaterialXPropertyControlFactory"; }

  const TQvxMaterialXClass* MaterialClass() const { return FMaterialClass; }
  const std::string& PropertyName() const { return FPropertyName; }
  const TMaterialXPropertyControlClass* MaterialPropertyControlClass() const { return FControlClass; }
  bool Supports(TQvxMaterialX* AMaterial, TQvxIntrinsicProperty* AMaterialProperty) const {
    return FControlClass && FControlClass->Supports(AMaterial, AMaterialProperty);
  }

private:
  const TQvxMaterialXClass* FMaterialClass;
  std::string FPropertyName;
  const TMaterialXPropertyControlClass* FControlClass;
};

class TMaterialXPropertyControl : public TObject {
public:
  // Read-only only when asked and a command procedure is given.
  TMaterialXPropertyControl(TQvxMaterialX* AMaterial, TQvxIntrinsicProperty* AMaterialProperty,
                            TSetPropertyValuesCommandProc ASetPropertyValuesCommandProc,
                            TEnsureNoEditLinkProc AEnsureNoEditLinkProc, TMaterialXPropertyControlFactory* AFactory,
                            IPropertyControlPanel* AParent, bool AReadOnly);
  std::string ClassName() const override { return ControlClass().ClassName(); }
  virtual const TMaterialXPropertyControlClass& ControlClass() const = 0;

  virtual bool GetHasBrowser() const { return false; }
  bool HasBrowser() const { return GetHasBrowser(); }

  // Observes the involved properties the material has among its derived ones
  // (and the active property), keeping their values; processing on.
  virtual void StartListeningToIPChanges();
  void StopListeningToIPChanges();
  virtual void StartListeningToProjectUnitChanges() {}
  virtual void StopListeningToProjectUnitChanges() {}
  // While processing: each observed property the class handles whose value
  // differs from the kept one (beyond 1e-10) runs the changed hook and is kept anew.
  void HandleMaterialChanged();
  // Stops observing, runs the before-save hook, and asks the command procedure
  // to drop the property's temporary value.
  void ExecuteEventualSave();
  virtual void CloseBrowser() {}

  TQvxMaterialX* Material() const { return FMaterial; }
  TQvxIntrinsicProperty* MaterialProperty() const { return FMaterialProperty; }
  TMaterialXPropertyControlFactory* Factory() const { return FMPCRegistryObject; }
  IPropertyControlPanel* Parent() const { return FParent; }
  bool ReadOnly() const { return FReadOnly; }
  const std::vector<TQvxIntrinsicProperty*>& ObservedIPs() const { return FObservedIPs; }
  bool ShouldProcessUpdates() const { return FShouldProcessUpdates; }
  const TOnChangeActiveMaterialXProperty& OnChangeActiveProperty() const { return FOnChangeActiveProperty; }
  void SetOnChangeActiveProperty(TOnChangeActiveMaterialXProperty AValue) {
    FOnChangeActiveProperty = std::move(AValue);
  }

protected:
  virtual void BeforeSave() {}
  virtual void ObservedPropertyChanged(TQvxIntrinsicProperty* AProperty) {}

  std::vector<TQvxIntrinsicProperty*> FObservedIPs;
  std::map<TQvxIntrinsicProperty*, TValue> FObservedIPValues;
  bool FShouldProcessUpdates = false;
  TQvxMaterialX* FMaterial;
  TQvxIntrinsicProperty* FMaterialProperty;
  TMaterialXPropertyControlFactory* FMPCRegistryObject;
  IPropertyControlPanel* FParent;
  bool FReadOnly = false;
  TOnChangeActiveMaterialXProperty FOnChangeActiveProperty;
  TSetPropertyValuesCommandProc FSetPropertyValuesCommandProc;
  TEnsureNoEditLinkProc FEnsureNoEditLinkProc;
};

class TMaterialXPropertyControls {
public:
  // Appends the factory (owned from then on).
  static void RegisterFactory(std::unique_ptr<TMaterialXPropertyControlFactory> AFactory);
  static void SetParentControl(IPropertyControlPanel* AParentControl);
  static IPropertyControlPanel* ParentControl();
  static void SetActiveMaterialProperty(TQvxMaterialX* AMaterial, TQvxIntrinsicProperty* AMaterialProperty,
                                        const TSetPropertyValuesCommandProc& ASetPropertyValuesCommandProc,
                                        const TEnsureNoEditLinkProc& AEnsureNoEditLinkProc, bool AReadOnly);
  static void SetCustomMaterialProperty(const std::string& ACustomPropertyFactoryName);
  static void CloseCurrentControlWithSaving();
  static void CancelCurrentControl();
  static void UpdateCurrentControl();
  // Empty name: null. The first factory of the name whose class (if any) the material class is or descends from.
  static TMaterialXPropertyControlFactory* GetFactoryFor(const std::string& APropertyName,
                                                         const TQvxMaterialXClass* AMaterialClass);
  static void ClearBrowserControls();
  static void CloseBrowserControls();
  static bool HasBrowserControl();

  static TMaterialXPropertyControl* CurrentControl();
  static int BrowserControlCount();
  static int BrowserControlWidth(const TMaterialXPropertyControl* AControl);
  static int FactoryCount();
  static const std::string& CurrentCustomFactoryName();
  // Unit finalisation: every control and factory freed, the panel forgotten.
  static void Finalize();
};

}  // namespace qvx
