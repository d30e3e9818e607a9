// Small project databases for the data transformers, written through the
// database gateway and read back through a facade.
//
// The two-triangle mesh: two 6-node triangles sharing the edge 2–3 (and its
// middle node 5), 9 nodes in the plane:
//
//   3(0,2) 9(1,2) 7(2,2)
//   6(0,1) 5(1,1) 8(2,1)
//   1(0,0) 4(1,0) 2(2,0)
//
// stored as triangle A = 1 2 3 4 5 6 and B = 2 7 3 8 9 5 (corners, then the
// middle nodes of the sides 0–1, 1–2, 2–0).
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "projectdb/FMOMesh.h"
#include "projectdb/FMOMeshEntity.h"
#include "projectdb/FMOMeshEntityResult.h"
#include "projectdb/FMOPhase.h"
#include "projectdb/FMOStep.h"
#include "projectdb/FacadeManagedDataOwningStrategies.h"
#include "projectdb/FacadeManagedDataOwningStrategy.h"
#include "projectdb/FacadeManagedDataWithInitializer.h"
#include "projectdb/FacadeManagedObjectsContainer.h"
#include "projectdb/ProjectDBFacade.h"
#include "projectdb/SQLiteApi.h"
#include "tests/support/ProjectDatabaseWriter.h"

namespace qvx::test {

inline const std::vector<double> TwoTrianglesXY = {0, 0, 2, 0, 0, 2, 1, 0, 1, 1, 0, 1, 2, 2, 2, 1, 1, 2};
inline const std::vector<std::uint64_t> TriangleA = {1, 2, 3, 4, 5, 6};
inline const std::vector<std::uint64_t> TriangleB = {2, 7, 3, 8, 9, 5};

// The elements of an array as values of type T (none for no array).
template <class T>
std::vector<T> ValuesOf(const std::unique_ptr<TDataOwningStrategy>& AArray) {
  if (!AArray) return {};
  std::vector<T> values(AArray->Size() / sizeof(T));
  if (!values.empty()) std::memcpy(values.data(), AArray->Data(), values.size() * sizeof(T));
  return values;
}

// A database being written: a project with a 2D or 3D mesh, a root phase and one step.
struct TSmallDatabase {
  TSmallDatabase(const std::string& AFile, std::int32_t ADimension, const std::vector<double>& ACoordinates) {
    using namespace TProjectDB;
    if (Api.OpenDatabase(AFile, false) != 0) throw std::runtime_error("cannot create " + AFile);
    Project = Api.InsertProject(CanonicalProjectGuid);
    Mesh =
        Api.InsertMesh(ADimension, ACoordinates.size() / static_cast<std::size_t>(ADimension), Project, ACoordinates);
    const TDBId phase = Api.InsertPhase(0, "Initial phase", Project, NullDBId);
    Step = Api.InsertStep(phase, 1);
  }
  TDBId ComponentType(TProjectDB::TMeshElementType AType, TProjectDB::TIntegrationMethodType AMethod) {
    return Api.InsertMeshComponentType("Type", ToDatabaseId(AType), ToDatabaseId(AMethod));
  }
  TDBId Entity(const std::string& AName, TDBId AType, std::uint64_t AComponents,
               const std::vector<std::uint64_t>& ANodes) {
    using namespace TProjectDB;
    return Api.InsertMeshEntity(AName, ToDatabaseId(crMesher), Mesh, AType, AComponents, ToDatabaseId(appFullElement),
                                ANodes);
  }
  template <class T>
  TDBId Result(TDBId AEntity, TProjectDB::TResultVariable AVariable, TProjectDB::TDataLayout ALayout,
               std::uint64_t AComponentSize, TProjectDB::TDataInterpretation AInterpretation,
               const std::vector<T>& AValues) {
    using namespace TProjectDB;
    return Api.InsertMeshEntityResult(Step, ToDatabaseId(AVariable), ToDatabaseId(crKernel), AEntity,
                                      ToDatabaseId(ALayout), AComponentSize, ToDatabaseId(AInterpretation),
                                      BytesOf(AValues));
  }

