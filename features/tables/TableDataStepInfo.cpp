/*
 * Supplies the rows, columns and cell texts of the iteration, step and phase tables. A table class
 * makes its tables, gives each column an adaptor set to one enum index, and fills row lists; the
 * adaptor later turns a row pointer and its index into an integer, a double or a text. Iteration
 * rows are small wrappers created here, while step rows are borrowed straight from the phase
 * results. Columns and rows address tables by number, so the tables must exist first. Step result
 * headings come from one shared name array, which must be registered before those columns are
 * created.
 */
#include "features/tables/TableDataStepInfo.h"

#include <array>
#include <cmath>
#include <limits>

#include "core/Translate.h"
#include "loaders/resultfiles/PhaseResults.h"
#include "model/CalcInfo.h"
#include "model/GenInfo.h"
#include "model/PhaseData.h"
#include "model/datamodel/MshGeometry.h"
#include "project/ProjectEnvironmentDefinitions.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "visualization/core/StringDrawingUtil.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

namespace table_data_step_info {

// The two lines of a step-information column's title.
struct TStepInfoTitle {
  const char* Header;
  const char* Unit;
};
// Looked up by enum position, so the entries must follow the order in which TStepInfoIndex
// declares its values, with the cap points before the plastic points. That differs from the order
// the columns are shown in. Too many entries fail to compile, but a missing one compiles and
// leaves null pointers at the end.
constexpr std::array<TStepInfoTitle, EnumCount<TStepInfoIndex>()> kStepInfoTitles{{
    {"Iter.", "No."},
    {"Global error", " "},
    {"Plastic cap +", "Hard. points"},
    {"Plastic", "Points"},
    {"Inacc.", "Pl. pts."},
    {"Plastic", "Intf. pts."},
    {"Inacc.", "Intf. pts."},
    {"Apex &", "Tension"},
    {"Inacc.", "Apx. pts."},
}};

using TStepResultNames = std::array<std::string, EnumCount<TStepResultsIndex>()>;

// The one storage behind registration, clearing and lookup, built on first use. The array never
// moves, so a reference to a name stays valid, but its text changes when names are registered or
// cleared.
TStepResultNames& StepResultNames() {
  static TStepResultNames names;
  return names;
}

// The untyped pointer must have been made from a TObject pointer. Casting back through TObject
// lets the compiler adjust the address if the row class ever places that base elsewhere; a direct
// cast from void would skip this.
const TIterInfoRow& IterRow(const void* AItem) {
  return *static_cast<const TIterInfoRow*>(static_cast<const TObject*>(AItem));
}

// Follows the same rule as IterRow, but here the item is the step result itself, with no wrapper
// row around it.
const TStepResult& StepRow(const void* AItem) {
  return *static_cast<const TStepResult*>(static_cast<const TObject*>(AItem));
}

// Null when the step has no phase result or that result has no phase data, so callers test it
// before reading phase properties.
const TPhaseData* PhaseOf(const TStepResult& AStep) {
  return AStep.PhaseResult() ? AStep.PhaseResult()->PhaseData() : nullptr;
}

// The text of a double as the column's formatter writes it.
std::string StepTableDoubleText(const TColumnDataAdaptor& AAdaptor, double AValue) {
  const TColumnFormatter* formatter = AAdaptor.ColumnFormatter();
  if (formatter) return formatter->DoubleAsString(AValue);
  // No value reads as the formatter says it, never as "NAN".
  return std::isfinite(AValue) ? FloatToStr(AValue) : "N/A";
}

}  // namespace table_data_step_info

using namespace table_data_step_info;

// --- step information ---------------------------------------------------------------------------

