/*
 * Builds the row trees for a project's general information and for the calculation information of
 * the loaded step. A root is made first, AddGroup hangs titled groups under it and AddRow fills
 * them, with the tree owning the nodes. Texts about the project's files come from
 * TProjectInfoFacts, numbers from the data model. Project manager, data model and general info may
 * each be null; cells then turn empty or zero, or rows are dropped. The element-size statistics
 * are the one state kept between calls: the full general build resets and refills them, while the
 * report and calculation builds leave them alone.
 */
#include "features/tables/ProjectInfoBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/BlockLoops.h"
#include "core/NumberFormat.h"
#include "core/Translate.h"
#include "features/tables/InfoTableBuilder.h"
#include "model/CalcInfo.h"
#include "model/GenInfo.h"
#include "model/PhaseData.h"
#include "model/PhaseDataList.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "project/ProjectEnvironmentDefinitions.h"
#include "project/manager/ProjectManager.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

namespace project_info_builder {

// Marks a statistic without a value. NaN compares unequal even to itself, so it has to be tested
// with std::isnan or std::isfinite, not with ==.
constexpr double kNotComputed = std::numeric_limits<double>::quiet_NaN();

// One set of statistics for the whole process, created on first use and handed out by reference,
// so that what ComputeStatistics writes is what AddMeshSection shows and ElementSizeStatistics
// returns. Building another project's tree overwrites it.
TElementSizeStatistics& Statistics() {
  static TElementSizeStatistics statistics{kNotComputed, kNotComputed, kNotComputed};
  return statistics;
}

std::string Number(double AValue) { return FloatToTextDigits(AValue, 4); }

// A row of plain cells, then the types of the cells that are formatted.
TTreeNodeInfo* AddRow(TTreeNodeInfo& AGroup, std::vector<std::string> ACells,
                      std::initializer_list<int> AFormatted = {}) {
  // The types are set before the move, because row is empty afterwards and the group owns the
  // node; the returned pointer only refers to it. Cell numbers start at 0, so {1, 3} formats the
  // second and fourth cell.
  auto row = std::make_unique<TTreeNodeInfo>(std::move(ACells));
  for (const int cell : AFormatted) row->SetTextType(cell, TTextType::ttQuelto);
  return AGroup.AddChild(std::move(row));
}

// Translates the title itself, so callers pass the untranslated text, whereas cells given to
// AddRow must already be translated. The reference stays usable only while the root owns the
// group.
TTreeNodeInfo& AddGroup(TTreeNodeInfo& ARoot, const std::string& ATitle) {
  return *ARoot.AddChild(std::make_unique<TTreeNodeInfo>(std::vector<std::string>{TranslateText(ATitle)}));
}

std::string T(const char* AText) { return TranslateText(AText); }

// The value of an intrinsic property of the object in the presentation units; empty without the object.
std::string PropertyValue(const TGenInfo* AGenInfo, TQvxObservableObject* AObject, const char* AName) {
  if (!AGenInfo || !AObject) return {};
  return Number(AGenInfo->GetPresentationValueForIntrinsicProperty(AObject, AName));
}

// Converts a storage value to presentation units before it is written and appends that unit, so
// number and unit match. NaN and infinity skip the conversion. So does any value when there is no
// general info; it then appears as stored, without a unit.
std::string QuantityValue(const TGenInfo* AGenInfo, double AValue, TQuantityType_DataModel AType) {
  // A value not held is said without a unit.
  if (!AGenInfo || !std::isfinite(AValue)) return Number(AValue);
  return Format("%s %s", {Number(AGenInfo->GetPresentationValueFromStorage(AValue, AType)),
                          AGenInfo->QuantityTypeToString(AType)});
}

// FolderOf cuts at the last delimiter, so a path that ends in one would come back unchanged; this
// takes the ending off first. Several delimiters go at once, and a path made only of them becomes
// empty.
std::string WithoutTrailingDelimiter(std::string APath) {
  while (!APath.empty() && (APath.back() == '/' || APath.back() == '\\')) APath.pop_back();
  return APath;
}

// The folder that holds the path, with its trailing delimiter.
std::string FolderOf(const std::string& APath) {
  const std::size_t last = APath.find_last_of("/\\");
  return last == std::string::npos ? std::string() : APath.substr(0, last + 1);
}

void AddProjectSection(TTreeNodeInfo& ARoot, const TProjectInfoFacts& AFacts) {
  TTreeNodeInfo& group = AddGroup(ARoot, "Project");
  AddRow(group, {T("Filename"), AFacts.HomeProjectName + AFacts.ProjectFileExtension});
  // Example with the extension ".data": "C:\work\dam.data\" contains it, loses its last backslash
  // and becomes "C:\work\" through FolderOf. Both sides are compared in ASCII upper case, so
  // ".DATA" matches as well. An empty extension is excluded first because find would report it in
  // every path.
  std::string directory = AFacts.HomeProjectDirectoryName;
  // A data folder of the project: the folder that holds it.
  if (!AFacts.ProjectDirectoryExtension.empty() &&
      AsciiUpperCase(directory).find(AsciiUpperCase(AFacts.ProjectDirectoryExtension)) != std::string::npos)
    directory = FolderOf(WithoutTrailingDelimiter(directory));
  AddRow(group, {T("Directory"), directory});
  AddRow(group, {T("Title"), AFacts.Title});
}

void AddGeneralSection(TTreeNodeInfo& ARoot, TVisualizationProject_Abstract* AProjectManager,
                       const TProjectInfoFacts& AFacts) {
  TTreeNodeInfo& group = AddGroup(ARoot, "General");
  const TDataModel* dataModel = AProjectManager ? AProjectManager->GetDataModel() : nullptr;
  const TGenInfo* genInfo = dataModel ? dataModel->GenInfo() : nullptr;
  if (dataModel && dataModel->Is3D()) AddRow(group, {T("Model"), AFacts.ProjectTypeName});
  else if (genInfo && genInfo->AnalysisType() == TAnalysisType::atPlaneStrain)
    AddRow(group, {T("Model"), T("Plane strain")});
  else if (genInfo && genInfo->AnalysisType() == TAnalysisType::atAxisymmetric)
    AddRow(group, {T("Model"), T("Axisymmetry")});
  // Only the node counts listed for the dimension get a text; 15 occurs in both, 10 in 3D alone.
  // Another count, or the 0 of a missing general info, leaves the cell empty, but the row is still
  // added.
  std::string elements;
  const int nodes = genInfo ? genInfo->NrNodesPerElement() : 0;
  if (AProjectManager && AProjectManager->GetIs3D()) {
    if (nodes == 10) elements = T("10-Noded");
    else if (nodes == 15) elements = T("15-Noded");
  } else {
    if (nodes == 3) elements = T("3-Noded");
    else if (nodes == 6) elements = T("6-Noded");
    else if (nodes == 15) elements = T("15-Noded");
  }
  AddRow(group, {T("Elements"), elements});
}

void AddAccelerationSection(TTreeNodeInfo& ARoot, TVisualizationProject_Abstract* AProjectManager) {
  TTreeNodeInfo& group = AddGroup(ARoot, "Acceleration");
  const TDataModel* dataModel = AProjectManager ? AProjectManager->GetDataModel() : nullptr;
  TGenInfo* genInfo = dataModel ? dataModel->GenInfo() : nullptr;
  // The general info is both the converter and the object that holds the property, hence passed
  // twice. Without it number and unit are empty and the cell holds just the space between them.
  const auto property = [&](const char* ACaption, const char* AName) {
    const std::string unit = genInfo ? genInfo->GetQuantityTypeStringForIntrinsicProperty(genInfo, AName) : "";
    AddRow(group, {T(ACaption), Format("%s %s", {PropertyValue(genInfo, genInfo, AName), unit})}, {1});
  };
  if (AProjectManager && AProjectManager->GetIs3D()) {
    AddRow(group, {T("Gravity"), Format("1.0 G (-%s %s)", {"Z", T("direction")})}, {1});
    property("Earth gravity", "Gravity");
  } else {
    property("Gravity angle", "GravityAngle");
    property("x-acceleration", "AccelerationX");
    property("y-acceleration", "AccelerationY");
    property("Earth gravity", "Gravity");
  }
}

void ComputeStatistics(const TDataModel* ADataModel) {
  // Running totals of one block of elements. The extremes start at the opposite infinities, so the
  // first length replaces both, and a block without edges leaves the merged minimum and maximum as
  // they were.
  struct TPart {
    double Sum = 0.0;
    std::size_t Count = 0;
    double Minimum = std::numeric_limits<double>::infinity();
    double Maximum = -std::numeric_limits<double>::infinity();
  };
  TPart total;
  if (ADataModel) {
    const TSoilElemList& elements = ADataModel->SoilElementList();
    // Each block fills its own part and the second function adds the parts to the total. Sums and
    // counts are merged rather than averages: lengths 1, 2, 3 in one block and 6 in another give
    // 12 / 4 = 3, whereas the mean of the block averages 2 and 6 would be 4.
    ForBlocksInOrder<TPart>(
        "Element sizes", elements.Count(),
        [&](std::int32_t AFrom, std::int32_t ATo, TPart& APart) {
          for (std::int32_t i = AFrom; i < ATo; ++i)
            for (const double length : elements.Items(i)->CreateEdgeLengthsList()) {
              APart.Sum += length;
              ++APart.Count;
              APart.Minimum = std::min(APart.Minimum, length);
              APart.Maximum = std::max(APart.Maximum, length);
            }
        },
        [&](const TPart& APart) {
          total.Sum += APart.Sum;
          total.Count += APart.Count;
          total.Minimum = std::min(total.Minimum, APart.Minimum);
          total.Maximum = std::max(total.Maximum, APart.Maximum);
        });
  }
  TElementSizeStatistics& statistics = Statistics();
  statistics.Average = total.Count > 0 ? total.Sum / static_cast<double>(total.Count) : kNotComputed;
  // A mesh without edges has no extreme sizes (not the empty range "INF" to "-INF").
  statistics.Maximum = total.Count > 0 ? total.Maximum : kNotComputed;
  statistics.Minimum = total.Count > 0 ? total.Minimum : kNotComputed;
}

void AddMeshSection(TTreeNodeInfo& ARoot, TVisualizationProject_Abstract* AProjectManager) {
  const TDataModel* dataModel = AProjectManager ? AProjectManager->GetDataModel() : nullptr;
  const TGenInfo* genInfo = dataModel ? dataModel->GenInfo() : nullptr;
  // Build sets the statistics to NaN first, so this computes them for the project at hand. They
  // have to be ready before the rows below read them; a mesh without edges leaves them NaN, and
  // those rows then carry no unit.
  if (std::isnan(Statistics().Average)) ComputeStatistics(dataModel);
  TTreeNodeInfo& group = AddGroup(ARoot, "Mesh");
  const std::int32_t elements = !dataModel          ? 0
                                : dataModel->Is3D() ? dataModel->SoilElementCount()
                                                    : (genInfo ? genInfo->NrSoilElements() : 0);
  AddRow(group, {T("Nr of soil elements"), Format("%d", {elements})});
  AddRow(group, {T("Nr of nodes"), Format("%d", {genInfo ? genInfo->NrNodes() : 0})});
  const TElementSizeStatistics& statistics = Statistics();
  AddRow(group, {T("Average element size"),
                 QuantityValue(genInfo, statistics.Average, TQuantityType_DataModel::qtdmDistance)});
  AddRow(group, {T("Maximum element size"),
                 QuantityValue(genInfo, statistics.Maximum, TQuantityType_DataModel::qtdmDistance)});
  AddRow(group, {T("Minimum element size"),
                 QuantityValue(genInfo, statistics.Minimum, TQuantityType_DataModel::qtdmDistance)});
}

void AddCommentsSection(TTreeNodeInfo& ARoot, const TProjectInfoFacts& AFacts) {
  TTreeNodeInfo& group = AddGroup(ARoot, "Comments");
  group.AddChild(std::make_unique<TCommentTreeNodeInfo>(std::vector<std::string>{"", AFacts.Comment}));
}

}  // namespace project_info_builder

