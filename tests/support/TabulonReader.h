// Reads a whole project database through the database library's C interface,
// as the fuzz target of the library does: every walk from the projects down,
// every BLOB, the derived results of every stored result in its own and in
// other layouts, curve values and variable lists. Any bytes must end in
// statuses. The entry points come from AEntries, an object with one member per
// entry point (the program's binding TTabulonEntryPoints, or the library's own
// functions where they are linked), so the same reading runs in the tests and
// in the fuzz target.
//
// A walk is opened before its context is read: the context is handed to the
// next-calls only once the opening call has set it (a call's arguments are
// evaluated in an order the compiler chooses).
#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "platform/tabulon/TabulonApi.h"

namespace qvx::test {

// What a read reached.
struct TTabulonReadCounts {
  std::uint64_t Projects = 0;
  std::uint64_t Phases = 0;
  std::uint64_t Steps = 0;
  std::uint64_t MeshEntities = 0;
  std::uint64_t Results = 0;
  std::uint64_t Blobs = 0;           // BLOBs handed out
  std::uint64_t DerivedResults = 0;  // derived and curve results made
  std::uint64_t Failures = 0;        // calls that ended in a status other than 0
  // Rows two calls answer for differently: a step whose number the walk of its
  // phase reads and getStepNumber does not give back, a phase state naming a
  // material that the walks of materials (roots and children, every level) do
  // not reach although they all ended well, a phase, step or mesh a walk reads
  // that the call asking whether it is there denies without a failure, a call
  // answering otherwise than its form with a status does where that succeeds.
  // Any bytes must give none.
  std::uint64_t Disagreements = 0;
};

template <class TEntries>
class TTabulonReader {
public:
  // AMaxRows: rows read per walk at most, so that a damaged count cannot make one read run for minutes.
  TTabulonReader(const TEntries& AEntries, std::uint64_t ADb, int AMaxRows = 256)
      : E(AEntries), FDb(ADb), FMaxRows(AMaxRows) {}

  TTabulonReadCounts Read() {
    std::vector<std::uint64_t> projects;
    FMaterialWalksComplete = Walk([&](std::uint64_t* c) { return E.getProjects(FDb, c); },
                                  [&](std::uint64_t c) {
                                    std::uint64_t id = 0;
                                    const char* guid = nullptr;
                                    if (!E.nextProject(c, &id, &guid)) return false;
                                    projects.push_back(id);
                                    return true;
                                  });
    FCounts.Projects = projects.size();
    for (const std::uint64_t project : projects) ReadProject(project);
    if (FMaterialWalksComplete)
      for (const std::uint64_t material : FStateMaterials)
        if (!FMaterialsReached.contains(material)) ++FCounts.Disagreements;
    char *name = nullptr, *origin = nullptr;
    std::uint64_t quantity = 0;
    if (Ok(E.getVariable(FDb, 43, &name, &origin, &quantity))) {
      E.freePointer(name);
      E.freePointer(origin);
    }
    return FCounts;
  }

private:
  bool Ok(std::int32_t AStatus) {
    if (AStatus == TABULON_OK) return true;
    ++FCounts.Failures;
    return false;
  }

  // Opens a walk with AOpen(&context), calls ANext(context) until it ends (or
  // the row limit), then closes the walk. True when the walk ended well before the limit.
  template <class FOpen, class FNext>
  bool Walk(FOpen&& AOpen, FNext&& ANext) {
    std::uint64_t context = 0;
    if (!Ok(AOpen(&context))) return false;
    int row = 0;
    while (row < FMaxRows && ANext(context)) ++row;
    return Ok(E.closeContext(context)) && row < FMaxRows;
  }

  void Blob(std::int32_t AStatus, void* AData) {
    if (Ok(AStatus)) ++FCounts.Blobs;
    E.freePointer(AData);
  }

  // A row a walk read: the call asking whether it is there (where the library has it) fails or says it is.
  template <class FExists>
  void ExpectThere(FExists* AExistsWithStatus, std::uint64_t AId) {
    if (!AExistsWithStatus) return;
    std::uint8_t exists = 0;
    if (Ok(AExistsWithStatus(FDb, AId, &exists)) && exists == 0) ++FCounts.Disagreements;
  }

  // A call that answers a value alone and its form with a status (where the library has it): where that form
  // succeeds, both answer alike.
  template <class T>
  void ExpectAlike(bool AHasStatusForm, std::int32_t AStatus, T AWithStatus, T APlain) {
    if (AHasStatusForm && Ok(AStatus) && AWithStatus != APlain) ++FCounts.Disagreements;
  }

