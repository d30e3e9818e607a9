/*
 * Writes small project databases with known contents, and box-shaped ones of a chosen size,
 * through the SQLite interface. For the small models, a public function fills a TModelPlan and
 * hands it to WriteModel, which inserts mesh, entities, materials, features, phases and steps in
 * that order, because later rows refer to the ids of earlier ones. Those ids are gathered in a
 * TWrittenProject, which the result writers read back and the caller receives. WriteBoxProject
 * goes its own way: it computes nodes and elements from the box size and streams them through one
 * reused buffer. Each of the two does its inserts inside a single transaction.
 */
#include "tools/sample_project/ProjectDatabaseWriter.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <new>
#include <span>
#include <stdexcept>

#include "runtime/Format.h"
#include "platform/quadrix/ElementTopology.h"
#include "projectdb/FacadeManagedDataOwningStrategies.h"
#include "projectdb/SQLiteApi.h"
#include "tools/sample_project/DatabaseWriting.h"

namespace qvx::sample {

using namespace TProjectDB;

namespace project_database_writer {

// Shortens ToDatabaseId, so that an enumeration value can be passed where the interface takes a
// TDBId.
template <class E>
TDBId Id(E AValue) {
  return ToDatabaseId(AValue);
}

// The structures of a model beside its soil.
struct TModelPlan {
  // Clusters must be numbered 1 or 2. WriteModel makes entities for these two only, so an element
  // of another cluster would end up in no soil entity.
  canonical::TMesh Mesh;
  // The defaults from here on describe a 3D model of second-order tetrahedra. A 2D plan has to
  // replace element type, method, stress components and analysis type together, since the result
  // sizes are computed from them.
  TMeshElementType SoilType = metTetrahedronOrder2;
  TIntegrationMethodType SoilMethod = imtGaussOrder2;
  // Both the number of values written per stress point and the tuple size stored with them.
  int StressComponents = 6;
  TProjectProperties AnalysisType = prAnalysisType3D;
  // The nodes of exactly one plate element, in the node order of PlateType; the entity is stored
  // with an element count of 1.
  std::vector<std::uint64_t> PlateNodes;
  TMeshElementType PlateType = metTriangleOrder2;
  TIntegrationMethodType PlateMethod = imtGaussOrder2;
  // Each node listed here gets a duplicate with the same coordinates, and the pair becomes part of
  // the one interface element.
  std::vector<std::uint64_t> InterfaceNodes;  // the soil side
  TMeshElementType InterfaceType = metTriangleInterfaceOrder2;
  TIntegrationMethodType InterfaceMethod = imtGaussOrder2;
  // For soil node 5 with duplicate 30 the connectivity holds 5, 30 when false and 30, 5 when true.
  bool OtherSideFirst = false;  // pairs of the interface: the duplicate node first
  std::uint64_t LoadNode = 0;
  // Steps are written in this order, while TWrittenProject::Phases is sorted by number.
  std::vector<std::int32_t> ChildPhases;  // numbers, in the order inserted
  struct TBorderLine {
    std::string Name;
    std::vector<std::uint64_t> Connectivity;                                // 3-node lines: the ends, then the middle
    // The cluster number less one indexes the soil entities, so 0 is not allowed here.
    std::vector<std::pair<std::int32_t, TInterconnectivityType>> Clusters;  // cluster (from 1), connection
  };
  std::vector<TBorderLine> BorderLines;
  std::int32_t StepsPerChild = 2;
};

// The displacement of every element node of the entity's elements, by element then node.
std::vector<double> NodalDisplacements(const canonical::TMesh& AMesh, const std::vector<std::uint64_t>& AElements,
                                       double AStep) {
  // A node shared by several elements appears once for each of them, so the tuples line up one to
  // one with the connectivity that ConnectivityOf returns for the same elements.
  std::vector<double> values;
  for (const std::uint64_t e : AElements)
    for (int k = 0; k < AMesh.NodesPerElement; ++k) {
      // Element numbers start at 1 and the connectivity is one flat array: with 6 nodes per
      // element, element 3 begins at index 12.
      const auto node =
          AMesh.Connectivity[(e - 1) * static_cast<std::size_t>(AMesh.NodesPerElement) + static_cast<std::size_t>(k)];
      const canonical::TPoint u = canonical::Displacement(AMesh.Node(node), AStep, AMesh.Dimension);
      values.push_back(u.X);
      values.push_back(u.Y);
      // A tuple has as many values as the mesh has dimensions; callers store that same dimension
      // as the tuple size.
      if (AMesh.Dimension == 3) values.push_back(u.Z);
    }
  return values;
}

// Keeps the order of the elements given and the node order within each. The soil entities are
// stored with this order, so nodal results must be produced in the same one.
std::vector<std::uint64_t> ConnectivityOf(const canonical::TMesh& AMesh, const std::vector<std::uint64_t>& AElements) {
  std::vector<std::uint64_t> data;
  for (const std::uint64_t e : AElements)
    for (int k = 0; k < AMesh.NodesPerElement; ++k)
      data.push_back(
          AMesh.Connectivity[(e - 1) * static_cast<std::size_t>(AMesh.NodesPerElement) + static_cast<std::size_t>(k)]);
  return data;
}

// Writes the results of one step on the soil, plate and interface entities. AProject must already
// hold these entities and SoilElements, with SoilElements[s] belonging to SoilEntities[s]. Most
// values are simple functions of element, node or step number, so a reader's result can be checked
// by computing it again.
void WriteSoilResults(TSQLiteApi& AApi, const TModelPlan& APlan, const TWrittenProject& AProject, TDBId AStep,
                      std::int32_t AStepNumber) {
  const canonical::TMesh& mesh = APlan.Mesh;
  // Points per element follow from type and method, so a plan that changes either gets arrays of
  // the matching length.
  const auto points = static_cast<std::size_t>(quadrix::IntegrationPointCount(APlan.SoilType, APlan.SoilMethod));
  const std::uint64_t dimension = static_cast<std::uint64_t>(mesh.Dimension);
  for (std::size_t s = 0; s < AProject.SoilEntities.size(); ++s) {
    const TDBId entity = AProject.SoilEntities[s];
    const std::vector<std::uint64_t>& elements = AProject.SoilElements[s];
    AApi.InsertMeshEntityResult(AStep, Id(rvDisplacement), Id(crKernel), entity, Id(dlNodal), dimension, Id(diDouble),
                                BytesOf(NodalDisplacements(mesh, elements, AStepNumber)));
    std::vector<float> stresses;
    std::vector<double> pressures;
    for (const std::uint64_t e : elements)
      for (std::size_t p = 0; p < points; ++p) {
        // Values run by element, then stress point, then component. The points of one element
        // share the same stresses, because canonical::Stress gets no point number.
        for (int c = 0; c < APlan.StressComponents; ++c)
          stresses.push_back(static_cast<float>(canonical::Stress(e, c)));
        // Pressure depends on the element only: every point of element 3 gets -13.
        pressures.push_back(-10.0 - static_cast<double>(e));
      }
    AApi.InsertMeshEntityResult(AStep, Id(rvEffectiveStress), Id(crKernel), entity, Id(dlStressPoint),
                                static_cast<std::uint64_t>(APlan.StressComponents), Id(diFloat), BytesOf(stresses));
    AApi.InsertMeshEntityResult(AStep, Id(rvActivePorePressure), Id(crKernel), entity, Id(dlStressPoint), 1,
                                Id(diDouble), BytesOf(pressures));
    std::vector<std::uint64_t> clusters;
    // Clusters is indexed from 0 while element numbers start at 1.
    for (const std::uint64_t e : elements) clusters.push_back(static_cast<std::uint64_t>(mesh.Clusters[e - 1]));
    AApi.InsertMeshEntityResult(AStep, Id(rvClusterInfo), Id(crKernel), entity, Id(dlElement), 1, Id(diUnsignedInt64),
                                BytesOf(clusters));
    // One value for the whole entity, growing with the step: step 3 stores 1.5.
    AApi.InsertMeshEntityResult(AStep, Id(rvVolumeChange), Id(crKernel), entity, Id(dlMeshEntity), 1, Id(diDouble),
                                OneValueBytes(0.5 * AStepNumber));
    // Unique nodal: one tuple per distinct node, ascending.
    std::vector<bool> used(mesh.NodeCount() + 1, false);
    // The flags are indexed by node number directly, which is why the array has one entry more
    // than there are nodes; entry 0 stays unused.
    for (const std::uint64_t n : ConnectivityOf(mesh, elements)) used[n] = true;
    std::vector<double> unique;
    // Walking the node numbers upwards drops repeats and gives the ascending order. If the entity
    // uses nodes 2, 5 and 9, the second tuple belongs to node 5.
    for (std::uint64_t n = 1; n <= mesh.NodeCount(); ++n)
      if (used[n]) {
        const canonical::TPoint u = canonical::Displacement(mesh.Node(n), AStepNumber, mesh.Dimension);
        unique.push_back(u.X);
        unique.push_back(u.Y);
        if (mesh.Dimension == 3) unique.push_back(u.Z);
      }
    AApi.InsertMeshEntityResult(AStep, Id(rvPhaseDisplacement), Id(crKernel), entity, Id(dlUniqueNodal), dimension,
                                Id(diDouble), BytesOf(unique));
  }
  // One triple per plate node: step number, node number, zero. A value read back thus tells which
  // step and which node it came from.
  std::vector<double> forces;
  for (const std::uint64_t n : APlan.PlateNodes) {
    forces.push_back(AStepNumber);
    forces.push_back(static_cast<double>(n));
    forces.push_back(0.0);
  }
  AApi.InsertMeshEntityResult(AStep, Id(rvForces), Id(crKernel), AProject.PlateEntity, Id(dlNodal), 3, Id(diDouble),
                              BytesOf(forces));
  // The interface's shear stresses, a value of its own for every component of every stress point.
  const auto interfacePoints =
      static_cast<std::size_t>(quadrix::IntegrationPointCount(APlan.InterfaceType, APlan.InterfaceMethod));
  // These values depend on point and component but not on the step, so each step stores the same
  // block. The interface has one element, so its points are the whole list.
  std::vector<double> shear;
  for (std::size_t p = 0; p < interfacePoints; ++p)
    for (int c = 0; c < mesh.Dimension; ++c) shear.push_back(InterfaceShearStress(p, c));
  AApi.InsertMeshEntityResult(AStep, Id(rvShearStress), Id(crKernel), AProject.InterfaceEntity, Id(dlStressPoint),
                              dimension, Id(diDouble), BytesOf(shear));
}

// Writes the results that belong to a step as a whole and not to a mesh entity. ADimension must be
// at least 2, because the reaction force sets its second component.
void WriteGlobalResults(TSQLiteApi& AApi, TDBId AStep, std::int32_t AStepNumber, int ADimension) {
  // Covers single doubles only; vectors and values stored as singles are inserted directly below.
  auto scalar = [&](TResultVariable AVariable, double AValue) {
    AApi.InsertMeshlessResult(1, Id(crKernel), AStep, Id(AVariable), Id(diDouble), OneValueBytes(AValue));
  };
  scalar(rvTime, 0.1 * AStepNumber);
  scalar(rvSumMStage, 1.0);
  scalar(rvSumMSF, 1.0);
  scalar(rvTimeIncrement, 0.1);
  scalar(rvNumberIterations, 2.0 + AStepNumber);
  // The f suffix matters: the bytes have to be those of a float, to agree with the diFloat stored
  // beside them.
  AApi.InsertMeshlessResult(1, Id(crKernel), AStep, Id(rvTotalWeightMultiplier), Id(diFloat), OneValueBytes(1.0f));
  // Three values with a tuple size of 1, so this result is a list and not a vector of three
  // components.
  AApi.InsertMeshlessResult(1, Id(crKernel), AStep, Id(rvGlobalResidualError), Id(diDouble),
                            BytesOf(std::vector<double>{0.01, 0.005, 0.001}));
  std::vector<double> reaction(static_cast<std::size_t>(ADimension), 0.0);
  // Only the second component is set: step 3 of a 2D model stores 0 and -300.
  reaction[1] = -100.0 * AStepNumber;
  AApi.InsertMeshlessResult(static_cast<std::uint64_t>(ADimension), Id(crKernel), AStep,
                            Id(rvTotalDisplacementReactionForce), Id(diDouble), BytesOf(reaction));
  // The first step also holds a vector stored as singles and a relative stiffness.
  if (AStepNumber == 1) {
    AApi.InsertMeshlessResult(2, Id(crKernel), AStep, Id(rvPseudoAcceleration), Id(diFloat),
                              BytesOf(std::vector<float>{1.5f, 2.25f}));
    scalar(rvCSP, 0.75);
  }
}

// Inserts a whole model and returns the ids of what it wrote. The plan must have its plate nodes,
// interface nodes and load node filled in, as they have no usable defaults. The order of the
// sections is fixed by their references: entities need the mesh and component types, features need
// entities, phase states need features and phases, and results need steps.
TWrittenProject WriteModel(const std::string& AFileName, TModelPlan APlan) {
  TDatabaseFileWriter writer(AFileName);
  TSQLiteApi& api = writer.Api();
  TWrittenProject out;
  out.Mesh = APlan.Mesh;
  const canonical::TMesh& mesh = APlan.Mesh;
  api.BeginTransaction();

  out.Project = api.InsertProject(CanonicalProjectGuid);
  out.NullMaterial = api.GetNullMaterialId(out.Project);
  WriteProjectProperties(api, out.Project, APlan.AnalysisType);

  // Nodes: the soil's, then a duplicate of every interface node for its other side.
  std::vector<double> coordinates = mesh.Coordinates();
  // Collects the connectivity of the interface as pairs of a soil node and its duplicate.
  std::vector<std::uint64_t> interfaceData;
  std::uint64_t nodeCount = mesh.NodeCount();
  for (const std::uint64_t n : APlan.InterfaceNodes) {
    const canonical::TPoint& p = mesh.Node(n);
    coordinates.push_back(p.X);
    coordinates.push_back(p.Y);
    if (mesh.Dimension == 3) coordinates.push_back(p.Z);
    // Numbers continue after the soil's nodes. With 25 soil nodes and three interface nodes the
    // duplicates are 26, 27 and 28, which matches the positions at which their coordinates were
    // just appended.
    const std::uint64_t duplicate = ++nodeCount;
    if (APlan.OtherSideFirst) interfaceData.insert(interfaceData.end(), {duplicate, n});
    else interfaceData.insert(interfaceData.end(), {n, duplicate});
  }
  // Counts the duplicates too, so it is larger than out.Mesh.NodeCount() whenever there is an
  // interface; out.Mesh keeps the soil's nodes only.
  out.DatabaseNodeCount = nodeCount;
  out.MeshId = api.InsertMesh(mesh.Dimension, nodeCount, out.Project, coordinates);

  out.SoilComponentType = api.InsertMeshComponentType("Soil", Id(APlan.SoilType), Id(APlan.SoilMethod));
  const TDBId plateType = api.InsertMeshComponentType("Plate", Id(APlan.PlateType), Id(APlan.PlateMethod));
  const TDBId interfaceType =
      api.InsertMeshComponentType("Interface", Id(APlan.InterfaceType), Id(APlan.InterfaceMethod));
  const TDBId nodeType = api.InsertMeshComponentType("Node", Id(metNodeOrder0), Id(imtNoIntegration));

  // Soil: one entity per cluster.
  for (std::int32_t cluster = 1; cluster <= 2; ++cluster) {
    std::vector<std::uint64_t> elements;
    // Scanning upwards keeps the element numbers of each entity ascending, and the connectivity
    // and results of that entity follow this order.
    for (std::uint64_t e = 1; e <= mesh.ElementCount(); ++e)
      if (mesh.Clusters[e - 1] == cluster) elements.push_back(e);
    out.SoilEntities.push_back(api.InsertMeshEntity(Format("Soil_%d", {cluster}), Id(crMesher), out.MeshId,
                                                    out.SoilComponentType, elements.size(), Id(appFullElement),
                                                    ConnectivityOf(mesh, elements)));
    // Must be pushed once per soil entity, as WriteSoilResults pairs the two lists by index.
    out.SoilElements.push_back(elements);
  }
  // Models without border lines get no line component type at all.
  if (!APlan.BorderLines.empty()) {
    const TDBId lineType = api.InsertMeshComponentType("Line", Id(metLineOrder2), Id(imtGaussOrder2));
    for (const TModelPlan::TBorderLine& line : APlan.BorderLines) {
      // Each line has three nodes, so nine numbers make three elements.
      const TDBId entity = api.InsertMeshEntity(line.Name, Id(crMesher), out.MeshId, lineType,
                                                line.Connectivity.size() / 3, Id(appFullElement), line.Connectivity);
      for (const auto& [cluster, connection] : line.Clusters)
        api.InsertMeshEntityInterconnectivity(entity, out.SoilEntities[static_cast<std::size_t>(cluster - 1)],
                                              Id(connection));
      out.BorderLineEntities.push_back(entity);
    }
  }
  out.PlateEntity =
      api.InsertMeshEntity("Plate_1", Id(crMesher), out.MeshId, plateType, 1, Id(appFullElement), APlan.PlateNodes);
  out.InterfaceEntity = api.InsertMeshEntity("Interface_1", Id(crMesher), out.MeshId, interfaceType, 1,
                                             Id(appFullElement), interfaceData);
  out.LoadEntity = api.InsertMeshEntity("PointLoad_1", Id(crMesher), out.MeshId, nodeType, 1, Id(appFullElement),
                                        std::vector<std::uint64_t>{APlan.LoadNode});
  // The data is a single 0 and cannot be a node number, since nodes count from 1. What the partial
  // entity refers to is given by the icIsPartOf link to the first soil entity, inserted next.
  out.PartialEntity = api.InsertMeshEntity("Soil_1 element 1", Id(crInput), out.MeshId, out.SoilComponentType, 1,
                                           Id(appPartialElement), std::vector<std::uint64_t>{0});
  api.InsertMeshEntityInterconnectivity(out.PartialEntity, out.SoilEntities[0], Id(icIsPartOf));
  api.InsertMeshEntityInterconnectivity(out.InterfaceEntity, out.SoilEntities[0], Id(icInterfaceTo));
  out.CurvePoint = api.CreateCurvePoint("Point A", 0, 0, Id(appPartialNodal), out.SoilEntities[0], Id(crInput));
  // An entity without elements. It is kept out of SoilEntities, so no results are written for it.
  out.EmptyEntity =
      api.InsertMeshEntity("Empty", Id(crMesher), out.MeshId, out.SoilComponentType, 0, Id(appFullElement), {});

  // Materials.
  const TGUID none{};
  for (int cluster = 1; cluster <= 2; ++cluster) {
    // The GUIDs get indices 21 and 22. The phase states below name the soils' materials by these
    // same indices, so the two places must change together.
    const TDBId material = api.InsertMaterial(out.Project, cluster == 1 ? "Sand" : "Clay", CanonicalGuid(20 + cluster));
    const auto index = static_cast<std::uint64_t>(cluster);
    // The index is held as 64 bits to agree with the diUnsignedInt64 it is stored under. The bytes
    // are copied into a buffer owned by value, which lives until the end of this pass.
    TDataOwningStrategy_OwnedUntyped value(sizeof(index), false);
    std::memcpy(value.Data(), &index, sizeof(index));
    api.InsertOrReplaceMaterialParameterData(material, Id(mptLGC_MaterialIndex), Id(diUnsignedInt64), &value);
    out.Materials.push_back(material);
  }
  // Index 23 is the one the plate's phase states use.
  out.Materials.push_back(api.InsertMaterial(out.Project, "Plate material", CanonicalGuid(23)));
  // A chain of two derived materials, Sand to child to grandchild. They are returned in members of
  // their own and are not part of out.Materials.
  out.ChildMaterial = api.InsertChildMaterial("Sand (drained)", CanonicalGuid(24), out.Materials[0]);
  out.GrandchildMaterial = api.InsertChildMaterial("Sand (drained, dense)", CanonicalGuid(25), out.ChildMaterial);

  // Features.
  for (std::size_t s = 0; s < out.SoilEntities.size(); ++s)
    out.SoilFeatures.push_back(api.InsertStagedUserFeature(Format("Soil_%d", {static_cast<int>(s + 1)}),
                                                           CanonicalGuid(static_cast<int>(s + 1)), out.SoilEntities[s],
                                                           Id(mstSoil)));
  // Feature GUIDs use the low indices: soils 1 and 2, plate 3, interface 4, load 5. Materials
  // start at 21, so the two ranges stay apart.
  out.PlateFeature = api.InsertStagedUserFeature("Plate_1", CanonicalGuid(3), out.PlateEntity, Id(mstPlate));
  out.InterfaceFeature =
      api.InsertStagedUserFeature("Interface_1", CanonicalGuid(4), out.InterfaceEntity, Id(mstInterface));
  // Both load features share name, GUID and entity, and differ only in their database ids.
  for (int k = 0; k < 2; ++k)
    out.LoadFeatures.push_back(
        api.InsertStagedUserFeature("PointLoad_1", CanonicalGuid(5), out.LoadEntity, Id(mstLoad)));
  // The thickness, then a child given before its parent.
  const TDBId thickness = api.InsertSUFGlobalParameter(Id(ptInterfaceThickness), Id(crInput), out.InterfaceFeature,
                                                       Id(dlMeshEntity), 1, Id(diDouble), OneValueBytes(0.1), NullDBId);
  // The parent is the outward normal inserted next, whose id is not known yet. If the thickness
  // has id 7, this row gets 8 and the normal 9, hence thickness + 2. This holds only while ids are
  // handed out consecutively and nothing is inserted into the table between these three rows.
  api.InsertSUFGlobalParameter(Id(ptIsPositiveDirection), Id(crInput), out.InterfaceFeature, Id(dlMeshEntity), 1,
                               Id(diBoolean), OneValueBytes<std::uint8_t>(1), thickness + 2);
  api.InsertSUFGlobalParameter(Id(ptOutwardNormal), Id(crInput), out.InterfaceFeature, Id(dlMeshEntity), 3,
                               Id(diDouble), BytesOf(std::vector<double>{0.0, 1.0, 0.0}), NullDBId);

  // Phases: the root, then the children in the order given, auxiliary phases on the first two numbers.
  out.RootPhase = api.InsertPhase(0, "Initial phase", out.Project, NullDBId);
  // Keeps the order of insertion, which the steps follow further down.
  std::vector<std::pair<std::int32_t, TDBId>> children;
  for (const std::int32_t number : APlan.ChildPhases)
    children.emplace_back(number, api.InsertPhase(number, Format("Phase_%d", {number}), out.Project, out.RootPhase));
  // Pairs compare by phase number first. Numbers given as 3, 1, 2 leave children in that order and
  // give out.Phases as 1, 2, 3, so Phases[0] is the phase with the lowest number.
  std::vector<std::pair<std::int32_t, TDBId>> sorted = children;
  std::sort(sorted.begin(), sorted.end());
  for (const auto& [number, id] : sorted) out.Phases.push_back(id);
  // Auxiliary phases need a child to belong to: with one child there is a preview phase only, with
  // none neither is written.
  if (!out.Phases.empty()) out.PreviewPhase = api.InsertAuxiliaryPhase(out.Phases[0], Id(phtPreview));
  if (out.Phases.size() > 1)
    out.InitialConditionPhase = api.InsertAuxiliaryPhase(out.Phases[1], Id(phtInitialCondition));

  // Phase parameters of the root: water level with its points, deformation data with its reset flag.
  const TDBId waterLevel =
      api.InsertPhaseParameter(out.RootPhase, Id(ppGlobalWaterLevelData), Id(crInput), NullDBId, NullDBId, {});
  // Refers to the water level row as its parent, which therefore has to be inserted first. The
  // seven values are a leading 2 and then two triples, one per point.
  api.InsertPhaseParameter(out.RootPhase, Id(ppWaterLevelPoints), Id(crInput), waterLevel, Id(diDouble),
                           BytesOf(std::vector<double>{2, 0, 0.5, 0, 2, 0.5, 0}));
  const TDBId deformation =
      api.InsertPhaseParameter(out.RootPhase, Id(ppDeformationCalculationData), Id(crInput), NullDBId, NullDBId, {});
  api.InsertPhaseParameter(out.RootPhase, Id(ppResetDisplacementToZero), Id(crInput), deformation, Id(diBoolean),
                           OneValueBytes<std::uint8_t>(1));
  // Set by hand to the number of InsertPhaseParameter calls above; it has to follow when one is
  // added or removed.
  out.PhaseParameterCount = 4;

  // Phase states of every feature in every main phase.
  std::vector<TDBId> mainPhases{out.RootPhase};
  // The preview and initial condition phases are left out, so they get no phase states of their
  // own.
  mainPhases.insert(mainPhases.end(), out.Phases.begin(), out.Phases.end());
  for (const TDBId phase : mainPhases) {
    // Soil feature s takes the material with index 21 + s, which is Sand for the first and Clay
    // for the second.
    for (std::size_t s = 0; s < out.SoilFeatures.size(); ++s)
      api.InsertStagedUserFeaturePhaseState(phase, out.SoilFeatures[s], true, CanonicalGuid(21 + static_cast<int>(s)));
    // The flag is false for the plate in the root phase and true in each child, so the plate is
    // the one feature here whose state changes between phases.
    api.InsertStagedUserFeaturePhaseState(phase, out.PlateFeature, phase != out.RootPhase, CanonicalGuid(23));
    const TDBId state = api.InsertStagedUserFeaturePhaseState(phase, out.InterfaceFeature, true, none);
    // The child with the lowest number gives the interface a thickness of 0.2, against the 0.1 of
    // the global parameter; other phases have no value of their own.
    if (!out.Phases.empty() && phase == out.Phases[0])
      api.InsertSUFPhaseParameter(Id(ptInterfaceThickness), Id(crKernel), state, Id(dlMeshEntity), 1, Id(diDouble),
                                  OneValueBytes(0.2), NullDBId);
    for (const TDBId load : out.LoadFeatures) api.InsertStagedUserFeaturePhaseState(phase, load, true, none);
  }

  // Steps with results: one in the root, StepsPerChild in each child (in insertion order), one per auxiliary phase.
  std::int32_t number = 0;
  // Step numbers run on through the whole project and do not restart per phase. For children 3, 1,
  // 2 with two steps each, the root has step 1, phase 3 steps 2 and 3, phase 1 steps 4 and 5,
  // phase 2 steps 6 and 7, the preview phase 8 and the initial condition phase 9.
  auto step = [&](TDBId APhase) {
    ++number;
    const TDBId id = api.InsertStep(APhase, number);
    out.Steps.push_back(id);
    out.StepNumbers.push_back(number);
    WriteSoilResults(api, APlan, out, id, number);
    WriteGlobalResults(api, id, number, mesh.Dimension);
  };
  step(out.RootPhase);
  // Uses children and not out.Phases, so that step numbers follow insertion order.
  for (const auto& [childNumber, id] : children)
    for (std::int32_t k = 0; k < APlan.StepsPerChild; ++k) step(id);
  if (out.PreviewPhase != NullDBId) step(out.PreviewPhase);
  if (out.InitialConditionPhase != NullDBId) step(out.InitialConditionPhase);

  api.EndTransaction();
  return out;
}

}  // namespace project_database_writer

using namespace project_database_writer;

// Derives a GUID from the project's by replacing its last two bytes. Only the low eight bits of
// the index are kept, so indices must stay within 0 to 255 to be distinct: 256 would give the same
// GUID as 0.
TGUID CanonicalGuid(int AIndex) {
  TGUID guid = StringToGUID(CanonicalProjectGuid);
  guid.D4[7] = static_cast<std::uint8_t>(AIndex);
  guid.D4[6] = 0x10;
  return guid;
}

// Spreads the feature number over three bytes, which leaves room for far more features than
// CanonicalGuid does. Feature 300 stores 0, 1 and 0x2C. Numbers from 2^24 on would repeat earlier
// GUIDs.
TGUID BoxStructureGuid(int AFeature) {
  TGUID guid = StringToGUID(CanonicalProjectGuid);
  guid.D4[4] = 0x20;
  guid.D4[5] = static_cast<std::uint8_t>(AFeature >> 16);
  guid.D4[6] = static_cast<std::uint8_t>(AFeature >> 8);
  guid.D4[7] = static_cast<std::uint8_t>(AFeature);
  return guid;
}

// A 2D plane-strain strip with three child phases given out of numerical order. With two steps per
// child and both auxiliary phases it holds nine steps.
TWrittenProject WriteTriangleStripProject(const std::string& AFileName, std::int32_t ATriangles) {
  TModelPlan plan;
  plan.Mesh = canonical::TriangleStrip(ATriangles);
  plan.SoilType = metTriangleOrder2;
  plan.SoilMethod = imtGaussOrder2;
  plan.StressComponents = 4;
  plan.AnalysisType = prAnalysisTypePlaneStrain;
  // The plate along the top edge of the first cell; the interface under it.
  const auto top = [&](std::int32_t i) { return canonical::TriangleStripNode(ATriangles, i, 2); };
  // Second-order lines list both ends first and the middle last, hence 0, 2, 1. The interface uses
  // the same nodes, so its pairs come in this order too.
  plan.PlateNodes = {top(0), top(2), top(1)};
  plan.PlateType = metLineOrder2;
  plan.PlateMethod = imtGaussOrder2;
  plan.InterfaceNodes = {top(0), top(2), top(1)};
  plan.InterfaceType = metLineInterfaceOrder2;
  plan.InterfaceMethod = imtNewtonCotesOrder2;
  plan.OtherSideFirst = true;
  // The column is twice the triangle count halved and rounded up: 8 triangles give column 8, and 5
  // triangles give column 6.
  plan.LoadNode = top(2 * ((ATriangles + 1) / 2));
  plan.ChildPhases = {3, 1, 2};
  plan.StepsPerChild = 2;
  return WriteModel(AFileName, std::move(plan));
}

// The 3D model: element types, methods and stress components stay at the defaults of TModelPlan.
// Plate and interface both lie on the face shared by the two tetrahedra. One child with one step
// gives three steps in all: root, child and preview phase.
TWrittenProject WriteTwoTetrahedraProject(const std::string& AFileName) {
  TModelPlan plan;
  plan.Mesh = canonical::TwoTetrahedra();
  const auto face = canonical::TwoTetrahedraSharedFace();
  plan.PlateNodes.assign(face.begin(), face.end());
  plan.InterfaceNodes.assign(face.begin(), face.end());
  plan.LoadNode = 5;
  plan.ChildPhases = {1};
  plan.StepsPerChild = 1;
  return WriteModel(AFileName, std::move(plan));
}

// A 2D model in which cluster 2 fills a hole in cluster 1. It is the plan here that uses border
// lines, which tie the outlines of the clusters to their soil entities.
TWrittenProject WriteClusterWithHoleProject(const std::string& AFileName) {
  TModelPlan plan;
  plan.Mesh = canonical::ClusterWithHole();
  plan.SoilType = metTriangleOrder2;
  plan.SoilMethod = imtGaussOrder2;
  plan.StressComponents = 4;
  plan.AnalysisType = prAnalysisTypePlaneStrain;
  const auto node = [](std::int32_t i, std::int32_t j) { return canonical::ClusterWithHoleNode(i, j); };
  plan.PlateNodes = {node(0, 2), node(2, 2), node(1, 2)};
  plan.PlateType = metLineOrder2;
  plan.PlateMethod = imtGaussOrder2;
  plan.InterfaceNodes = plan.PlateNodes;
  plan.InterfaceType = metLineInterfaceOrder2;
  plan.InterfaceMethod = imtNewtonCotesOrder2;
  plan.LoadNode = node(6, 6);
  plan.ChildPhases = {1};
  plan.StepsPerChild = 1;
  // 3-node lines from corner to corner of a path on the grid of half cells.
  const auto lines = [&](std::initializer_list<std::array<std::int32_t, 2>> ACorners) {
    // Collects three node numbers per line. The path from {0, 0} to {6, 0} gives columns 0, 2, 1,
    // then 2, 4, 3, then 4, 6, 5.
    std::vector<std::uint64_t> connectivity;
    const std::array<std::int32_t, 2>* previous = nullptr;
    for (const auto& corner : ACorners) {
      if (previous) {
        std::array<std::int32_t, 2> p = *previous;
        // The direction of travel as -1, 0 or 1 along each axis, so one loop serves horizontal and
        // vertical stretches both ways.
        const std::int32_t dx = corner[0] > p[0] ? 1 : corner[0] < p[0] ? -1 : 0;
        const std::int32_t dy = corner[1] > p[1] ? 1 : corner[1] < p[1] ? -1 : 0;
        // Each pass moves two half cells, the length of one line. The loop ends only by landing
        // exactly on the corner, so corners must lie an even number of half cells apart, along an
        // axis or a true diagonal.
        while (p != corner) {
          connectivity.insert(connectivity.end(),
                              {node(p[0], p[1]), node(p[0] + 2 * dx, p[1] + 2 * dy), node(p[0] + dx, p[1] + dy)});
          p = {p[0] + 2 * dx, p[1] + 2 * dy};
        }
      }
      // Points into the initializer list, whose elements live until the call is over, and not to a
      // copy local to the loop.
      previous = &corner;
    }
    return connectivity;
  };
  // Side of the line on which cluster 1 lies, for use in the table below.
  const std::pair<std::int32_t, TInterconnectivityType> outward{1, icOutwardFaceOf}, inward{1, icInwardFaceOf};
  plan.BorderLines = {
      {"Line_1", lines({{0, 0}, {6, 0}}), {outward}},
      {"Line_2", lines({{6, 0}, {6, 6}}), {outward}},
      {"Line_3", lines({{0, 6}, {6, 6}}), {inward}},
      {"Line_4", lines({{0, 6}, {0, 0}}), {outward}},
      {"Polyline_5#0", lines({{2, 2}, {4, 2}, {4, 4}}), {{2, icOutwardFaceOf}, inward}},
      {"polyline_5#1", lines({{4, 4}, {2, 4}, {2, 2}}), {{2, icOutwardFaceOf}, inward}},
  };
  return WriteModel(AFileName, std::move(plan));
}

namespace project_database_writer {

// The structure features of TBoxProjectOptions, in the root phase.
void WriteBoxStructureFeatures(TSQLiteApi& AApi, const TWrittenProject& AOut, const canonical::TBoxSize& ASize,
                               const TBoxProjectOptions& AOptions) {
  // Returns before any insert, so a box without structures has no line, anchor or triangle
  // component types either.
  if (AOptions.StructureFeatures <= 0) return;
  // Nodes lie at cell corners and midway between them, so 2 cells give 5 nodes in a direction.
  const std::uint64_t gx = 2ull * ASize.NX + 1, gy = 2ull * ASize.NY + 1;
  // Numbers start at 1 and run along x first, then y, then z, which has to agree with
  // canonical::BoxNode. For one cell each way, gx and gy are 3 and node(2, 0, 2) is 1 + 2 + 3 * (0
  // + 3 * 2) = 21.
  const auto node = [&](std::uint64_t AX, std::uint64_t AY, std::uint64_t AZ) { return 1 + AX + gx * (AY + gy * AZ); };
  // Line elements walk the grid lines along x at even y and z, triangles the cells of the even planes of z.
  const std::uint64_t cellsX = static_cast<std::uint64_t>(ASize.NX), cellsY = static_cast<std::uint64_t>(ASize.NY);
  // Grid lines along x: one for each pair of even y and even z, so one cell in y and one in z give
  // 4.
  const std::uint64_t rows = (cellsY + 1) * (static_cast<std::uint64_t>(ASize.NZ) + 1);
  const std::uint64_t planes = static_cast<std::uint64_t>(ASize.NZ) + 1;
  // The counters run on across features, so the next feature continues where the last one stopped.
  std::uint64_t lines = 0, triangles = 0;
  const auto addLine = [&](std::vector<std::uint64_t>& ANodes, bool AWithMiddle) {
    const std::uint64_t cx = lines % cellsX, row = lines / cellsX % rows;
    ++lines;
    const std::uint64_t y = 2 * (row % (cellsY + 1)), z = 2 * (row / (cellsY + 1));
    ANodes.insert(ANodes.end(), {node(2 * cx, y, z), node(2 * cx + 2, y, z)});
    if (AWithMiddle) ANodes.push_back(node(2 * cx + 1, y, z));
  };
  const auto addTriangle = [&](std::vector<std::uint64_t>& ANodes) {
    // One triangle per cell, going through x, then y, then the planes of z, and wrapping to the
    // first plane after the last.
    const std::uint64_t cx = triangles % cellsX, cy = triangles / cellsX % cellsY;
    const std::uint64_t z = 2 * (triangles / (cellsX * cellsY) % planes);
    ++triangles;
    const std::uint64_t x = 2 * cx, y = 2 * cy;
    // The three corners come first, then the middles of sides 1-2, 2-3 and 3-1.
    ANodes.insert(ANodes.end(), {node(x, y, z), node(x + 2, y, z), node(x, y + 2, z), node(x + 1, y, z),
                                 node(x + 1, y + 1, z), node(x, y + 1, z)});
  };
  const TDBId lineType = AApi.InsertMeshComponentType("Line", Id(metLineOrder2), Id(imtNone));
  const TDBId anchorType = AApi.InsertMeshComponentType("Anchor", Id(metLineOrder1), Id(imtNone));
  const TDBId triangleType = AApi.InsertMeshComponentType("Triangle", Id(metTriangleOrder2), Id(imtNone));
  // ElementsPerStructureFeature must not be negative, as the conversion to unsigned would turn it
  // into a huge count.
  const auto elements = static_cast<std::uint64_t>(AOptions.ElementsPerStructureFeature);
  const auto phaseParameter = [&](TDBId AState, TSUFParameterType AType, TDataInterpretation AInterpretation,
                                  std::span<const std::uint8_t> AData) {
    AApi.InsertSUFPhaseParameter(Id(AType), Id(crInput), AState, Id(dlMeshEntity), 1, Id(AInterpretation), AData,
                                 NullDBId);
  };
  std::vector<std::uint64_t> nodes;
  for (std::int32_t f = 0; f < AOptions.StructureFeatures; ++f) {
    nodes.clear();
    // Features take five kinds in turn: well, drain, plate, anchor, load. Feature 7 is of kind 2,
    // a plate.
    const int kind = f % 5;
    TDBId type = lineType;
    TMeshStructureType structure = mstWell;
    // The switch is the body of the loop, so its breaks leave only the switch and the next element
    // follows.
    for (std::uint64_t e = 0; e < elements; ++e) switch (kind) {
        case 1:
        case 2: addTriangle(nodes); break;
        case 3: addLine(nodes, false); break;
        default: addLine(nodes, true); break;
      }
    if (kind == 1) structure = mstDrain;
    if (kind == 2) structure = mstPlate;
    if (kind == 3) structure = mstNodeToNodeAnchor;
    if (kind == 4) structure = mstLoad;
    // The type has to match the nodes appended above: six per triangle, two per anchor, three per
    // other line. Otherwise the element count would not fit the connectivity.
    if (kind == 1 || kind == 2) type = triangleType;
    if (kind == 3) type = anchorType;
    const std::string name = Format("Structure_%d", {f + 1});
    const TDBId entity =
        AApi.InsertMeshEntity(name, Id(crMesher), AOut.MeshId, type, elements, Id(appFullElement), nodes);
    const TDBId feature = AApi.InsertStagedUserFeature(name, BoxStructureGuid(f), entity, Id(structure));
    // The load grows with the feature number, so loads can be told apart: feature 4 has -5 along
    // z, feature 9 has -10.
    if (kind == 4)
      AApi.InsertSUFGlobalParameter(Id(ptLoadValues), Id(crInput), feature, Id(dlMeshEntity), 3, Id(diDouble),
                                    BytesOf(std::vector<double>{0, 0, -1.0 - f}), NullDBId);
    const TDBId state = AApi.InsertStagedUserFeaturePhaseState(AOut.RootPhase, feature, true, TGUID{});
    // Adds the phase values that depend on the kind; plates and loads have none. Discharge and
    // prestress force vary with the feature number: feature 3 gets a force of 103.
    switch (kind) {
      case 0:
        phaseParameter(state, ptDischarge, diDouble, OneValueBytes(1e-3 * (f + 1)));
        phaseParameter(state, ptMinimumHead, diDouble, OneValueBytes(2.0));
        break;
      case 1:
        // The value is itself an id of another enumeration, so it is stored as 64 bits and marked
        // as a table id instead of a number.
        phaseParameter(state, ptDrainBehavior, diStagedUserFeatureParameterTableID,
                       OneValueBytes<std::uint64_t>(Id(ptNormalDrainBehavior)));
        phaseParameter(state, ptHead, diDouble, OneValueBytes(4.5));
        break;
      case 3:
        phaseParameter(state, ptAdjustPrestress, diBoolean, OneValueBytes<std::uint8_t>(1));
        phaseParameter(state, ptPrestressForce, diDouble, OneValueBytes(100.0 + f));
        break;
      default: break;
    }
  }
}

}  // namespace project_database_writer

// Writes a box with one soil, one phase and a chosen number of steps and structures. Nodes and
// elements are computed on the fly, so out.Mesh gets only its dimension and callers have to use
// ASize for the geometry.
TWrittenProject WriteBoxProject(const std::string& AFileName, const canonical::TBoxSize& ASize,
                                const TBoxProjectOptions& AOptions) {
  TDatabaseFileWriter writer(AFileName);
  TSQLiteApi& api = writer.Api();
  TWrittenProject out;
  out.Mesh.Dimension = 3;
  const std::uint64_t nodes = ASize.NodeCount(), elements = ASize.ElementCount();
  out.DatabaseNodeCount = nodes;
  // One buffer for every BLOB, one after the other.
  TBlobScratch scratch;
  api.BeginTransaction();
  out.Project = api.InsertProject(CanonicalProjectGuid);
  out.NullMaterial = api.GetNullMaterialId(out.Project);
  WriteProjectProperties(api, out.Project, prAnalysisType3D);
  {
    // The pointer moves while the values are written, so the insert asks the scratch buffer for
    // its span from the start. The buffer is reused by the next Get, which means each array must
    // be inserted before another one is begun.
    double* xyz = scratch.Get<double>(nodes * 3);
    for (std::uint64_t n = 1; n <= nodes; ++n) {
      const canonical::TPoint p = canonical::BoxNode(ASize, n);
      *xyz++ = p.X;
      *xyz++ = p.Y;
      *xyz++ = p.Z;
    }
    out.MeshId = api.InsertMesh(3, nodes, out.Project, scratch.Span<double>(nodes * 3));
  }
  out.SoilComponentType = api.InsertMeshComponentType("Soil", Id(metTetrahedronOrder2), Id(imtGaussOrder2));
  {
    // Ten nodes for each second-order tetrahedron, in the order BoxElementNodes gives them.
    std::uint64_t* numbers = scratch.Get<std::uint64_t>(elements * 10);
    for (std::uint64_t e = 1; e <= elements; ++e)
      for (const std::uint64_t n : canonical::BoxElementNodes(ASize, e)) *numbers++ = n;
    out.SoilEntities.push_back(api.InsertMeshEntity("Soil_1", Id(crMesher), out.MeshId, out.SoilComponentType, elements,
                                                    Id(appFullElement), scratch.Span<std::uint64_t>(elements * 10)));
  }
  out.Materials.push_back(api.InsertMaterial(out.Project, "Sand", CanonicalGuid(21)));
  out.SoilFeatures.push_back(api.InsertStagedUserFeature("Soil_1", CanonicalGuid(1), out.SoilEntities[0], Id(mstSoil)));
  out.RootPhase = api.InsertPhase(0, "Initial phase", out.Project, NullDBId);
  const TDBId soilState =
      api.InsertStagedUserFeaturePhaseState(out.RootPhase, out.SoilFeatures[0], true, CanonicalGuid(21));
  // Every soil of a phase has a water condition.
  api.InsertSUFPhaseParameter(Id(ptWaterCondition), Id(crInput), soilState, Id(dlMeshEntity), 1,
                              Id(diStagedUserFeatureParameterTableID),
                              OneValueBytes<std::uint64_t>(Id(ptSaturatedWaterCondition)), NullDBId);
  // Needs the mesh id and the root phase in out, so it cannot move further up.
  WriteBoxStructureFeatures(api, out, ASize, AOptions);
  const TDBId soil = out.SoilEntities[0];
  // All steps go into the root phase, numbered from 1; with Steps at 0 the database has no
  // results.
  for (std::int32_t number = 1; number <= AOptions.Steps; ++number) {
    const TDBId step = api.InsertStep(out.RootPhase, number);
    out.Steps.push_back(step);
    out.StepNumbers.push_back(number);
    const bool unique = AOptions.DisplacementLayout == dlUniqueNodal;
    // The unique layout has one tuple per node, and any other is written as one per element node:
    // 100 elements give 1000 tuples. The chosen layout is stored with the result, so this count
    // has to agree with it.
    const std::uint64_t tuples = unique ? nodes : elements * 10;
    double* u = scratch.Get<double>(tuples * 3);
    // Advances u through its reference capture, so the order of the calls is the order of the
    // tuples.
    auto put = [&](std::uint64_t ANode) {
      const canonical::TPoint d = canonical::Displacement(canonical::BoxNode(ASize, ANode), number);
      *u++ = d.X;
      *u++ = d.Y;
      *u++ = d.Z;
    };
    if (unique)
      for (std::uint64_t n = 1; n <= nodes; ++n) put(n);
    else
      for (std::uint64_t e = 1; e <= elements; ++e)
        for (const std::uint64_t n : canonical::BoxElementNodes(ASize, e)) put(n);
    api.InsertMeshEntityResult(step, Id(rvDisplacement), Id(crKernel), soil, Id(AOptions.DisplacementLayout), 3,
                               Id(diDouble), scratch.Bytes(tuples * 3 * sizeof(double)));
    // Takes over the buffer of the displacements, which have been inserted by now. There are 4
    // stress points of 6 components, or 24 floats, per element, in line with the Gauss method
    // given to the soil component type.
    float* stress = scratch.Get<float>(elements * 4 * 6);
    for (std::uint64_t e = 1; e <= elements; ++e)
      for (int p = 0; p < 4; ++p)
        for (int c = 0; c < 6; ++c) *stress++ = static_cast<float>(canonical::Stress(e, c));
    api.InsertMeshEntityResult(step, Id(rvEffectiveStress), Id(crKernel), soil, Id(dlStressPoint), 6, Id(diFloat),
                               scratch.Bytes(elements * 4 * 6 * sizeof(float)));
  }
  api.EndTransaction();
  return out;
}

}  // namespace qvx::sample
