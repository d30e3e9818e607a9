// Start and end of the material model framework.
//
// initializeMaterialFramework starts the targets below, registers the material
// classes for storage (RegisterMaterialXClassesForStorage), creates the
// registries (empty, in their fixed order) and then, unless the hidden switch
// "USE_LEGACY_MATERIALS" is on, the viewer's material client, the material
// persisters, the framework's material lists of new data models with the data
// loader's access to them, and the service of user-defined soil model
// parameters that soil assignments use. The parameter
// groups of the material families register themselves afterwards, from their
// own targets' start, and only when the framework is in use.
// finalizeMaterialFramework frees the client and the registries.
#pragma once

#include <functional>

namespace qvx {

void initializeMaterialFramework();
void finalizeMaterialFramework();

// True when the framework serves materials: the legacy switch is off and the
// client exists. The start-up registrations of the material families do nothing
// otherwise.
bool IsMaterialFrameworkInUse();

// The start-up registration of the material families: the factory functions
// of soils, then of the structural classes, the soil and then the structural
// collection classes; then ARegisterGroups (roots, then every parameter group);
// finally the aliases go to the object layer. Does nothing while the framework
// is not in use ("USE_LEGACY_MATERIALS" on, or no client).
void RunMaterialXStartupRegistration(const std::function<void()>& ARegisterGroups);
// A material's construction parameters: the values converter's names and the
// command handler's create command (installed once the program's groups are
// registered; AInstall false takes both back).
void InstallMaterialXConstructionParameterSources(bool AInstall);

// The start's creation of the client: a TMaterialXClientVistar unless
// "USE_LEGACY_MATERIALS" is on (then none, and MaterialXClient raises).
void CreateMaterialXClient();

}  // namespace qvx
