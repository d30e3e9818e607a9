// A project database for the ParaView export's driver: meshes of one soil
// entity (one 10-node tetrahedron) and one structure entity (a 3-node plate
// line, with stress points), each on nodes of its own, and a phase tree given
// as a list of phases (name, parent's index, steps, which results the steps
// hold). Phases are inserted in the list's order, so their database
// identifiers rise along it; phase k gets the number Numbers[k] when given
// (else k). A geogrid (a second 3-node line) joins when GeogridStressPoints is
// given.
//
// Results of every step s (counted over the project from 0), per entity:
//   rvDisplacement      nodal (or once per node), 3 x Float64: (s + 1) x the node's coordinates
//   rvIncrementalElasticDisplacement nodal, 3 x Float64 (never exported unless named)
//   rvVelocity          smoothed nodal (with SmoothedVelocity), 3 x Float64: as the displacement
//   rvEffectiveStress   stress points of the tetrahedron, 6 x Float64: (s + 1) x (1 .. 6)
//   StressPointScalars  stress points of the tetrahedron, each 1 x Float64: (s + 1) x -10
//   PlateStressPoints   stress points of the plate, each 1 x Float64: (s + 1) x 7
//   GeogridStressPoints stress points of the geogrid, each 1 x Float64: (s + 1) x 9
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/quadrix/ElementTopology.h"
#include "projectdb/SQLiteApi.h"
#include "tests/support/ProjectDatabaseWriter.h"

