// A small project in an object store made in memory, as the facade fills it
// from a database: one project with a 2D mesh of two entities (soil and a
// plate), a root phase with one step and a child phase with two steps, each
// main phase's steps numbered project-wide.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/os/Guid.h"
#include "projectdb/FacadeManagedObjectsFactory.h"
#include "projectdb/FacadeManagedObjectsManager.h"

namespace qvx::test {

// The children of a list of the cache, copied.
template <class T>
std::vector<T*> Items(const TFMOChildList<T>& AList) {
  return std::vector<T*>(AList.begin(), AList.end());
}

struct TObjectStoreFixture {
  TFacadeManagedObjectsManager_WriteAccess Manager;
  TFacadeManagedObjectsContainer& Container = Manager.FacadeManagedObjectsContainer();
  TFacadeManagedObjectsCache& Cache = Manager.FacadeManagedObjectsCache();
  TFacadeManagedObjectsFactory Factory{Container, Cache};

  TFMOProject* Project = Factory.CreateProject(1, TGUID{0x0A, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}});
  TFMOMesh* Mesh = Factory.CreateMesh(1, Project, 2, 100);
  TFMOMeshComponentType* Triangles =
      Factory.CreateMeshComponentType(1, "triangles", TProjectDB::metTriangleOrder2, TProjectDB::imtGaussOrder2);
  TFMOMeshComponentType* Lines =
      Factory.CreateMeshComponentType(2, "lines", TProjectDB::metLineOrder2, TProjectDB::imtGaussOrder2);
  TFMOMeshEntity* Soil =
      Factory.CreateMeshEntity(11, Mesh, Triangles, "soil", 4, TProjectDB::crMesher, TProjectDB::appFullElement);
  TFMOMeshEntity* Plate =
      Factory.CreateMeshEntity(12, Mesh, Lines, "plate", 2, TProjectDB::crMesher, TProjectDB::appFullElement);
  TFMOPhase* Initial = Factory.CreatePhase(21, Project, nullptr, 0, "Initial phase");
  TFMOPhase* Excavation = Factory.CreatePhase(22, Project, Initial, 1, "Excavation");
  TFMOStep* InitialStep = Factory.CreateStep(31, Initial, 1);
  TFMOStep* ExcavationStep1 = Factory.CreateStep(32, Excavation, 1);
  TFMOStep* ExcavationStep2 = Factory.CreateStep(33, Excavation, 2);

  // A stored result (database identifier) of a variable on nodes, two doubles per node.
  TFMOMeshEntityResult* StoredResult(TDBId AID, TFMOMeshEntity* AEntity, TFMOStep* AStep,
                                     TProjectDB::TResultVariable AVariable) {
    return Factory.CreateMeshEntityResult(AID, AEntity, AStep, 2, TProjectDB::crKernel, AVariable, TProjectDB::dlNodal,
                                          TProjectDB::diDouble);
  }
  // A generator announcing the variables for the entity in the step.
  TMeshEntityResultGenerator* Generator(TFMOMeshEntity* AEntity, TFMOStep* AStep,
                                        std::vector<TProjectDB::TResultVariable> AVariables) {
    return Factory.CreateMeshEntityResultGenerator(AEntity, AStep, {}, std::move(AVariables));
  }
};

}  // namespace qvx::test
