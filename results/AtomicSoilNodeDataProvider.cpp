/*
 * Answers queries at the nodes of soil elements: scalars are worked out by SoilScalar, while
 * vectors, stresses and strains are read from buffers of the context's result data. Each override
 * first decides whether the contour type is its own and otherwise hands the query unchanged to
 * TAtomicNodeDataProvider. A query taken up here returns true whatever the read gave, so a caller
 * has to look at the value itself to see that a result is missing.
 */
#include "results/AtomicSoilNodeDataProvider.h"

#include "model/Nodes.h"
#include "model/datamodel/SoilElements.h"
#include "results/SoilScalarResults.h"

namespace qvx {

namespace atomic_soil_node_data_provider {

using namespace atomic_providers;

using enum TContourType;
// Every type here except ctCUtot is read through SoilVectorBuffer, so a type added to the set
// needs a buffer there or a branch of its own.
const TOwnContourTypes OwnVectors = {
    ctFlowField, ctQtTot, ctQEPP, ctVapourFluxTot, ctActualPermeability, ctHydraulicGradientTot, ctCUtot};

}  // namespace atomic_soil_node_data_provider

bool TAtomicSoilNodeDataProvider::DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) {
  using namespace atomic_providers;
  using namespace soil_scalar_results;
  using namespace atomic_soil_node_data_provider;
  if (!SoilScalarContourTypes().Contains(ADQC.FContourType))
    return TAtomicNodeDataProvider::DoGetScalarData(ADQC, AResult);
  AResult = MissingValue;
  // The flag true selects the reading at a node; the stress point provider calls the same function
  // with false.
  AResult = SoilScalar(ADQC, true);
  return true;
}

bool TAtomicSoilNodeDataProvider::DoGetVectorData(const TDataQueryContext& ADQC, TQvxPointRec& AResult) {
  using namespace atomic_providers;
  using namespace soil_scalar_results;
  using namespace atomic_soil_node_data_provider;
  const TContourType type = ADQC.FContourType;
  if (!OwnVectors.Contains(type)) return TAtomicNodeDataProvider::DoGetVectorData(ADQC, AResult);
  TResultData& data = *ADQC.GetResultData();
  const TNode& node = ADQC.GetNode();
  // This vector depends on the node alone: neither the element nor the smoothing flag of the
  // context plays a part.
  if (type == ctCUtot) {
    AResult = data.ConnectivityDisplacementData().GetConnectivityDisplacement(node);
    return true;
  }
  const TBufSPVectorData& buffer = *SoilVectorBuffer(data, type);
  const TSoilElem& element = *ADQC.GetSoilElem();
  // The element goes along with the node number because elements sharing a node can each have
  // their own extrapolated value there.
  AResult = ReadInBuffer<TQvxPointRec>([&] { return buffer.NodeVector(node.ID(), element, ADQC.UseDataSmoothing()); },
                                       MissingVector());
  return true;
}

bool TAtomicSoilNodeDataProvider::DoGetStressTensorData(const TDataQueryContext& ADQC, TStressRec& AResult) {
  using namespace atomic_providers;
  using namespace soil_scalar_results;
  using namespace atomic_soil_node_data_provider;
  if (ADQC.FContourType != ctSig) return TAtomicNodeDataProvider::DoGetStressTensorData(ADQC, AResult);
  const TBufStressData& buffer = ADQC.GetResultData()->StressData();
  const TSoilElem& element = *ADQC.GetSoilElem();
  const std::int32_t node = ADQC.GetNode().ID();
  AResult =
      ReadInBuffer<TStressRec>([&] { return buffer.NodeStress(node, element, ADQC.UseDataSmoothing()); },
                               {MissingValue, MissingValue, MissingValue, MissingValue, MissingValue, MissingValue});
  return true;
}

bool TAtomicSoilNodeDataProvider::DoGetStrainTensorData(const TDataQueryContext& ADQC, TStrainRec& AResult) {
  using namespace atomic_providers;
  using namespace soil_scalar_results;
  using namespace atomic_soil_node_data_provider;
  // The lookup doubles as the ownership test: a null buffer means the type is no soil strain, and
  // the base class takes over.
  const TBufStrainData* buffer = SoilStrainBuffer(*ADQC.GetResultData(), ADQC.FContourType);
  if (!buffer) return TAtomicNodeDataProvider::DoGetStrainTensorData(ADQC, AResult);
  const TSoilElem& element = *ADQC.GetSoilElem();
  const std::int32_t node = ADQC.GetNode().ID();
  AResult = ReadInBuffer<TStrainRec>([&] { return buffer->NodeStrain(node, element, ADQC.UseDataSmoothing()); },
                                     TStrainRec::NotANumber());
  return true;
}

}  // namespace qvx