  void Derived(const TDerivedResultRecord& ARecord) {
    if (Ok(ARecord.status)) ++FCounts.DerivedResults;
    E.freePointer(ARecord.blob.data);
  }

  void ReadProject(std::uint64_t AProject) {
    Walk([&](std::uint64_t* c) { return E.getProjectProperties(FDb, AProject, c); },
         [&](std::uint64_t c) {
           std::uint64_t id = 0, bytes = 0, type = 0, interpretation = 0;
           if (!E.nextProjectProperties(c, &id, &bytes, &type, &interpretation)) return false;
           void* data = nullptr;
           Blob(E.getProjectPropertiesData(FDb, id, &interpretation, &data, &bytes), data);
           return true;
         });
    std::vector<std::uint64_t> phases, steps;
    auto collectPhase = [&](std::uint64_t c) {
      std::uint64_t id = 0, parent = 0, owner = 0, type = 0;
      std::int32_t number = 0;
      const char* name = nullptr;
      if (!E.nextPhase(c, &id, &number, &name, &parent, &owner, &type)) return false;
      phases.push_back(id);
      ExpectThere(E.phaseExistsWithStatus, id);
      return true;
    };
    Walk([&](std::uint64_t* c) { return E.getPhases(FDb, AProject, c); }, collectPhase);
    for (const std::uint64_t phase : std::vector<std::uint64_t>(phases))
      for (const std::uint64_t type : {2u, 4u})
        Walk([&](std::uint64_t* c) { return E.getAuxiliaryPhases(FDb, phase, type, c); }, collectPhase);
    FCounts.Phases += phases.size();
    for (const std::uint64_t phase : phases) ReadPhase(phase, steps);
    FCounts.Steps += steps.size();
    ReadMaterials(AProject);
    if (E.getNullMaterialIDWithStatus) {
      std::uint64_t material = 0;
      const std::int32_t status = E.getNullMaterialIDWithStatus(FDb, AProject, &material);
      ExpectAlike(true, status, material, E.getNullMaterialID(FDb, AProject));
    }
    Walk([&](std::uint64_t* c) { return E.getMeshes(FDb, AProject, c); },
         [&](std::uint64_t c) {
           std::uint64_t id = 0, owner = 0;
           std::int32_t dimension = 0, nodes = 0;
           if (!E.nextMesh(c, &id, &dimension, &nodes, &owner)) return false;
           ExpectThere(E.meshExistsWithStatus, id);
           void* coordinates = nullptr;
           std::uint64_t count = 0, bytes = 0;
           Blob(E.getMesh(FDb, id, &count, &coordinates, &bytes), coordinates);
           Walk([&](std::uint64_t* e) { return E.getMeshEntities(FDb, id, e); },
                [&](std::uint64_t e) {
                  std::uint64_t entity = 0, n = 0, m = 0, creator = 0, values = 0, type = 0, application = 0, per = 0;
                  const char* name = nullptr;
                  if (!E.nextMeshEntity(e, &entity, &name, &n, &m, &creator, &values, &type, &application, &per))
                    return false;
                  ++FCounts.MeshEntities;
                  ReadEntity(entity, steps);
                  return true;
                });
           return true;
         });
    for (const std::uint64_t step : steps) ReadResults(step);
  }

  void ReadPhase(std::uint64_t APhase, std::vector<std::uint64_t>& ASteps) {
    Walk(
        [&](std::uint64_t* c) { return E.getSteps(FDb, APhase, c); },
        [&](std::uint64_t c) {
          std::uint64_t id = 0, owner = 0;
          std::int32_t number = 0;
          if (!E.nextStep(c, &id, &number, &owner)) return false;
          ASteps.push_back(id);
          ExpectThere(E.stepExistsWithStatus, id);
          std::uint64_t read = 0;
          if (E.getStepNumber(FDb, id, &read) != TABULON_OK || read != static_cast<std::uint64_t>(std::int64_t{number}))
            ++FCounts.Disagreements;
          return true;
        });
    Walk([&](std::uint64_t* c) { return E.getPhaseParameters(FDb, APhase, c); },
         [&](std::uint64_t c) {
           std::uint64_t id = 0, creator = 0, type = 0, parent = 0, bytes = 0, interpretation = 0;
           if (!E.nextPhaseParameter(c, &id, &creator, &type, &parent, &bytes, &interpretation)) return false;
           void* data = nullptr;
           Blob(E.getPhaseParameterData(FDb, id, &interpretation, &data, &bytes), data);
           return true;
         });
    Walk([&](std::uint64_t* c) { return E.getStagedUserFeaturesOfPhase(FDb, APhase, c); },
         [&](std::uint64_t c) {
           std::uint64_t id = 0, entity = 0, type = 0, state = 0, material = 0;
           const char *name = nullptr, *guid = nullptr;
           if (!E.nextStagedUserFeature(c, &id, &name, &guid, &entity, &type)) return false;
           if (Ok(E.getMaterialIdOfStagedUserFeature(FDb, APhase, id, &material)) && material != TABULON_NULL_ID)
             FStateMaterials.push_back(material);
           const std::uint8_t active = E.isStagedUserFeatureActive(FDb, APhase, id);
           if (E.isStagedUserFeatureActiveWithStatus) {
             std::uint8_t withStatus = 0;
             const std::int32_t status = E.isStagedUserFeatureActiveWithStatus(FDb, APhase, id, &withStatus);
             ExpectAlike(true, status, withStatus, active);
           }
           if (Ok(E.getStagedUserFeaturePhaseStateId(FDb, APhase, id, &state)))
             Walk([&](std::uint64_t* p) { return E.getSUFPhaseParameters(FDb, state, p); },
                  [&](std::uint64_t p) {
                    std::uint64_t pid = 0, size = 0, creator = 0, owner = 0, ptype = 0, layout = 0, interpretation = 0,
                                  parent = 0;
                    return E.nextStagedUserFeaturePhaseParameter(p, &pid, &size, &creator, &owner, &ptype, &layout,
                                                                 &interpretation, &parent) != 0;
                  });
           return true;
         });
  }