using namespace project_info_builder;

// --- the general information ---------------------------------------------------------------------

TProjectInfoFacts TProjectInfoFacts::Of(TVisualizationProject_Abstract* AProjectManager) {
  TProjectInfoFacts facts;
  // The program's views hand an adapter over their project manager: the facts are the manager's.
  const TProjectManager* project = dynamic_cast<const TProjectManager*>(AProjectManager);
  // When the cast fails, the object is asked for the manager behind it. If neither gives one, the
  // facts stay empty texts and the trees are still built.
  if (!project && AProjectManager) project = AProjectManager->GetProjectManager();
  if (!project) return facts;
  facts.HomeProjectName = project->HomeProjectName();
  facts.HomeProjectDirectoryName = project->HomeProjectDirectoryName();
  facts.ProjectFileExtension = project->ProjectFileExtension();
  facts.ProjectDirectoryExtension = project->ProjectDirectoryExtension();
  facts.Title = project->Title();
  facts.ProjectTypeName = project->ProjectTypeName();
  facts.Comment = project->Comment();
  facts.Version = project->Version();
  return facts;
}

TProjectRootTreeNodeInfo::TProjectRootTreeNodeInfo(const std::string& ADescription,
                                                   TVisualizationProject_Abstract* AProjectManager)
    : TRootTreeNodeInfo(ADescription, AProjectManager) {
  FColumns = {200, 350};
}

