// The model-information tables of how the calculation went: the iterations of
// the loaded step ("Step info"), every calculated step in seven tables
// ("Calculation information") and one row per calculated phase ("Calculation
// information per phase"). The tables borrow their rows: the iteration records
// of the data model's calculation information and the step results of the
// project's phase results stay alive when the table data goes.
//
//   RegisterStepResultColumnNames();
//   auto steps = TTabelDataModel::Create<TTableDataStepResultsAll>(project);
//   steps->TableManager(1)->Caption();   // "Multipliers"
#pragma once

#include <cstdint>
#include <string>

#include "features/tables/TabelDataModel.h"
#include "runtime/Enum.h"

namespace qvx {

class TGenInfo;
class TIterInfo;
class TPhaseResults;
class TStepResult;

// --- step information ---------------------------------------------------------------------------

// clang-format off
#define QVX_STEP_INFO_INDEX(X)                                                                 \
  X(siiNo) X(siiGlobalError) X(siiPlasCap) X(siiPlasPts) X(siiInaccPoints) X(siiPlasticinfpts) \
  X(siiInaccintfpts) X(siiApexTension) X(siiInaccApxpts)
// clang-format on
QVX_ENUM(TStepInfoIndex, std::uint8_t, QVX_STEP_INFO_INDEX)
#undef QVX_STEP_INFO_INDEX

// One iteration of the step: the record of the calculation information it reads (not owned).
class TIterInfoRow : public TObject {
public:
  explicit TIterInfoRow(TIterInfo* AInfo) : FInfo(AInfo) {}
  std::string ClassName() const override { return "TIterInfoRow"; }
  TIterInfo& Info() const { return *FInfo; }

private:
  TIterInfo* FInfo;
};

class TColumnDataAdaptorStepInfo : public TColumnDataAdaptorDouble {
public:
  using TColumnDataAdaptorDouble::TColumnDataAdaptorDouble;
  std::string ClassName() const override { return "TColumnDataAdaptorStepInfo"; }
  // The global error as stored; the counts rounded to whole numbers (ERangeError outside 32 bits).
  double AsDouble(const void* AItem) const override;
  std::int32_t AsInteger(const void* AItem) const override;
  // The double's text for the global error, the whole number otherwise.
  std::string AsString(const void* AItem) const override;
  // The second line of the title ("No.", one blank for the global error, "Points", ...).
  std::string DataUnit(const TDataModel*) const override;
  TSortKeyKind SortKeyKind() const override;
  // The first line of the title ("Iter.", "Global error", ...).
  std::string Header() const;

