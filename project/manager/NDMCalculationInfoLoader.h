// TNDMCalculationInfoLoader: the calculation settings of one phase of a project
// read from the project database (solver, processor count, the deformation
// calculation's switches, step count, tolerances, its kind, and the dynamic
// sub-step count). They are held as phase parameters, not in a settings file,
// and land in the phase's TCalcInfo.
#pragma once

#include <memory>
#include <string>

#include "runtime/Object.h"
#include "projectdb/ProjectDBTypes.h"

namespace qvx {

class TCalcInfo;
class TPhaseParameterReader;
class TProjectDBFacade_Abstract;
struct TPhaseLoaderData;

class TNDMCalculationInfoLoader : public TObject {
public:
  // Reads the parameters of APhaseData's phase; its CalcInfo is the target.
  // Facade and phase data must outlive the loader.
  TNDMCalculationInfoLoader(TPhaseLoaderData& APhaseData, TProjectDBFacade_Abstract* AFacade);
  ~TNDMCalculationInfoLoader() override;
  TNDMCalculationInfoLoader(const TNDMCalculationInfoLoader&) = delete;
  TNDMCalculationInfoLoader& operator=(const TNDMCalculationInfoLoader&) = delete;

  std::string ClassName() const override { return "TNDMCalculationInfoLoader"; }

  // Solver, then deformation, then dynamic settings. A solver value that names
  // no solver raises Exception "Unexpected phase calculation type %d"; two
  // parents of the deformation or dynamic data raise the reader's "Multiple
  // parent parameters found for %s". Missing parameters change nothing.
  void Load();

  // The top-level parameter of the type (the kernel's value first, then the
  // input program's) read as a parameter type; ppNone without one.
  static TProjectDB::TPhaseParameterType ReadPhaseParameterValue(TProjectDB::TPhaseParameterType AParameterType,
                                                                 const TPhaseParameterReader& AParameterReader);

private:
  void LoadSolverSettings();
  void LoadDeformationSettings();
  void LoadDynamicSettings();

  TProjectDBFacade_Abstract* FFacade = nullptr;  // not owned
  TPhaseLoaderData* FPhaseData = nullptr;        // not owned
  std::unique_ptr<TPhaseParameterReader> FParameterReader;
  TCalcInfo* FCalcInfo = nullptr;  // not owned
};

}  // namespace qvx
