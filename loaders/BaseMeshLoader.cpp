/*
 * Appends the positive values of an optional block to the model's contraction nodes, unless an
 * earlier step recorded an error.
 */
#include "loaders/BaseMeshLoader.h"

#include "model/datamodel/MshGeometry.h"

namespace qvx {

void TBaseMeshLoader::LoadContractionNodes() {
  if (HasErrors()) return;
  auto* contrac = OptionalIntegerBlock("CONTRAC");
  if (!contrac) return;
  std::vector<std::int32_t>& nodes = FDataModel->ContractionNodes();
  for (const std::int32_t node : contrac->ToArray())
    if (node > 0) nodes.push_back(node);
}

}  // namespace qvx
