/*
 * Turns a plan of phases into a project database on disk and opens such a file again for reading.
 * WritePhaseDatabase walks the plan once for phases with their parameters and once more for steps,
 * and returns the ids it got, so that plan positions can be looked up as database ids. The small
 * builders at the end make the parameter specs that go into a plan, with values already turned
 * into raw bytes.
 */
#include "tests/support/PhaseDatabaseWriter.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "runtime/Format.h"
#include "projectdb/ProjectDBFacade.h"
#include "projectdb/SQLiteApi.h"
#include "tests/support/ProjectDatabaseWriter.h"

namespace qvx::test {

using namespace TProjectDB;

namespace phase_database_writer {

template <class E>
TDBId Id(E AValue) {
  return ToDatabaseId(AValue);
}

// Copies the value's memory as it lies, so T must be trivially copyable and the bytes are in the
// machine's own order; a std::uint64_t gives 8 bytes.
template <class T>
std::vector<std::uint8_t> ValueBytes(T AValue) {
  std::vector<std::uint8_t> bytes(sizeof(T));
  std::memcpy(bytes.data(), &AValue, sizeof(T));
  return bytes;
}

}  // namespace phase_database_writer

using namespace phase_database_writer;

TWrittenPhaseDatabase WritePhaseDatabase(const std::string& AFileName, const TPhaseDatabasePlan& APlan) {
  // The result is ignored because a missing file is the normal case.
  std::remove(AFileName.c_str());
  TSQLiteApi api;
  if (const std::int32_t status = api.OpenDatabase(AFileName, false); status != 0)
    throw std::runtime_error(
        Format("cannot create %s: status %d %s", {AFileName, status, TSQLiteApi::LastErrorMessage()}));
  api.BeginTransaction();
  TWrittenPhaseDatabase out;
  out.Project = api.InsertProject(CanonicalProjectGuid);
  if (APlan.WithMesh) {
    const std::vector<double> node{0.0, 0.0, 0.0};
    api.InsertMesh(3, 1, out.Project, node);
  }
  for (const TPhaseSpec& phase : APlan.Phases) {
    // Only phases already inserted are in out.Phases, so a parent position that points forward
    // makes at() throw std::out_of_range.
    const TDBId parent = phase.Parent < 0 ? NullDBId : out.Phases.at(static_cast<std::size_t>(phase.Parent));
    const TDBId id = api.InsertPhase(phase.Number, phase.Name, out.Project, parent);
    out.Phases.push_back(id);
    if (phase.Preview) api.InsertAuxiliaryPhase(id, Id(phtPreview));
    if (phase.InitialCondition) api.InsertAuxiliaryPhase(id, Id(phtInitialCondition));
    // Added even for a phase without parameters, so that Parameters and Phases keep the same
    // positions. The reference is taken anew for each phase because the next emplace_back may move
    // the lists.
    std::vector<TDBId>& parameters = out.Parameters.emplace_back();
    for (const TPhaseParameterSpec& parameter : phase.Parameters) {
      const TDBId parentParameter =
          parameter.Parent < 0 ? NullDBId : parameters.at(static_cast<std::size_t>(parameter.Parent));
      const TDBId interpretation = parameter.Interpretation == diNone ? NullDBId : Id(parameter.Interpretation);
      parameters.push_back(api.InsertPhaseParameter(id, Id(parameter.Type), Id(parameter.Creator), parentParameter,
                                                    interpretation, parameter.Data));
    }
  }
  // Step numbers start at 1 in each phase; a phase with Steps 0 gets none.
  for (std::size_t p = 0; p < APlan.Phases.size(); ++p)
    for (std::int32_t s = 1; s <= APlan.Phases[p].Steps; ++s) api.InsertStep(out.Phases[p], s);
  api.EndTransaction();
  return out;
}

std::unique_ptr<TProjectDBFacade> OpenDatabaseReadOnly(const std::string& AFileName) {
  auto facade = std::make_unique<TProjectDBFacade>();
  if (facade->Connect(AFileName, true) != TDBFacade::dbsConnected)
    throw std::runtime_error("cannot connect to " + AFileName);
  return facade;
}

// AFirst becomes the child's Parent, so it must equal the position at which the pair is put into
// the phase's list: after four other parameters, pass 4.
std::vector<TPhaseParameterSpec> ParentWithTypeChild(TPhaseParameterType AParent, TPhaseParameterType AChild,
                                                     TPhaseParameterType AValue, int AFirst, TCreator ACreator) {
  return {
      TPhaseParameterSpec{AParent, ACreator, -1, diNone, {}},
      TPhaseParameterSpec{AChild, ACreator, AFirst, diPhaseParameterTableID, ValueBytes<std::uint64_t>(Id(AValue))}};
}

TPhaseParameterSpec UnsignedParameter(TPhaseParameterType AType, std::uint64_t AValue, TCreator ACreator, int AParent) {
  return {AType, ACreator, AParent, diUnsignedInt64, ValueBytes(AValue)};
}

TPhaseParameterSpec DoubleParameter(TPhaseParameterType AType, double AValue, TCreator ACreator, int AParent) {
  return {AType, ACreator, AParent, diDouble, ValueBytes(AValue)};
}

TPhaseParameterSpec BooleanParameter(TPhaseParameterType AType, bool AValue, TCreator ACreator, int AParent) {
  return {AType, ACreator, AParent, diBoolean, ValueBytes<std::uint8_t>(AValue ? 1 : 0)};
}

}  // namespace qvx::test
