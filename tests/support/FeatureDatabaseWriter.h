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
};

// An identifier no entity of a feature database has.
inline constexpr std::uint64_t ForeignEntity = 999'999;

struct TFeatureDatabasePlan {
  std::int32_t Dimension = 3;
  // Dimension values per node.
  std::vector<double> Coordinates;
  std::vector<TFeatureSpec> Features;
  // The parameters of the one phase (number 0, the root), as PhaseDatabaseWriter.h writes them.
  std::vector<TPhaseParameterSpec> PhaseParameters;
};

struct TWrittenFeatureDatabase {
  TDBId Project = NullDBId;
  TDBId Mesh = NullDBId;
  std::vector<TDBId> Entities;  // by plan position
  std::vector<TDBId> Features;  // by plan position
};

// Replaces the file, in one transaction. Raises std::runtime_error when it cannot be written.
TWrittenFeatureDatabase WriteFeatureDatabase(const std::string& AFileName, const TFeatureDatabasePlan& APlan);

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

// The nodes of a line of ANodeCount nodes along x (3 values per node for 3D, else 2).
std::vector<double> NodesAlongX(std::int32_t ANodeCount, std::int32_t ADimension, double ASpacing = 1.0);

}  // namespace qvx::test
