// Typed adding operations of declaration lists: each creates one declaration of
// a stored or derived kind, adds it with the list's Add (which refuses a second
// declaration of the same name) and returns its index. Classes build their
// lists with them:
//
//   using H = TQvxIntrinsicPropertyDeclarationListHelper;
//   H::AddDoubleWithUnit(list, "Thickness", {}, 0.0, 0.0, qtLength, "Thickness");
//   H::AddDerivedText(list, "Label", {ipkReadOnly},
//                     [](TIPText* p) { return static_cast<TPlate*>(p->Owner())->Label(); }, nullptr, "Label");
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "objects/QvxAdvancedTables.h"
#include "objects/QvxIPDerivedExternal.h"
#include "objects/QvxIPDoubleWithUnit.h"

namespace qvx {

class TQvxIntrinsicPropertyDeclarationListHelper {
public:
  using TList = TQvxIntrinsicPropertyDeclarationList;
  using TConfig = TQvxIntrinsicPropertyConfig;
  using TStrings = std::vector<std::string>;

  // ---- stored kinds
  static int AddDoubleWithUnit(TList* AList, const std::string& APropName, TConfig AConfig, double AMin, double AMax,
                               TQuantityType AQuantityType, const std::string& ACaption,
                               std::int32_t ANrAccurateDigits = -1);
  // Limits 0 and 0.
  static int AddDoubleWithUnitOfClass(TList* AList, const std::string& APropName,
                                      const TQvxIntrinsicPropertyClass* APropClass, TConfig AConfig,
                                      TQuantityType AQuantityType, const std::string& ACaption,
                                      std::int32_t ANrAccurateDigits = -1);
  static int AddDoubleWithUnitOfClassInRange(TList* AList, const std::string& APropName,
                                             const TQvxIntrinsicPropertyClass* APropClass, TConfig AConfig, double AMin,
                                             double AMax, TQuantityType AQuantityType, const std::string& ACaption,
                                             std::int32_t ANrAccurateDigits = -1);
  static int AddInteger(TList* AList, const std::string& APropName, const TQvxIntrinsicPropertyClass* APropClass,
                        TConfig AConfig, std::int32_t AMin, std::int32_t AMax, const std::string& ACaption);
  static int AddIntegerOfClassInRange(TList* AList, const std::string& APropName,
                                      const TQvxIntrinsicPropertyClass* APropClass, TConfig AConfig, std::int32_t AMin,
                                      std::int32_t AMax, const std::string& ACaption) {
    return AddInteger(AList, APropName, APropClass, AConfig, AMin, AMax, ACaption);
  }
  static int AddDouble(TList* AList, const std::string& APropName, const TQvxIntrinsicPropertyClass* APropClass,
                       TConfig AConfig, double AMin, double AMax, const std::string& ACaption,
                       std::int32_t ANrAccurateDigits = -1);
  static int AddDoubleOfClassInRange(TList* AList, const std::string& APropName,
                                     const TQvxIntrinsicPropertyClass* APropClass, TConfig AConfig, double AMin,
                                     double AMax, const std::string& ACaption, std::int32_t ANrAccurateDigits = -1) {
    return AddDouble(AList, APropName, APropClass, AConfig, AMin, AMax, ACaption, ANrAccurateDigits);
  }
  // The enumeration declaration's errors (no strings, numeric or duplicate strings).
  static int AddEnumeration(TList* AList, const std::string& APropName, const TQvxIntrinsicPropertyClass* APropClass,
                            TConfig AConfig, const TStrings& AEnumerationStrings, const std::string& ACaption);

