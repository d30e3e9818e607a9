// The enumeration values a structural material may take: its predefined cross
// sections (by material class) and its material types (those enabled for its
// class in this program).
#pragma once

#include <functional>

#include "materials/framework/classes/StructuralMaterialXEnumeratedTypes.h"
#include "materials/framework/core/MaterialXIPConfigurator.h"

namespace qvx {

class TQvxMaterialX;
class TQvxMaterialXClass;

class TStructuralMaterialXSupport {
public:
  // Whether a material type exists for a material class in this program.
  using TMaterialTypeEnabledFunc =
      std::function<bool(const TQvxMaterialXClass* AMaterialXClass, TMXStructural_MaterialType AMaterialType)>;

  // Embedded beams: solid circular, circular tube, solid square; beams: solid
  // circular, circular tube, solid rectangular; other classes none.
  static TEnumValuesInfo GetAllowedCrossSectionTypeEnumValues(TQvxMaterialX* AMaterialX);
  // The enabled material types of the material's class, in ascending order.
  static TEnumValuesInfo GetAllowedMaterialTypeEnumValues(TQvxMaterialX* AMaterialX);

  // By default a type is enabled when a root group is registered for the class
  // and the type, which is what the start-up registration of the structural
  // materials records; the structural registers may install their own answer
  // (empty: back to the default).
  static void SetMaterialTypeEnabledFunc(TMaterialTypeEnabledFunc AFunc);
  static bool IsMaterialTypeEnabled(const TQvxMaterialXClass* AMaterialXClass,
                                    TMXStructural_MaterialType AMaterialType);
};

}  // namespace qvx
