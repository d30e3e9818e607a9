// The kind of a parameter, a collection, a constructor and an organizer
// (persistent: stored; derived: computed by getters and setters), and the base of
// the parameters constructors, which declare the properties of one parameter
// group. The registries own the constructors registered with them.
//
// A constructor fills its declaration list once, on the first question, by
// calling DoInitializeDeclarations, which concrete constructors write with the
// add-operations below; every material of a model shares those declarations.
// A derived constructor mirrors and forwards to the stored parameters of its
// reference (the persistent constructor of the same group):
//
//   void DoInitializeDeclarations() override {
//     AddInterfaceTo("E", {}, {});                                  // a mirror of the stored "E"
//     AddInterfaceToTypedEnumeration<TMXSoil_DrainageType>("DrainageType");
//     AddDerivedExternalDeclaration("Eoed", {}, "Eoed", "E", getter, setter);
//   }
//
// The getters and setters made here reach the stored parameters of the
// material that owns the derived property through the material tools.
#pragma once

#include "core/CachedCast.h"
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/ComparisonUtils.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "objects/QvxIPDoubleWithUnit.h"
#include "objects/QvxIPEnumerationTyped.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"
#include "objects/QvxIntrinsicPropertyDeclarations.h"
#include "runtime/Enum.h"
#include "runtime/Exceptions.h"
#include "runtime/Object.h"

namespace qvx {

#define QVX_MX_PARAMETER_CONSTRUCTOR_TYPE(X) X(mxpctPersistent) X(mxpctDerived)
QVX_ENUM(TMXParameterConstructorType, std::uint8_t, QVX_MX_PARAMETER_CONSTRUCTOR_TYPE)
#undef QVX_MX_PARAMETER_CONSTRUCTOR_TYPE
using enum TMXParameterConstructorType;

QVX_DECLARE_EXCEPTION(EMXParametersConstructor, Exception);

// A derived double with unit whose range, accurate digits and quantity come
// from a stored property of the material, taken over from the first material
// that makes an instance (so a constructor can declare it before any material
// exists). Exception "Cannot find proxy source for \"%s\"" when that material
// has no stored property of the name.
class TIPDoubleWithUnit_DerivedExternalDeclaration_ProxiedAttributes
    : public TIPDoubleWithUnit_DerivedExternalDeclaration {
  QVX_IP_DECLARATION(TIPDoubleWithUnit_DerivedExternalDeclaration_ProxiedAttributes,
                     TIPDoubleWithUnit_DerivedExternalDeclaration)

public:
  TIPDoubleWithUnit_DerivedExternalDeclaration_ProxiedAttributes() = default;
  TIPDoubleWithUnit_DerivedExternalDeclaration_ProxiedAttributes(
      const std::string& APropName, TQvxIntrinsicPropertyConfig AConfig, TGetIPDoubleValue AGetValue,
      TSetIPDoubleValue ASetValue, const std::string& ACaption, const std::string& APropNameWithUnproxiedAttributes);

  // Empty once the attributes are taken over.
  const std::string& PropNameWithUnproxiedAttributes() const { return FPropNameWithUnproxiedAttributes; }
  // Also the name of the source still to ask.
  void Assign(const TQvxIntrinsicPropertyDeclaration* ASourceDeclaration) override;
  QvxPtr<TQvxIntrinsicProperty> CreateInstanceOfProperty(TQvxObservableObject* AOwner) override;

private:
  // With the attributes known, no source to ask.
  TIPDoubleWithUnit_DerivedExternalDeclaration_ProxiedAttributes(
      const std::string& APropName, TQvxIntrinsicPropertyConfig AConfig, double AMin, double AMax,
      TQuantityType AQuantityType, TGetIPDoubleValue AGetValue, TSetIPDoubleValue ASetValue,
      const std::string& ACaption, std::int32_t ANrAccurateDigits);

  std::string FPropNameWithUnproxiedAttributes;
};

class TMXParametersConstructor : public TObject {
public:
  // A value of the selector enumeration T for an object of the material and a
  // newly typed value.
  template <class T>
  using TGetSelectorValue = std::function<T(TQvxObject* AObject, double AValue)>;

