/*
 * Answers a question about a result variable, structure type and dimension with a stored entry
 * that can supply the requested number of components. The registration methods and the lookup
 * share one static table. Register keeps a single element per key and appends further entries to
 * it, and the lookup finds that element and offers its entries one by one to Fits.
 * RegisterVariables has to run before a lookup can succeed; with an empty table the result is a
 * default entry.
 */
#include "loaders/resultfiles/ResultVariableRegistry.h"

#include <algorithm>

namespace qvx {

namespace result_variable_registry {

// A function-local static is built on the first call, so the table exists whenever another
// initializer happens to reach it.
std::vector<TResultVariableRegistry::TKeyEntries>& Table() {
  static std::vector<TResultVariableRegistry::TKeyEntries> table;
  return table;
}

bool Fits(const TMappedVariable& AEntry, std::int32_t ARequestedComponentCount) {
  switch (AEntry.Operation) {
    case TMappedVariableOperation::mvoSimpleCopy:
      // The sign is tested before the cast because -1 would otherwise turn into a huge unsigned
      // size.
      return ARequestedComponentCount >= 0 && AEntry.Size == static_cast<std::uint64_t>(ARequestedComponentCount);
    // Size here is the length of the vector to be measured, for instance 3, so it is not compared:
    // the outcome is a single number.
    case TMappedVariableOperation::mvoComputeLength: return ARequestedComponentCount == 1;
  }
  return false;
}

}  // namespace result_variable_registry

TMappedVariable TResultVariableRegistry::GetMappedVariableFor(TProjectDB::TResultVariable AResultVariable,
                                                              TStructureType AStructureType,
                                                              std::int32_t ARequestedComponentCount,
                                                              std::int32_t ADimension) {
  const TVariableKey key = TVariableKey::Create(AResultVariable, AStructureType, ADimension);
  for (const TKeyEntries& registration : result_variable_registry::Table()) {
    if (!(registration.Key == key)) continue;
    // With the 3D fsPointLoad rows of rvAnchorForces, a count of 1 takes the length entry, 3
    // passes over it to the copy, and 2 fits neither.
    for (const TMappedVariable& entry : registration.Entries)
      if (result_variable_registry::Fits(entry, ARequestedComponentCount)) return entry;
    // Register never stores a key twice, so no later element could match.
    break;
  }
  return {};
}

const std::vector<TResultVariableRegistry::TKeyEntries>& TResultVariableRegistry::Registrations() {
  return result_variable_registry::Table();
}

void TResultVariableRegistry::Register(const TVariableKey& AKey, const TMappedVariable& AEntry) {
  auto& table = result_variable_registry::Table();
  const auto it = std::find_if(table.begin(), table.end(),
                               [&](const TKeyEntries& ARegistration) { return ARegistration.Key == AKey; });
  if (it != table.end()) it->Entries.push_back(AEntry);
  else table.push_back({AKey, {AEntry}});
}

void TResultVariableRegistry::RegisterVariables() {
  using namespace TProjectDB;
  using enum TStructureType;
  constexpr auto copy = TMappedVariableOperation::mvoSimpleCopy;
  constexpr auto length = TMappedVariableOperation::mvoComputeLength;
  const auto add = [](TResultVariable AVariable, TStructureType AStructureType, std::int32_t ADimension,
                      std::uint64_t ASize, TMappedVariableOperation AOperation) {
    Register(TVariableKey::Create(AVariable, AStructureType, ADimension),
             TMappedVariable(AVariable, ASize, 0, AOperation));
  };
  UnregisterVariables();
  // The spring force of 3D anchors: its length as a scalar, its components as a vector.
  add(rvAnchorForces, fsPointLoad, 3, 3, length);
  // Same key as the row before, so this becomes a second entry of that key and not a new element.
  add(rvAnchorForces, fsPointLoad, 3, 3, copy);
  // A fixed-end anchor of a 3D model is a structure of type fsPointSupport; its
  // spring force is stored under the same variable.
  add(rvAnchorForces, fsPointSupport, 3, 3, length);
  add(rvAnchorForces, fsPointSupport, 3, 3, copy);
  add(rvSteadyStateDarcyVelocity, fsInterface, 2, 1, copy);
  add(rvSteadyStateDarcyVelocity, fsInterface, 3, 1, copy);
  add(rvSteadyStateDarcyVelocity, fsWDistLoad, 2, 1, copy);
  add(rvSteadyStateDarcyVelocity, fsWDistLoad, 3, 1, copy);
  // Registered for dimension 2 only; the same question with dimension 3 gets the default entry.
  add(rvInitialDeconfinement, fsSoil, 2, 1, copy);
  add(rvOriginalVolume, fsSoil, 2, 1, copy);
  add(rvOriginalVolume, fsSoil, 3, 1, copy);
  add(rvPhaseVolumeChange, fsSoil, 2, 1, copy);
  add(rvPhaseVolumeChange, fsSoil, 3, 1, copy);
  add(rvVolumeChange, fsSoil, 2, 1, copy);
  add(rvVolumeChange, fsSoil, 3, 1, copy);
  add(rvAxialFootForce, fsEmbeddedPileRow, 2, 1, copy);
  // Three components without a length entry: a request for one component finds no fit here, unlike
  // the 2D row above.
  add(rvAxialFootForce, fsEmbeddedPile, 3, 3, copy);
}

// Clearing ends the life of the elements, so references into the result of Registrations() must
// not be kept across this call.
void TResultVariableRegistry::UnregisterVariables() { result_variable_registry::Table().clear(); }

}  // namespace qvx
