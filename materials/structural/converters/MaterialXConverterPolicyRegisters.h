// The start's registration of the converter policies: the rules of every
// policy group, then every converter policy collection under a predicate on
// the material's class and its soil model or structural type, in the
// converter-policy registry (TMaterialXConverterPolicyRegistry), where a
// conversion of a classic material finds them.
//
// A predicate accepts its material class itself only (a class derived from it
// is refused: lookups by material object map a material onto one of the six
// material classes first) and a sub-identifier holding that model or type;
// one of another enumeration is refused. No (class, model or type) pair is
// registered twice, so at most one predicate accepts.
#pragma once

#include <string>
#include <vector>

#include "materials/framework/bindings/MaterialXConverterPolicyGroupCollection.h"
#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/classes/StructuralMaterialXEnumeratedTypes.h"

namespace qvx {

void RegisterMXConverterPolicyGroupCollectionsSoil(
    TMXSoil_MaterialModel ASoilMaterialModelEnum,
    TMaterialXConverterPolicyGroupCollectionClass APolicyGroupCollectionClass);
void RegisterMXConverterPolicyGroupsCollectionStructural(
    const TQvxMaterialXClass* AStructuralMaterialXClass, TMXStructural_MaterialType AMaterialType,
    TMaterialXConverterPolicyGroupCollectionClass APolicyGroupCollectionClass);
// The structural registration for one material class each.
void RegisterAnchorPolicyGroupCollection(TMXStructural_MaterialType AMaterialType,
                                         TMaterialXConverterPolicyGroupCollectionClass APolicyGroupCollectionClass);
void RegisterBeamPolicyGroupCollection(TMXStructural_MaterialType AMaterialType,
                                       TMaterialXConverterPolicyGroupCollectionClass APolicyGroupCollectionClass);
void RegisterEmbeddedBeamPolicyGroupCollection(
    TMXStructural_MaterialType AMaterialType,
    TMaterialXConverterPolicyGroupCollectionClass APolicyGroupCollectionClass);
void RegisterGeogridPolicyGroupCollection(TMXStructural_MaterialType AMaterialType,
                                          TMaterialXConverterPolicyGroupCollectionClass APolicyGroupCollectionClass);
void RegisterPlatePolicyGroupCollection(TMXStructural_MaterialType AMaterialType,
                                        TMaterialXConverterPolicyGroupCollectionClass APolicyGroupCollectionClass);

// RegisterInternalData of the 42 groups of ConverterPolicyGroupsInRegistrationOrder.
void RegisterMXConverterPolicyGroupsInternalData();
// The 31 collections of ConverterPolicyCollectionBindings, in that order.
void RegisterMXConverterPolicyGroupCollections();
// The start's registration, once: nothing when "USE_LEGACY_MATERIALS" is on,
// otherwise the groups' data and then the collections.
void RegisterMXConverterPolicies();

// The soil groups (Common, ElasticInc, ...), then the structural groups.
const std::vector<const TMaterialXConverterPolicyGroup*>& ConverterPolicyGroupsInRegistrationOrder();

// One collection's registration: a soil model (MaterialClass the soil class,
// SoilModel set) or a structural class and type.
struct TMXConverterPolicyCollectionBinding {
  const TQvxMaterialXClass* MaterialClass;
  TMXSoil_MaterialModel SoilModel;
  TMXStructural_MaterialType MaterialType;
  TMaterialXConverterPolicyGroupCollectionClass Collection;
};
// Soil models 1, 8, 2, 9, 14, 12, 11, 7, 5, 6, 13, 10, 3, 4, 15, 100; anchor
// types 1 to 3; geogrid 1, 2, 5, 6; beam 1, 2; embedded beam 1, 2, 4; plate 1, 2, 4.
const std::vector<TMXConverterPolicyCollectionBinding>& ConverterPolicyCollectionBindings();
// One line per binding: "<material class> <model or type> | <collection> | <group>, <group>, ...".
std::vector<std::string> DescribeConverterPolicyCollections();

}  // namespace qvx