  // AReferenceParametersConstructor: the persistent constructor of the same
  // group for a derived constructor (not owned); null for a persistent one.
  explicit TMXParametersConstructor(TMXParametersConstructor* AReferenceParametersConstructor = nullptr)
      : FReferenceParametersConstructor(AReferenceParametersConstructor) {}
  ~TMXParametersConstructor() override;
  TMXParametersConstructor(const TMXParametersConstructor&) = delete;
  TMXParametersConstructor& operator=(const TMXParametersConstructor&) = delete;
  // Descendants name themselves: messages quote the constructor's class name.
  std::string ClassName() const override { return "TMXParametersConstructor"; }

  TMXParametersConstructor* ReferenceParametersConstructor() const { return FReferenceParametersConstructor; }

  // ---- the declarations
  // Makes the list and fills it, the first time only.
  void EnsureDeclarations();
  // EMXParametersConstructor "Cannot add declarations to a non-existing list"
  // before the list exists.
  TQvxIntrinsicPropertyDeclarationList* GetDeclarations() const;
  bool SupportsIP(const std::string& AIPName);
  // EMXParametersConstructor "\"%s\" is not equipped to create property \"%s\""
  // (class name, property name) for a name not declared.
  TQvxIntrinsicPropertyDeclaration* GetIPDeclarationFor(const std::string& AIPName);
  // The declared (original) names, in list order.
  void EnumerateIntrinsicPropertyNames(const std::function<void(const std::string& AIPName)>& AEnumProc);
  // The reference's declaration of the name; null without reference or declaration.
  TQvxIntrinsicPropertyDeclaration* GetReferenceDeclarationFor(const std::string& APropName);

protected:
  // Declares the group's properties in the order they appear.
  virtual void DoInitializeDeclarations() = 0;

  // ---- add-operations (inside DoInitializeDeclarations)
  using TConfig = TQvxIntrinsicPropertyConfig;

  // A derived property mirroring the reference's declaration of the name:
  // configuration (reference + AAddConfig) - ARemoveConfig, the reference's
  // caption, the value forwarded to the stored property. EMXParametersConstructor
  // "Derived enum property %s must be registered as typed using
  // AddInterfaceToTypedEnumeration or AddDerivedTypedEnumeration" for an
  // enumeration; a kind without mirror (a table, an object) gives a plain
  // double declaration captioned with the name, without getter or setter.
  void AddInterfaceTo(const std::string& APropName, TConfig AAddConfig, TConfig ARemoveConfig);
  // A derived double ADerivedPropName reading and writing the stored double AInternalPropName.
  TQvxIntrinsicPropertyDeclaration* AddInterfaceToExternalDeclaration(const std::string& AInternalPropName,
                                                                      const std::string& ADerivedPropName,
                                                                      const std::string& ACaption);
  // A derived double with the closures given, its range, digits and quantity
  // those of the reference's declaration AReferencePropName; without one, a
  // proxied declaration that takes them from the material's stored property.
  TQvxIntrinsicPropertyDeclaration* AddDerivedExternalDeclaration(const std::string& APropName, TConfig AConfig,
                                                                  const std::string& ACaption,
                                                                  const std::string& AReferencePropName,
                                                                  TGetIPDoubleValue AGetValue,
                                                                  TSetIPDoubleValue ASetValue);
  // A duplicate of this list's declaration AExistingPropName under a new name
  // and caption; with ARegisterAlias, ANewPropName becomes an alias of it.
  // EMXParametersConstructor "Tried to add a copy of a derived property to
  // \"%s\", but the declaration list does not contain it." otherwise.
  TQvxIntrinsicPropertyDeclaration* AddDerivedDeclarationCopy(const std::string& AExistingPropName,
                                                              const std::string& ANewPropName,
                                                              const std::string& ACaption, bool ARegisterAlias);
  // A derived table showing the rows of the stored table of the name.
  void AddInterfaceToAdvancedTable(const std::string& APersistentTablePropName);
  // A derived typed enumeration mirroring the stored one of the name (strings,
  // visual order, captions, configuration and caption of the reference).
  template <QvxEnum T>
  void AddInterfaceToTypedEnumeration(const std::string& APropName);
  // A derived typed enumeration with its own closures.
  template <QvxEnum T>
  void AddDerivedTypedEnumeration(const std::string& APropName, TConfig AConfig, const std::string& ACaption,
                                  TGetIPEnumerationIntValue AGetValue, TSetIPEnumerationIntValue ASetValue);