double TColumnDataAdaptorStepInfo::RawValue(const void* AItem) const {
  if (!AItem) return 0.0;
  const TIterInfo& info = IterRow(AItem).Info();
  const auto at = [&](TIterInfoValue AIndex) { return GetIterInfoValue(info, AIndex); };
  // There is no default label, so a compiler can warn when a new enumerator has no case. The
  // return after the switch serves only values outside the enum.
  switch (FStepInfoIndex) {
    case TStepInfoIndex::siiNo: return at(iivIterationNumber);
    case TStepInfoIndex::siiGlobalError: return at(iivGlobalError);
    case TStepInfoIndex::siiPlasPts: return at(iivPlasticPoints);
    case TStepInfoIndex::siiPlasCap: return at(iivCapPoints) + at(iivHardeningPoints);
    case TStepInfoIndex::siiInaccPoints: return at(iivInaccuratePlasticPoints);
    case TStepInfoIndex::siiPlasticinfpts: return at(iivPlasticInterfacePoints);
    case TStepInfoIndex::siiInaccintfpts: return at(iivInaccuratePlasticInterfacePoints);
    case TStepInfoIndex::siiApexTension: return at(iivApexPoints) + at(iivTensionPoints);
    case TStepInfoIndex::siiInaccApxpts: return at(iivInaccurateApexPoints) + at(iivInaccurateTensionPoints);
  }
  return 0.0;
}

std::int32_t TColumnDataAdaptorStepInfo::AsInteger(const void* AItem) const {
  // In the default rounding mode halves go to the even neighbour, so 2.5 becomes 2 and 3.5 becomes
  // 4.
  const double rounded = std::nearbyint(RawValue(AItem));
  // The range test is negated as a whole so that NaN, which fails both comparisons, throws as
  // well. Testing after rounding lets 2147483647.4 pass as 2147483647, and the cast below is then
  // always defined.
  if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) throw ERangeError("Range check error");
  return static_cast<std::int32_t>(rounded);
}

double TColumnDataAdaptorStepInfo::AsDouble(const void* AItem) const {
  // Counts take the detour through AsInteger so that number and text agree, which means that a
  // count out of range throws here too.
  return FStepInfoIndex == TStepInfoIndex::siiGlobalError ? RawValue(AItem) : AsInteger(AItem);
}

std::string TColumnDataAdaptorStepInfo::AsString(const void* AItem) const {
  // No row gives an empty text, whereas the numeric accessors give 0 for it.
  if (!AItem) return {};
  if (FStepInfoIndex == TStepInfoIndex::siiGlobalError) return StepTableDoubleText(*this, RawValue(AItem));
  return Format("%d", {AsInteger(AItem)});
}

std::string TColumnDataAdaptorStepInfo::DataUnit(const TDataModel*) const {
  return TranslateText(kStepInfoTitles[static_cast<std::size_t>(FStepInfoIndex)].Unit);
}

TSortKeyKind TColumnDataAdaptorStepInfo::SortKeyKind() const {
  // Keeps the key kind in line with the accessors: the error is compared with its fraction, the
  // counts as whole numbers.
  return FStepInfoIndex == TStepInfoIndex::siiGlobalError ? TSortKeyKind::skDouble : TSortKeyKind::skInteger;
}

std::string TColumnDataAdaptorStepInfo::Header() const {
  return TranslateText(kStepInfoTitles[static_cast<std::size_t>(FStepInfoIndex)].Header);
}

// The rows are made for the table; the records they point at are the calculation information's.
void TTableDataStepInfo::CreateTables() { AddTable(TranslateText("Step info"), true); }

void TTableDataStepInfo::CreateColumns() {
  using I = TStepInfoIndex;
  for (const I index : {I::siiNo, I::siiGlobalError, I::siiPlasPts, I::siiPlasCap, I::siiInaccPoints,
                        I::siiPlasticinfpts, I::siiInaccintfpts, I::siiApexTension, I::siiInaccApxpts}) {
    // A throwaway adaptor, used only to fetch the translated heading before the real column
    // exists. The real adaptor gets the same index from the lambda, which holds its own copy.
    TColumnDataAdaptorStepInfo titles(nullptr);
    titles.SetStepInfoIndex(index);
    AddTableColumn<TColumnDataAdaptorStepInfo>(
        0, index == I::siiNo, titles.Header(),
        [index](TColumnDataAdaptorStepInfo& AAdaptor) { AAdaptor.SetStepInfoIndex(index); });
  }
}

