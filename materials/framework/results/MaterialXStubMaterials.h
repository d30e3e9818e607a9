// The framework materials of the stub model on which the result side probes
// which results a project offers (TStubMaterialFactories of the data model): a
// linear elastic soil, an anchor, a beam, an embedded beam, a cable, a geogrid
// and a plate (all elastic) and a Mohr-Coulomb discontinuity, each the first of
// its class, made by the factory under the roots the registries bind. A class
// or type without root, or whose root's groups are not all registered, is left out.
#pragma once

namespace qvx {

// Puts the framework's maker in place (or takes it away), keeping the classic maker as it is.
void InstallMaterialXStubMaterialFactory(bool AInstall);

}  // namespace qvx
