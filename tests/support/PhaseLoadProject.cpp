/*
 * Builds the feature plan that the phase load tests write to a database, loads its phases into a
 * data model and turns the result into text. The plan merges two smaller plans, and since features
 * refer to each other by position, the order in which they are appended is part of its contract
 * with the position functions. A project object writes or opens the database, then loads the mesh
 * once in its constructor. Phases are loaded afterwards into that same model, so successive loads
 * share its state. The description reads the model back in a fixed order, which lets two loads be
 * compared as strings.
 */
#include "tests/support/PhaseLoadProject.h"

#include <stdexcept>
#include <vector>

#include "runtime/Enum.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "loaders/BaseLoader.h"
#include "loaders/PhaseLoaderData.h"
#include "loaders/resultfiles/DataLoaderServices.h"
#include "model/BoundaryConditions.h"
#include "model/CalcInfo.h"
#include "model/GenInfo.h"
#include "model/SystemOfUnits_DataModel.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/RigidBodyInfo.h"
#include "model/datamodel/SafetyData.h"
#include "model/datamodel/StructureAddedMass.h"
#include "model/datamodel/StructureAnchor.h"
#include "model/datamodel/StructureConnection.h"
#include "model/datamodel/StructureDrain.h"
#include "model/datamodel/StructureFootData.h"
#include "model/datamodel/StructureWell.h"
#include "platform/os/Guid.h"
#include "projectdb/FMOMesh.h"
#include "projectdb/ProjectDBFacade.h"
#include "tests/support/CanonicalGeometry.h"
#include "tests/support/PhaseDatabaseWriter.h"
#include "tests/support/ProjectDatabaseWriter.h"

