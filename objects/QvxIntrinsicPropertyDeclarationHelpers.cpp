#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

#include <memory>

namespace qvx {

int TQvxIntrinsicPropertyDeclarationListHelper::AddDoubleWithUnit(TList* AList, const std::string& APropName,
                                                                  TConfig AConfig, double AMin, double AMax,
                                                                  TQuantityType AQuantityType,
                                                                  const std::string& ACaption,
                                                                  std::int32_t ANrAccurateDigits) {
  return AList->Add(std::make_unique<TIPDoubleWithUnitDeclaration>(APropName, &TIPDoubleWithUnit::StaticClassType(),
                                                                   AConfig, AMin, AMax, AQuantityType, ACaption,
                                                                   ANrAccurateDigits));
}

int TQvxIntrinsicPropertyDeclarationListHelper::AddDoubleWithUnitOfClass(TList* AList, const std::string& APropName,
                                                                         const TQvxIntrinsicPropertyClass* APropClass,
                                                                         TConfig AConfig, TQuantityType AQuantityType,
                                                                         const std::string& ACaption,
                                                                         std::int32_t ANrAccurateDigits) {
  return AddDoubleWithUnitOfClassInRange(AList, APropName, APropClass, AConfig, 0.0, 0.0, AQuantityType, ACaption,
                                         ANrAccurateDigits);
}

int TQvxIntrinsicPropertyDeclarationListHelper::AddDoubleWithUnitOfClassInRange(
    TList* AList, const std::string& APropName, const TQvxIntrinsicPropertyClass* APropClass, TConfig AConfig,
    double AMin, double AMax, TQuantityType AQuantityType, const std::string& ACaption,
    std::int32_t ANrAccurateDigits) {
  return AList->Add(std::make_unique<TIPDoubleWithUnitDeclaration>(APropName, APropClass, AConfig, AMin, AMax,
                                                                   AQuantityType, ACaption, ANrAccurateDigits));
}

int TQvxIntrinsicPropertyDeclarationListHelper::AddInteger(TList* AList, const std::string& APropName,
                                                           const TQvxIntrinsicPropertyClass* APropClass,
                                                           TConfig AConfig, std::int32_t AMin, std::int32_t AMax,
                                                           const std::string& ACaption) {
  return AList->Add(std::make_unique<TIPIntegerDeclaration>(APropName, APropClass, AConfig, AMin, AMax, ACaption));
}

int TQvxIntrinsicPropertyDeclarationListHelper::AddDouble(TList* AList, const std::string& APropName,
                                                          const TQvxIntrinsicPropertyClass* APropClass, TConfig AConfig,
                                                          double AMin, double AMax, const std::string& ACaption,
                                                          std::int32_t ANrAccurateDigits) {
  return AList->Add(
      std::make_unique<TIPDoubleDeclaration>(APropName, APropClass, AConfig, AMin, AMax, ACaption, ANrAccurateDigits));
}

int TQvxIntrinsicPropertyDeclarationListHelper::AddEnumeration(TList* AList, const std::string& APropName,
                                                               const TQvxIntrinsicPropertyClass* APropClass,
                                                               TConfig AConfig, const TStrings& AEnumerationStrings,
                                                               const std::string& ACaption) {
  return AList->Add(
      std::make_unique<TIPEnumerationDeclaration>(APropName, APropClass, AConfig, AEnumerationStrings, ACaption));
}

int TQvxIntrinsicPropertyDeclarationListHelper::AddDerivedDoubleWithUnit(TList* AList, const std::string& APropName,
                                                                         TConfig AConfig, TQuantityType AQuantityType,
                                                                         TGetIPDoubleValue AGetValue,
                                                                         TSetIPDoubleValue ASetValue,
                                                                         const std::string& ACaption) {
  return AddDerivedDoubleWithUnitInRange(AList, APropName, AConfig, 0.0, 0.0, AQuantityType, std::move(AGetValue),
                                         std::move(ASetValue), ACaption);
}

int TQvxIntrinsicPropertyDeclarationListHelper::AddDerivedDoubleWithUnitInRange(
    TList* AList, const std::string& APropName, TConfig AConfig, double AMin, double AMax, TQuantityType AQuantityType,
    TGetIPDoubleValue AGetValue, TSetIPDoubleValue ASetValue, const std::string& ACaption) {
  return AList->Add(std::make_unique<TIPDoubleWithUnit_DerivedExternalDeclaration>(
      APropName, AConfig, AMin, AMax, AQuantityType, std::move(AGetValue), std::move(ASetValue), ACaption, -1));
}

int TQvxIntrinsicPropertyDeclarationListHelper::AddDerivedDouble(TList* AList, const std::string& APropName,
                                                                 TConfig AConfig, TGetIPDoubleValue AGetValue,
                                                                 TSetIPDoubleValue ASetValue,
                                                                 const std::string& ACaption) {
  return AddDerivedDoubleWithUnitInRange(AList, APropName, AConfig, 0.0, 0.0, qtDummy, std::move(AGetValue),
                                         std::move(ASetValue), ACaption);
}

int TQvxIntrinsicPropertyDeclarationListHelper::AddDerivedText(TList* AList, const std::string& APropName,
                                                               TConfig AConfig, TGetIPTextValue AGetValue,
                                                               TSetIPTextValue ASetValue, const std::string& ACaption) {
  return AList->Add(std::make_unique<TIPText_DerivedExternalDeclaration>(APropName, AConfig, std::move(AGetValue),
                                                                         std::move(ASetValue), ACaption));
}

int TQvxIntrinsicPropertyDeclarationListHelper::AddDerivedIdentification(TList* AList, const std::string& APropName,
                                                                         TConfig AConfig,
                                                                         TGetIPIdentificationValue AGetValue,
                                                                         TSetIPIdentificationValue ASetValue,
                                                                         const std::string& ACaption) {
  return AList->Add(std::make_unique<TIPIdentification_DerivedExternalDeclaration>(
      APropName, AConfig, std::move(AGetValue), std::move(ASetValue), ACaption));
}

int TQvxIntrinsicPropertyDeclarationListHelper::AddDerivedLargeText(TList* AList, const std::string& APropName,
                                                                    TConfig AConfig, TGetIPLargeTextValue AGetValue,
                                                                    TSetIPLargeTextValue ASetValue,
                                                                    const std::string& ACaption) {
  return AList->Add(std::make_unique<TIPLargeText_DerivedExternalDeclaration>(APropName, AConfig, std::move(AGetValue),
                                                                              std::move(ASetValue), ACaption));
}

int TQvxIntrinsicPropertyDeclarationListHelper::AddDerivedObject(TList* AList, const std::string& APropName,
                                                                 const TQvxObjectClass* AAssociatedClass,
                                                                 TConfig AConfig, TGetIPQvxObjectValue AGetValue,
                                                                 TSetIPQvxObjectValue ASetValue,
                                                                 const std::string& ACaption) {
  return AList->Add(std::make_unique<TIPQvxObject_DerivedExternalDeclaration>(
      APropName, AAssociatedClass, AConfig, std::move(AGetValue), std::move(ASetValue), ACaption));
}

int TQvxIntrinsicPropertyDeclarationListHelper::AddDerivedEnumeration(
    TList* AList, const std::string& APropName, const TQvxIntrinsicPropertyClass* AIPEnumeration_DerivedExternalClass,
    TConfig AConfig, const TStrings& AEnumerationStrings, TGetIPEnumerationIntValue AGetIntValue,
    TSetIPEnumerationIntValue ASetIntValue, const std::string& ACaption) {
  return AList->Add(std::make_unique<TIPEnumeration_DerivedExternalDeclaration>(
      APropName, AIPEnumeration_DerivedExternalClass, AConfig, AEnumerationStrings, std::move(AGetIntValue),
      std::move(ASetIntValue), ACaption));
}

int TQvxIntrinsicPropertyDeclarationListHelper::AddDerivedEnumerationWithCaptions(
    TList* AList, const std::string& APropName, const TQvxIntrinsicPropertyClass* AIPEnumeration_DerivedExternalClass,
    TConfig AConfig, const TStrings& AEnumerationStrings, const TStrings& AEnumerationCaptions,
    TGetIPEnumerationIntValue AGetIntValue, TSetIPEnumerationIntValue ASetIntValue, const std::string& ACaption) {
  return AList->Add(std::make_unique<TIPEnumeration_DerivedExternalDeclaration>(
      APropName, AIPEnumeration_DerivedExternalClass, AConfig, AEnumerationStrings, AEnumerationCaptions,
      std::move(AGetIntValue), std::move(ASetIntValue), ACaption));
}

int TQvxIntrinsicPropertyDeclarationListHelper::AddDerivedColor(TList* AList, const std::string& APropName,
                                                                TConfig AConfig, TGetIPColorValue AGetValue,
                                                                TSetIPColorValue ASetValue,
                                                                const std::string& ACaption) {
  return AList->Add(std::make_unique<TIPColor_DerivedExternalDeclaration>(APropName, AConfig, std::move(AGetValue),
                                                                          std::move(ASetValue), ACaption));
}

int TQvxIntrinsicPropertyDeclarationListHelper::AddDerivedInteger(TList* AList, const std::string& APropName,
                                                                  TConfig AConfig, TGetIPIntegerValue AGetValue,
                                                                  TSetIPIntegerValue ASetValue,
                                                                  const std::string& ACaption) {
  return AddDerivedIntegerInRange(AList, APropName, AConfig, 0, 0, std::move(AGetValue), std::move(ASetValue),
                                  ACaption);
}

int TQvxIntrinsicPropertyDeclarationListHelper::AddDerivedIntegerInRange(
    TList* AList, const std::string& APropName, TConfig AConfig, std::int32_t AMin, std::int32_t AMax,
    TGetIPIntegerValue AGetValue, TSetIPIntegerValue ASetValue, const std::string& ACaption) {
  return AList->Add(std::make_unique<TIPInteger_DerivedExternalDeclaration>(
      APropName, AConfig, AMin, AMax, std::move(AGetValue), std::move(ASetValue), ACaption));
}

int TQvxIntrinsicPropertyDeclarationListHelper::AddDerivedBoolean(TList* AList, const std::string& APropName,
                                                                  TConfig AConfig, TGetIPBooleanValue AGetValue,
                                                                  TSetIPBooleanValue ASetValue,
                                                                  const std::string& ACaption) {
  return AList->Add(std::make_unique<TIPBoolean_DerivedExternalDeclaration>(APropName, AConfig, std::move(AGetValue),
                                                                            std::move(ASetValue), ACaption));
}

int TQvxIntrinsicPropertyDeclarationListHelper::AddDerivedAdvancedTable(
    TList* AList, const std::string& APropName, TConfig AConfig, TGetRowObjectIPAdvancedTable AGetRowObject,
    TGetRowCountIPAdvancedTable AGetRowCount, TGetColumnDeclarationsIPAdvancedTable AGetColumnDeclarations,
    TInsertRowIPAdvancedTable AInsertRow, TDeleteRowIPAdvancedTable ADeleteRow,
    TGetMaxRowCountIPAdvancedTable AGetMaxRowCount, const std::string& ACaption) {
  return AList->Add(std::make_unique<TIPAdvancedTable_DerivedExternalDeclaration>(
      APropName, AConfig, std::move(AGetRowObject), std::move(AGetRowCount), std::move(AGetColumnDeclarations),
      std::move(AInsertRow), std::move(ADeleteRow), std::move(AGetMaxRowCount), ACaption));
}

void TQvxIntrinsicPropertyDeclarationListHelper::registerTypedClasses(
    const TQvxObjectClass* APropertyClass, const TQvxIntrinsicPropertyDeclarationClass* ADeclarationClass) {
  // The check and the registration are one step of the class registry, so
  // classes that build their declarations at once on several threads register
  // the typed class once.
  if (!TQvxObjectClassRegistry::RegisterClassIfAbsent(APropertyClass)) return;
  TQvxIntrinsicPropertyDeclarationClassRegistry::RegisterClass(ADeclarationClass);
}

}  // namespace qvx