void TTableDataStepInfo::FillRows() {
  // Without a data model or calculation information the table simply stays empty.
  TCalcInfo* calcInfo = DataModel() ? DataModel()->CalcInfo() : nullptr;
  if (!calcInfo) return;
  // The records stay the calculation information's; the rows only point at them.
  TIterInfoList& records = calcInfo->IterInfo();
  TObjectRowList& rows = RowList(0);
  for (int i = 0; i < records.Count(); ++i) {
    TIterInfo* record = records.Items(i);
    // Numbering follows the position in the list, not the row count. If the second of three
    // records is null, the two rows made carry the numbers 1 and 3.
    if (!record) continue;
    // Writes into the data model's own record, so filling the table changes the calculation
    // information. The siiNo column reads this value back.
    SetIterInfoValue(*record, iivIterationNumber, i + 1);
    rows.Add(std::make_unique<TIterInfoRow>(record));
  }
}

// --- step results -------------------------------------------------------------------------------

const std::string& StepResultColumnName(TStepResultsIndex AIndex) {
  // The index is not checked, so it must be a declared enumerator.
  return StepResultNames()[static_cast<std::size_t>(AIndex)];
}

void RegisterStepResultColumnNames() {
  // Must keep the order of TStepResultsIndex, since names are stored by position. A new enumerator
  // needs its name at the same place, because a missing entry compiles and leaves a null pointer
  // at the end of the array.
  static constexpr std::array<const char*, EnumCount<TStepResultsIndex>()> kNames{
      "None",
      "Step",
      "Phase",
      "F_X#",
      "F_Y#",
      "F_Z#",
      "M_Area#",
      "\xCE\xA3M_Area#",
      "M_Stage#",
      "\xCE\xA3M_Stage#",
      "Rel. P_Max#",
      "M_sf#",
      "\xCE\xA3M_Disp#",
      "\xCE\xA3M_DispX#",
      "\xCE\xA3M_DispY#",
      "\xCE\xA3M_Weight#",
      "\xCE\xA3M_Accel#",
      "\xCE\xA3M_sf#",
      "Time step",
      "Dynamic time step",
      "End time",
      "End dynamic time",
      "Step type",
      "Extrapolation factor",
      "Relative stiffness",
      "X",
      "Y",
      "Z",
      "Identification",
      "Start from",
      "Calculation type",
      "Loading input",
      "Pore pressure",
      "First step",
      "Last step",
      "Log",
  };
  TStepResultNames& names = StepResultNames();
  // Translation happens once, here. After a change of language the names keep their old text until
  // registration runs again, and columns take their heading from here when they are created.
  for (std::size_t i = 0; i < kNames.size(); ++i) names[i] = TranslateText(kNames[i]);
}

void UnregisterStepResultColumnNames() { StepResultNames() = {}; }

bool TColumnDataAdaptorStepResults::IsValidDouble(double AValue) const {
  using I = TStepResultsIndex;
  // Forces, times, pressure and accelerations are left to the base class, which judges them by
  // value.
  switch (FStepResultsIndex) {
    case I::sriMArea:
    case I::sriSMArea:
    case I::sriMStage:
    case I::sriSMStage:
    case I::sriMSf:
    case I::sriSMDisp:
    case I::sriSMDispX:
    case I::sriSMDispY:
    case I::sriSMWeight:
    case I::sriSMAcc:
    case I::sriSMSf:
    case I::sriExplFac:
    case I::srirelStiff: return false;
    default: return TColumnDataAdaptorDouble::IsValidDouble(AValue);
  }
}

bool TColumnDataAdaptorStepResults::IsInteger() const {
  using I = TStepResultsIndex;
  // These four columns take the integer path in the double, text and sort key methods, so a new
  // whole-number property needs both an entry here and a case in AsInteger.
  return FStepResultsIndex == I::sriStep || FStepResultsIndex == I::sriPhase ||
         FStepResultsIndex == I::sriPhaseFirstStep || FStepResultsIndex == I::sriPhaseLastStep;
}

bool TColumnDataAdaptorStepResults::IsText() const {
  using I = TStepResultsIndex;
  // Everything that is neither listed here nor whole-numbered counts as a double, sriNone
  // included. A new text property missing from this list would be shown as a number.
  switch (FStepResultsIndex) {
    case I::sriStepType:
    case I::sriPhaseIdentification:
    case I::sriPhaseStartFrom:
    case I::sriPhaseCalculationType:
    case I::sriPhaseLoadingInput:
    case I::sriPhasePorePressure:
    case I::sriPhaseLogInfo: return true;
    default: return false;
  }
}