namespace qvx::test {

struct TExportPhaseSpec {
  std::string Name;
  std::int32_t Parent = -1;  // index in the list; -1: the root
  std::int32_t Steps = 1;
  bool Nodal = true;
  bool StressPoints = true;
  bool StructureActive = true;  // the structure entity is active in the phase
};

struct TExportDatabaseSpec {
  std::int32_t Meshes = 1;
  std::vector<TExportPhaseSpec> Phases = {{"Initial phase"}};
  std::vector<std::int32_t> Numbers;  // phase numbers by index (empty: the index)
  bool DisplacementPerUniqueNode = false;
  // Also rvVelocity as a smoothed nodal result (3 x Float64) of every step with nodal results.
  bool SmoothedVelocity = false;
  // Further results of the soil's stress points at every step with stress-point results (pore pressures, say).
  std::vector<TProjectDB::TResultVariable> StressPointScalars;
  // Results of the structures' stress points at every step with stress-point results; a geogrid only when given.
  std::vector<TProjectDB::TResultVariable> PlateStressPoints;
  std::optional<std::vector<TProjectDB::TResultVariable>> GeogridStressPoints;
  // Unit properties of the project (factor of the unit in SI units).
  std::map<TProjectDB::TProjectProperties, double> UnitFactors;
};

inline void WriteExportDatabase(const std::string& AFile, const TExportDatabaseSpec& ASpec) {
  using namespace TProjectDB;
  TSQLiteApi api;
  if (api.OpenDatabase(AFile, false) != 0) throw std::runtime_error("cannot create " + AFile);
  api.BeginTransaction();
  const TDBId project = api.InsertProject(CanonicalProjectGuid);
  for (const auto& [property, factor] : ASpec.UnitFactors)
    api.InsertProjectProperties(project, ToDatabaseId(property), ToDatabaseId(diDouble),
                                BytesOf(std::vector<double>{factor}));
  api.InsertMaterial(project, "Material", CanonicalGuid(90));
  std::vector<TDBId> phases;
  for (std::size_t k = 0; k < ASpec.Phases.size(); ++k) {
    const TExportPhaseSpec& phase = ASpec.Phases[k];
    const std::int32_t number = k < ASpec.Numbers.size() ? ASpec.Numbers[k] : static_cast<std::int32_t>(k);
    phases.push_back(api.InsertPhase(number, phase.Name, project,
                                     phase.Parent < 0 ? NullDBId : phases.at(static_cast<std::size_t>(phase.Parent))));
  }
  std::vector<std::vector<TDBId>> steps(phases.size());
  std::int64_t stepNumber = 0;
  for (std::size_t k = 0; k < phases.size(); ++k)
    for (std::int32_t s = 0; s < ASpec.Phases[k].Steps; ++s)
      steps[k].push_back(api.InsertStep(phases[k], stepNumber++));

  const TDBId tetType =
      api.InsertMeshComponentType("Tetra10", ToDatabaseId(metTetrahedronOrder2), ToDatabaseId(imtGaussOrder2));
  const TDBId lineType =
      api.InsertMeshComponentType("Line3", ToDatabaseId(metLineOrder2), ToDatabaseId(imtGaussOrder2));
  int feature = 1;
  for (std::int32_t m = 0; m < ASpec.Meshes; ++m) {
    std::vector<double> coordinates;
    const auto addNodes = [&](TMeshElementType AType, double AOffset) {
      const int dimension = quadrix::Dimension(AType);
      const auto local = quadrix::NodeCoordinates(AType);
      std::vector<std::uint64_t> nodes;
      for (int n = 0; n < quadrix::NodeCount(AType); ++n) {
        double p[3] = {AOffset, 10.0 * m, 0};
        for (int d = 0; d < dimension; ++d) p[d] += local[static_cast<std::size_t>(n * dimension + d)];
        coordinates.insert(coordinates.end(), p, p + 3);
        nodes.push_back(coordinates.size() / 3);
      }
      return nodes;
    };
    const std::vector<std::uint64_t> tetNodes = addNodes(metTetrahedronOrder2, 0);
    const std::vector<std::uint64_t> lineNodes = addNodes(metLineOrder2, 3);
    const std::vector<std::uint64_t> geogridNodes =
        ASpec.GeogridStressPoints ? addNodes(metLineOrder2, 5) : std::vector<std::uint64_t>{};
    const TDBId mesh = api.InsertMesh(3, coordinates.size() / 3, project, coordinates);
    struct TEntity {
      TDBId Id;
      std::vector<std::uint64_t> Nodes;
      bool Soil;
      TMeshStructureType Type = mstSoil;
      std::vector<TResultVariable> StressPoints;  // of a structure
      double StressFactor = 0;
    };
    const std::string suffix = ASpec.Meshes > 1 ? "_" + std::to_string(m + 1) : "";
    std::vector<TEntity> entities = {{api.InsertMeshEntity("Soil" + suffix, ToDatabaseId(crMesher), mesh, tetType, 1,
                                                           ToDatabaseId(appFullElement), tetNodes),
                                      tetNodes,
                                      true,
                                      mstSoil,
                                      {},
                                      0},
                                     {api.InsertMeshEntity("Plate" + suffix, ToDatabaseId(crMesher), mesh, lineType, 1,
                                                           ToDatabaseId(appFullElement), lineNodes),
                                      lineNodes, false, mstPlate, ASpec.PlateStressPoints, 7}};
    if (ASpec.GeogridStressPoints)
      entities.push_back({api.InsertMeshEntity("Geogrid" + suffix, ToDatabaseId(crMesher), mesh, lineType, 1,
                                               ToDatabaseId(appFullElement), geogridNodes),
                          geogridNodes, false, mstGeogrid, *ASpec.GeogridStressPoints, 9});
    for (const TEntity& entity : entities) {
      const TDBId suf = api.InsertStagedUserFeature(entity.Soil               ? "Soil"
                                                    : entity.Type == mstPlate ? "Plate"
                                                                              : "Geogrid",
                                                    CanonicalGuid(feature++), entity.Id, ToDatabaseId(entity.Type));
      for (std::size_t k = 0; k < phases.size(); ++k)
        api.InsertStagedUserFeaturePhaseState(phases[k], suf, entity.Soil || ASpec.Phases[k].StructureActive,
                                              CanonicalGuid(90));
    }
    std::int64_t global = 0;
    for (std::size_t k = 0; k < phases.size(); ++k)
      for (const TDBId step : steps[k]) {
        const double factor = static_cast<double>(++global);
        for (const TEntity& entity : entities) {
          const auto result = [&](TResultVariable AVariable, TDataLayout ALayout, std::uint64_t AComponents,
                                  const std::vector<double>& AValues) {
            api.InsertMeshEntityResult(step, ToDatabaseId(AVariable), ToDatabaseId(crKernel), entity.Id,
                                       ToDatabaseId(ALayout), AComponents, ToDatabaseId(diDouble), BytesOf(AValues));
          };
          if (ASpec.Phases[k].Nodal) {
            std::vector<double> displacement;
            for (const std::uint64_t node : entity.Nodes)
              for (int d = 0; d < 3; ++d) displacement.push_back(factor * coordinates[(node - 1) * 3 + d]);
            result(rvDisplacement, ASpec.DisplacementPerUniqueNode ? dlUniqueNodal : dlNodal, 3, displacement);
            result(rvIncrementalElasticDisplacement, dlNodal, 3, displacement);
            if (ASpec.SmoothedVelocity) result(rvVelocity, dlSmoothNodal, 3, displacement);
          }
          if (ASpec.Phases[k].StressPoints && entity.Soil) {
            const int points = quadrix::IntegrationPointCount(metTetrahedronOrder2, imtGaussOrder2);
            std::vector<double> stresses;
            for (int p = 0; p < points; ++p)
              for (int c = 1; c <= 6; ++c) stresses.push_back(factor * c);
            result(rvEffectiveStress, dlStressPoint, 6, stresses);
            for (const TResultVariable variable : ASpec.StressPointScalars)
              result(variable, dlStressPoint, 1, std::vector<double>(static_cast<std::size_t>(points), -10 * factor));
          }
          if (ASpec.Phases[k].StressPoints && !entity.Soil) {
            const int points = quadrix::IntegrationPointCount(metLineOrder2, imtGaussOrder2);
            for (const TResultVariable variable : entity.StressPoints)
              result(variable, dlStressPoint, 1,
                     std::vector<double>(static_cast<std::size_t>(points), entity.StressFactor * factor));
          }
        }
      }
  }
  api.EndTransaction();
}

}  // namespace qvx::test