  TStepInfoIndex StepInfoIndex() const { return FStepInfoIndex; }
  void SetStepInfoIndex(TStepInfoIndex AValue) { FStepInfoIndex = AValue; }

private:
  double RawValue(const void* AItem) const;
  TStepInfoIndex FStepInfoIndex = TStepInfoIndex::siiNo;
};

class TTableDataStepInfo : public TTabelDataModel {
public:
  std::string ClassName() const override { return "TTableDataStepInfo"; }

protected:
  friend class TTabelDataModel;
  using TTabelDataModel::TTabelDataModel;
  // One table "Step info" whose rows point at the records.
  void CreateTables() override;
  void CreateColumns() override;
  // The iterations in order, numbered from 1 in the records themselves.
  void FillRows() override;
};

// --- step results -------------------------------------------------------------------------------

// clang-format off
#define QVX_STEP_RESULTS_INDEX(X)                                                           \
  X(sriNone) X(sriStep) X(sriPhase) X(sriForceX) X(sriForceY) X(sriForceZ) X(sriMArea)      \
  X(sriSMArea) X(sriMStage) X(sriSMStage) X(sriPMax) X(sriMSf) X(sriSMDisp) X(sriSMDispX)   \
  X(sriSMDispY) X(sriSMWeight) X(sriSMAcc) X(sriSMSf) X(sriTime) X(sriDTime) X(sriETime)    \
  X(sriEDTime) X(sriStepType) X(sriExplFac) X(srirelStiff) X(sriPseudoStaticAccelerationX)  \
  X(sriPseudoStaticAccelerationY) X(sriPseudoStaticAccelerationZ) X(sriPhaseIdentification) \
  X(sriPhaseStartFrom) X(sriPhaseCalculationType) X(sriPhaseLoadingInput)                   \
  X(sriPhasePorePressure) X(sriPhaseFirstStep) X(sriPhaseLastStep) X(sriPhaseLogInfo)
// clang-format on
QVX_ENUM(TStepResultsIndex, std::uint8_t, QVX_STEP_RESULTS_INDEX)
#undef QVX_STEP_RESULTS_INDEX

// The translated column names, by property (empty before registration).
const std::string& StepResultColumnName(TStepResultsIndex AIndex);
void RegisterStepResultColumnNames();
void UnregisterStepResultColumnNames();

class TColumnDataAdaptorStepResults : public TColumnDataAdaptorDouble {
public:
  using TColumnDataAdaptorDouble::TColumnDataAdaptorDouble;
  std::string ClassName() const override { return "TColumnDataAdaptorStepResults"; }
  // The step's values as stored; 0 for the texts. NaN (no value, "N/A") for the sums of displacement and
  // acceleration multipliers, which no step stores, and for each value the step does not hold. NaN too for each
  // number of a step that could not be read (TStepResult::Problem), whose text is "cannot be read".
  double AsDouble(const void* AItem) const override;
  // Step, phase, first and last step; 0 otherwise.
  std::int32_t AsInteger(const void* AItem) const override;
  std::string AsString(const void* AItem) const override;
  // Point forces, force per distance squared, time, "s" and accelerations in the presentation units.
  std::string DataUnit(const TDataModel*) const override;
  TSortKeyKind SortKeyKind() const override;
  // The multipliers and factors (extrapolation, relative stiffness) are read as they are: no value of
  // theirs sets an exponent factor (0.5 stays "0.500", not "500.000 [10^-3]").
  bool IsValidDouble(double AValue) const override;

  TStepResultsIndex StepResultsIndex() const { return FStepResultsIndex; }
  void SetStepResultsIndex(TStepResultsIndex AValue) { FStepResultsIndex = AValue; }
  void SetGenInfo(const TGenInfo* AValue) { FGenInfo = AValue; }

private:
  bool IsInteger() const;
  bool IsText() const;
  TStepResultsIndex FStepResultsIndex = TStepResultsIndex::sriNone;
  const TGenInfo* FGenInfo = nullptr;  // not owned
};

// Rows of step results of the project's phase results.
class TTableDataStepResults : public TTabelDataModel {
public:
  std::string ClassName() const override { return "TTableDataStepResults"; }

protected:
  friend class TTabelDataModel;
  using TTabelDataModel::TTabelDataModel;
  // One table without caption over borrowed steps.
  void CreateTables() override;
  void CreateColumns() override {}
  // Every step of the phase results, in order.
  void FillRows() override;

  TPhaseResults* PhaseResults() const;
  // Every step of the phase results into table ATable.
  void AddAllSteps(int ATable);
  // A column of the property over the rows of table ATable.
  void AddColumn(int ATable, TStepResultsIndex AIndex);
  void AddColumn(TStepResultsIndex AIndex) { AddColumn(0, AIndex); }
};

// Every calculated step in the tables "Step info", "Multipliers", "Time",
// "Staged construction", "Forces", "Consolidation" and "Pseudo-static acceleration".
class TTableDataStepResultsAll final : public TTableDataStepResults {
public:
  std::string ClassName() const override { return "TTableDataStepResultsAll"; }

protected:
  friend class TTabelDataModel;
  using TTableDataStepResults::TTableDataStepResults;
  void CreateTables() override;
  void CreateColumns() override;
  void FillRows() override;
};

// The last step of each phase that has steps: identification, phase, start
// phase, calculation type, loading input, pore pressure, time, step range and log.
class TTableDataPhaseResultsAll final : public TTableDataStepResults {
public:
  std::string ClassName() const override { return "TTableDataPhaseResultsAll"; }

protected:
  friend class TTabelDataModel;
  using TTableDataStepResults::TTableDataStepResults;
  void CreateTables() override;
  void CreateColumns() override;
  void FillRows() override;
};

}  // namespace qvx
