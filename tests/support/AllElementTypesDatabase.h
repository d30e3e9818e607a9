// A project database with one 3D mesh holding one entity of each element type
// the VTK export writes (vertex, lines of 2, 3 and 5 nodes, line interfaces of
// 6 and 10 nodes, triangles of 6 and 15 nodes, the 12-node triangle interface
// and the 10-node tetrahedron), one element each, on nodes of their own: entity
// k sits at x offset 3k with its element's local node coordinates.
//
// Results of the one step, on every entity unless said otherwise (nodal: one
// tuple per stored node):
//   rvDisplacement      nodal, 3 x Float64: the node's own coordinates
//   rvVelocity          nodal, 2 x Float64: (node number, -node number)
//   rvActivePorePressure nodal, Float32: node number / 2
//   eight variables     nodal, one per integer interpretation (IntegerResults):
//                       the node number; the UInt32 one not on the vertex entity
//   rvIncrementalElasticDisplacement nodal, 3 x Float64 (exported only when named)
//   rvEffectiveStress   stress points, 6 x Float64: 100 x entity + point, then 1 to 5
// Every entity is active in the phase through a feature of its own, unless
// AInactive names it.
#pragma once

#include <cstdint>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/quadrix/ElementTopology.h"
#include "projectdb/SQLiteApi.h"
#include "tests/support/ProjectDatabaseWriter.h"