// Columns are added only when the tree has fewer than two, so later calls just set widths. In
// unscaled pixels a client width of 800 gives 200 and 600; with 400 the second column stays at 250
// and the two together, 450, exceed the client area.
void TProjectRootTreeNodeInfo::ResizeColums(TInfoTreeColumns& ATree) {
  if (ATree.ColumnCount() < 2)
    for (int i = 0; i < 2; ++i) ATree.AddColumn();
  const int first = ScaleToScreen(200);
  ATree.SetColumnWidth(0, first);
  ATree.SetColumnWidth(1, std::max(ATree.ClientWidth() - first, ScaleToScreen(250)));
}

TElementSizeStatistics ElementSizeStatistics() { return Statistics(); }

std::unique_ptr<TRootTreeNodeInfo> TProjectInfoBuilder::Build(TVisualizationProject_Abstract* AProjectManager) {
  return Build(AProjectManager, TProjectInfoFacts::Of(AProjectManager));
}

std::unique_ptr<TRootTreeNodeInfo> TProjectInfoBuilder::Build(TVisualizationProject_Abstract* AProjectManager,
                                                              const TProjectInfoFacts& AFacts) {
  // Clears the values of the previous build; without this AddMeshSection would find an average
  // already there and show the old mesh's sizes.
  Statistics() = {kNotComputed, kNotComputed, kNotComputed};
  auto root = std::make_unique<TProjectRootTreeNodeInfo>(T("General information"), AProjectManager);
  AddProjectSection(*root, AFacts);
  AddGeneralSection(*root, AProjectManager, AFacts);
  AddAccelerationSection(*root, AProjectManager);
  AddMeshSection(*root, AProjectManager);
  AddCommentsSection(*root, AFacts);
  return root;
}

