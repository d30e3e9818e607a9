#include "materials/framework/bindings/MaterialXIPMapRegistry.h"

#include <memory>

#include "materials/framework/core/QvxMaterialX.h"
#include "runtime/Dictionary.h"
#include "runtime/Format.h"

namespace qvx {

namespace {

using TByIndex = TDictionary<TMX_DataProviderIndex, TIPNameArray>;
using TByDataType = TDictionary<TMX_DataProviderDataType, std::unique_ptr<TByIndex>>;
using TBySubIdentifier =
    TDictionary<TMaterialXSubIdentifier, std::unique_ptr<TByDataType>, TMaterialXSubIdentifierHash>;

TDictionary<const TQvxMaterialXClass*, std::unique_ptr<TBySubIdentifier>>& Registry() {
  static TDictionary<const TQvxMaterialXClass*, std::unique_ptr<TBySubIdentifier>> registry;
  return registry;
}

template <class TMap, class K>
auto& IPMapInnerOf(TMap& AMap, const K& AKey) {
  auto* inner = AMap.Find(AKey);
  if (!inner) {
    AMap.Add(AKey, std::make_unique<typename std::remove_reference_t<decltype(**inner)>>());
    inner = AMap.Find(AKey);
  }
  return **inner;
}

[[noreturn]] void RaiseMap(const std::string& AMessage) { throw EMaterialXIPMapRegistryException(AMessage); }

}  // namespace

void TMaterialXIPMapRegistry::RegisterIPDependencies(const TQvxMaterialXClass* AMaterialClass,
                                                     const TMaterialXSubIdentifier& ASubIdentifier,
                                                     TMX_DataProviderDataType ADataType, TMX_DataProviderIndex AIndex,
                                                     const TIPNameArray& ANames) {
  IPMapInnerOf(IPMapInnerOf(IPMapInnerOf(Registry(), AMaterialClass), ASubIdentifier), ADataType)
      .AddOrSetValue(AIndex, ANames);
}

TIPNameArray TMaterialXIPMapRegistry::GetIPDependencies(const TQvxMaterialXClass* AMaterialClass,
                                                        const TMaterialXSubIdentifier& ASubIdentifier,
                                                        TMX_DataProviderDataType ADataType,
                                                        TMX_DataProviderIndex AIndex) {
  const TIPNameArray* names = nullptr;
  if (const auto* bySub = Registry().Find(AMaterialClass))
    if (const auto* byType = (*bySub)->Find(ASubIdentifier))
      if (const auto* byIndex = (*byType)->Find(ADataType)) names = (*byIndex)->Find(AIndex);
  if (!names)
    RaiseMap(Format("Unable to get IP dependencies for: class %s from block %s with index %s",
                    {AMaterialClass ? AMaterialClass->ClassName() : std::string(), DataTypeIdentifier(ADataType),
                     DataIndexIdentifier(AIndex)}));
  return *names;
}

TIPNameArray TMaterialXIPMapRegistry::GetIPDependencies(TQvxMaterialX* AMaterial, TMX_DataProviderDataType ADataType,
                                                        TMX_DataProviderIndex AIndex) {
  const TQvxMaterialXClass* materialClass = GetConversionMaterialXClassOf(AMaterial, RaiseMap);
  return GetIPDependencies(materialClass, GetConversionMaterialXSubIdentifierOf(AMaterial, RaiseMap), ADataType,
                           AIndex);
}

void TMaterialXIPMapRegistry::ClearRegistry() { Registry().Clear(); }

}  // namespace qvx