namespace qvx::test {

struct TAllElementTypesEntity {
  const char* Name;
  TProjectDB::TMeshElementType Type;
  TProjectDB::TIntegrationMethodType Method;
  bool Soil;
};

inline const std::vector<TAllElementTypesEntity>& AllElementTypesEntities() {
  using namespace TProjectDB;
  static const std::vector<TAllElementTypesEntity> entities = {
      {"Point", metNodeOrder0, imtGaussOrder1, false},
      {"Line2", metLineOrder1, imtGaussOrder1, false},
      {"Line3", metLineOrder2, imtGaussOrder2, false},
      {"Line5", metLineOrder4, imtGaussOrder4, false},
      {"LineInterface6", metLineInterfaceOrder2, imtGaussOrder2, false},
      {"LineInterface10", metLineInterfaceOrder4, imtGaussOrder4, false},
      {"Triangle6", metTriangleOrder2, imtGaussOrder2, false},
      {"Triangle15", metTriangleOrder4, imtGaussOrder4, false},
      {"TriangleInterface12", metTriangleInterfaceOrder2, imtGaussOrder2, false},
      {"Tetra10", metTetrahedronOrder2, imtGaussOrder2, true},
  };
  return entities;
}

struct TIntegerResult {
  TProjectDB::TResultVariable Variable;
  TProjectDB::TDataInterpretation Interpretation;
};

inline const std::vector<TIntegerResult>& IntegerResults() {
  using namespace TProjectDB;
  static const std::vector<TIntegerResult> results = {
      {rvAcceleration, diUnsignedInt8},      {rvTotalDischarge, diSignedInt8}, {rvIncrementalRotation, diUnsignedInt16},
      {rvPlasticShearStrain, diSignedInt16}, {rvRotation, diUnsignedInt32},    {rvPermeability, diSignedInt32},
      {rvSuction, diUnsignedInt64},          {rvStrain, diSignedInt64},
  };
  return results;
}

class TAllElementTypesDatabase {
public:
  explicit TAllElementTypesDatabase(const std::string& AFile, const std::set<std::string>& AInactive = {}) {
    using namespace TProjectDB;
    TSQLiteApi api;
    if (api.OpenDatabase(AFile, false) != 0) throw std::runtime_error("cannot create " + AFile);
    api.BeginTransaction();
    const TDBId project = api.InsertProject(CanonicalProjectGuid);
    // The nodes: each entity's element on nodes of its own.
    std::vector<std::vector<std::uint64_t>> nodesOf;
    for (std::size_t k = 0; k < AllElementTypesEntities().size(); ++k) {
      const TAllElementTypesEntity& entity = AllElementTypesEntities()[k];
      const int dimension = quadrix::Dimension(entity.Type);
      const auto local = quadrix::NodeCoordinates(entity.Type);
      std::vector<std::uint64_t> nodes;
      for (int n = 0; n < quadrix::NodeCount(entity.Type); ++n) {
        double p[3] = {0, 0, 0};
        for (int d = 0; d < dimension; ++d) p[d] = local[static_cast<std::size_t>(n * dimension + d)];
        p[0] += 3.0 * static_cast<double>(k);
        Coordinates.insert(Coordinates.end(), p, p + 3);
        nodes.push_back(Coordinates.size() / 3);
      }
      nodesOf.push_back(nodes);
    }
    const TDBId mesh = api.InsertMesh(3, Coordinates.size() / 3, project, Coordinates);
    api.InsertMaterial(project, "Material", CanonicalGuid(90));
    const TDBId phase = api.InsertPhase(0, "Initial phase", project, NullDBId);
    const TDBId step = api.InsertStep(phase, 1);
    for (std::size_t k = 0; k < AllElementTypesEntities().size(); ++k) {
      const TAllElementTypesEntity& spec = AllElementTypesEntities()[k];
      const std::vector<std::uint64_t>& nodes = nodesOf[k];
      const TDBId type = api.InsertMeshComponentType(spec.Name, ToDatabaseId(spec.Type), ToDatabaseId(spec.Method));
      const TDBId entity =
          api.InsertMeshEntity(spec.Name, ToDatabaseId(crMesher), mesh, type, 1, ToDatabaseId(appFullElement), nodes);
      const TDBId feature = api.InsertStagedUserFeature(spec.Name, CanonicalGuid(static_cast<int>(k + 1)), entity,
                                                        ToDatabaseId(spec.Soil ? mstSoil : mstPlate));
      api.InsertStagedUserFeaturePhaseState(phase, feature, !AInactive.contains(spec.Name), CanonicalGuid(90));
      auto result = [&](TResultVariable AVariable, TDataLayout ALayout, std::uint64_t AComponents,
                        TDataInterpretation AInterpretation, const std::vector<std::uint8_t>& ABytes) {
        api.InsertMeshEntityResult(step, ToDatabaseId(AVariable), ToDatabaseId(crKernel), entity, ToDatabaseId(ALayout),
                                   AComponents, ToDatabaseId(AInterpretation), ABytes);
      };
      std::vector<double> displacement, velocity;
      std::vector<float> pressure;
      for (const std::uint64_t node : nodes) {
        displacement.insert(displacement.end(), &Coordinates[(node - 1) * 3], &Coordinates[(node - 1) * 3] + 3);
        velocity.push_back(static_cast<double>(node));
        velocity.push_back(-static_cast<double>(node));
        pressure.push_back(static_cast<float>(node) / 2);
      }
      result(rvDisplacement, dlNodal, 3, diDouble, BytesOf(displacement));
      result(rvIncrementalElasticDisplacement, dlNodal, 3, diDouble, BytesOf(displacement));
      result(rvVelocity, dlNodal, 2, diDouble, BytesOf(velocity));
      result(rvActivePorePressure, dlNodal, 1, diFloat, BytesOf(pressure));
      // Forces without a value at any node of any entity (NaN): a result that gives no array.
      result(rvForces, dlNodal, 1, diDouble,
             BytesOf(std::vector<double>(nodes.size(), std::numeric_limits<double>::quiet_NaN())));
      for (const TIntegerResult& integer : IntegerResults()) {
        if (integer.Interpretation == diUnsignedInt32 && k == 0) continue;
        result(integer.Variable, dlNodal, 1, integer.Interpretation, IntegerBytes(nodes, integer.Interpretation));
      }
      const int points = quadrix::IntegrationPointCount(spec.Type, spec.Method);
      std::vector<double> stresses;
      for (int s = 0; s < points; ++s) {
        stresses.push_back(100.0 * static_cast<double>(k) + s);
        for (int c = 1; c < 6; ++c) stresses.push_back(c);
      }
      if (points > 0) result(rvEffectiveStress, dlStressPoint, 6, diDouble, BytesOf(stresses));
      StressPointsOf.push_back(points > 0 ? static_cast<std::uint64_t>(points) : 0);
    }
    api.EndTransaction();
  }

  // Three values per node, node number n at (n - 1) x 3.
  std::vector<double> Coordinates;
  std::vector<std::uint64_t> StressPointsOf;

private:
  static std::vector<std::uint8_t> IntegerBytes(const std::vector<std::uint64_t>& ANodes,
                                                TProjectDB::TDataInterpretation AInterpretation) {
    using namespace TProjectDB;
    std::size_t width = 8;
    if (AInterpretation == diUnsignedInt8 || AInterpretation == diSignedInt8) width = 1;
    if (AInterpretation == diUnsignedInt16 || AInterpretation == diSignedInt16) width = 2;
    if (AInterpretation == diUnsignedInt32 || AInterpretation == diSignedInt32) width = 4;
    std::vector<std::uint8_t> bytes;
    for (const std::uint64_t node : ANodes) {
      const auto* p = reinterpret_cast<const std::uint8_t*>(&node);  // little-endian: the low bytes first
      bytes.insert(bytes.end(), p, p + width);
    }
    return bytes;
  }
};

}  // namespace qvx::test
