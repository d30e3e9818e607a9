/*
 * Holds the variables derivable for one mesh entity in one step and, on request, makes an empty
 * result object for each one not yet announced.
 */
#include "projectdb/MeshEntityResultGenerator.h"

#include <algorithm>
#include <utility>

namespace qvx {

TMeshEntityResultGenerator::TMeshEntityResultGenerator(
    TMeshEntityResultConstructorFunc AMeshEntityResultConstructorFunc, TFMOMeshEntity* AMeshEntity, TFMOStep* AStep,
    const std::vector<TResultDescriptor>& AExistingResults,
    std::vector<TProjectDB::TResultVariable> ANewResultVariables)
    : FMeshEntity(AMeshEntity),
      FStep(AStep),
      FNewResultVariables(std::move(ANewResultVariables)),
      FMeshEntityResultConstructorFunc(std::move(AMeshEntityResultConstructorFunc)) {
  FExistingResults.reserve(AExistingResults.size());
  // A linear search drops repeated descriptors and keeps the order of first appearance.
  for (const TResultDescriptor& descriptor : AExistingResults)
    if (std::find(FExistingResults.begin(), FExistingResults.end(), descriptor) == FExistingResults.end())
      FExistingResults.push_back(descriptor);
}

std::vector<std::unique_ptr<TFMOMeshEntityResult>> TMeshEntityResultGenerator::CreateMeshEntityResults() const {
  using namespace TProjectDB;
  std::vector<std::unique_ptr<TFMOMeshEntityResult>> results;
  for (const TResultVariable variable : FNewResultVariables) {
    // Only a descriptor with layout dlNone holds a variable back; one stored under another layout
    // still gets an announced result beside it.
    if (std::find(FExistingResults.begin(), FExistingResults.end(), TResultDescriptor(variable, dlNone)) !=
        FExistingResults.end())
      continue;
    // Size 0 and diNone are provisional: the real ones become known when the values are made.
    results.push_back(FMeshEntityResultConstructorFunc(NullDBId, FMeshEntity, FStep, 0, crDerivedResultsGenerator,
                                                       variable, dlNone, diNone));
  }
  return results;
}

}  // namespace qvx
