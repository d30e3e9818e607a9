// The classic materials of the stub model on which the result subsystem probes
// which results a project offers (TStubMaterialFactories of the data model):
// a linear elastic soil, a 3D plate, a 2D plate, a beam, a geogrid, a spring,
// an embedded pile, an anchor, a ground anchor and a 2D embedded pile, each the
// first of its class.
#pragma once

namespace qvx {

// Puts the classic maker in place (or takes it away), keeping the framework maker as it is.
void InstallClassicStubMaterialFactory(bool AInstall);

}  // namespace qvx