std::int32_t TColumnDataAdaptorStepResults::AsInteger(const void* AItem) const {
  if (!AItem) return 0;
  const TStepResult& step = StepRow(AItem);
  const TPhaseData* phase = PhaseOf(step);
  switch (FStepResultsIndex) {
    case TStepResultsIndex::sriStep: return step.StepNr();
    case TStepResultsIndex::sriPhase: return step.PhaseNr();
    // The step range belongs to the phase, so it reads 0 when the step has no phase data.
    case TStepResultsIndex::sriPhaseFirstStep: return phase ? phase->FirstStepNr() : 0;
    case TStepResultsIndex::sriPhaseLastStep: return phase ? phase->LastStepNr() : 0;
    default: return 0;
  }
}

double TColumnDataAdaptorStepResults::AsDouble(const void* AItem) const {
  if (!AItem) return 0.0;
  // Comes before the unreadable test on purpose of order: step and phase numbers remain available
  // for a step whose values could not be read.
  if (IsInteger()) return AsInteger(AItem);
  const TStepResult& step = StepRow(AItem);
  // A step that could not be read holds no values: partial ones or start values are none of the step's.
  if (!IsText() && step.IsUnreadable()) return std::numeric_limits<double>::quiet_NaN();
  const TCalcInfo* info = step.CalcInfo();
  const TReached* reached = step.Reached();
  // A step without calculation information or reached values holds none of them.
  if (!info || !reached) return IsText() ? 0.0 : std::numeric_limits<double>::quiet_NaN();
  using I = TStepResultsIndex;
  switch (FStepResultsIndex) {
    case I::sriForceX: return reached->ForceX();
    case I::sriForceY: return reached->ForceY();
    case I::sriForceZ: return reached->ForceZ();
    // The one multiplier taken from the calculation information; the others come from the reached
    // values.
    case I::sriMArea: return info->FacPre();
    case I::sriSMArea: return reached->SumMArea();
    case I::sriMStage: return reached->MStage();
    case I::sriSMStage: return reached->SumMStage();
    case I::sriPMax: return reached->PPMax();
    case I::sriMSf: return reached->MSf();
    case I::sriSMWeight: return reached->SumMWeight();
    case I::sriSMSf: return reached->SumMSf();
    case I::sriTime: return info->MTime();
    case I::sriDTime: return info->MDynTime();
    case I::sriETime: return reached->SumMTime();
    case I::sriEDTime: return reached->SumMDynTime();
    case I::sriExplFac: return reached->ExtraPol();
    case I::srirelStiff: return reached->RelStiff();
    case I::sriPseudoStaticAccelerationX: return reached->PseudoStaticAccelerationX();
    case I::sriPseudoStaticAccelerationY: return reached->PseudoStaticAccelerationY();
    case I::sriPseudoStaticAccelerationZ: return reached->PseudoStaticAccelerationZ();
    // No calculation stores the sums of the displacement and acceleration multipliers: they are none, not 0.
    case I::sriSMDisp:
    case I::sriSMDispX:
    case I::sriSMDispY:
    case I::sriSMAcc: return std::numeric_limits<double>::quiet_NaN();
    default: return 0.0;
  }
}

std::string TColumnDataAdaptorStepResults::AsString(const void* AItem) const {
  if (!AItem) return {};
  // As in AsDouble, whole numbers are settled first, so an unreadable step still shows its step
  // and phase number.
  if (IsInteger()) return Format("%d", {AsInteger(AItem)});
  const TStepResult& step = StepRow(AItem);
  // Said as the step selector says it of the step.
  if (!IsText() && step.IsUnreadable()) return TranslateText("cannot be read");
  // Missing values arrive here as NaN, and the text helper turns them into the wording for no
  // value.
  if (!IsText()) return StepTableDoubleText(*this, AsDouble(AItem));
  const TPhaseData* phase = PhaseOf(step);
  using I = TStepResultsIndex;
  switch (FStepResultsIndex) {
    case I::sriStepType:
    case I::sriPhaseCalculationType:
      // Both columns show the same caption, taken from the step's calculation information and not
      // from the phase data. It is empty when the step has none.
      return step.CalcInfo() ? CalcTypeCodeToCaption(step.CalcInfo()->CalculationTypeFromPhase()) : std::string();
    // A phase's identification is a name ("Loading [Phase_2]"): its "_" is no subscript.
    case I::sriPhaseIdentification:
      return phase ? EscapeSubAndSuperscriptCodes(phase->ParameterStrings().Desc) : std::string();
    case I::sriPhaseStartFrom: {
      if (!phase) return {};
      const std::int32_t start = phase->Parameters().StartPhaseNr;
      // A start phase of -1 means there is none to show; 0 is a real phase number and is printed
      // as "0".
      return start == -1 ? TranslateText("N/A") : Format("%d", {start});
    }
    case I::sriPhaseLoadingInput:
      if (!phase) return {};
      // Phase 0 has no loading input to name, so its stored code is not looked up.
      return phase->PhaseNr() == 0 ? TranslateText("N/A") : CalcTypeCodeToCaption(phase->Parameters().LoadInput);
    case I::sriPhasePorePressure:
      return phase ? TPhaseData::GetPorePressureTypeName(phase->Parameters().PorePressureType) : std::string();
    case I::sriPhaseLogInfo: return phase ? phase->ParameterStrings().Log : std::string();
    default: return {};
  }
}