  // A value either typed (kept in the stored double ADirectValuePropName while
  // the stored selector ASelectorPropName is ASelectorDirectValue) or given by
  // AGetValue. Writing runs ASetValue (when given), then, with
  // ASetSelectorValueOnSettingValue, sets the selector (to AGetNewSelectorValue's
  // answer when given, else to the direct value), then stores the value.
  template <QvxEnum T>
  TQvxIntrinsicPropertyDeclaration* AddSelectorDependentDeclaration(
      const std::string& APropName, TConfig AConfig, const std::string& ACaption, const std::string& ASelectorPropName,
      T ASelectorDirectValue, const std::string& ADirectValuePropName, TGetIPDoubleValue AGetValue,
      TSetIPDoubleValue ASetValue, TGetSelectorValue<T> AGetNewSelectorValue, bool ASetSelectorValueOnSettingValue);
  // A value either typed (the selector at ASelectorDirectValue) or derived (the
  // selector at ASelectorDerivedValue). Writing sets the selector to the direct
  // value and stores the value (unless it is there already); with
  // ADefaultToDerivedWhenValuesMatch, writing the derived value while the value
  // is typed switches back to the derived value and stores nothing.
  template <QvxEnum T>
  TIPDoubleWithUnitDeclaration* AddSelectorDependentSimpleValueDeclaration(
      const std::string& APropName, TConfig AConfig, const std::string& ACaption, const std::string& ASelectorPropName,
      T ASelectorDerivedValue, TGetIPDoubleValue ADerivedValueGetter, T ASelectorDirectValue,
      const std::string& ADirectValuePropName, bool ADefaultToDerivedWhenValuesMatch);
  // The same, the derived value being the derived property ADerivedValuePropName.
  template <QvxEnum T>
  TIPDoubleWithUnitDeclaration* AddSelectorDependentSimpleValueDeclaration(
      const std::string& APropName, TConfig AConfig, const std::string& ACaption, const std::string& ASelectorPropName,
      T ASelectorDerivedValue, const std::string& ADerivedValuePropName, T ASelectorDirectValue,
      const std::string& ADirectValuePropName, bool ADefaultToDerivedWhenValuesMatch);

  // ---- the table closures, each finding the stored table of the name
  static TGetRowObjectIPAdvancedTable GetAdvancedTableRowGetter(const std::string& APropName);
  static TGetRowCountIPAdvancedTable GetAdvancedTableRowCountGetter(const std::string& APropName);
  static TGetColumnDeclarationsIPAdvancedTable GetAdvancedTableColumnDeclarationGetter(const std::string& APropName);
  static TInsertRowIPAdvancedTable GetAdvancedTableInsertRowFunc(const std::string& APropName);
  static TDeleteRowIPAdvancedTable GetAdvancedTableDeleteRowFunc(const std::string& APropName);
  static TGetMaxRowCountIPAdvancedTable GetAdvancedTableGetMaxRowCountFunc(const std::string& APropName);

private:
  // The reference's declaration of the name; EMXParametersConstructor "\"%s\"
  // is not equipped to create property \"%s\"" (the reference's class name, or
  // this one's without reference) when there is none.
  TQvxIntrinsicPropertyDeclaration* referenceDeclarationOrRaise(const std::string& APropName);
  TQvxIntrinsicPropertyDeclaration* addDeclaration(std::unique_ptr<TQvxIntrinsicPropertyDeclaration> ADeclaration);
  [[noreturn]] static void raiseNotTypedEnumeration(const std::string& APropName);
  // The ordinal of the stored enumeration of the name, read and written.
  static TGetIPEnumerationIntValue internalEnumerationGetter(const std::string& APropName);
  static TSetIPEnumerationIntValue internalEnumerationSetter(const std::string& APropName);
  template <QvxEnum T>
  void addTypedEnumeration(const std::string& APropName, TConfig AConfig, const std::vector<std::string>& AStrings,
                           const std::vector<std::string>& AVisualOrderStrings,
                           const std::vector<std::string>& ACaptions, TGetIPEnumerationIntValue AGetValue,
                           TSetIPEnumerationIntValue ASetValue, const std::string& ACaption);