std::unique_ptr<TRootTreeNodeInfo> TProjectInfoBuilder::BuildForReport(
    TVisualizationProject_Abstract* AProjectManager) {
  return BuildForReport(AProjectManager, TProjectInfoFacts::Of(AProjectManager));
}

std::unique_ptr<TRootTreeNodeInfo> TProjectInfoBuilder::BuildForReport(TVisualizationProject_Abstract* AProjectManager,
                                                                       const TProjectInfoFacts& AFacts) {
  // Leaves out acceleration and mesh, so it neither needs nor touches the statistics:
  // ElementSizeStatistics afterwards still answers for the last Build.
  auto root = std::make_unique<TProjectRootTreeNodeInfo>(T("General information"), AProjectManager);
  AddProjectSection(*root, AFacts);
  AddGeneralSection(*root, AProjectManager, AFacts);
  AddCommentsSection(*root, AFacts);
  TTreeNodeInfo& software = AddGroup(*root, "QUELTO Software");
  AddRow(software, {T("QUELTO Version"), AFacts.Version});
  return root;
}

// --- the calculation information -----------------------------------------------------------------

namespace calc_info_builder {

TCalcRootTreeNodeInfoNormal::TCalcRootTreeNodeInfoNormal(const std::string& ADescription,
                                                         TVisualizationProject_Abstract* AProjectManager)
    : TRootTreeNodeInfo(ADescription, AProjectManager) {
  FColumns = {200, 125, 75, 125, 75};
}

// Columns 1 to 4 are sized first and column 0 takes what is left, so the order matters. In
// unscaled pixels, with short cells, a client width of 900 leaves 900 - 500 = 400; one of 600
// leaves 100, and column 0 is then raised to 200.
void TCalcRootTreeNodeInfoNormal::ResizeColums(TInfoTreeColumns& ATree) {
  if (ATree.ColumnCount() < 5)
    for (int i = 0; i < 5; ++i) ATree.AddColumn();
  // Each column at least as wide as its cells, so that no label runs into the next column.
  int widths[4] = {ScaleToScreen(150), ScaleToScreen(100), ScaleToScreen(150), ScaleToScreen(100)};
  for (int i = 0; i < 4; ++i) {
    widths[i] = std::max(widths[i], ATree.ContentWidth(i + 1));
    ATree.SetColumnWidth(i + 1, widths[i]);
  }
  ATree.SetColumnWidth(0, std::max({ATree.ClientWidth() - widths[0] - widths[1] - widths[2] - widths[3],
                                    ScaleToScreen(200), ATree.ContentWidth(0)}));
}

}  // namespace calc_info_builder