std::string TColumnDataAdaptorStepResults::DataUnit(const TDataModel*) const {
  using I = TStepResultsIndex;
  using Q = TQuantityType_DataModel;
  // Unit texts depend on the general information set on the adaptor; without it each quantity
  // reads as an empty text.
  const auto unit = [this](Q AType) { return FGenInfo ? FGenInfo->QuantityTypeToString(AType) : std::string(); };
  switch (FStepResultsIndex) {
    case I::sriForceX:
    case I::sriForceY:
    case I::sriForceZ: return Format("%s", {unit(Q::qtdmPointForce)});
    // With kN as force and m as distance this gives "kN/m^2#".
    case I::sriPMax: return Format("%s/%s^2#", {unit(Q::qtdmForce), unit(Q::qtdmDistance)});
    case I::sriTime:
    case I::sriETime: return unit(Q::qtdmTime);
    // Dynamic times are labelled in seconds whatever time unit the project uses, unlike the two
    // times above.
    case I::sriDTime:
    case I::sriEDTime: return TranslateText("s");
    case I::sriPseudoStaticAccelerationX:
    case I::sriPseudoStaticAccelerationY:
    case I::sriPseudoStaticAccelerationZ: return Format("%s", {unit(Q::qtdmAcceleration)});
    default: return {};
  }
}

TSortKeyKind TColumnDataAdaptorStepResults::SortKeyKind() const {
  if (IsInteger()) return TSortKeyKind::skInteger;
  // Texts have no numeric key, as AsDouble gives 0 for them, so they need the compare kind; a
  // double key would make all their rows equal.
  return IsText() ? TSortKeyKind::skCompare : TSortKeyKind::skDouble;
}

TPhaseResults* TTableDataStepResults::PhaseResults() const {
  // Null without a project manager; both fill methods then leave their tables empty.
  return ProjectManager() ? ProjectManager()->GetPhaseResults() : nullptr;
}

void TTableDataStepResults::CreateTables() { AddTable("", false); }

void TTableDataStepResults::AddAllSteps(int ATable) {
  const TPhaseResults* results = PhaseResults();
  if (!results) return;
  TObjectRowList& rows = RowList(ATable);
  const TQvxIntegerList& steps = results->Steps();
  // Reserves for the full list, an upper limit because entries without a step object are skipped.
  rows.Reserve(steps.Count());
  for (int i = 0; i < steps.Count(); ++i)
    if (auto* step = static_cast<TStepResult*>(steps.Objects(i))) rows.AddBorrowed(step);
}

void TTableDataStepResults::FillRows() { AddAllSteps(0); }

void TTableDataStepResults::AddColumn(int ATable, TStepResultsIndex AIndex) {
  using I = TStepResultsIndex;
  // In the per-phase table this marks two of the ten columns, identification and phase; in the
  // seven step tables it marks step and phase.
  const bool key = AIndex == I::sriStep || AIndex == I::sriPhase || AIndex == I::sriPhaseIdentification;
  const TGenInfo* genInfo = DataModel() ? DataModel()->GenInfo() : nullptr;
  // The lambda captures the index and general information by reference, so it may be used only
  // while this call is running.
  AddTableColumn<TColumnDataAdaptorStepResults>(ATable, key, StepResultColumnName(AIndex),
                                                [&](TColumnDataAdaptorStepResults& AAdaptor) {
                                                  AAdaptor.SetStepResultsIndex(AIndex);
                                                  AAdaptor.SetGenInfo(genInfo);
                                                });
}

