// Writes project databases of phase trees for the tests and benchmarks of the
// phase loaders: a project (with a one-node mesh unless asked otherwise) whose
// phases have the numbers, parents, steps, auxiliary phases and phase
// parameters of a plan, through the inserts of the project-database gateway.
//
//   TPhaseDatabasePlan plan;
//   plan.Phases = {{0, -1, "Initial", 1}, {1, 0, "Dig", 2}};
//   plan.Phases[1].Parameters = CalculationTypeParameters(ppDeformationCalculationData,
//                                                       ppDeformationCalculationType, ppPlasticCalculation);
//   WritePhaseDatabase(folder.Path("p.db"), plan);
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "projectdb/ProjectDBTypes.h"

namespace qvx {
class TProjectDBFacade;
}

namespace qvx::test {

struct TPhaseParameterSpec {
  TProjectDB::TPhaseParameterType Type = TProjectDB::ppNone;
  TProjectDB::TCreator Creator = TProjectDB::crInput;
  // The position of the parent among the phase's parameters (written earlier); -1 for none.
  int Parent = -1;
  // diNone: a parameter without data (a parent).
  TProjectDB::TDataInterpretation Interpretation = TProjectDB::diNone;
  std::vector<std::uint8_t> Data;
};

struct TPhaseSpec {
  TPhaseSpec(std::int32_t ANumber, int AParent = -1, std::string AName = "", std::int32_t ASteps = 0,
             bool APreview = false, bool AInitialCondition = false, std::vector<TPhaseParameterSpec> AParameters = {})
      : Number(ANumber),
        Parent(AParent),
        Name(std::move(AName)),
        Steps(ASteps),
        Preview(APreview),
        InitialCondition(AInitialCondition),
        Parameters(std::move(AParameters)) {}
  std::int32_t Number = 0;
  // The position of the parent phase in the plan (written earlier); -1 for the root.
  int Parent = -1;
  std::string Name;
  // Steps of the phase, written in plan order after all phases.
  std::int32_t Steps = 0;
  bool Preview = false;
  bool InitialCondition = false;
  std::vector<TPhaseParameterSpec> Parameters;
};

struct TPhaseDatabasePlan {
  std::vector<TPhaseSpec> Phases;
  bool WithMesh = true;
};

struct TWrittenPhaseDatabase {
  TDBId Project = NullDBId;
  std::vector<TDBId> Phases;                   // by plan position
  std::vector<std::vector<TDBId>> Parameters;  // by plan position, then parameter position
};

// Replaces the file. Raises std::runtime_error when it cannot be written.
TWrittenPhaseDatabase WritePhaseDatabase(const std::string& AFileName, const TPhaseDatabasePlan& APlan);
// A facade connected read-only to the file; std::runtime_error when it does not connect.
std::unique_ptr<TProjectDBFacade> OpenDatabaseReadOnly(const std::string& AFileName);

// A parent parameter (no data) followed by its child whose value names a
// parameter type, as the input program writes them: positions AFirst and AFirst + 1.
std::vector<TPhaseParameterSpec> ParentWithTypeChild(TProjectDB::TPhaseParameterType AParent,
                                                     TProjectDB::TPhaseParameterType AChild,
                                                     TProjectDB::TPhaseParameterType AValue, int AFirst = 0,
                                                     TProjectDB::TCreator ACreator = TProjectDB::crInput);
// A parameter with one value of the interpretation.
TPhaseParameterSpec UnsignedParameter(TProjectDB::TPhaseParameterType AType, std::uint64_t AValue,
                                      TProjectDB::TCreator ACreator = TProjectDB::crInput, int AParent = -1);
TPhaseParameterSpec DoubleParameter(TProjectDB::TPhaseParameterType AType, double AValue,
                                    TProjectDB::TCreator ACreator = TProjectDB::crInput, int AParent = -1);
TPhaseParameterSpec BooleanParameter(TProjectDB::TPhaseParameterType AType, bool AValue,
                                     TProjectDB::TCreator ACreator = TProjectDB::crInput, int AParent = -1);

}  // namespace qvx::test
