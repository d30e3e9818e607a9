// Fuzz target: a project database file as a user can hand it to the program.
// The bytes are written to a file, opened read-only through the database
// library's C interface and read whole: every walk, every BLOB, the derived
// results and variable lists. Any bytes must end in statuses, never in a crash,
// a leak or a hang. Links the library's objects (tabulon_core) directly.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/tabulon/TabulonApi.h"

namespace project_database_fuzz {

// Rows read per walk at most: a damaged count must not make one input run for minutes.
constexpr int MaxRows = 256;

const std::string& FilePath() {
  static const std::string path = [] {
    char name[] = "/tmp/qvx-fuzz-project-database-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd >= 0) ::close(fd);
    return std::string(name);
  }();
  return path;
}

bool WriteFile(const uint8_t* AData, size_t ASize) {
  FILE* file = std::fopen(FilePath().c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(AData, 1, ASize, file) == ASize;
  return std::fclose(file) == 0 && written;
}

// Calls ANext until it ends (or MaxRows), then closes the walk.
template <class F>
void Walk(int32_t AStatus, uint64_t AContext, F&& ANext) {
  if (AStatus != TABULON_OK) return;
  for (int row = 0; row < MaxRows && ANext(AContext); ++row) {
  }
  closeContext(AContext);
}

void ReadEntity(uint64_t ADb, uint64_t AEntity, const std::vector<uint64_t>& ASteps) {
  uint64_t* values = nullptr;
  uint64_t count = 0;
  if (getMeshEntityData(ADb, AEntity, &values, &count) == TABULON_OK) freePointer(values);
  values = nullptr;
  if (getUniqueNodesOfMeshEntity(ADb, AEntity, &values, &count) == TABULON_OK) freePointer(values);
  for (uint64_t link = 0; link < 21; link += 10) {
    uint64_t ctx = 0;
    Walk(getConnectedMeshEntities(ADb, AEntity, link, &ctx), ctx, [](uint64_t c) {
      uint64_t id, n, m, cr, v, t, a, p;
      const char* name;
      return nextMeshEntity(c, &id, &name, &n, &m, &cr, &v, &t, &a, &p) != 0;
    });
  }
  uint64_t ctx = 0;
  Walk(getStagedUserFeaturesOfMeshEntity(ADb, AEntity, &ctx), ctx, [&](uint64_t c) {
    uint64_t id, entity, type;
    const char *name, *guid;
    if (!nextStagedUserFeature(c, &id, &name, &guid, &entity, &type)) return false;
    uint64_t parameters = 0;
    Walk(getSUFGlobalParameters(ADb, id, &parameters), parameters, [&](uint64_t p) {
      uint64_t pid, size, creator, owner, ptype, layout, interpretation, parent;
      if (!nextStagedUserFeatureGlobalParameter(p, &pid, &size, &creator, &owner, &ptype, &layout, &interpretation,
                                                &parent))
        return false;
      void* data = nullptr;
      uint64_t u[4], bytes;
      if (getSUFGlobalParameterData(ADb, pid, &u[0], &u[1], &u[2], &u[3], &data, &bytes) == TABULON_OK)
        freePointer(data);
      return true;
    });
    return true;
  });
  for (const uint64_t step : ASteps) {
    uint64_t* ids = nullptr;
    uint64_t n = 0;
    if (storedVariablesOnMeshEntity(ADb, AEntity, step, &ids, &n) == TABULON_OK) freePointer(ids);
    ids = nullptr;
    if (availableVariablesOnMeshEntity(ADb, AEntity, step, &ids, &n) == TABULON_OK) freePointer(ids);
  }
}

void ReadDatabase(uint64_t ADb) {
  std::vector<uint64_t> projects;
  uint64_t ctx = 0;
  Walk(getProjects(ADb, &ctx), ctx, [&](uint64_t c) {
    uint64_t id;
    const char* guid;
    if (!nextProject(c, &id, &guid)) return false;
    projects.push_back(id);
    return true;
  });
  for (const uint64_t project : projects) {
    Walk(getProjectProperties(ADb, project, &ctx), ctx, [&](uint64_t c) {
      uint64_t id, bytes, type, interpretation;
      if (!nextProjectProperties(c, &id, &bytes, &type, &interpretation)) return false;
      void* data = nullptr;
      if (getProjectPropertiesData(ADb, id, &interpretation, &data, &bytes) == TABULON_OK) freePointer(data);
      return true;
    });
    std::vector<uint64_t> phases, steps;
    Walk(getPhases(ADb, project, &ctx), ctx, [&](uint64_t c) {
      uint64_t id, parent, owner, type;
      int32_t number;
      const char* name;
      if (!nextPhase(c, &id, &number, &name, &parent, &owner, &type)) return false;
      phases.push_back(id);
      return true;
    });
    for (const uint64_t phase : std::vector<uint64_t>(phases)) {
      for (const uint64_t type : {2u, 4u}) {
        Walk(getAuxiliaryPhases(ADb, phase, type, &ctx), ctx, [&](uint64_t c) {
          uint64_t id, parent, owner, kind;
          int32_t number;
          const char* name;
          if (!nextPhase(c, &id, &number, &name, &parent, &owner, &kind)) return false;
          phases.push_back(id);
          return true;
        });
      }
    }
    for (const uint64_t phase : phases) {
      Walk(getSteps(ADb, phase, &ctx), ctx, [&](uint64_t c) {
        uint64_t id, owner;
        int32_t number;
        if (!nextStep(c, &id, &number, &owner)) return false;
        steps.push_back(id);
        return true;
      });
      Walk(getPhaseParameters(ADb, phase, &ctx), ctx, [&](uint64_t c) {
        uint64_t id, creator, type, parent, bytes, interpretation;
        if (!nextPhaseParameter(c, &id, &creator, &type, &parent, &bytes, &interpretation)) return false;
        void* data = nullptr;
        if (getPhaseParameterData(ADb, id, &interpretation, &data, &bytes) == TABULON_OK) freePointer(data);
        return true;
      });
      Walk(getStagedUserFeaturesOfPhase(ADb, phase, &ctx), ctx, [&](uint64_t c) {
        uint64_t id, entity, type, state, material;
        const char *name, *guid;
        if (!nextStagedUserFeature(c, &id, &name, &guid, &entity, &type)) return false;
        getMaterialIdOfStagedUserFeature(ADb, phase, id, &material);
        isStagedUserFeatureActive(ADb, phase, id);
        if (getStagedUserFeaturePhaseStateId(ADb, phase, id, &state) == TABULON_OK) {
          uint64_t parameters = 0;
          Walk(getSUFPhaseParameters(ADb, state, &parameters), parameters, [&](uint64_t p) {
            uint64_t pid, size, creator, owner, ptype, layout, interpretation, parent;
            return nextStagedUserFeaturePhaseParameter(p, &pid, &size, &creator, &owner, &ptype, &layout,
                                                       &interpretation, &parent) != 0;
          });
        }
        return true;
      });
    }
    Walk(getMaterials(ADb, project, &ctx), ctx, [&](uint64_t c) {
      uint64_t id, owner, parent;
      const char *name, *guid;
      if (!nextMaterial(c, &id, &name, &guid, &owner, &parent)) return false;
      uint64_t children = 0;
      Walk(getChildrenMaterials(ADb, id, &children), children, [](uint64_t m) {
        uint64_t mid, mowner, mparent;
        const char *mname, *mguid;
        return nextMaterial(m, &mid, &mname, &mguid, &mowner, &mparent) != 0;
      });
      uint64_t parameters = 0;
      Walk(getMaterialParameters(ADb, id, &parameters), parameters, [&](uint64_t p) {
        uint64_t material, type, interpretation, pid, bytes;
        if (!nextMaterialParameter(p, &material, &type, &interpretation, &pid)) return false;
        void* data = nullptr;
        if (getMaterialParameterData(ADb, pid, &interpretation, &bytes, &data) == TABULON_OK) freePointer(data);
        return true;
      });
      return true;
    });
    Walk(getMeshes(ADb, project, &ctx), ctx, [&](uint64_t c) {
      uint64_t id, owner;
      int32_t dimension, nodes;
      if (!nextMesh(c, &id, &dimension, &nodes, &owner)) return false;
      void* coordinates = nullptr;
      uint64_t count, bytes;
      if (getMesh(ADb, id, &count, &coordinates, &bytes) == TABULON_OK) freePointer(coordinates);
      uint64_t entities = 0;
      Walk(getMeshEntities(ADb, id, &entities), entities, [&](uint64_t e) {
        uint64_t eid, n, m, cr, v, t, a, p;
        const char* name;
        if (!nextMeshEntity(e, &eid, &name, &n, &m, &cr, &v, &t, &a, &p)) return false;
        ReadEntity(ADb, eid, steps);
        return true;
      });
      return true;
    });
    for (const uint64_t step : steps) {
      Walk(getResultsAtStep(ADb, step, &ctx), ctx, [&](uint64_t c) {
        uint64_t id, size, creator, entity, bytes, variable, layout, interpretation;
        if (!nextResult(c, &id, &size, &creator, &entity, &bytes, &variable, &layout, &interpretation)) return false;
        void* data = nullptr;
        if (getResult(ADb, id, &data, &size, &bytes) == TABULON_OK) freePointer(data);
        for (const uint64_t asked : {layout, uint64_t{1}}) {
          const TDerivedResultRecord record = createDerivedResult(ADb, variable, entity, step, asked, 1, 1, 0);
          freePointer(record.blob.data);
        }
        return true;
      });
      Walk(getGlobalResultsAtStep(ADb, step, &ctx), ctx, [&](uint64_t c) {
        uint64_t id, size, creator, bytes, variable, interpretation;
        if (!nextGlobalResult(c, &id, &size, &creator, &bytes, &variable, &interpretation)) return false;
        void* data = nullptr;
        if (getGlobalResult(ADb, id, &data, &size, &bytes) == TABULON_OK) freePointer(data);
        return true;
      });
    }
  }
  char *name = nullptr, *origin = nullptr;
  uint64_t quantity = 0;
  if (getVariable(ADb, 43, &name, &origin, &quantity) == TABULON_OK) {
    freePointer(name);
    freePointer(origin);
  }
}

}  // namespace project_database_fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!project_database_fuzz::WriteFile(data, size)) return 0;
  uint64_t db = 0;
  if (openDatabase(&db, project_database_fuzz::FilePath().c_str(), 1) == TABULON_OK) {
    project_database_fuzz::ReadDatabase(db);
    closeDatabase(db);
  }
  freePointer(getLastErrorMessage());
  return 0;
}
