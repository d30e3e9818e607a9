// The side controls of the classic material trees: some parameters (the
// tabulated diagrams of springs, beams and plates) need more room than a tree
// cell, so when the tree's focus moves to one, a control is shown in a panel
// beside the tree.
//
// Factories say which control class serves which parameter (by name) of which
// material class (or its descendants). TMaterialPropertyControls, class-level
// state only, makes the control for the focused parameter, keeps controls that
// have a browser (reused when their material and parameter come back) and
// sizes the panel: width 0 hides it.
//
//   class TMyControl : public TMaterialPropertyControl {
//   public:
//     using TMaterialPropertyControl::TMaterialPropertyControl;
//     static const TMaterialPropertyControlClass& StaticClassType();   // a TMaterialPropertyControlClassOf<TMyControl>
//     const TMaterialPropertyControlClass& ControlClass() const override { return StaticClassType(); }
//     static TMatPropKinds SupportedMatPropKinds() { return {ppElastoplasticMKTable}; }
//   };
//   TMyControl::StaticClassType().RegisterControlFor(TMatPlate2D::StaticClassType());
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "materials/classic/MatPropKinds.h"
#include "runtime/ClassInfo.h"
#include "runtime/Object.h"

namespace qvx {

class TQvxIntrinsicProperty;
class TQvxMaterial;
class TQvxMaterialClass;
class TMaterialPropertyControl;
class TMaterialPropertyControlFactory;

// The panel beside the tree that hosts the controls; the material forms implement it.
class IPropertyControlPanel {
public:
  virtual ~IPropertyControlPanel() = default;
  virtual int PanelWidth() const = 0;
  virtual void SetPanelWidth(int AWidth) = 0;
};

// The class object of a control class: makes its controls and names the parameter kinds they serve.
class TMaterialPropertyControlClass : public ClassInfo {
public:
  using ClassInfo::ClassInfo;
  virtual std::unique_ptr<TMaterialPropertyControl> Create(TQvxMaterial* AMaterial,
                                                           TQvxIntrinsicProperty* AMaterialProperty,
                                                           TMaterialPropertyControlFactory* AFactory,
                                                           IPropertyControlPanel* AParent, bool AReadOnly) const = 0;
  // Empty in the base.
  virtual TMatPropKinds GetSupportedMatPropKinds() const { return {}; }
  // A factory per supported kind: (material class, the kind's parameter name, this class).
  void RegisterControlFor(const TQvxMaterialClass& AMaterialClass) const;
};

template <class C>
class TMaterialPropertyControlClassOf : public TMaterialPropertyControlClass {
public:
  using TMaterialPropertyControlClass::TMaterialPropertyControlClass;
  std::unique_ptr<TMaterialPropertyControl> Create(TQvxMaterial* AMaterial, TQvxIntrinsicProperty* AMaterialProperty,
                                                   TMaterialPropertyControlFactory* AFactory,
                                                   IPropertyControlPanel* AParent, bool AReadOnly) const override {
    return std::make_unique<C>(AMaterial, AMaterialProperty, AFactory, AParent, AReadOnly);
  }
  TMatPropKinds GetSupportedMatPropKinds() const override { return C::SupportedMatPropKinds(); }
};

class TMaterialPropertyControlFactory : public TObject {
public:
  TMaterialPropertyControlFactory(const TQvxMaterialClass* AMaterialClass, std::string AIntrinsicPropertyName,
                                  const TMaterialPropertyControlClass* AControlClass)
      : FMaterialClass(AMaterialClass),
        FIntrinsicPropertyName(std::move(AIntrinsicPropertyName)),
        FMaterialPropertyControlClass(AControlClass) {}
  std::string ClassName() const override { return "TMaterialPropertyControlFactory"; }

