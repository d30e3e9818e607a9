// A result of a step stored on a mesh entity: one result array of one mesh
// entity in one step. Most are database records; derived results that the
// database library computes on request are announced before they exist (creator
// crDerivedResultsGenerator, component size 0, layout dlNone, interpretation
// diNone) and receive their component size and interpretation once computed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "projectdb/FacadeManagedObject.h"
#include "projectdb/StepResultIndexer.h"

namespace qvx {

class TFMOMeshEntity;
class TFMOStep;

class TFMOMeshEntityResult : public TDBFacadeManagedObject {
  QVX_FMO_CLASS(TFMOMeshEntityResult, TDBFacadeManagedObject)

public:
  // A variable on a data layout: what a mesh entity already has in a step.
  struct TResultDescriptor {
    TProjectDB::TResultVariable ResultVariable{};
    TProjectDB::TDataLayout DataLayout{};

    TResultDescriptor() = default;
    TResultDescriptor(TProjectDB::TResultVariable AResultVariable, TProjectDB::TDataLayout ADataLayout)
        : ResultVariable(AResultVariable), DataLayout(ADataLayout) {}
    bool operator==(const TResultDescriptor&) const = default;
  };

  // Stores the arguments, except that dlUniqueNodal is stored as dlNodal and
  // diFloat as diDouble: the database library hands such data out widened and
  // per element node. Whether the values lie in the database once per node is
  // kept beside (IsStoredPerUniqueNode).
  TFMOMeshEntityResult(TDBId AID, TFMOMeshEntity* AMeshEntity, TFMOStep* AStep, std::uint64_t AComponentSize,
                       TProjectDB::TCreator ACreator, TProjectDB::TResultVariable AResultVariable,
                       TProjectDB::TDataLayout ADataLayout, TProjectDB::TDataInterpretation ADataInterpretation)
      : TDBFacadeManagedObject(AID),
        FMeshEntity(AMeshEntity),
        FStep(AStep),
        FComponentSize(AComponentSize),
        FCreator(ACreator),
        FResultVariable(AResultVariable),
        FDataLayout(ADataLayout == TProjectDB::dlUniqueNodal ? TProjectDB::dlNodal : ADataLayout),
        FDataInterpretation(ADataInterpretation == TProjectDB::diFloat ? TProjectDB::diDouble : ADataInterpretation),
        FStoredPerUniqueNode(ADataLayout == TProjectDB::dlUniqueNodal) {}

  TFMOMeshEntity* MeshEntity() const { return FMeshEntity; }
  TFMOStep* Step() const { return FStep; }
  // Component size of the data; 0 while not yet known.
  std::uint64_t ComponentSize() const { return FComponentSize; }
  TProjectDB::TCreator Creator() const { return FCreator; }
  TProjectDB::TResultVariable ResultVariable() const { return FResultVariable; }
  TProjectDB::TDataLayout DataLayout() const { return FDataLayout; }
  TProjectDB::TDataInterpretation DataInterpretation() const { return FDataInterpretation; }
  // The database holds one tuple per distinct node of the entity (ascending
  // node numbers), which DataLayout reports as dlNodal: asked for dlUniqueNodal,
  // the library hands the stored tuples out as they are.
  bool IsStoredPerUniqueNode() const { return FStoredPerUniqueNode; }

  // The step's kind of result array this result belongs to.
  TStepResultIndexer StepResultIndexer() const {
    return {FResultVariable, FComponentSize, FDataLayout, FDataInterpretation};
  }

  // Called once a derived result has been computed with the given component
  // size and interpretation. A result that exists only in memory (generated
  // identifier) takes them and answers true; a database result keeps its values
  // and answers whether both agree with them (the layout is not compared).
  bool UpdateAfterDerivedCreation(std::uint64_t AComponentSize, TProjectDB::TDataInterpretation ADataInterpretation);

  // An announced derived result whose data has not been computed yet, while
  // database loading (hidden setting ENABLE_NDM) is on.
  bool IsPendingDerivedResult() const;

  // Results come by the million: they are carved from a pool of fixed-size
  // slots rather than allocated one by one.
  static void* operator new(std::size_t ASize);
  static void operator delete(void* AObject, std::size_t ASize) noexcept;

private:
  TFMOMeshEntity* FMeshEntity = nullptr;
  TFMOStep* FStep = nullptr;
  std::uint64_t FComponentSize{};
  TProjectDB::TCreator FCreator{};
  TProjectDB::TResultVariable FResultVariable{};
  TProjectDB::TDataLayout FDataLayout{};
  TProjectDB::TDataInterpretation FDataInterpretation{};
  bool FStoredPerUniqueNode = false;
};

}  // namespace qvx
