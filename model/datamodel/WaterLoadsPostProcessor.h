// Cleans the water loads the kernel writes before the viewer shows them: a
// water-load element is shown only where water acts (a pore pressure below
// zero at one of its nodes), and a node's load is cleared where it acts only
// in directions in which the whole element is fixed or prescribed, or where no
// water pressure acts. The cleaned vector becomes the node's water load; the
// vector as loaded is kept as its raw water load. In a project read from the
// project database (a data model made with the toggle ENABLE_NDM on, whatever
// the toggle says later) only the elements' enabled state is set.
#pragma once

#include <unordered_set>

#include "model/Nodes.h"

namespace qvx {

class TDataModel;
class TStructure;

class TWaterLoadsPostProcessor {
public:
  explicit TWaterLoadsPostProcessor(TDataModel* ADataModel) : FDataModel(ADataModel) {}
  TWaterLoadsPostProcessor(const TWaterLoadsPostProcessor&) = delete;
  TWaterLoadsPostProcessor& operator=(const TWaterLoadsPostProcessor&) = delete;

  // Processes every water-load element of the model. List index errors of the
  // element and force lists pass on.
  void Execute();

private:
  using TNodeSet = std::unordered_set<TNode, TNodeHandleHash>;

  void executeDatabaseProject();
  void collectFixedAndPrescribedNodes();
  void cleanElement(TStructure& AElement);
  // The pore pressure at the node: NaN when hidden.
  double porePressure(TStructure& AElement, const TNode& ANode) const;

  TDataModel* FDataModel;
  TNodeSet FFixedOrPrescribedNodesX;
  TNodeSet FFixedOrPrescribedNodesY;
  TNodeSet FFixedOrPrescribedNodesZ;
};

}  // namespace qvx
