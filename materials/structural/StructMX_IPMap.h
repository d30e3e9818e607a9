// The property-name map of binary material data: for soils (by model) and the
// anchor, beam, embedded-beam, geogrid and plate materials (by material type),
// which persistent properties each value of a classic binary block stands for.
// The rows are fixed tables, registered once at the start into
// TMaterialXIPMapRegistry (a later row of the same key replaces an earlier one).
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "materials/framework/bindings/MaterialXIPMapRegistry.h"
#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/classes/StructuralMaterialXEnumeratedTypes.h"

namespace qvx {

// Soil models by ordinal (0 to 100).
using TMXSoil_MaterialModelSet = std::bitset<101>;
// Structural material types by ordinal (bits 0 to 7).
using TMXStructural_MaterialTypeSet = std::uint8_t;

// One registration per model of the set, in ascending order.
void RegisterSoilIPDependencies(TMX_DataProviderDataType ADataType, TMX_DataProviderIndex AIndex,
                                const TIPNameArray& ANames, const TMXSoil_MaterialModelSet& AModels);
// One registration per material type of the set, in ascending order.
void RegisterStructuralIPDependencies(const TQvxMaterialXClass* AMaterialClass, TMX_DataProviderDataType ADataType,
                                      TMX_DataProviderIndex AIndex, const TIPNameArray& ANames,
                                      TMXStructural_MaterialTypeSet ATypes);
void RegisterAnchorIPDependencies(TMX_DataProviderDataType ADataType, TMX_DataProviderIndex AIndex,
                                  const TIPNameArray& ANames, TMXStructural_MaterialTypeSet ATypes);
void RegisterBeamIPDependencies(TMX_DataProviderDataType ADataType, TMX_DataProviderIndex AIndex,
                                const TIPNameArray& ANames, TMXStructural_MaterialTypeSet ATypes);
void RegisterEmbeddedBeamIPDependencies(TMX_DataProviderDataType ADataType, TMX_DataProviderIndex AIndex,
                                        const TIPNameArray& ANames, TMXStructural_MaterialTypeSet ATypes);
void RegisterGeogridIPDependencies(TMX_DataProviderDataType ADataType, TMX_DataProviderIndex AIndex,
                                   const TIPNameArray& ANames, TMXStructural_MaterialTypeSet ATypes);
void RegisterPlateIPDependencies(TMX_DataProviderDataType ADataType, TMX_DataProviderIndex AIndex,
                                 const TIPNameArray& ANames, TMXStructural_MaterialTypeSet ATypes);

// The soil table, in its order.
void RegisterSoilIPMap();
// The anchor, beam, embedded-beam, geogrid and plate tables, in that order.
void RegisterStructuralIPMap();

// The rows of both tables, one line each, in registration order:
// "soil <block> <index> <names> | <models>" and "<class> <block> <index> <names> | <types>",
// the sets by their short names ("all", "all but JR", "HS, HSS"; "E, Ep").
std::vector<std::string> DescribeIPMapRows();

}  // namespace qvx