namespace qvx::test {

using namespace TProjectDB;

namespace phase_load_project {

// Positions of the appended features of PhaseFeaturePlan: its soils are merged into this plan's.
constexpr int FirstAppended = plRotationFixity + 1;
// Serves both as the lowest feature the position function accepts and as the start of the copying
// loop in PhaseLoadProjectPlan; the two must agree or the computed positions shift.
constexpr int FirstAppendedFeature = pfWells;

// The global water level of a plane phase: a parent and its points, appended.
void AddGlobalWaterLevel(std::vector<TPhaseParameterSpec>& AParameters, std::vector<double> AValues) {
  // The size before the first push is the index the parent is about to get, and the child names
  // its parent by that index. Taken after the push it would be one too high.
  const int parent = static_cast<int>(AParameters.size());
  AParameters.push_back({ppGlobalWaterLevelData, crInput, -1, diNone, {}});
  // The values are stored as they come, three per point and with no check of the count: {0, 1, 0,
  // 2, 1.5, 0, 9} becomes seven doubles, two points and one left over.
  AParameters.push_back({ppWaterLevelPoints, crInput, parent, diDouble, BytesOf(AValues)});
}

// A plastic calculation of at most ASteps steps with the tolerated error.
void AddCalculationSettings(std::vector<TPhaseParameterSpec>& AParameters, std::int32_t ASteps, double ATolerance) {
  // Same index rule as for the water level: nothing may be appended to AParameters between this
  // line and the pushes below.
  const int parent = static_cast<int>(AParameters.size());
  for (TPhaseParameterSpec& parameter :
       ParentWithTypeChild(ppDeformationCalculationData, ppDeformationCalculationType, ppPlasticCalculation, parent))
    AParameters.push_back(std::move(parameter));
  // The cast expects a step count that is not negative; -1 would turn into a huge unsigned number.
  AParameters.push_back(UnsignedParameter(ppMaximumNumberOfSteps, static_cast<std::uint64_t>(ASteps), crInput, parent));
  AParameters.push_back(DoubleParameter(ppToleratedError, ATolerance, crInput, parent));
}

// Numbers written through this one function have the same format throughout, so texts of two loads
// differ only as far as FloatToStr tells the values apart.
std::string Number(double AValue) { return FloatToStr(AValue); }

std::string Point(const TQvxPointRec& APoint) {
  return "(" + Number(APoint.X) + " " + Number(APoint.Y) + " " + Number(APoint.Z) + ")";
}

// Each number brings its own leading space, so an empty list yields an empty string and the
// caller's label stands alone on its line.
std::string Numbers(const TQvxIntegerList& AList) {
  std::string text;
  for (std::int32_t i = 0; i < AList.Count(); ++i) text += " " + std::to_string(AList[i]);
  return text;
}

std::string Points(TNodeList& ANodes) {
  std::string text;
  for (std::int32_t i = 0; i < ANodes.Count(); ++i) text += " " + Point(ANodes[i].Coord());
  return text;
}

template <class T>
std::string Axes(const TAxesValues<T>& AValues) {
  std::string text;
  for (std::int32_t i = 0; i < AValues.Count(); ++i) text += " " + Number(static_cast<double>(AValues[i]));
  return text;
}

// The stored values of a force record other than zero, by kind.
std::string ForceValues(const TStructureForces& AForces) {
  // The node number is written even if no value follows, so a record holding nothing but zeros
  // still shows up, as " [7]" for node 7.
  std::string text = " [" + std::to_string(AForces.NodeID());
  for (std::size_t k = 0; k < TStructureForces::ResultCount; ++k) {
    const auto kind = static_cast<TStructureForcesResultType>(k);
    // Zeros are left out to keep the lines short, so a stored zero and a value not set to anything
    // else read the same. A NaN differs from 0.0 and is therefore printed.
    if (const double value = AForces.GetResult(kind); value != 0.0)
      text += " " + std::string(EnumName(kind)) + "=" + Number(value);
  }
  for (std::size_t k = 0; k < TStructureForces::ResultVectorCount; ++k) {
    const auto kind = static_cast<TStructureForcesResultTypeVector>(k);
    // One component other than zero is enough to print the whole vector, so (0, 2, 0) appears with
    // its zeros.
    if (const TQvxPointRec value = AForces.GetResultVector(kind); value.X != 0.0 || value.Y != 0.0 || value.Z != 0.0)
      text += " " + std::string(EnumName(kind)) + "=" + Point(value);
  }
  return text + "]";
}

// Writes the values common to all structures first, then what the object's class adds. The casts
// are tried one after another, not as alternatives, so an object that matches two of the types
// gets both parts.
std::string DescribeStructure(const TStructure& AStructure) {
  std::string text = AStructure.ClassName() + " " + std::to_string(AStructure.ID()) + " chain " +
                     std::to_string(AStructure.ChainNo()) + "." + std::to_string(AStructure.LocalNumber()) + " " +
                     GUIDToString(AStructure.NDM_GUID()) + (AStructure.Enabled() ? " on" : " off") + " material " +
                     std::to_string(AStructure.MaterialID()) + " nodes";
  for (std::int32_t i = 0; i < AStructure.Nodes().Count(); ++i) {
    const TNode node = AStructure.Nodes()[i];
    // An empty node keeps its place as "-", so the nodes after it can still be matched by
    // position.
    text += " " + (node ? std::to_string(node.ID()) : std::string("-"));
  }
  text += " prestress " + Number(AStructure.PreStress()) + " length " + Number(AStructure.AnchorLength());
  if (const auto* well = dynamic_cast<const TStructureWell*>(&AStructure))
    text += " discharge " + Number(well->QWell());
  if (const auto* head = dynamic_cast<const TDischargeValues*>(&AStructure)) text += " head " + Number(head->Head());
  if (const auto* mass = dynamic_cast<const TStructureAddedMass*>(&AStructure))
    text += " levels " + Number(mass->PositiveWBL()) + " " + Number(mass->NegativeWBL());
  if (const auto* anchor = dynamic_cast<const TStructureFixedAnchor*>(&AStructure))
    text += " anchor " + Number(anchor->Length()) + " " + Number(anchor->Angle());
  if (const auto* connection = dynamic_cast<const TStructureConnection*>(&AStructure))
    for (std::int32_t i = 0; i < connection->ConnectionNodePairs().Count(); ++i) {
      // A connection may lack a part on either side, which is written as "-" in place of the class
      // name.
      const TConnectionNodePair& pair = *connection->ConnectionNodePairs().Items(i);
      text += " pair " + std::to_string(pair.ReferenceNode.ID()) + "-" + std::to_string(pair.CustomNode.ID()) +
              " parts " + (pair.ReferencePart ? pair.ReferencePart->ClassName() : "-") + "/" +
              (pair.CustomPart ? pair.CustomPart->ClassName() : "-") + " translations" + Axes(pair.TranslationFreedom) +
              " rotations" + Axes(pair.RotationFreedom) + " stiffness" + Axes(pair.RotationStiffness) + " moments" +
              Axes(pair.RotationMaximalMoment);
    }
  for (std::int32_t i = 0; i < AStructure.Forces().Count(); ++i) text += ForceValues(*AStructure.Forces().Items(i));
  return text;
}

}  // namespace phase_load_project

using namespace phase_load_project;

// Shifts a feature by the distance between the two plans: pfWells gives plRotationFixity + 1, the
// feature after it plRotationFixity + 2. Features before pfWells are the soils, which have no
// appended copy, so asking for one throws.
int PhaseLoadProjectPosition(PhaseFeature AFeature) {
  if (AFeature < FirstAppendedFeature) throw std::invalid_argument("the soils of the plans are merged");
  return FirstAppended + (AFeature - FirstAppendedFeature);
}

// Holds as long as pfFixedAnchorChain is the last feature taken over from the hydraulic plan,
// because the beam is appended directly after it. A feature added behind that one must be
// reflected here.
int PhaseLoadProjectEmbeddedBeam() { return PhaseLoadProjectPosition(pfFixedAnchorChain) + 1; }

// Starts from PhaseLoadFeaturePlan, whose features keep their positions so that references to them
// stay valid, and appends the rest behind them. Phase parameters and project properties are then
// built anew.
TFeatureDatabasePlan PhaseLoadProjectPlan(std::int32_t ADimension) {
  const bool is3D = ADimension == 3;
  TFeatureDatabasePlan plan = PhaseLoadFeaturePlan(ADimension);
  const TFeatureDatabasePlan hydraulic = PhaseFeaturePlan(ADimension);

  // The soils: water conditions of the hydraulic plan, activity and materials of this one.
  std::vector<TFeaturePhaseStateSpec>& soil1 = plan.Features[plSoil1].PhaseStates;
  soil1 = hydraulic.Features[pfSoil1].PhaseStates;
  // Both soil references point into plan.Features and may dangle once a feature is appended below,
  // so the changes to the soils have to be finished before that.
  std::vector<TFeaturePhaseStateSpec>& soil2 = plan.Features[plSoil2].PhaseStates;
  soil2 = hydraulic.Features[pfSoil2].PhaseStates;
  soil2[0].Enabled = false;
  // Phase 1 gets the water conditions of phase 0, while its enabled flag remains the one copied
  // from the hydraulic plan. With phase 0 switched off above, soil 2 differs between the phases by
  // activity and not by water.
  soil2[1].Parameters = soil2[0].Parameters;
  // In 3D the reversed connection of phase 1 (a plate referring to a beam) makes no connection: it keeps its sides.
  if (is3D)
    plan.Features[plConnection].PhaseStates[1].Parameters = plan.Features[plConnection].PhaseStates[0].Parameters;
  // As the input program writes them, features that exist in both phases have a state in each (but the loads
  // and the rigid bodies, which phase 1 does without); materials stay.
  for (const int structure : {plStructureA, plStructureB})
    plan.Features[structure].PhaseStates.push_back({1, plan.Features[structure].PhaseStates[0].Enabled, {}});
  // Each entry names a feature, a phase and a material: {plSoil2, 1, 1} gives soil 2 material 1 in
  // phase 1.
  plan.MaterialStates.insert(plan.MaterialStates.end(), {{plSoil1, 1, 0}, {plSoil2, 1, 1}, {plStructureA, 1, 2}});
  // PhaseLoadProjectPosition is right only if the plan holds exactly plRotationFixity + 1 features
  // when this loop starts and each pass appends one, in order.
  for (std::size_t p = FirstAppendedFeature; p < hydraulic.Features.size(); ++p) {
    TFeatureSpec feature = hydraulic.Features[p];
    if (p == pfAddedMass || p == pfInactiveAddedMass)
      feature.PhaseStates.push_back({1, true, feature.PhaseStates[0].Parameters});
    // Counting from the position in the hydraulic plan gives each appended feature an index of its
    // own among them: p = 6 becomes 206.
    feature.GuidIndex = 200 + static_cast<int>(p);
    plan.Features.push_back(std::move(feature));
  }
  if (is3D) {
    const canonical::TMesh mesh = canonical::TwoTetrahedra();
    // The third node is looked up in the mesh's connectivity, so it follows the canonical mesh if
    // its numbering changes.
    TFeatureSpec beam{"Embedded beam", mstEmbeddedBeam, metLineOrder2, {2, 3, mesh.Connectivity[5]}};
    beam.EmbeddingReferences = {plSoil2, 0};
    beam.PhaseStates = {{0, true, {}}, {1, true, {}}};
    // Has to come after the loop, since PhaseLoadProjectEmbeddedBeam expects the beam at the end.
    plan.Features.push_back(std::move(beam));
  }

  // Drops the parameters that came with the base plan; otherwise the settings added below would
  // stand beside them.
  plan.PhaseParameters.clear();
  // Phase 1 keeps the parameters of the hydraulic plan's first later phase, and phase 2 starts
  // empty. The at() throws if the hydraulic plan has no later phase.
  plan.LaterPhases = {hydraulic.LaterPhases.at(0), {}};
  // These pointers reach into plan.LaterPhases, so that vector must have its final size before
  // they are taken. The phases' own parameter lists may still grow.
  std::vector<TPhaseParameterSpec>* phases[] = {&plan.PhaseParameters, &plan.LaterPhases[0], &plan.LaterPhases[1]};
  for (int phase = 0; phase < 3; ++phase)
    AddCalculationSettings(*phases[phase], PhaseLoadProjectMaxSteps[phase], PhaseLoadProjectTolerance[phase]);
  // Runs after the calculation settings so that the water level ends up last among each phase's
  // parameters.
  if (!is3D) {
    AddGlobalWaterLevel(*phases[0], {0, 1, 0, 2, 1.5, 0, 9});
    AddGlobalWaterLevel(*phases[1], {0, 2, 0, 1, 2.5, 0, 3, 2, 0});
    AddGlobalWaterLevel(*phases[2], {5, 5, 0});
  }
  plan.ProjectProperties = GeneralProjectProperties(PhaseLoadProjectGravity, PhaseLoadProjectWaterWeight,
                                                    is3D ? prAnalysisType3D : prAnalysisTypePlaneStrain);
  return plan;
}

// The database is written while the arguments of the private constructor are evaluated, so the
// file is complete before that constructor opens it.
TPhaseLoadProject::TPhaseLoadProject(const std::string& AFileName, const TFeatureDatabasePlan& APlan)
    : TPhaseLoadProject(WriteFeatureDatabase(AFileName, APlan), AFileName, APlan.Dimension) {}

TPhaseLoadProject::TPhaseLoadProject(const std::string& AFileName, std::int32_t ADimension)
    : TPhaseLoadProject(TWrittenFeatureDatabase{}, AFileName, ADimension) {}

// Members are set up in the order of their declaration and destroyed in reverse, so the model goes
// before the facade it was loaded from.
TPhaseLoadProject::TPhaseLoadProject(TWrittenFeatureDatabase AWritten, const std::string& AFileName,
                                     std::int32_t ADimension)
    : FWritten(std::move(AWritten)),
      FFacade(OpenDatabaseReadOnly(AFileName)),
      FModel(std::make_unique<TDataModel>(nullptr, GetDefaultStorageSystemOfUnits(), nullptr)) {
  // The dimension is set before the mesh is loaded, so the loader meets a model that already knows
  // it.
  FModel->SetIs3D(ADimension == 3);
  // The project's tree is read in the mesh load's read transaction, as the step data loader reads it.
  const TProjectDBReadTransaction transaction(*FFacade);
  const std::vector<TFMOMesh*> meshes = FFacade->EnumerateMeshesOfProject(FFacade->GetProject()).ToArray();
  // Must precede front(), which is undefined on an empty vector. Of several meshes the first is
  // taken.
  if (meshes.empty()) throw Exception("The project contains no mesh");
  TDataLoaderServices::NDMDataLoaders()->LoadMesh(*FFacade, *meshes.front(), *FModel);
  // Needs the structures of the mesh, hence after LoadMesh; DescribePhaseLoad later reads the
  // lists by type.
  FModel->FillStructureTypeList();
}

// Defined here because the header only declares the model and facade classes, and the unique
// pointers need the complete types to delete them.
TPhaseLoadProject::~TPhaseLoadProject() = default;

// Runs the loaders in a fixed order around one data record: set up, filled by the phase load, then
// used to finish the model. An exception leaves the model with the new phase number and whatever
// was loaded up to then, and the finishing step is skipped.
void TPhaseLoadProject::LoadPhase(std::int32_t APhase) {
  // Comes first, as the loader data is initialised from the model.
  FModel->SetPhaseNr(APhase);
  const std::shared_ptr<INDMDataLoaders> loaders = TDataLoaderServices::NDMDataLoaders();
  TPhaseLoaderData data;
  TDataLoaderHelper::InitializePhaseLoaderData(data, *FModel, FFacade.get());
  loaders->LoadPhaseData(data, *FFacade);
  loaders->LoadProjectProperties(*FFacade, *FModel->GenInfo());
  TDataLoaderHelper::DoAfterLoadingPhaseData(data, *FModel);
}

// The order of types, lists and labels is fixed by the code, and the lines for node lists appear
// even when empty, so a missing entry shows as a changed line and does not shift the meaning of
// others.
std::string DescribePhaseLoad(TDataModel& AModel) {
  std::string text;
  const auto line = [&text](const std::string& ALine) { text += ALine + "\n"; };
  for (std::size_t t = 0; t < EnumCount<TStructureType>(); ++t) {
    const auto type = static_cast<TStructureType>(t);
    const TStructureList& list = AModel.GetStructureTypeList(type);
    // Counts the type in the list of all structures as a check on the list by type; a structure
    // present in only one of them makes the two numbers differ.
    std::int32_t inAll = 0;
    for (std::int32_t i = 0; i < AModel.StructureList().Count(); ++i)
      inAll += AModel.StructureList().Items(i)->StructureType() == type ? 1 : 0;
    // Skips a type only if both counts are zero, so a type with an empty list but three structures
    // in all still gives "0 listed, 3 in all".
    if (list.Count() == 0 && inAll == 0) continue;
    line(std::string(EnumName(type)) + ": " + std::to_string(list.Count()) + " listed, " + std::to_string(inAll) +
         " in all");
    for (std::int32_t i = 0; i < list.Count(); ++i) line("  " + DescribeStructure(*list.Items(i)));
  }
  for (std::int32_t i = 0; i < AModel.Clusters().Count(); ++i) {
    TCluster& cluster = *AModel.Clusters().Items(i);
    line("cluster " + std::to_string(cluster.ID()) + (cluster.IsDry() ? " dry" : " wet") +
         (cluster.IsActive() ? " active" : " inactive") + " material " + std::to_string(cluster.SoilMatNo()) + " line" +
         Points(cluster.PhreaticLine()));
  }
  TBoundaryConditions& conditions = AModel.BoundaryConditions();
  line("closed" + Numbers(conditions.ClosedNodes()));
  line("seepage" + Numbers(conditions.SeepageNodes()));
  line("head" + Numbers(conditions.HeadNodes()));
  line("fixations x" + Numbers(AModel.FixationsX()) + " y" + Numbers(AModel.FixationsY()) + " z" +
       Numbers(AModel.FixationsZ()));
  line("phreatic line" + Points(AModel.IPhreaticLine()));
  const TSafetyData& safety = AModel.SafetyData();
  // Clusters and chains are added whether or not the data is initialised, so leftovers after "no
  // safety" would be visible.
  std::string reduced = safety.IsInitialized() ? "safety" : "no safety";
  for (const TCluster* cluster : safety.GetSoilClusters()) reduced += " cluster " + std::to_string(cluster->ID());
  for (const auto& [type, chain] : safety.GetStructureChains())
    reduced += " " + std::string(EnumName(type)) + " chain " + std::to_string(chain);
  line(reduced);
  line("rotation fixities" + Numbers(AModel.RotFix()));
  for (std::int32_t i = 0; i < AModel.RigidBodyInfo().Configurations().Count(); ++i) {
    const TRigidBodyConfiguration& body = *AModel.RigidBodyInfo().Configurations().Items(i);
    line("rigid body at " + Point(body.ReferencePosition()) + " conditions " +
         std::string(EnumName(body.TranslationConditionX())) + " " +
         std::string(EnumName(body.TranslationConditionY())) + " " +
         std::string(EnumName(body.TranslationConditionZ())) + " " + std::string(EnumName(body.RotationConditionX())) +
         " " + std::string(EnumName(body.RotationConditionY())) + " " +
         std::string(EnumName(body.RotationConditionZ())) + " force " + Point(body.Force()) + " displacement " +
         Point(body.Displacement()) + " moment " + Point(body.Moment()) + " rotation " + Point(body.Rotation()));
  }
  const TCalcInfo& info = *AModel.CalcInfo();
  line("calculation " + std::string(EnumName(info.CalculationType())) + " steps " +
       std::to_string(info.MaxStepCount()) + " tolerance " + Number(info.TolError()) + " relaxation " +
       Number(info.RelaxationFactor()) + " sub-steps " + std::to_string(info.SubStepCount()));
  const TStructureFootDataList& feet = AModel.ResultData()->EmbeddedPileFootDataList();
  // Without embedded pile feet this writes no line at all, unlike the node lists above.
  for (std::int32_t i = 0; i < feet.Count(); ++i)
    line("foot of chain " + std::to_string(feet.Items(i)->ChainNo()) + " at node " +
         std::to_string(feet.Items(i)->NodeNo()));
  const TGenInfo& general = *AModel.GenInfo();
  line("gravity " + Number(general.Gravity()) + " water " + Number(general.WWater()) + " analysis " +
       std::string(EnumName(general.AnalysisType())) + (general.Axisymmetric() ? " axisymmetric" : ""));
  return text;
}

}  // namespace qvx::test
