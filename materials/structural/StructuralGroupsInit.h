// The start-up registration of every parameter group of the material model
// framework, soil and structural.
//
// initializeStructuralGroups runs after initializeMaterialFramework (the
// client must exist: the plate's M-kappa root is bound only when it reports a
// 2D model). Unless "USE_LEGACY_MATERIALS" is on, it registers the factory
// functions and collection classes of soils and structures, then
// RegisterMaterialRootGroups, then RegisterAllParameterGroups, and hands the
// groups' aliases to the object layer, and then fills the property-name map of
// the classic binary data (soils, then structures), and then registers the data-provider
// collections and the providers' value functions. The older cable root names are mapped
// whatever the switch. finalizeStructuralGroups leaves the registries to
// finalizeMaterialFramework, which empties them.
#pragma once

namespace qvx {

void initializeStructuralGroups();
void finalizeStructuralGroups();

// What initializeStructuralGroups does under its guard (also the tests'
// fixture): nothing while the framework is not in use.
void RunParameterGroupRegistration();

// The soil roots (by model), then the structural roots (anchor, beam,
// embedded beam, cable, geogrid, plate, discontinuity).
void RegisterMaterialRootGroups();
// The soil and common groups, then the 33 structural groups.
void RegisterAllParameterGroups();

}  // namespace qvx