std::unique_ptr<TRootTreeNodeInfo> TCalcInfoBuilder::Build(TVisualizationProject_Abstract* AProjectManager) {
  auto root =
      std::make_unique<calc_info_builder::TCalcRootTreeNodeInfoNormal>(T("Calculation information"), AProjectManager);
  const TDataModel* dataModel = AProjectManager ? AProjectManager->GetDataModel() : nullptr;
  TCalcInfo* calcInfo = dataModel ? dataModel->CalcInfo() : nullptr;
  // Without a data model or calculation info the root is returned with no groups. Past this point
  // AProjectManager cannot be null, since the data model came from it, which is why the code below
  // uses it without a test.
  if (!dataModel || !calcInfo) return root;
  const TGenInfo* genInfo = dataModel->GenInfo();
  TReached* reached = calcInfo->Reached();
  const auto value = [&](const char* AName) { return PropertyValue(genInfo, reached, AName); };
  const TCalcTypeCode code = calcInfo->CalculationTypeFromPhase();

  TTreeNodeInfo& step = AddGroup(*root, "Step info");
  // Phases are matched by number, not by position in the list. With no match the description stays
  // empty.
  std::string phase;
  if (const TPhaseDataList* phases = AProjectManager->GetPhaseList())
    for (std::int32_t i = 0; i < phases->Count(); ++i)
      if (phases->Items(i)->PhaseNr() == dataModel->PhaseNr()) {
        phase = phases->Items(i)->ParameterStrings().Desc;
        break;
      }
  AddRow(step, {T("Phase"), phase});
  // The step shown; a step of a calculated phase whose file does not say how many steps the phase has gives the
  // number alone; the initial phase's step reads "Initial".
  std::string stepText = T("Initial");
  // The total is never shown below the current step: step 5 with 12 steps gives "5 of 12", step 14
  // gives "14 of 14". With no step count, step 3 of phase 2 gives "3", and step 0 or phase 0 keeps
  // "Initial".
  if (dataModel->NSteps() >= 1)
    stepText = Format(T("%d of %d"), {dataModel->StepNr(), std::max(dataModel->StepNr(), dataModel->NSteps())});
  else if (dataModel->StepNr() > 0 && dataModel->PhaseNr() != 0) stepText = Format("%d", {dataModel->StepNr()});
  AddRow(step, {T("Step"), stepText});
  if (!dataModel->Is3D()) {
    switch (calcInfo->CalcMode2D()) {
      case TCalculationMode::cmClassic: AddRow(step, {T("Calulation mode"), T("Classical mode")}); break;
      case TCalculationMode::cmAdvanced: AddRow(step, {T("Calulation mode"), T("Advanced mode")}); break;
      case TCalculationMode::cmFlow: AddRow(step, {T("Calulation mode"), T("Flow mode")}); break;
      default: break;
    }
  }
  AddRow(step, {T("Step type"), CalcTypeCodeToCaption(code)}, {1});
  if (dataModel->PhaseNr() != 0) AddRow(step, {T("Updated mesh"), calcInfo->UpdatedMesh() ? T("True") : T("False")});
  if (code != 7) {
    switch (calcInfo->SolverType()) {
      case TSolverType::stClassic: AddRow(step, {T("Solver type"), "Classic"}); break;
      case TSolverType::stPardiso: AddRow(step, {T("Solver type"), "Pardiso"}); break;
      case TSolverType::stKelvo: AddRow(step, {T("Solver type"), "Kelvo"}); break;
      default: break;
    }
  }
  AddRow(step, {T("Kernel type"), calcInfo->Is64Bits() ? T("64 bit") : T("32 bit")});
  AddRow(step, {T("Extrapolation factor"), value("Extrapolation")});
  AddRow(step, {T("Relative stiffness"), value("RelativeStiffness")});

  if (calcInfo->HasDesignApproachInfo()) {
    TTreeNodeInfo& design = AddGroup(*root, "Design approach");
    AddRow(design, {T("Index"), Format("%d", {calcInfo->DesignApproachIndex()})});
    AddRow(design, {T("Name"), calcInfo->DesignApproachName()});
  }

  const std::string sigma = "\xCE\xA3";
  TTreeNodeInfo& multipliers = AddGroup(*root, "Multipliers");
  // The five cells follow the five columns: label, symbol and value, then symbol and value of the
  // sum. Soil weight has no first pair, and its two empty cells keep the sum in columns 3 and 4.
  // {1, 3} marks the symbol cells as formatted text.
  AddRow(multipliers, {T("Soil weight"), "", "", sigma + "M_Weight#", value("SumMweight")}, {1, 3});
  AddRow(multipliers, {T("Strength reduction factor"), "M_sf#", value("Msf"), sigma + "M_sf#", value("SumMsf")},
         {1, 3});
  // The increments are read from the calculation info and the end times from the reached values,
  // so the two calls take different objects.
  AddRow(multipliers,
         {T("Time"), T("Increment"), PropertyValue(genInfo, calcInfo, "TimeInterval"), T("End time"), value("Time")});
  if (AProjectManager->GetProjectType() == TProjectType::ptQuelto2DKinetra)
    AddRow(multipliers, {T("Dynamic time"), T("Increment"), PropertyValue(genInfo, calcInfo, "TimeIntervalSeconds"),
                         T("End time"), value("DynamicTime")});

  TTreeNodeInfo& staged = AddGroup(*root, "Staged construction");
  AddRow(staged, {T("Active proportion total area"), "M_Area#", value("MArea"), sigma + "M_Area#", value("SumMarea")},
         {1, 3});
  AddRow(staged, {T("Active proportion of stage"), "M_Stage#", value("Mstage"), sigma + "M_Stage#", value("SumMstage")},
         {1, 3});

  const auto withUnit = [&](const char* AName, TQuantityType_DataModel AType) {
    // The value arrives as text, so NaN is recognised by comparing with what Number writes for it.
    // An empty text, from missing reached values, also goes back without a unit.
    const std::string text = value(AName);
    // A value not held is said without a unit.
    if (text.empty() || text == Number(std::numeric_limits<double>::quiet_NaN())) return text;
    return Format("%s %s", {text, genInfo ? genInfo->QuantityTypeToString(AType) : std::string()});
  };
  TTreeNodeInfo& forces = AddGroup(*root, "Forces");
  AddRow(forces, {"F_X#", withUnit("ForceX", TQuantityType_DataModel::qtdmPointForce)}, {0, 1});
  AddRow(forces, {"F_Y#", withUnit("ForceY", TQuantityType_DataModel::qtdmPointForce)}, {0, 1});
  if (AProjectManager->GetIs3D())
    AddRow(forces, {"F_Z#", withUnit("ForceZ", TQuantityType_DataModel::qtdmPointForce)}, {0, 1});

  TTreeNodeInfo& consolidation = AddGroup(*root, "Consolidation");
  AddRow(consolidation, {T("Realised P_Excess,Max#"), withUnit("Pmax", TQuantityType_DataModel::qtdmStress)}, {0, 1});

  // Accelerations up to 1e-12 count as zero, in either direction, and so does NaN, since its
  // comparison is false. One component above that is enough for the group, which then lists X and
  // Y whatever their size.
  const auto nonZero = [](double AValue) { return std::fabs(AValue) > 1e-12; };
  if (reached && (nonZero(reached->PseudoStaticAccelerationX()) || nonZero(reached->PseudoStaticAccelerationY()) ||
                  nonZero(reached->PseudoStaticAccelerationZ()))) {
    TTreeNodeInfo& pseudo = AddGroup(*root, "Pseudo-static acceleration");
    const TQuantityType_DataModel g = TQuantityType_DataModel::qtdmAccelerationInG;
    AddRow(pseudo, {"X", withUnit("PseudoStaticAccelerationX", g)}, {0, 1});
    AddRow(pseudo, {"Y", withUnit("PseudoStaticAccelerationY", g)}, {0, 1});
    if (dataModel->Is3D()) AddRow(pseudo, {"Z", withUnit("PseudoStaticAccelerationZ", g)}, {0, 1});
  }
  return root;
}

}  // namespace qvx
