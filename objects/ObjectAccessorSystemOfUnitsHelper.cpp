#include "objects/ObjectAccessorSystemOfUnitsHelper.h"

#include "objects/SystemOfUnitsQueryFunctionsRegistry.h"

namespace qvx {

TSystemOfUnits* TObjectAccessorSystemOfUnitsHelper::GetDefaultOASystemOfUnits() {
  return TSystemOfUnitsQueryFunctionsRegistry::GetSystemOfUnits(nullptr);
}

}  // namespace qvx
