// The staged features of the phase-load loaders' tests: fixities, loads,
// external water loads and structure connections, on the strip of two
// triangles (2D) or the two tetrahedra (3D) with extra nodes for the
// structures. The extra node k (1-based) is PhaseLoadNode(ADimension, k).
//
// Phase 0 (the root):
//  - plFixity on nodes k9, k7, k8, k10: k9 (prescribed 0.01, fixed, [free]),
//    k7 (prescribed 0, prescribed 0, [fixed]), k8 free in every direction,
//    k10 (fixed, prescribed -0.02, [prescribed 0.03]);
//  - plSecondFixity on k11, fixed in every direction (never read: not first);
//  - loads: a point load on k12, a line load on k13, k15, k14 and an area load
//    (6-node triangle);
//  - an external water load boundary of three two-node elements k13-k14-k15-k16
//    (2D) or one 6-node triangle k4..k9 (3D);
//  - structures A and B: two coincident 3-node plates k1-k2-k3 and k4-k5-k6
//    (2D), or a beam k1-k2-k3 and a 6-node plate k4..k9 whose edge k4-k5-k7
//    lies on the beam (3D);
//  - plConnection, reference A and connected B over one 3-node line interface:
//    translations (rigid, none, elastic), rotations (elastoplastic, rigid,
//    none), in 2D rotational stiffness 1500 and plastic moment 250.
//  - plRigidBody on k10, k11: reference point (1, 2, 3), translations (rigid,
//    none, rigid), loads (10, 20, 30), displacements (0.1, 0.2, 0.3), rotations
//    (none, rigid, none), moments (4, 5, 6), rotations (0.4, 0.5, 0.6);
//    plDisabledRigidBody on k12 with the same values, disabled;
//  - rotation fixities on the nodes 7, 3, 9 (of the base mesh);
//  - materials: soil 1 "Sand" (index 4), soil 2 "Clay" (index 5) with its
//    state disabled, structure A "Plate material" (no index), structure B
//    disabled with the null material.
// Phase 1: the connection with reference B and connected A (in 3D a plate
// with a beam, which makes no connection); no fixity, no loads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/FeatureDatabaseWriter.h"

namespace qvx::test {

enum PhaseLoadFeature : int {
  plSoil1,
  plSoil2,
  plFixity,
  plSecondFixity,
  plPointLoad,
  plLineLoad,
  plAreaLoad,
  plWaterLoad,
  plStructureA,
  plStructureB,
  plConnection,
  plRigidBody,
  plDisabledRigidBody,
  plRotationFixity,
};

TFeatureDatabasePlan PhaseLoadFeaturePlan(std::int32_t ADimension);
// The number of extra node k of the plan.
std::int32_t PhaseLoadNode(std::int32_t ADimension, std::int32_t AExtra);

// Parameters of the plan's kinds.
TFeatureParameterSpec TypesFeatureParameter(TProjectDB::TSUFParameterType AType,
                                            const std::vector<TProjectDB::TSUFParameterType>& AValues,
                                            std::uint64_t AComponentSize,
                                            TProjectDB::TDataLayout ALayout = TProjectDB::dlMeshEntity);
TFeatureParameterSpec TextFeatureParameter(TProjectDB::TSUFParameterType AType, const std::string& AText);

}  // namespace qvx::test