  // The materials of the project, level by level: the roots, then the children
  // of every material reached (each material once, a bounded number in all).
  void ReadMaterials(std::uint64_t AProject) {
    std::vector<std::uint64_t> reached;
    auto collect = [&](std::uint64_t c) {
      std::uint64_t id = 0, owner = 0, parent = 0;
      const char *name = nullptr, *guid = nullptr;
      if (!E.nextMaterial(c, &id, &name, &guid, &owner, &parent)) return false;
      if (FMaterialsReached.insert(id).second) reached.push_back(id);
      if (E.getMaterialIdWithStatus) {
        std::uint64_t material = 0;
        const std::int32_t status = E.getMaterialIdWithStatus(FDb, guid, &material);
        ExpectAlike(true, status, material, E.getMaterialId(FDb, guid));
      }
      return true;
    };
    if (!Walk([&](std::uint64_t* c) { return E.getMaterials(FDb, AProject, c); }, collect))
      FMaterialWalksComplete = false;
    for (std::size_t next = 0; next < reached.size(); ++next) {
      if (next == MaxMaterials) {
        FMaterialWalksComplete = false;
        break;
      }
      const std::uint64_t id = reached[next];
      if (!Walk([&](std::uint64_t* m) { return E.getChildrenMaterials(FDb, id, m); }, collect))
        FMaterialWalksComplete = false;
      Walk([&](std::uint64_t* p) { return E.getMaterialParameters(FDb, id, p); },
           [&](std::uint64_t p) {
             std::uint64_t material = 0, type = 0, interpretation = 0, pid = 0, bytes = 0;
             if (!E.nextMaterialParameter(p, &material, &type, &interpretation, &pid)) return false;
             if (E.getMaterialParameterDataIdWithStatus) {
               std::uint64_t found = 0;
               const std::int32_t status = E.getMaterialParameterDataIdWithStatus(FDb, id, type, &found);
               ExpectAlike(true, status, static_cast<std::int64_t>(found), E.getMaterialParameterDataId(FDb, id, type));
             }
             void* data = nullptr;
             Blob(E.getMaterialParameterData(FDb, pid, &interpretation, &bytes, &data), data);
             return true;
           });
    }
  }

