// Fuzz target: the phases of a database project loaded into the data model its
// mesh was loaded into, as the step data loader loads them (the phase data,
// then the project properties). The templates are the two databases of
// test::PhaseLoadProjectPlan (2 and 3 dimensions: a staged feature of every
// kind with states in two phases, a phase without states, materials and
// project properties); an input's first byte picks the template (bit 0) and
// which of its BLOBs the rest of the input replaces (the rest of the byte,
// counted over the staged features' phase parameters, then the material
// parameters, then the project properties, each by id). Then the mesh loads and
// the phase that reads the BLOB (phase 0 for materials and properties), and
// once more into the same model when that load failed. Bad bytes must end in a
// clear error (a qvx::Exception), never in a crash, a leak or a hang.
//
// With QVX_DATABASE_PHASE_SEEDS=<folder> in the environment the first run
// writes one seed per template and BLOB (the BLOB as written) into the folder.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "fuzz/support/DatabaseBlobFuzzing.h"
#include "fuzz/support/FuzzSupport.h"
#include "project/manager/ProjMgrInit.h"
#include "tests/support/PhaseLoadProject.h"

namespace database_phase_fuzz {

using namespace qvx;
using TTemplate = fuzz::TDatabaseTemplate;

// A template and, per BLOB, the phase whose load reads it.
struct TPhaseTemplate {
  TTemplate Database;
  std::vector<std::int32_t> Phases;
};

// The mesh, then the phase; a phase load that fails is followed by a second one
// into the model it left.
void Load(const std::string& AFile, std::int32_t ADimension, std::int32_t APhase) {
  std::unique_ptr<test::TPhaseLoadProject> project;
  try {
    project = std::make_unique<test::TPhaseLoadProject>(AFile, ADimension);
  } catch (const Exception&) {
    return;
  }
  for (int attempt = 0; attempt < 2; ++attempt) try {
      project->LoadPhase(APhase);
      return;
    } catch (const Exception&) {}
}

TPhaseTemplate MakeTemplate(const std::string& AName, std::int32_t ADimension) {
  const std::string file = fuzz::TemporaryFolder() + AName;
  test::WriteFeatureDatabase(file, test::PhaseLoadProjectPlan(ADimension));
  TPhaseTemplate result;
  for (const char* table : {"suf_phase_parameter", "material_parameter", "project_property"})
    for (const long long id : fuzz::RowIds(file, table)) {
      result.Database.Blobs.push_back({table, "data", id});
      // A staged feature's phase value is read by its phase's load, the others by every load.
      result.Phases.push_back(static_cast<std::int32_t>(fuzz::QueryInteger(
          file,
          "SELECT phase.number FROM suf_phase_parameter JOIN suf_phase_state ON suf_phase_state.id = phase_state_id "
          "JOIN phase ON phase.id = suf_phase_state.phase_id WHERE suf_phase_parameter.id = ?",
          std::string(table) == "suf_phase_parameter" ? id : -1, 0)));
    }
  result.Database.Bytes = fuzz::ReadFileBytes(file);
  // An undamaged template loads whole; an error here is a fault of the target.
  test::TPhaseLoadProject project(file, ADimension);
  for (const std::int32_t phase : {0, 1, 2}) project.LoadPhase(phase);
  return result;
}

const std::vector<TPhaseTemplate>& Templates() {
  static const std::vector<TPhaseTemplate> templates = [] {
    std::vector<TPhaseTemplate> all{MakeTemplate("phases2d.db", 2), MakeTemplate("phases3d.db", 3)};
    fuzz::WriteBlobSeeds("QVX_DATABASE_PHASE_SEEDS", {all[0].Database, all[1].Database},
                         {fuzz::TemporaryFolder() + "phases2d.db", fuzz::TemporaryFolder() + "phases3d.db"},
                         {"plane", "tetrahedra"});
    return all;
  }();
  return templates;
}

}  // namespace database_phase_fuzz

QVX_FUZZ_TARGET(DatabasePhase, AData, ASize) {
  using namespace database_phase_fuzz;
  qvx::fuzz::InitializeOnce([] {
    qvx::initializeProjMgr();
    Templates();
  });
  if (ASize < 1) return 0;
  const std::size_t dimension = AData[0] & 1u;
  const TPhaseTemplate& chosen = Templates()[dimension];
  const std::size_t index = (AData[0] >> 1) % chosen.Database.Blobs.size();
  const std::string file = qvx::fuzz::TemporaryFolder() + "input.db";
  if (!qvx::fuzz::WriteWithBlob(chosen.Database, chosen.Database.Blobs[index], file, AData + 1, ASize - 1)) return 0;
  Load(file, dimension == 0 ? 2 : 3, chosen.Phases[index]);
  return 0;
}
