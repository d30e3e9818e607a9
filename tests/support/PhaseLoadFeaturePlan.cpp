/*
 * Builds one feature plan in a 2D or a 3D form, so that the same tests can run on both. Extra
 * nodes are appended to the coordinates of a base mesh, and the features refer to them through
 * PhaseLoadNode. The positions in the feature list carry meaning: the PhaseLoadFeature values
 * index the list, and the connection names its structures by GUIDs derived from those positions.
 * Nodes, features and enum values therefore have to change together.
 */
#include "tests/support/PhaseLoadFeaturePlan.h"

#include "platform/os/Guid.h"
#include "tests/support/CanonicalGeometry.h"
#include "tests/support/ProjectDatabaseWriter.h"

namespace qvx::test {

using namespace TProjectDB;

namespace phase_load_feature_plan {

// Only 3 selects the tetrahedra; any other dimension gives the triangle strip.
canonical::TMesh BaseMesh(std::int32_t ADimension) {
  return ADimension == 3 ? canonical::TwoTetrahedra() : canonical::TriangleStrip(2);
}

// Coordinates of the extra nodes, one row of the dimension's values per node.
std::vector<std::vector<double>> ExtraNodes(std::int32_t ADimension) {
  // Both branches make 16 nodes, so k1 to k16 exist in either dimension. The order is what gives a
  // node its number, so a node inserted in the middle renumbers all that follow.
  std::vector<std::vector<double>> nodes;
  if (ADimension == 3) {
    // Corners come before mid-side nodes: k4, k5, k6 are the triangle's corners and k7, k8, k9 the
    // middles of 4-5, 5-6 and 6-4. k1, k2, k3 lie on k4, k5, k7, which puts the beam on the
    // plate's edge.
    nodes = {{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (int k = 10; k <= 16; ++k) nodes.push_back({k - 7.0, 5, 0});
  } else {
    // k4 to k6 repeat the places of k1 to k3, which makes the two plates coincide.
    nodes = {{0, 0}, {2, 0}, {1, 0}, {0, 0}, {2, 0}, {1, 0}};
    for (int k = 7; k <= 16; ++k) nodes.push_back({k - 7.0, -1});
  }
  // Away from the soil elements.
  for (auto& node : nodes) node[0] += 10.0;
  return nodes;
}

// The whole list is one component, so three values give component size 3. The size is read before
// the move, since the moved vector may already be empty when the other arguments are evaluated.
TFeatureParameterSpec Doubles(TSUFParameterType AType, std::vector<double> AValues, TDataLayout ALayout) {
  const std::uint64_t size = AValues.size();
  return DoubleFeatureParameter(AType, std::move(AValues), size, ALayout);
}

}  // namespace phase_load_feature_plan

using namespace phase_load_feature_plan;

// Extra nodes follow the base mesh and AExtra counts from 1: with n base nodes, k1 is node n + 1.
std::int32_t PhaseLoadNode(std::int32_t ADimension, std::int32_t AExtra) {
  return static_cast<std::int32_t>(BaseMesh(ADimension).Nodes.size()) + AExtra;
}

// Stores each type as its 64-bit database id. AComponentSize is how many of them belong to one
// item and isn't checked against the list: 8 conditions with size 2 describe four nodes.
TFeatureParameterSpec TypesFeatureParameter(TSUFParameterType AType, const std::vector<TSUFParameterType>& AValues,
                                            std::uint64_t AComponentSize, TDataLayout ALayout) {
  std::vector<std::uint64_t> ids;
  for (const TSUFParameterType value : AValues) ids.push_back(ToDatabaseId(value));
  return {AType, ALayout, AComponentSize, diStagedUserFeatureParameterTableID, BytesOf(ids)};
}

// The component size is the number of bytes in the text; no terminating zero is stored.
TFeatureParameterSpec TextFeatureParameter(TSUFParameterType AType, const std::string& AText) {
  return {AType, dlMeshEntity, AText.size(), diCharacter, std::vector<std::uint8_t>(AText.begin(), AText.end())};
}

TFeatureDatabasePlan PhaseLoadFeaturePlan(std::int32_t ADimension) {
  const bool is3D = ADimension == 3;
  const canonical::TMesh mesh = BaseMesh(ADimension);
  const auto k = [ADimension](std::int32_t AExtra) {
    return static_cast<std::uint64_t>(PhaseLoadNode(ADimension, AExtra));
  };
  TFeatureDatabasePlan plan;
  plan.Dimension = ADimension;
  plan.Coordinates = mesh.Coordinates();
  // Appended in order after the base coordinates, which is what PhaseLoadNode counts on.
  for (const auto& node : ExtraNodes(ADimension))
    plan.Coordinates.insert(plan.Coordinates.end(), node.begin(), node.end());
  // Adds the phase after the root, to which state(1, ...) refers.
  plan.LaterPhases.push_back({});

  const std::size_t perElement = is3D ? 10 : 6;
  // The connectivity holds two elements back to back; the first 6 or 10 entries are soil 1 and the
  // rest soil 2.
  const std::vector<std::uint64_t> soil1(mesh.Connectivity.begin(), mesh.Connectivity.begin() + perElement);
  const std::vector<std::uint64_t> soil2(mesh.Connectivity.begin() + perElement, mesh.Connectivity.end());
  const TMeshElementType soilType = is3D ? metTetrahedronOrder2 : metTriangleOrder2;

  // Fixity conditions and values per node (x, y[, z]).
  const TSUFParameterType P = ptPrescribedType, F = ptFixedType, R = ptFreeType;
  std::vector<TSUFParameterType> conditions;
  std::vector<double> values;
  if (is3D) {
    // One row of three per node, in the node order of the "Fixity" feature (k9, k7, k8, k10): k7
    // has P, P, F with the values 0, 0, 7. Values other than zero also stand beside fixed and free
    // directions, so a reader that took a value without looking at its condition would give a
    // different result.
    conditions = {P, F, R, P, P, F, R, R, R, F, P, P};
    values = {0.01, 5, 0, 0, 0, 7, 1, 1, 1, 4, -0.02, 0.03};
  } else {
    conditions = {P, F, P, P, R, R, F, P};
    values = {0.01, 5, 0, 0, 1, 1, 4, -0.02};
  }
  const auto d = static_cast<std::uint64_t>(ADimension);
  const std::vector<TFeatureParameterSpec> fixity = {
      TypesFeatureParameter(ptPrescribedCondition, conditions, d, dlElement),
      DoubleFeatureParameter(ptPrescribedValue, values, d, dlElement)};
  const std::vector<TFeatureParameterSpec> secondFixity = {
      TypesFeatureParameter(ptPrescribedCondition, std::vector<TSUFParameterType>(d, F), d, dlElement),
      DoubleFeatureParameter(ptPrescribedValue, std::vector<double>(d, 0.0), d, dlElement)};

  // The reference and connected entries must stay first and second, because the reversed copy
  // swaps them by position.
  std::vector<TFeatureParameterSpec> connection = {
      TextFeatureParameter(ptReferenceFeature, GUIDToString(CanonicalGuid(100 + plStructureA))),
      TextFeatureParameter(ptConnectedFeature, GUIDToString(CanonicalGuid(100 + plStructureB))),
      TypesFeatureParameter(ptTranslationalConstraintType, {ptRigidConstraint, ptNoConstraint, ptElasticConstraint}, 3),
      TypesFeatureParameter(ptRotationalConstraintType, {ptElastoplasticConstraint, ptRigidConstraint, ptNoConstraint},
                            3)};
  if (!is3D) {
    connection.push_back(Doubles(ptRotationalStiffness, {1500}, dlMeshEntity));
    connection.push_back(Doubles(ptPlasticMoment, {250}, dlMeshEntity));
  }
  std::vector<TFeatureParameterSpec> reversed = connection;
  // Only the types change places; the GUID texts stay. The entry naming structure B thus becomes
  // the reference and the one naming A the connected feature.
  std::swap(reversed[0].Type, reversed[1].Type);

  const auto state = [](int APhase, std::vector<TFeatureParameterSpec> AParameters = {}, bool AEnabled = true) {
    return TFeaturePhaseStateSpec{APhase, AEnabled, std::move(AParameters)};
  };
  // Overwrites the phase states and integration method of ASpec, so setting them in the braces of
  // a feature has no effect.
  const auto feature = [](TFeatureSpec ASpec, std::vector<TFeaturePhaseStateSpec> AStates,
                          TIntegrationMethodType AMethod = imtNone) {
    ASpec.PhaseStates = std::move(AStates);
    ASpec.IntegrationMethod = AMethod;
    return ASpec;
  };
  const std::vector<std::uint64_t> structureA{k(1), k(2), k(3)};
  const std::vector<std::uint64_t> structureB = is3D ? std::vector<std::uint64_t>{k(4), k(5), k(6), k(7), k(8), k(9)}
                                                     : std::vector<std::uint64_t>{k(4), k(5), k(6)};
  // Nodes alternate between structure A and structure B in coincident pairs. The last pair is k3
  // with B's middle node on that line: k6 in 2D, but k7 in 3D, where k6 is the far corner.
  const std::vector<std::uint64_t> interfaceNodes =
      is3D ? std::vector<std::uint64_t>{k(1), k(4), k(2), k(5), k(3), k(7)}
           : std::vector<std::uint64_t>{k(1), k(4), k(2), k(5), k(3), k(6)};

  std::vector<TFeatureParameterSpec> rigidBody = {
      Doubles(ptRigidBodyReferencePoint, {1, 2, 3}, dlMeshEntity),
      TypesFeatureParameter(ptTranslationalConstraintType, {ptRigidConstraint, ptNoConstraint, ptRigidConstraint}, 3),
      Doubles(ptRigidBodyLoad, {10, 20, 30}, dlMeshEntity),
      Doubles(ptRigidBodyTranslation, {0.1, 0.2, 0.3}, dlMeshEntity),
      TypesFeatureParameter(ptRotationalConstraintType, {ptNoConstraint, ptRigidConstraint, ptNoConstraint}, 3),
      Doubles(ptRigidBodyMoment, {4, 5, 6}, dlMeshEntity),
      Doubles(ptRigidBodyRotation, {0.4, 0.5, 0.6}, dlMeshEntity)};

  // The order must match PhaseLoadFeature. Structures A and B start without states and get them
  // below. The rotation fixity gives node numbers of the base mesh directly, without k().
  plan.Features = {
      feature({"Soil_1", mstSoil, soilType, soil1}, {state(0)}, imtGaussOrder2),
      feature({"Soil_2", mstSoil, soilType, soil2}, {state(0, {}, false)}, imtGaussOrder2),
      feature({"Fixity", mstFixity, metNodeOrder0, {k(9), k(7), k(8), k(10)}}, {state(0, fixity)}),
      feature({"Second fixity", mstFixity, metNodeOrder0, {k(11)}}, {state(0, secondFixity)}),
      feature({"Point load", mstLoad, metNodeOrder0, {k(12)}, {LoadValuesParameter(dlMeshEntity, {0, 0, -1})}},
              {state(0)}),
      feature(
          {"Line load", mstLoad, metLineOrder2, {k(13), k(15), k(14)}, {LoadValuesParameter(dlMeshEntity, {0, -2, 0})}},
          {state(0)}),
      feature({"Area load",
               mstLoad,
               metTriangleOrder2,
               {k(4), k(5), k(6), k(7), k(8), k(9)},
               {LoadValuesParameter(dlMeshEntity, {0, 0, -3})}},
              {state(0)}),
      is3D
          ? feature(
                {"Water load", mstExternalWaterLoadBoundary, metTriangleOrder2, {k(4), k(5), k(6), k(7), k(8), k(9)}},
                {state(0)})
          : feature(
                {"Water load", mstExternalWaterLoadBoundary, metLineOrder1, {k(13), k(14), k(14), k(15), k(15), k(16)}},
                {state(0)}),
      feature({"Structure A", is3D ? mstBeam : mstPlate, metLineOrder2, structureA}, {}),
      feature({"Structure B", mstPlate, is3D ? metTriangleOrder2 : metLineOrder2, structureB}, {}),
      feature({"Connection", mstConnectionOnStructure, metLineInterfaceOrder2, interfaceNodes},
              {state(0, connection), state(1, reversed)}),
      feature({"Rigid body", mstRigidBody, metNodeOrder0, {k(10), k(11)}}, {state(0, rigidBody)}),
      feature({"Disabled rigid body", mstRigidBody, metNodeOrder0, {k(12)}}, {state(0, rigidBody, false)}),
      feature({"Rotation fixity", mstRotationFixity, metNodeOrder0, {7, 3, 9}}, {state(0)}),
  };
  // Materials: soil 1 with index 4, soil 2 (disabled) with index 5, structure A
  // with a material without index, structure B with the null material.
  plan.Materials = {{"Sand", 40, 4}, {"Clay", 41, 5}, {"Plate material", 42, -1}};
  // The last number is a position in plan.Materials: 0 is "Sand", 1 "Clay" and 2 "Plate material",
  // which the connection uses as well.
  plan.MaterialStates = {{plSoil1, 0, 0}, {plSoil2, 0, 1}, {plConnection, 0, 2}};
  // Indexes the list by enum value, so it has to come after plan.Features is filled.
  plan.Features[plStructureA].PhaseStates = {state(0)};
  plan.Features[plStructureB].PhaseStates = {state(0, {}, false)};
  plan.MaterialStates.push_back({plStructureA, 0, 2});
  return plan;
}

}  // namespace qvx::test