  TMXParametersConstructor* FReferenceParametersConstructor = nullptr;
  std::unique_ptr<TQvxIntrinsicPropertyDeclarationList> FDeclarations;
};

// ---------------------------------------------------------------------------
// Templates

template <QvxEnum T>
void TMXParametersConstructor::AddInterfaceToTypedEnumeration(const std::string& APropName) {
  auto* reference = CachedDynamicCast<TIPEnumerationDeclaration>(referenceDeclarationOrRaise(APropName));
  if (!reference) raiseNotTypedEnumeration(APropName);
  addTypedEnumeration<T>(APropName, reference->Configuration(), reference->EnumerationStrings(),
                         reference->VisualOrderStrings(), reference->EnumerationCaptionStrings(),
                         internalEnumerationGetter(APropName), internalEnumerationSetter(APropName),
                         reference->Caption());
}

template <QvxEnum T>
void TMXParametersConstructor::AddDerivedTypedEnumeration(const std::string& APropName, TConfig AConfig,
                                                          const std::string& ACaption,
                                                          TGetIPEnumerationIntValue AGetValue,
                                                          TSetIPEnumerationIntValue ASetValue) {
  addTypedEnumeration<T>(APropName, AConfig, MXEnumerationStrings(T{}), {}, MXEnumerationCaptions(T{}),
                         std::move(AGetValue), std::move(ASetValue), ACaption);
}

template <QvxEnum T>
void TMXParametersConstructor::addTypedEnumeration(const std::string& APropName, TConfig AConfig,
                                                   const std::vector<std::string>& AStrings,
                                                   const std::vector<std::string>& AVisualOrderStrings,
                                                   const std::vector<std::string>& ACaptions,
                                                   TGetIPEnumerationIntValue AGetValue,
                                                   TSetIPEnumerationIntValue ASetValue, const std::string& ACaption) {
  // The helper registers the typed classes on first use; the declaration is
  // then made again with the visual order and the captions.
  const int index = TQvxIntrinsicPropertyDeclarationListHelper::AddDerivedTypedEnumeration<T>(
      GetDeclarations(), APropName, AConfig, AStrings, nullptr, nullptr, ACaption);
  GetDeclarations()->SetItem(
      index, std::make_unique<TIPEnumerationTyped_DerivedExternalDeclaration<T>>(
                 APropName, &TIPEnumerationTyped_DerivedExternal<T>::StaticClassType(), AConfig, AStrings,
                 AVisualOrderStrings, ACaptions, std::move(AGetValue), std::move(ASetValue), ACaption));
}

template <QvxEnum T>
TQvxIntrinsicPropertyDeclaration* TMXParametersConstructor::AddSelectorDependentDeclaration(
    const std::string& APropName, TConfig AConfig, const std::string& ACaption, const std::string& ASelectorPropName,
    T ASelectorDirectValue, const std::string& ADirectValuePropName, TGetIPDoubleValue AGetValue,
    TSetIPDoubleValue ASetValue, TGetSelectorValue<T> AGetNewSelectorValue, bool ASetSelectorValueOnSettingValue) {
  // The getter's names are hashed once (it runs at every read).
  TGetIPDoubleValue getter = [selectorName = TMXName(ASelectorPropName), ASelectorDirectValue,
                              directName = TMXName(ADirectValuePropName), AGetValue](TIPDouble* AProperty) {
    // The material is found once for both reads.
    TQvxMaterialX* material = TMaterialXTools::GetRootMaterialXFrom(AProperty);
    if (TMaterialXTools::GetInternalEnumValueFrom<T>(material, selectorName) == ASelectorDirectValue)
      return TMaterialXTools::GetInternalPropertyValueFrom(material, directName);
    return AGetValue ? AGetValue(AProperty) : 0.0;
  };
  TSetIPDoubleValue setter = [ASelectorPropName, ASelectorDirectValue, ADirectValuePropName, ASetValue,
                              AGetNewSelectorValue,
                              ASetSelectorValueOnSettingValue](TIPDouble* AProperty, double AValue) {
    if (ASetValue) ASetValue(AProperty, AValue);
    if (ASetSelectorValueOnSettingValue)
      TMaterialXTools::SetInternalEnumValueFrom<T>(
          AProperty, ASelectorPropName,
          AGetNewSelectorValue ? AGetNewSelectorValue(AProperty, AValue) : ASelectorDirectValue);
    TMaterialXTools::SetInternalPropertyValueFrom(AProperty, ADirectValuePropName, AValue);
  };
  return AddDerivedExternalDeclaration(APropName, AConfig, ACaption, ADirectValuePropName, std::move(getter),
                                       std::move(setter));
}

template <QvxEnum T>
TIPDoubleWithUnitDeclaration* TMXParametersConstructor::AddSelectorDependentSimpleValueDeclaration(
    const std::string& APropName, TConfig AConfig, const std::string& ACaption, const std::string& ASelectorPropName,
    T ASelectorDerivedValue, TGetIPDoubleValue ADerivedValueGetter, T ASelectorDirectValue,
    const std::string& ADirectValuePropName, bool ADefaultToDerivedWhenValuesMatch) {
  TGetIPDoubleValue getter = [selectorName = TMXName(ASelectorPropName), ASelectorDirectValue,
                              directName = TMXName(ADirectValuePropName), ADerivedValueGetter](TIPDouble* AProperty) {
    TQvxMaterialX* material = TMaterialXTools::GetRootMaterialXFrom(AProperty);
    if (TMaterialXTools::GetInternalEnumValueFrom<T>(material, selectorName) == ASelectorDirectValue)
      return TMaterialXTools::GetInternalPropertyValueFrom(material, directName);
    return ADerivedValueGetter ? ADerivedValueGetter(AProperty) : 0.0;
  };
  TSetIPDoubleValue setter = [ASelectorPropName, ASelectorDerivedValue, ADerivedValueGetter, ASelectorDirectValue,
                              ADirectValuePropName,
                              ADefaultToDerivedWhenValuesMatch](TIPDouble* AProperty, double AValue) {
    if (ADefaultToDerivedWhenValuesMatch &&
        TMaterialXTools::GetInternalEnumValueFrom<T>(AProperty, ASelectorPropName) == ASelectorDirectValue &&
        ADerivedValueGetter && DoubleEqualityEvaluator().Evaluate(AValue, ADerivedValueGetter(AProperty))) {
      TMaterialXTools::SetInternalEnumValueFrom<T>(AProperty, ASelectorPropName, ASelectorDerivedValue);
      return;
    }
    TMaterialXTools::SetInternalEnumValueFrom<T>(AProperty, ASelectorPropName, ASelectorDirectValue);
    if (std::fabs(TMaterialXTools::GetInternalPropertyValueFrom(AProperty, ADirectValuePropName) - AValue) > 1e-12)
      TMaterialXTools::SetInternalPropertyValueFrom(AProperty, ADirectValuePropName, AValue);
  };
  return static_cast<TIPDoubleWithUnitDeclaration*>(AddDerivedExternalDeclaration(
      APropName, AConfig, ACaption, ADirectValuePropName, std::move(getter), std::move(setter)));
}

template <QvxEnum T>
TIPDoubleWithUnitDeclaration* TMXParametersConstructor::AddSelectorDependentSimpleValueDeclaration(
    const std::string& APropName, TConfig AConfig, const std::string& ACaption, const std::string& ASelectorPropName,
    T ASelectorDerivedValue, const std::string& ADerivedValuePropName, T ASelectorDirectValue,
    const std::string& ADirectValuePropName, bool ADefaultToDerivedWhenValuesMatch) {
  return AddSelectorDependentSimpleValueDeclaration<T>(
      APropName, AConfig, ACaption, ASelectorPropName, ASelectorDerivedValue,
      [derivedName = TMXName(ADerivedValuePropName)](TIPDouble* AProperty) {
        return TMaterialXTools::GetUserPropertyValueFrom(AProperty, derivedName);
      },
      ASelectorDirectValue, ADirectValuePropName, ADefaultToDerivedWhenValuesMatch);
}

}  // namespace qvx
