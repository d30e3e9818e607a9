// The phase loads of a database project as the step data loader runs them: a
// feature database written from a plan, its mesh loaded into a data model, and
// any of its phases loaded into that model through the project manager's
// database loaders (phase data, then project properties, then the fixations
// handed to the model). DescribePhaseLoad gives what a phase load leaves in the
// model as text, so that two loads can be compared.
//
//   TPhaseLoadProject project(folder.Path("phases.db"), PhaseLoadProjectPlan(2));
//   project.LoadPhase(1);
//
// PhaseLoadProjectPlan(ADimension) holds a staged feature of every kind a phase
// load reads, on the strip of two triangles (2) or the two tetrahedra (3):
// the features of PhaseLoadFeaturePlan at their positions (PhaseLoadFeature),
// then those of PhaseFeaturePlan but its soils (PhaseLoadProjectPosition), and
// in 3D an embedded beam in soil 2 (PhaseLoadProjectEmbeddedBeam). Its soils
// take the water conditions of PhaseFeaturePlan's (soil 2 saturated in phase 1
// as well); in 3D the connection keeps its sides in phase 1; the added masses
// and the structures A and B have the same state in phase 1 as in phase 0, and
// the materials of soils and structure A stay. Phases:
//  - 0, the root: the global water level (0, 1, 0), (2, 1.5, 0) and one value
//    over (2D); a plastic calculation of at most 1000 steps, tolerance 0.005;
//  - 1: PhaseFeaturePlan's custom water level and strength reductions, the
//    global water level (0, 2, 0), (1, 2.5, 0), (3, 2, 0) (2D); at most 400
//    steps, tolerance 0.02;
//  - 2: no staged-feature state at all; the global water level (5, 5, 0) (2D);
//    at most 300 steps, tolerance 0.03.
// Each phase's water level comes last among its parameters. Project properties: gravity 9.75 and water weight 10.25,
// plane strain (2D) or 3D analysis.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "tests/support/FeatureDatabaseWriter.h"
#include "tests/support/PhaseLoadFeaturePlan.h"

namespace qvx {
class TDataModel;
class TProjectDBFacade;
}  // namespace qvx

namespace qvx::test {

TFeatureDatabasePlan PhaseLoadProjectPlan(std::int32_t ADimension);
// The plan position of a feature of PhaseFeaturePlan (not a soil) in PhaseLoadProjectPlan.
int PhaseLoadProjectPosition(PhaseFeature AFeature);
// The plan position of the 3D plan's embedded beam.
int PhaseLoadProjectEmbeddedBeam();
// The values of the phases' settings and water levels, as written.
inline constexpr double PhaseLoadProjectGravity = 9.75;
inline constexpr double PhaseLoadProjectWaterWeight = 10.25;
inline constexpr std::int32_t PhaseLoadProjectMaxSteps[3] = {1000, 400, 300};
inline constexpr double PhaseLoadProjectTolerance[3] = {0.005, 0.02, 0.03};

class TPhaseLoadProject {
public:
  // Writes the plan's database, opens it read-only and loads its mesh into a new model.
  TPhaseLoadProject(const std::string& AFileName, const TFeatureDatabasePlan& APlan);
  // Opens a database written before (and perhaps changed since) and loads its mesh.
  TPhaseLoadProject(const std::string& AFileName, std::int32_t ADimension);
  ~TPhaseLoadProject();
  TPhaseLoadProject(const TPhaseLoadProject&) = delete;
  TPhaseLoadProject& operator=(const TPhaseLoadProject&) = delete;

  // Loads the main phase of that number into the model (errors pass through).
  void LoadPhase(std::int32_t APhase);

  TDataModel& Model() { return *FModel; }
  TProjectDBFacade& Facade() { return *FFacade; }
  // What was written (nothing for a database opened as it is).
  const TWrittenFeatureDatabase& Written() const { return FWritten; }

private:
  TPhaseLoadProject(TWrittenFeatureDatabase AWritten, const std::string& AFileName, std::int32_t ADimension);

  TWrittenFeatureDatabase FWritten;
  std::unique_ptr<TProjectDBFacade> FFacade;
  std::unique_ptr<TDataModel> FModel;
};

// What phase loads write into the model, one line per item: every structure of
// every type (class, number, chain, local number, identification, state,
// material, nodes, anchor values, kind values, force records), how many
// structures of each type the model's list of all structures holds, the
// clusters' water state, the node lists of flow boundaries and fixations, the
// phreatic line, safety data, rotation fixities, rigid bodies, the phase's
// calculation settings, the pile feet and the project properties.
std::string DescribePhaseLoad(TDataModel& AModel);

}  // namespace qvx::test
