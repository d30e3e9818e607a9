// The scalar soil results that nodes and stress points of soil elements share:
// which contour types they are, and their value at one place. At a node a
// buffer is read as the context's element sees the node; at a stress point as
// stored. Where the two differ (what a material without the quantity shows,
// bounds of stored values, the local number) the place decides.
#pragma once

#include "results/AtomicProviderSupport.h"

namespace qvx::soil_scalar_results {

// The contour types answered at both places.
const atomic_providers::TOwnContourTypes& SoilScalarContourTypes();

// The value of one of those contour types at the context's node (AAtNode) or
// stress point, of the context's soil element.
double SoilScalar(const TDataQueryContext& ADQC, bool AAtNode);

// The buffer of ctFlowField, ctQtTot, ctQEPP, ctVapourFluxTot,
// ctActualPermeability or ctHydraulicGradientTot; null for other types.
TBufSPVectorData* SoilVectorBuffer(TResultData& AResultData, TContourType AContourType);

// The strain buffer of ctEps (group 3), ctdEps (5) or ctPEps (4); null for other types.
TBufStrainData* SoilStrainBuffer(TResultData& AResultData, TContourType AContourType);

}  // namespace qvx::soil_scalar_results