  TSQLiteApi Api;
  TDBId Project = NullDBId;
  TDBId Mesh = NullDBId;
  TDBId Step = NullDBId;
};

// A facade that hands out other bytes than the database holds for chosen
// results and entities: data that break the rules the database enforces.
class TTamperedFacade : public TProjectDBFacade {
public:
  std::map<TDBId, std::vector<std::uint8_t>> ResultBytes;   // by result id
  std::map<TDBId, std::vector<std::uint64_t>> EntityNodes;  // by mesh entity id
  // Derived results computed on request, by variable: component size,
  // interpretation and bytes.
  struct TDerived {
    std::uint64_t ComponentSize = 0;
    TProjectDB::TDataInterpretation Interpretation = TProjectDB::diNone;
    std::vector<std::uint8_t> Bytes;
  };
  std::map<TProjectDB::TResultVariable, TDerived> Derived;

protected:
  std::shared_ptr<TFMDMeshEntityResultData> DoCreateMeshEntityResultData(TFMOMeshEntityResult* AResult) override {
    const auto it = ResultBytes.find(FMOIdOf(AResult));
    if (it == ResultBytes.end()) return TProjectDBFacade::DoCreateMeshEntityResultData(AResult);
    return NewData<TFMDMeshEntityResultDataWithInitializer>(AResult, Block(it->second.data(), it->second.size()));
  }
  std::shared_ptr<TFMDMeshEntityComponentData> DoCreateMeshEntityComponentData(TFMOMeshEntity* AEntity) override {
    const auto it = EntityNodes.find(FMOIdOf(AEntity));
    if (it == EntityNodes.end()) return TProjectDBFacade::DoCreateMeshEntityComponentData(AEntity);
    return NewData<TFMDMeshEntityComponentDataWithInitializer>(AEntity,
                                                               Block(it->second.data(), it->second.size() * 8));
  }

  TOptional<TBlobValue> DoCreateCustomDerivedResult(TProjectDB::TResultVariable AVariable, TFMOMeshEntity* AEntity,
                                                    TFMOStep* AStep, TProjectDB::TDataLayout ALayout,
                                                    bool AFree) override {
    const auto it = Derived.find(AVariable);
    if (it == Derived.end())
      return TProjectDBFacade::DoCreateCustomDerivedResult(AVariable, AEntity, AStep, ALayout, AFree);
    return TBlobValue(Block(it->second.Bytes.data(), it->second.Bytes.size()), it->second.ComponentSize,
                      it->second.Interpretation);
  }

private:
  static std::unique_ptr<TDataOwningStrategy> Block(const void* AData, std::size_t ASize) {
    auto block = std::make_unique<TDataOwningStrategy_OwnedUntyped>(ASize, false);
    if (ASize) std::memcpy(block->Data(), AData, ASize);
    return block;
  }
};

// A facade over a written database, with its project read.
struct TReadDatabase {
  explicit TReadDatabase(const std::string& AFile, std::unique_ptr<TProjectDBFacade> AFacade = nullptr) {
    if (AFacade) Facade = std::move(AFacade);
    if (Facade->Connect(AFile, true) != TDBFacade::dbsConnected) throw std::runtime_error("cannot connect " + AFile);
    for (TFMOMesh* mesh : Facade->EnumerateMeshesOfProject(Facade->GetProject())) Mesh = mesh;
    for (TFMOStep* step : Facade->EnumerateStepsOfPhase(Facade->GetPhase(0, TProjectDB::phtMain))) Step = step;
  }
  TFMOMeshEntity* Entity(TDBId AId) {
    for (TFMOMeshEntity* entity : Facade->EnumerateMeshEntitiesOfMesh(Mesh))
      if (FMOIdOf(entity) == AId) return entity;
    throw std::runtime_error("no such entity");
  }

  std::unique_ptr<TProjectDBFacade> Facade = std::make_unique<TProjectDBFacade>();
  TFMOMesh* Mesh = nullptr;
  TFMOStep* Step = nullptr;
};

}  // namespace qvx::test
