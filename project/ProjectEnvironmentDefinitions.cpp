// Tables of the project types and of the calculation-type codes.
#include "project/ProjectEnvironmentDefinitions.h"

#include <array>
#include <mutex>

#include "core/Translate.h"

namespace qvx {

namespace project_environment_definitions {

constexpr std::size_t ProjectTypeCount = EnumCount<TProjectType>();

struct TProjectTypeRow {
  std::string_view DisplayName;
  std::string_view ProjectExt[2];
  std::string_view DataDirExt[2];
  std::string_view ZipExt;
  bool Translate;
};
#define QVX_ROW(AValue, AName, AProj, AProjMPM, ADir, ADirMPM, AZip, ATranslate) \
  {AName, {AProj, AProjMPM}, {ADir, ADirMPM}, AZip, (ATranslate) != 0},
constexpr TProjectTypeRow ProjectTypeRows[] = {QVX_PROJECT_TYPE(QVX_ROW)};
#undef QVX_ROW
static_assert(std::size(ProjectTypeRows) == ProjectTypeCount);

// The suite's input programs: 2D classic, kinetra and the 2010 format share one
// program; Calora, Foundation, Seepwise and QUELTO 3D have one each. These are
// the installation's program names; the window classes are those the programs
// register for their main windows.
constexpr std::string_view InputPrograms[ProjectTypeCount] = {"Undefined",
                                                              "QueltoCaloraInput",
                                                              "QueltoFoundationInput",
                                                              "Quelto2DInput",
                                                              "Quelto2DInput",
                                                              "SeepwiseInput",
                                                              "",
                                                              "Quelto3DInput",
                                                              "",
                                                              "",
                                                              "",
                                                              "",
                                                              "Quelto2DInput",
                                                              ""};
constexpr std::string_view InputProgramWindowClasses[ProjectTypeCount] = {"Undefined",
                                                                          "TCaloraInputMainForm",
                                                                          "TFoundationInputMainForm",
                                                                          "TQuelto2DInputMainForm",
                                                                          "TQuelto2DInputMainForm",
                                                                          "TQuelto2DInputMainForm",
                                                                          "TfrmMain",
                                                                          "TfrmMain",
                                                                          "XXX",
                                                                          "XXX",
                                                                          "XXX",
                                                                          "XXX",
                                                                          "TQuelto2DInputMainForm",
                                                                          "TfrmMain"};

std::size_t Index(TProjectType AProjectType) { return static_cast<std::size_t>(AProjectType); }

struct TDisplayNames {
  std::once_flag Filled;
  std::array<std::string, ProjectTypeCount + 1> Names;  // the last entry answers bad values
};

TDisplayNames& DisplayNames() {
  static TDisplayNames names;
  return names;
}

struct TCalcTypeCodeRow {
  TCalcTypeCode Code;
  std::string_view Identifier;
  std::string_view Caption;
};
constexpr TCalcTypeCodeRow CalcTypeCodeRows[] = {
    {0, "Groundwater", "Groundwater"},
    {1, "Plastic", "Plastic"},
    {2, "Consolidation", "Consolidation"},
    {3, "UpdatedMesh", "Updated mesh"},
    {4, "DynamicAnalysis", "Dynamic analysis"},
    {5, "AutoLoad", "Auto-load incrementation"},
    {6, "PhiC", "Safety"},
    {7, "K0", "K0 procedure"},
    {8, "GravityLoading", "Gravity loading"},
    {9, "PlasticDrained", "Plastic drained"},
    {10, "FreeVibration", "Free vibration"},
    {11, "GroundwaterSteadyState", "Steady state groundwater flow"},
    {12, "GroundwaterTransient", "Transient groundwater flow"},
    {13, "ConsolidationTotalPorePressures", "Consolidation total pore pressures"},
    {14, "NoDeformation", "Flow only"},
    {15, "CoupledFlowDeform", "Fully coupled flow-deformation"},
    {16, "FieldStress", "Field stress"},
    {100, "ManualControl", "Manual control"},
    {101, "LoadAdvUltimate", "Load adv. ultimate level"},
    {102, "LoadAdvNumSteps", "Load adv. number of steps"},
    {103, "AutomaticTime", "Automatic time stepping"},
    {104, "SteadyState", "Steady state analysis"},
    {105, "Transient", "Transient groundwater flow"},
    {200, "NoLoading", "N/A"},
    {201, "StagedConstruction", "Staged construction"},
    {202, "TotalMultipliers", "Total multipliers"},
    {203, "PhiC_OLD", "Safety"},
    {204, "IncrementalMultipliers", "Incremental multipliers"},
    {205, "StandardSetting", "Standard setting"},
    {206, "ManualSetting", "Manual settings"},
    {207, "MinimumExcessPP", "Minimum excess pore pressure"},
    {208, "UltimateTime", "Ultimate time"},
    {209, "DegreeOfConsolidation", "N/A"},
    {210, "TargetMSf", "N/A"},
    {211, "ReleaseSystemA", "N/A"},
    {212, "ReleaseSystemB", "N/A"},
    {213, "ReleaseSystemAB", "N/A"},
    {300, "Drained", "Plastic drained"},
    {301, "Undrained", "Plastic"},
    {302, "Consolidation", "Consolidation"},
    {303, "Safety", "Safety"},
    {400, "Gravity", "Gravity loading"},
    {500, "MPMStatic", "Static"},
};

constexpr std::array<std::string_view, CalcTypeCodeIdentifierCount> MakeIdentifierTable() {
  std::array<std::string_view, CalcTypeCodeIdentifierCount> table{};
  for (const auto& row : CalcTypeCodeRows) table[row.Code] = row.Identifier;
  return table;
}
constexpr auto IdentifierTable = MakeIdentifierTable();

const TCalcTypeCodeRow* FindCode(TCalcTypeCode ACode) {
  for (const auto& row : CalcTypeCodeRows)
    if (row.Code == ACode) return &row;
  return nullptr;
}

}  // namespace project_environment_definitions

using namespace project_environment_definitions;

std::string_view GetProjectFileExtension(TProjectType AProjectType, bool AIsMPM) {
  const auto i = Index(AProjectType);
  return i < ProjectTypeCount ? ProjectTypeRows[i].ProjectExt[AIsMPM ? 1 : 0] : std::string_view{};
}

std::string_view GetProjectDataDirExtension(TProjectType AProjectType, bool AIsMPM) {
  const auto i = Index(AProjectType);
  return i < ProjectTypeCount ? ProjectTypeRows[i].DataDirExt[AIsMPM ? 1 : 0] : std::string_view{};
}

std::string_view GetProjectZipExtension(TProjectType AProjectType) {
  const auto i = Index(AProjectType);
  return i < ProjectTypeCount ? ProjectTypeRows[i].ZipExt : std::string_view{};
}

const std::string& GetProjectTypeDisplayName(TProjectType AProjectType) {
  const auto i = Index(AProjectType);
  return DisplayNames().Names[i < ProjectTypeCount ? i : ProjectTypeCount];
}

std::string_view GetProjectTypeInputProgram(TProjectType AProjectType) {
  const auto i = Index(AProjectType);
  return i < ProjectTypeCount ? InputPrograms[i] : std::string_view{};
}

std::string_view GetProjectTypeInputProgramWindowClass(TProjectType AProjectType) {
  const auto i = Index(AProjectType);
  return i < ProjectTypeCount ? InputProgramWindowClasses[i] : std::string_view{};
}

void InitializeProjectEnvironmentTexts() {
  auto& names = DisplayNames();
  std::call_once(names.Filled, [&names] {
    for (std::size_t i = 0; i < ProjectTypeCount; ++i) {
      const auto& row = ProjectTypeRows[i];
      if (row.DisplayName.empty()) continue;
      names.Names[i] = row.Translate ? TranslateText(row.DisplayName) : std::string(row.DisplayName);
    }
  });
}

std::string CalcTypeCodeToCaption(TCalcTypeCode ACode) {
  const auto* row = FindCode(ACode);
  return TranslateText(row ? row->Caption : std::string_view("N/A"));
}

bool IsDynamicCalcTypeCode(TCalcTypeCode ACode) { return ACode == 4 || ACode == 10; }

std::string_view CalcTypeCodeIdentifiers(std::size_t AIndex) {
  return AIndex < CalcTypeCodeIdentifierCount ? IdentifierTable[AIndex] : std::string_view{};
}

}  // namespace qvx