void TTableDataStepResultsAll::CreateTables() {
  SetCaption(TranslateText("Calculation information"));
  // The position of a caption is the table number that CreateColumns uses. Adding or moving one
  // means changing the numbers there, including the loop limit of 7.
  for (const char* caption : {"Step info", "Multipliers", "Time", "Staged construction", "Forces", "Consolidation",
                              "Pseudo-static acceleration"})
    AddTable(TranslateText(caption), false);
}

void TTableDataStepResultsAll::FillRows() {
  // All tables list the same borrowed steps in the same order and differ only in their columns.
  for (int table = 0; table < NrTabels(); ++table) AddAllSteps(table);
}

void TTableDataStepResultsAll::CreateColumns() {
  using I = TStepResultsIndex;
  const bool is3D = GetIs3D();
  // The extra dynamic columns appear only for this project type, and without a project manager
  // they are left out.
  const bool dynamics = ProjectManager() && ProjectManager()->GetProjectType() == TProjectType::ptQuelto2DKinetra;
  const auto columns = [this](int ATable, std::initializer_list<I> AIndices) {
    for (const I index : AIndices) AddColumn(ATable, index);
  };
  // Step and phase come first in every table, so that each row can be identified in whichever
  // table is open.
  for (int table = 0; table < 7; ++table) columns(table, {I::sriStep, I::sriPhase});
  columns(0, {I::sriStepType, I::sriExplFac, I::srirelStiff});
  // A 3D project has one displacement sum, others have one for each direction. The multiplier
  // table thus has 6 columns in 3D without dynamics and 8 in a 2D dynamic project, counting step
  // and phase.
  if (is3D) columns(1, {I::sriSMDisp});
  else columns(1, {I::sriSMDispX, I::sriSMDispY});
  columns(1, {I::sriSMWeight});
  if (dynamics) columns(1, {I::sriSMAcc});
  columns(1, {I::sriMSf, I::sriSMSf});
  columns(2, {I::sriTime, I::sriETime});
  if (dynamics) columns(2, {I::sriDTime, I::sriEDTime});
  columns(3, {I::sriMArea, I::sriSMArea, I::sriMStage, I::sriSMStage});
  columns(4, {I::sriForceX, I::sriForceY});
  if (is3D) columns(4, {I::sriForceZ});
  columns(5, {I::sriPMax});
  columns(6, {I::sriPseudoStaticAccelerationX, I::sriPseudoStaticAccelerationY});
  if (is3D) columns(6, {I::sriPseudoStaticAccelerationZ});
}

void TTableDataPhaseResultsAll::CreateTables() {
  // The base call must come first, because the caption is set on the table it adds.
  TTableDataStepResults::CreateTables();
  TableManager(0)->SetCaption(TranslateText("Calculation information per phase"));
}

void TTableDataPhaseResultsAll::FillRows() {
  const TPhaseResults* results = PhaseResults();
  if (!results) return;
  TObjectRowList& rows = RowList(0);
  const TQvxIntegerList& phases = results->Phases();
  for (int i = 0; i < phases.Count(); ++i) {
    // The list holds phase numbers, not objects, so each is looked up. Phases without a result or
    // without steps get no row.
    const TPhaseResult* phase = results->GetPhaseResult(phases[i]);
    if (phase && phase->Steps().Count() > 0)
      if (TStepResult* last = phase->LastStep()) rows.AddBorrowed(last);
  }
}

void TTableDataPhaseResultsAll::CreateColumns() {
  using I = TStepResultsIndex;
  // The row is the phase's last step, so the time column shows that step's value while most other
  // columns read the phase data behind it. The order here is the order in which the columns are
  // added.
  for (const I index : {I::sriPhaseIdentification, I::sriPhase, I::sriPhaseStartFrom, I::sriPhaseCalculationType,
                        I::sriPhaseLoadingInput, I::sriPhasePorePressure, I::sriTime, I::sriPhaseFirstStep,
                        I::sriPhaseLastStep, I::sriPhaseLogInfo})
    AddColumn(index);
}

}  // namespace qvx
