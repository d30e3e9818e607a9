// The derived results still to be announced for one mesh entity in one step.
// The database library can compute further variables from those a mesh entity
// has stored; a generator holds them until a query first needs the entity's or
// the step's results, and then makes their result objects, once.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "projectdb/FMOMeshEntityResult.h"

namespace qvx {

class TFMOMeshEntity;
class TFMOStep;

class TMeshEntityResultGenerator {
public:
  // Makes an unregistered mesh-entity result (identifier, mesh entity, step,
  // component size, creator, variable, layout, interpretation), owned by the caller.
  using TMeshEntityResultConstructorFunc = std::function<std::unique_ptr<TFMOMeshEntityResult>(
      TDBId, TFMOMeshEntity*, TFMOStep*, std::uint64_t, TProjectDB::TCreator, TProjectDB::TResultVariable,
      TProjectDB::TDataLayout, TProjectDB::TDataInterpretation)>;
  using TResultDescriptor = TFMOMeshEntityResult::TResultDescriptor;

  TMeshEntityResultGenerator(TMeshEntityResultConstructorFunc AMeshEntityResultConstructorFunc,
                             TFMOMeshEntity* AMeshEntity, TFMOStep* AStep,
                             const std::vector<TResultDescriptor>& AExistingResults,
                             std::vector<TProjectDB::TResultVariable> ANewResultVariables);
  TMeshEntityResultGenerator(const TMeshEntityResultGenerator&) = delete;
  TMeshEntityResultGenerator& operator=(const TMeshEntityResultGenerator&) = delete;

  TFMOMeshEntity* MeshEntity() const { return FMeshEntity; }
  TFMOStep* Step() const { return FStep; }

  // One announced result (generated identifier, component size 0, creator
  // crDerivedResultsGenerator, layout dlNone, interpretation diNone) per new
  // variable, in their order, except for variables already announced (an
  // existing descriptor with layout dlNone). Registered nowhere; an exception of
  // the constructor function frees those made before it.
  std::vector<std::unique_ptr<TFMOMeshEntityResult>> CreateMeshEntityResults() const;

private:
  TFMOMeshEntity* FMeshEntity = nullptr;
  TFMOStep* FStep = nullptr;
  // A set: each descriptor once. Generators are many (one per mesh entity and
  // step) and their sets small, so a plain array searched in turn serves best.
  std::vector<TResultDescriptor> FExistingResults;
  std::vector<TProjectDB::TResultVariable> FNewResultVariables;
  TMeshEntityResultConstructorFunc FMeshEntityResultConstructorFunc;
};

}  // namespace qvx