  const TQvxMaterialClass* MaterialClass() const { return FMaterialClass; }
  const std::string& IntrinsicPropertyName() const { return FIntrinsicPropertyName; }
  const TMaterialPropertyControlClass* MaterialPropertyControlClass() const { return FMaterialPropertyControlClass; }

private:
  const TQvxMaterialClass* FMaterialClass;
  std::string FIntrinsicPropertyName;
  const TMaterialPropertyControlClass* FMaterialPropertyControlClass;
};

using TOnChangeActiveProperty = std::function<void(TQvxIntrinsicProperty* AProperty)>;

class TMaterialPropertyControl : public TObject {
public:
  // Keeps everything but the panel.
  TMaterialPropertyControl(TQvxMaterial* AMaterial, TQvxIntrinsicProperty* AMaterialProperty,
                           TMaterialPropertyControlFactory* AFactory, IPropertyControlPanel* AParent, bool AReadOnly)
      : FMaterial(AMaterial),
        FMaterialProperty(AMaterialProperty),
        FMPCRegistryObject(AFactory),
        FReadOnly(AReadOnly) {}
  std::string ClassName() const override { return ControlClass().ClassName(); }
  virtual const TMaterialPropertyControlClass& ControlClass() const = 0;

  // A control with a browser is kept once made and reused.
  virtual bool GetHasBrowser() const { return false; }
  bool HasBrowser() const { return GetHasBrowser(); }
  // True for a property of this control's material whose parameter kind the class serves.
  virtual bool Supports(TQvxMaterial* AMaterial, TQvxIntrinsicProperty* AMaterialProperty) const;

  TQvxMaterial* Material() const { return FMaterial; }
  TQvxIntrinsicProperty* MaterialProperty() const { return FMaterialProperty; }
  TMaterialPropertyControlFactory* Factory() const { return FMPCRegistryObject; }
  bool ReadOnly() const { return FReadOnly; }
  const TOnChangeActiveProperty& OnChangeActiveProperty() const { return FOnChangeActiveProperty; }
  void SetOnChangeActiveProperty(TOnChangeActiveProperty AValue) { FOnChangeActiveProperty = std::move(AValue); }

protected:
  TQvxMaterial* FMaterial;
  TQvxIntrinsicProperty* FMaterialProperty;
  TMaterialPropertyControlFactory* FMPCRegistryObject;
  bool FReadOnly;
  TOnChangeActiveProperty FOnChangeActiveProperty;
};

// Kept controls (owned) with the panel width each needs.
class TMaterialPropertyControlDictionary {
public:
  // The first kept control that supports the pair; null when none.
  TMaterialPropertyControl* GetControlFor(TQvxMaterial* AMaterial, TQvxIntrinsicProperty* AMaterialProperty) const;
  // The stored width; 0 for a control not kept here.
  int GetControlWidthFor(const TMaterialPropertyControl* AControl) const;
  bool Contains(const TMaterialPropertyControl* AControl) const;
  TMaterialPropertyControl* Add(std::unique_ptr<TMaterialPropertyControl> AControl, int AWidth);
  int Count() const { return static_cast<int>(FControls.size()); }
  // Frees every kept control.
  void Clear() { FControls.clear(); }

private:
  std::vector<std::pair<std::unique_ptr<TMaterialPropertyControl>, int>> FControls;
};

class TMaterialPropertyControls {
public:
  // Appends the factory (owned from then on).
  static void RegisterFactory(std::unique_ptr<TMaterialPropertyControlFactory> AFactory);
  static void SetParentControl(IPropertyControlPanel* AParentControl);
  static IPropertyControlPanel* ParentControl();
  // Shows the control of the parameter (see the rules in the source); a null property does nothing.
  static void SetActiveMaterialProperty(TQvxMaterial* AMaterial, TQvxIntrinsicProperty* AMaterialProperty,
                                        bool AReadOnly);
  // Frees the current control and every kept one and hides the panel.
  static void ReleaseCurrentControl();
  // The first factory for the property's name and the class or an ancestor of it; null when none.
  static TMaterialPropertyControlFactory* GetFactoryFor(const TQvxIntrinsicProperty* AMaterialProperty,
                                                        const TQvxMaterialClass* AMaterialClass);
  static TMaterialPropertyControl* CurrentControl();
  static const TMaterialPropertyControlDictionary& BrowserControls();
  static int FactoryCount();
  // Unit finalisation: the current control (unless kept), the kept ones, the factories; the panel forgotten.
  static void Finalize();
};

}  // namespace qvx