  // ---- derived kinds (values from the closures)
  // No limits, accurate digits -1.
  static int AddDerivedDoubleWithUnit(TList* AList, const std::string& APropName, TConfig AConfig,
                                      TQuantityType AQuantityType, TGetIPDoubleValue AGetValue,
                                      TSetIPDoubleValue ASetValue, const std::string& ACaption);
  static int AddDerivedDoubleWithUnitInRange(TList* AList, const std::string& APropName, TConfig AConfig, double AMin,
                                             double AMax, TQuantityType AQuantityType, TGetIPDoubleValue AGetValue,
                                             TSetIPDoubleValue ASetValue, const std::string& ACaption);
  // A double with unit of the dummy quantity.
  static int AddDerivedDouble(TList* AList, const std::string& APropName, TConfig AConfig, TGetIPDoubleValue AGetValue,
                              TSetIPDoubleValue ASetValue, const std::string& ACaption);
  static int AddDerivedText(TList* AList, const std::string& APropName, TConfig AConfig, TGetIPTextValue AGetValue,
                            TSetIPTextValue ASetValue, const std::string& ACaption);
  static int AddDerivedIdentification(TList* AList, const std::string& APropName, TConfig AConfig,
                                      TGetIPIdentificationValue AGetValue, TSetIPIdentificationValue ASetValue,
                                      const std::string& ACaption);
  static int AddDerivedLargeText(TList* AList, const std::string& APropName, TConfig AConfig,
                                 TGetIPLargeTextValue AGetValue, TSetIPLargeTextValue ASetValue,
                                 const std::string& ACaption);
  static int AddDerivedObject(TList* AList, const std::string& APropName, const TQvxObjectClass* AAssociatedClass,
                              TConfig AConfig, TGetIPQvxObjectValue AGetValue, TSetIPQvxObjectValue ASetValue,
                              const std::string& ACaption);
  static int AddDerivedEnumeration(TList* AList, const std::string& APropName,
                                   const TQvxIntrinsicPropertyClass* AIPEnumeration_DerivedExternalClass,
                                   TConfig AConfig, const TStrings& AEnumerationStrings,
                                   TGetIPEnumerationIntValue AGetIntValue, TSetIPEnumerationIntValue ASetIntValue,
                                   const std::string& ACaption);
  static int AddDerivedEnumerationWithCaptions(TList* AList, const std::string& APropName,
                                               const TQvxIntrinsicPropertyClass* AIPEnumeration_DerivedExternalClass,
                                               TConfig AConfig, const TStrings& AEnumerationStrings,
                                               const TStrings& AEnumerationCaptions,
                                               TGetIPEnumerationIntValue AGetIntValue,
                                               TSetIPEnumerationIntValue ASetIntValue, const std::string& ACaption);
  // Registers TIPEnumerationTyped_DerivedExternal<T> (class registry) and its
  // declaration class (declaration class registry) the first time any class
  // declares one; the registries' errors pass on.
  template <QvxEnum T>
  static int AddDerivedTypedEnumeration(TList* AList, const std::string& APropName, TConfig AConfig,
                                        const TStrings& AEnumerationStrings, TGetIPEnumerationIntValue AGetIntValue,
                                        TSetIPEnumerationIntValue ASetIntValue, const std::string& ACaption) {
    const auto* propertyClass = &TIPEnumerationTyped_DerivedExternal<T>::StaticClassType();
    registerTypedClasses(propertyClass, &TIPEnumerationTyped_DerivedExternalDeclaration<T>::StaticClassType());
    return AList->Add(std::make_unique<TIPEnumerationTyped_DerivedExternalDeclaration<T>>(
        APropName, propertyClass, AConfig, AEnumerationStrings, std::move(AGetIntValue), std::move(ASetIntValue),
        ACaption));
  }
  static int AddDerivedColor(TList* AList, const std::string& APropName, TConfig AConfig, TGetIPColorValue AGetValue,
                             TSetIPColorValue ASetValue, const std::string& ACaption);
  // Limits 0 and 0.
  static int AddDerivedInteger(TList* AList, const std::string& APropName, TConfig AConfig,
                               TGetIPIntegerValue AGetValue, TSetIPIntegerValue ASetValue, const std::string& ACaption);
  static int AddDerivedIntegerInRange(TList* AList, const std::string& APropName, TConfig AConfig, std::int32_t AMin,
                                      std::int32_t AMax, TGetIPIntegerValue AGetValue, TSetIPIntegerValue ASetValue,
                                      const std::string& ACaption);
  static int AddDerivedBoolean(TList* AList, const std::string& APropName, TConfig AConfig,
                               TGetIPBooleanValue AGetValue, TSetIPBooleanValue ASetValue, const std::string& ACaption);
  static int AddDerivedAdvancedTable(TList* AList, const std::string& APropName, TConfig AConfig,
                                     TGetRowObjectIPAdvancedTable AGetRowObject,
                                     TGetRowCountIPAdvancedTable AGetRowCount,
                                     TGetColumnDeclarationsIPAdvancedTable AGetColumnDeclarations,
                                     TInsertRowIPAdvancedTable AInsertRow, TDeleteRowIPAdvancedTable ADeleteRow,
                                     TGetMaxRowCountIPAdvancedTable AGetMaxRowCount, const std::string& ACaption);

private:
  // Registers both classes unless the property class is there (checked and
  // registered in one step of the class registry).
  static void registerTypedClasses(const TQvxObjectClass* APropertyClass,
                                   const TQvxIntrinsicPropertyDeclarationClass* ADeclarationClass);
};

}  // namespace qvx
