// The nodes that carry each kind of groundwater-flow boundary condition in the
// current step, with the prescribed values where the condition has one. The
// data model owns one; the flow-boundary loaders fill it, and the 3D model view
// colours the listed nodes.
#pragma once

#include <string>

#include "core/DoubleList.h"
#include "core/QvxIntegerList.h"
#include "runtime/Object.h"

namespace qvx {

class TBoundaryConditions : public TObject {
public:
  TBoundaryConditions() = default;
  TBoundaryConditions(const TBoundaryConditions&) = delete;
  TBoundaryConditions& operator=(const TBoundaryConditions&) = delete;

  std::string ClassName() const override { return "TBoundaryConditions"; }

  TQvxIntegerList& ViscousNodes() { return FViscousNodes; }
  TQvxIntegerList& FlowNodes() { return FFlowNodes; }
  TQvxIntegerList& ConsolidationNodes() { return FConsolidationNodes; }
  TQvxIntegerList& ClosedNodes() { return FClosedNodes; }
  TQvxIntegerList& SeepageNodes() { return FSeepageNodes; }
  TQvxIntegerList& InfiltrationNodes() { return FInfiltrationNodes; }
  // The infiltration of each node of InfiltrationNodes, at the same position.
  TDoubleListCom& InfiltrationValues() { return FInfiltrationValues; }
  TQvxIntegerList& FluxNodes() { return FFluxNodes; }
  TDoubleListCom& FluxValues() { return FFluxValues; }
  TQvxIntegerList& HeadNodes() { return FHeadNodes; }
  TDoubleListCom& HeadValues() { return FHeadValues; }

  const TQvxIntegerList& ViscousNodes() const { return FViscousNodes; }
  const TQvxIntegerList& FlowNodes() const { return FFlowNodes; }
  const TQvxIntegerList& ConsolidationNodes() const { return FConsolidationNodes; }
  const TQvxIntegerList& ClosedNodes() const { return FClosedNodes; }
  const TQvxIntegerList& SeepageNodes() const { return FSeepageNodes; }
  const TQvxIntegerList& InfiltrationNodes() const { return FInfiltrationNodes; }
  const TDoubleListCom& InfiltrationValues() const { return FInfiltrationValues; }
  const TQvxIntegerList& FluxNodes() const { return FFluxNodes; }
  const TDoubleListCom& FluxValues() const { return FFluxValues; }
  const TQvxIntegerList& HeadNodes() const { return FHeadNodes; }
  const TDoubleListCom& HeadValues() const { return FHeadValues; }

private:
  TQvxIntegerList FViscousNodes;
  TQvxIntegerList FFlowNodes;
  TQvxIntegerList FConsolidationNodes;
  TQvxIntegerList FClosedNodes;
  TQvxIntegerList FSeepageNodes;
  TQvxIntegerList FInfiltrationNodes;
  TDoubleListCom FInfiltrationValues;
  TQvxIntegerList FFluxNodes;
  TDoubleListCom FFluxValues;
  TQvxIntegerList FHeadNodes;
  TDoubleListCom FHeadValues;
};

}  // namespace qvx