  void ReadEntity(std::uint64_t AEntity, const std::vector<std::uint64_t>& ASteps) {
    std::uint64_t* values = nullptr;
    std::uint64_t count = 0;
    Blob(E.getMeshEntityData(FDb, AEntity, &values, &count), values);
    values = nullptr;
    Blob(E.getUniqueNodesOfMeshEntity(FDb, AEntity, &values, &count), values);
    for (std::uint64_t link = 0; link < 21; link += 10)
      Walk([&](std::uint64_t* c) { return E.getConnectedMeshEntities(FDb, AEntity, link, c); },
           [&](std::uint64_t c) {
             std::uint64_t id = 0, n = 0, m = 0, creator = 0, v = 0, type = 0, application = 0, per = 0;
             const char* name = nullptr;
             return E.nextMeshEntity(c, &id, &name, &n, &m, &creator, &v, &type, &application, &per) != 0;
           });
    Walk([&](std::uint64_t* c) { return E.getStagedUserFeaturesOfMeshEntity(FDb, AEntity, c); },
         [&](std::uint64_t c) {
           std::uint64_t id = 0, entity = 0, type = 0;
           const char *name = nullptr, *guid = nullptr;
           if (!E.nextStagedUserFeature(c, &id, &name, &guid, &entity, &type)) return false;
           Walk([&](std::uint64_t* p) { return E.getSUFGlobalParameters(FDb, id, p); },
                [&](std::uint64_t p) {
                  std::uint64_t pid = 0, size = 0, creator = 0, owner = 0, ptype = 0, layout = 0, interpretation = 0,
                                parent = 0;
                  if (!E.nextStagedUserFeatureGlobalParameter(p, &pid, &size, &creator, &owner, &ptype, &layout,
                                                              &interpretation, &parent))
                    return false;
                  void* data = nullptr;
                  std::uint64_t u[4] = {}, bytes = 0;
                  Blob(E.getSUFGlobalParameterData(FDb, pid, &u[0], &u[1], &u[2], &u[3], &data, &bytes), data);
                  return true;
                });
           return true;
         });
    for (const std::uint64_t step : ASteps) {
      std::uint64_t* ids = nullptr;
      std::uint64_t n = 0;
      Blob(E.storedVariablesOnMeshEntity(FDb, AEntity, step, &ids, &n), ids);
      ids = nullptr;
      if (!Ok(E.availableVariablesOnMeshEntity(FDb, AEntity, step, &ids, &n))) {
        E.freePointer(ids);
        continue;
      }
      std::uint64_t* derived = nullptr;
      std::uint64_t derivedCount = 0;
      const std::int32_t plain = E.derivedVariablesOnMeshEntity(FDb, AEntity, step, ids, n, &derived, &derivedCount);
      if (plain >= 0) E.freePointer(derived);
      if (E.derivedVariablesOnMeshEntityWithStatus) {
        derived = nullptr;
        std::uint64_t count = 0;
        const std::int32_t status =
            E.derivedVariablesOnMeshEntityWithStatus(FDb, AEntity, step, ids, n, &derived, &count);
        ExpectAlike(true, status, static_cast<std::int64_t>(count), static_cast<std::int64_t>(plain));
        E.freePointer(derived);
      }
      // Curve values of the first variable (the entity may be no curve point).
      if (n > 0) Derived(E.computeSingleCurveResult(FDb, AEntity, ids[0], step, 0));
      E.freePointer(ids);
    }
  }

  void ReadResults(std::uint64_t AStep) {
    Walk([&](std::uint64_t* c) { return E.getResultsAtStep(FDb, AStep, c); },
         [&](std::uint64_t c) {
           std::uint64_t id = 0, size = 0, creator = 0, entity = 0, bytes = 0, variable = 0, layout = 0,
                         interpretation = 0;
           if (!E.nextResult(c, &id, &size, &creator, &entity, &bytes, &variable, &layout, &interpretation))
             return false;
           ++FCounts.Results;
           void* data = nullptr;
           Blob(E.getResult(FDb, id, &data, &size, &bytes), data);
           // As stored, and converted to the nodal, stress-point, unique and smoothed layouts.
           for (const std::uint64_t asked :
                {layout, std::uint64_t{1}, std::uint64_t{2}, std::uint64_t{5}, std::uint64_t{7}})
             Derived(E.createDerivedResult(FDb, variable, entity, AStep, asked, asked == 2 ? 0 : 1, 1, 0));
           E.clearCachedResultByMeshEntity(FDb, entity);
           return true;
         });
    Walk([&](std::uint64_t* c) { return E.getGlobalResultsAtStep(FDb, AStep, c); },
         [&](std::uint64_t c) {
           std::uint64_t id = 0, size = 0, creator = 0, bytes = 0, variable = 0, interpretation = 0;
           if (!E.nextGlobalResult(c, &id, &size, &creator, &bytes, &variable, &interpretation)) return false;
           void* data = nullptr;
           Blob(E.getGlobalResult(FDb, id, &data, &size, &bytes), data);
           return true;
         });
  }

  // Materials whose children are walked at most.
  static constexpr std::size_t MaxMaterials = 1024;

  const TEntries& E;
  std::uint64_t FDb;
  int FMaxRows;
  TTabulonReadCounts FCounts;
  std::vector<std::uint64_t> FStateMaterials;
  std::unordered_set<std::uint64_t> FMaterialsReached;
  bool FMaterialWalksComplete = true;
};

template <class TEntries>
TTabulonReadCounts ReadWholeTabulonDatabase(const TEntries& AEntries, std::uint64_t ADb, int AMaxRows = 256) {
  return TTabulonReader<TEntries>(AEntries, ADb, AMaxRows).Read();
}

}  // namespace qvx::test
