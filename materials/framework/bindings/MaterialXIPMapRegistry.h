// The property-name map: for one kind of material (class and sub-identifier)
// and one entry of a classic binary block, the names of the persistent
// properties that entry stands for. Filled at the program's start, read only
// afterwards.
#pragma once

#include <string>
#include <vector>

#include "materials/framework/bindings/MaterialXBindingTypes.h"
#include "runtime/Exceptions.h"

namespace qvx {

class TQvxMaterialX;
class TQvxMaterialXClass;

QVX_DECLARE_EXCEPTION(EMaterialXIPMapRegistryException, Exception);

// Property names, in the order registered.
using TIPNameArray = std::vector<std::string>;

class TMaterialXIPMapRegistry {
public:
  // Stores the names; a second registration of the same key replaces them.
  static void RegisterIPDependencies(const TQvxMaterialXClass* AMaterialClass,
                                     const TMaterialXSubIdentifier& ASubIdentifier, TMX_DataProviderDataType ADataType,
                                     TMX_DataProviderIndex AIndex, const TIPNameArray& ANames);
  // "Unable to get IP dependencies for: class %s from block %s with index %s"
  // when any level of the key is missing.
  static TIPNameArray GetIPDependencies(const TQvxMaterialXClass* AMaterialClass,
                                        const TMaterialXSubIdentifier& ASubIdentifier,
                                        TMX_DataProviderDataType ADataType, TMX_DataProviderIndex AIndex);
  // Class and sub-identifier from the material (see GetConversionMaterialXClassOf), then as above.
  static TIPNameArray GetIPDependencies(TQvxMaterialX* AMaterial, TMX_DataProviderDataType ADataType,
                                        TMX_DataProviderIndex AIndex);
  static void ClearRegistry();
};

}  // namespace qvx
