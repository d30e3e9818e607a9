// Writes project databases of staged user features for the tests and
// benchmarks of the database user-feature loaders: a project with one mesh (2D
// or 3D, the nodes of a plan) and, per feature of the plan, a mesh entity of
// its element type (stored node numbers from 1, element after element), the
// staged user feature of its kind, its global parameters and, for embedded
// structures, the icEmbeddedIn relation to another feature's entity.
//
//   TFeatureDatabasePlan plan;
//   plan.Dimension = 2;
//   plan.Coordinates = {0, 0, 1, 0, 2, 0};
//   plan.Features.push_back({"Load_1", mstLoad, metLineOrder2, {1, 3, 2},
//                            {LoadValuesParameter(dlNodal, {0, -1, 0, 0, -2, 0, 0, -3, 0})}});
//   WriteFeatureDatabase(folder.Path("loads.db"), plan);
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "projectdb/ProjectDBTypes.h"
#include "tests/support/PhaseDatabaseWriter.h"

namespace qvx::test {

struct TFeatureParameterSpec {
  TProjectDB::TSUFParameterType Type = TProjectDB::ptNone;
  TProjectDB::TDataLayout Layout = TProjectDB::dlMeshEntity;
  std::uint64_t ComponentSize = 0;
  TProjectDB::TDataInterpretation Interpretation = TProjectDB::diDouble;
  std::vector<std::uint8_t> Data;
  // The program that wrote the value.
  TProjectDB::TCreator Creator = TProjectDB::crInput;
  // Of a phase parameter of a feature: the position of a parameter of the
  // same phase (TFeatureDatabasePlan) whose database id becomes the value
  // (one unsigned 64-bit value, written in place of Data); -1: Data as given.
  int PhaseParameterReference = -1;
};

// The state of a feature in one phase of the plan, with its parameters.
struct TFeaturePhaseStateSpec {
  // The phase's plan position: 0 the root phase, k the k-th of LaterPhases.
  int Phase = 0;
  bool Enabled = true;
  std::vector<TFeatureParameterSpec> Parameters;
};

struct TFeatureSpec {
  TFeatureSpec(std::string AName, TProjectDB::TMeshStructureType AKind, TProjectDB::TMeshElementType AElementType,
               std::vector<std::uint64_t> ANodes, std::vector<TFeatureParameterSpec> AParameters = {},
               int AEmbeddedIn = -1)
      : Name(std::move(AName)),
        Kind(AKind),
        ElementType(AElementType),
        Nodes(std::move(ANodes)),
        Parameters(std::move(AParameters)),
        EmbeddedIn(AEmbeddedIn) {}
  std::string Name;
  TProjectDB::TMeshStructureType Kind = TProjectDB::mstNone;
  TProjectDB::TMeshElementType ElementType = TProjectDB::metNone;
  // Stored node numbers (from 1), element after element.
  std::vector<std::uint64_t> Nodes;
  std::vector<TFeatureParameterSpec> Parameters;
  // The position of the feature (written earlier) whose entity this one's is embedded in; -1 for none.
  int EmbeddedIn = -1;
  // The integration method of the feature's component type (soil and paired
  // structures need one for their stress points).
  TProjectDB::TIntegrationMethodType IntegrationMethod = TProjectDB::imtNone;
  // Embedding references of a 3D embedded beam, one pair per element: the plan
  // position of the soil feature (written earlier) and the element's index in
  // its entity. Written as an auxiliary entity of (entity identifier, index)
  // pairs connected by icEmbeddedIn. A position of -1 stores the identifier
  // AForeignEntity instead.
  std::vector<std::int64_t> EmbeddingReferences;
  // The identification (CanonicalGuid) index; -1: 100 + the plan position.
  int GuidIndex = -1;
  // The plan position of a feature written earlier whose entity this one lies
  // on too (its own element type and nodes are then not written); -1: an entity of its own.
  int SharesEntityOf = -1;
  // The feature's states in the phases of the plan.
  std::vector<TFeaturePhaseStateSpec> PhaseStates;
};

// An identifier no entity of a feature database has.
inline constexpr std::uint64_t ForeignEntity = 999'999;

// A material of the project: its identification is CanonicalGuid(GuidIndex);
// MaterialIndex < 0 writes no material index.
struct TMaterialSpec {
  std::string Name;
  int GuidIndex = 0;
  std::int64_t MaterialIndex = -1;
};
// The material of one phase state (feature plan position, position in its
// PhaseStates); Material -1 names the null material.
struct TMaterialStateSpec {
  int Feature = 0;
  int State = 0;
  int Material = -1;
};

// A project property: its type and the bytes of its value.
struct TProjectPropertySpec {
  TProjectDB::TProjectProperties Type = TProjectDB::prNone;
  TProjectDB::TDataInterpretation Interpretation = TProjectDB::diDouble;
  std::vector<std::uint8_t> Data;
};

struct TFeatureDatabasePlan {
  std::int32_t Dimension = 3;
  // Dimension values per node.
  std::vector<double> Coordinates;
  std::vector<TFeatureSpec> Features;
  // The parameters of the one phase (number 0, the root), as PhaseDatabaseWriter.h writes them.
  std::vector<TPhaseParameterSpec> PhaseParameters;
  // Further phases, numbered 1, 2, ... below the root phase, each with its parameters.
  std::vector<std::vector<TPhaseParameterSpec>> LaterPhases;
  std::vector<TMaterialSpec> Materials;
  std::vector<TMaterialStateSpec> MaterialStates;
  // The project's properties, written in this order.
  std::vector<TProjectPropertySpec> ProjectProperties;
};

struct TWrittenFeatureDatabase {
  TDBId Project = NullDBId;
  TDBId Mesh = NullDBId;
  std::vector<TDBId> Entities;                      // by plan position
  std::vector<TDBId> Features;                      // by plan position
  std::vector<TDBId> Phases;                        // the root phase, then the later phases
  std::vector<std::vector<TDBId>> PhaseParameters;  // by phase, then parameter position
};

// Replaces the file, in one transaction. Raises std::runtime_error when it cannot be written.
TWrittenFeatureDatabase WriteFeatureDatabase(const std::string& AFileName, const TFeatureDatabasePlan& APlan);

// Gravity, the unit weight of water and the analysis type (prAnalysisType3D,
// prAnalysisTypePlaneStrain or prAnalysisTypeAxisymmetry), as the input program writes them.
std::vector<TProjectPropertySpec> GeneralProjectProperties(double AGravity, double AWaterWeight,
                                                           TProjectDB::TProjectProperties AAnalysisType);
TProjectPropertySpec DoubleProjectProperty(TProjectDB::TProjectProperties AType, double AValue);
TProjectPropertySpec AnalysisTypeProjectProperty(TProjectDB::TProjectProperties AAnalysisType);

// Local axes, one row of nine values (axis 1, 2, 3), for the whole entity or per element (rows after rows).
TFeatureParameterSpec LocalAxisParameter(std::vector<double> AAxes,
                                         TProjectDB::TDataLayout ALayout = TProjectDB::dlMeshEntity);
// Load values, three per row: one row for the entity, per element or per element node.
TFeatureParameterSpec LoadValuesParameter(TProjectDB::TDataLayout ALayout, std::vector<double> AValues);
// Doubles of any parameter type with the component size given.
TFeatureParameterSpec DoubleFeatureParameter(TProjectDB::TSUFParameterType AType, std::vector<double> AValues,
                                             std::uint64_t AComponentSize = 1,
                                             TProjectDB::TDataLayout ALayout = TProjectDB::dlMeshEntity);

// A small mesh with a feature of every kind the database mesh loader builds.
// 2: the strip of two triangles (canonical::TriangleStrip(2)) with a plate,
// geogrid, line drain, interface (thickness 0.5 per element), discontinuity,
// added mass and contraction along its top edge. 3: the two tetrahedra and a
// third, collapsed soil element, with a beam, plate, geogrid, surface drain,
// well, added mass, interface (thickness 0.25), discontinuity, embedded beam
// (in soil element 2), contraction and point load on their shared face.
TFeatureDatabasePlan EveryKindFeaturePlan(std::int32_t ADimension);

// Staged features with states in two phases (0, the root, and 1), on the
// strip of two triangles (2) or the two tetrahedra (3); the plan positions are
// the PhaseFeature constants below. Phase 1 holds a custom water level (a
// ppWaterLevelData parent with seven ppWaterLevelPoints values: two points
// and one value over) that soil 1 refers to in phase 1.
//  - soils: one cluster per soil element; soil 1 dry in phase 0 and with the
//    custom water level and strength reduction in phase 1; soil 2 saturated in
//    phase 0 and without water condition in phase 1;
//  - a chain of three wells: discharge 1.5e-8 and head 2 in phase 0 (kernel's
//    discharge over the input's 9), 1e-8 and head 3 in phase 1 with strength reduction;
//  - a drain with behaviour and head 4.5, a drain with a head of 7 but no
//    behaviour (both phases);
//  - an added mass with a positive side active at water base level 1e30 and a
//    negative one of 2.5, one with both sides inactive at 1 and 2 (phase 0);
//  - groundwater-flow boundaries, closed, seepage, head and inflow (both phases);
//  - node-to-node anchors: prestress 150 adjusted, 150 not adjusted (phase 0), a
//    third with a state in phase 1 only;
//  - fixed-end anchors: direction (0, 1, 0), length 5, prestress 20; no
//    direction, length 3; a chain of two with direction (1, 1, 0.5), length 4,
//    prestress 10 (phase 0); the chain with strength reduction in phase 1.
TFeatureDatabasePlan PhaseFeaturePlan(std::int32_t ADimension);
enum PhaseFeature : int {
  pfSoil1,
  pfSoil2,
  pfWells,
  pfDrain,
  pfDrainWithoutBehaviour,
  pfAddedMass,
  pfInactiveAddedMass,
  pfClosedBoundary,
  pfSeepageBoundary,
  pfHeadBoundary,
  pfInflowBoundary,
  pfAnchor,
  pfUnadjustedAnchor,
  pfLaterAnchor,
  pfFixedAnchor,
  pfFixedAnchorWithoutDirection,
  pfFixedAnchorChain,
};
// The position of the custom water level's parent among the parameters of phase 1.
inline constexpr int PhaseFeatureWaterLevelParameter = 0;
// A phase parameter of one feature of the interpretation with these values.
TFeatureParameterSpec BooleanFeatureParameter(TProjectDB::TSUFParameterType AType, bool AValue,
                                              TProjectDB::TCreator ACreator = TProjectDB::crInput);
TFeatureParameterSpec TypeFeatureParameter(TProjectDB::TSUFParameterType AType, TProjectDB::TSUFParameterType AValue);

// The nodes of a line of ANodeCount nodes along x (3 values per node for 3D, else 2).
std::vector<double> NodesAlongX(std::int32_t ANodeCount, std::int32_t ADimension, double ASpacing = 1.0);

}  // namespace qvx::test
