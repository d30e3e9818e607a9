#include "tests/support/FeatureDatabaseWriter.h"

#include <cstdio>
#include <map>
#include <stdexcept>

#include "runtime/Format.h"
#include "platform/quadrix/ElementTopology.h"
#include "projectdb/SQLiteApi.h"
#include "tests/support/CanonicalGeometry.h"
#include "tests/support/ProjectDatabaseWriter.h"

namespace qvx::test {

using namespace TProjectDB;

namespace feature_database_writer {

template <class E>
TDBId Id(E AValue) {
  return ToDatabaseId(AValue);
}

// Nodes per element of the element types the loaders meet.
std::uint64_t NodesPerElement(TMeshElementType AType) {
  switch (AType) {
    case metNodeOrder0: return 1;
    case metLineOrder1: return 2;
    case metLineOrder2: return 3;
    case metLineOrder4: return 5;
    case metTriangleOrder2: return 6;
    case metTetrahedronOrder2: return 10;
    default: {
      const int count = quadrix::NodeCount(AType);
      if (count <= 0) throw std::invalid_argument("no node count for this element type in the feature writer");
      return static_cast<std::uint64_t>(count);
    }
  }
}

TFeatureSpec WithIntegrationMethod(TFeatureSpec ASpec, TIntegrationMethodType AMethod) {
  ASpec.IntegrationMethod = AMethod;
  return ASpec;
}

TFeatureDatabasePlan PlanOf3D() {
  const canonical::TMesh mesh = canonical::TwoTetrahedra();
  const auto face = canonical::TwoTetrahedraSharedFace();
  const std::vector<std::uint64_t> triangle(face.begin(), face.end());
  std::vector<std::uint64_t> paired;
  for (const std::uint64_t n : triangle) paired.insert(paired.end(), {n, n});
  const std::vector<std::uint64_t> line{2, 3, mesh.Connectivity[5]};
  TFeatureDatabasePlan plan;
  plan.Dimension = 3;
  plan.Coordinates = mesh.Coordinates();
  plan.Features = {
      WithIntegrationMethod({"Soil_1", mstSoil, metTetrahedronOrder2, mesh.Connectivity}, imtGaussOrder2),
      {"Beam", mstBeam, metLineOrder2, line},
      {"Plate", mstPlate, metTriangleOrder2, triangle},
      {"Geogrid", mstGeogrid, metTriangleOrder2, triangle},
      {"Drain", mstDrain, metTriangleOrder2, triangle},
      {"Well", mstWell, metLineOrder2, line},
      {"Added mass", mstAddedMass, metTriangleOrder2, triangle},
      WithIntegrationMethod({"Interface",
                             mstInterface,
                             metTriangleInterfaceOrder2,
                             paired,
                             {DoubleFeatureParameter(ptInterfaceThickness, {0.25})}},
                            imtGaussOrder2),
      WithIntegrationMethod({"Discontinuity", mstDiscontinuity, metTriangleInterfaceOrder2, paired}, imtGaussOrder2),
      {"Embedded beam", mstEmbeddedBeam, metLineOrder2, line},
      {"Contraction", mstContraction, metNodeOrder0, {8, 13}},
      {"Load", mstLoad, metNodeOrder0, {5}, {LoadValuesParameter(dlMeshEntity, {0, 0, -1})}},
  };
  plan.Features[9].EmbeddingReferences = {0, 1};
  // A third soil element, collapsed: element 1 with its edge 0-1 shrunk to a point.
  std::vector<std::uint64_t>& soil = plan.Features[0].Nodes;
  std::vector<std::uint64_t> collapsed(soil.begin(), soil.begin() + 10);
  collapsed[1] = collapsed[0];
  collapsed[6] = collapsed[5];
  collapsed[7] = collapsed[8];
  soil.insert(soil.end(), collapsed.begin(), collapsed.end());
  return plan;
}

TFeatureDatabasePlan PlanOf2D() {
  const canonical::TMesh strip = canonical::TriangleStrip(2);
  const auto top = [](std::int32_t i) { return canonical::TriangleStripNode(2, i, 2); };
  const auto bottom = [](std::int32_t i) { return canonical::TriangleStripNode(2, i, 0); };
  const std::vector<std::uint64_t> pairs{top(0), bottom(0), top(2), bottom(2), top(1), bottom(1)};
  const std::vector<std::uint64_t> line{top(0), top(2), top(1)};
  TFeatureDatabasePlan plan;
  plan.Dimension = 2;
  plan.Coordinates = strip.Coordinates();
  plan.Features = {
      WithIntegrationMethod({"Soil_1", mstSoil, metTriangleOrder2, strip.Connectivity}, imtGaussOrder2),
      {"Plate", mstPlate, metLineOrder2, line},
      {"Geogrid", mstGeogrid, metLineOrder2, line},
      {"Drain", mstDrain, metLineOrder2, line},
      WithIntegrationMethod({"Interface",
                             mstInterface,
                             metLineInterfaceOrder2,
                             pairs,
                             {DoubleFeatureParameter(ptInterfaceThickness, {0.5}, 1, dlElement)}},
                            imtNewtonCotesOrder2),
      WithIntegrationMethod({"Discontinuity",
                             mstDiscontinuity,
                             metLineInterfaceOrder2,
                             pairs,
                             {{ptIsPositiveDirection, dlMeshEntity, 1, diBoolean, {1}}}},
                            imtNewtonCotesOrder2),
      {"Added mass", mstAddedMass, metLineOrder2, line},
      {"Contraction", mstContraction, metNodeOrder0, {1, 2}},
  };
  return plan;
}

}  // namespace feature_database_writer

using namespace feature_database_writer;

TWrittenFeatureDatabase WriteFeatureDatabase(const std::string& AFileName, const TFeatureDatabasePlan& APlan) {
  std::remove(AFileName.c_str());
  TSQLiteApi api;
  if (const std::int32_t status = api.OpenDatabase(AFileName, false); status != 0)
    throw std::runtime_error(
        Format("cannot create %s: status %d %s", {AFileName, status, TSQLiteApi::LastErrorMessage()}));
  api.BeginTransaction();
  TWrittenFeatureDatabase out;
  out.Project = api.InsertProject(CanonicalProjectGuid);
  const std::uint64_t nodeCount = APlan.Coordinates.size() / static_cast<std::size_t>(APlan.Dimension);
  out.Mesh = api.InsertMesh(APlan.Dimension, nodeCount, out.Project, APlan.Coordinates);
  // The database reads a project only with its one root phase.
  const TDBId phase = api.InsertPhase(0, "Initial phase", out.Project, NullDBId);
  std::vector<TDBId> parameters;
  for (const TPhaseParameterSpec& parameter : APlan.PhaseParameters) {
    const TDBId parent = parameter.Parent < 0 ? NullDBId : parameters.at(static_cast<std::size_t>(parameter.Parent));
    const TDBId interpretation = parameter.Interpretation == diNone ? NullDBId : Id(parameter.Interpretation);
    parameters.push_back(api.InsertPhaseParameter(phase, Id(parameter.Type), Id(parameter.Creator), parent,
                                                  interpretation, parameter.Data));
  }
  std::map<std::pair<TMeshElementType, TIntegrationMethodType>, TDBId> componentTypes;
  int index = 0;
  TDBId referenceType = NullDBId;
  for (const TFeatureSpec& feature : APlan.Features) {
    const std::pair key{feature.ElementType, feature.IntegrationMethod};
    auto type = componentTypes.find(key);
    if (type == componentTypes.end())
      type = componentTypes
                 .emplace(key, api.InsertMeshComponentType(
                                   Format("type %d/%d", {Id(feature.ElementType), Id(feature.IntegrationMethod)}),
                                   Id(feature.ElementType), Id(feature.IntegrationMethod)))
                 .first;
    const std::uint64_t elements = feature.Nodes.size() / NodesPerElement(feature.ElementType);
    const TDBId entity = feature.SharesEntityOf >= 0
                             ? out.Entities.at(static_cast<std::size_t>(feature.SharesEntityOf))
                             : api.InsertMeshEntity(feature.Name, Id(crMesher), out.Mesh, type->second, elements,
                                                    Id(appFullElement), feature.Nodes);
    out.Entities.push_back(entity);
    const int guid = feature.GuidIndex >= 0 ? feature.GuidIndex : 100 + index;
    ++index;
    const TDBId id = api.InsertStagedUserFeature(feature.Name, CanonicalGuid(guid), entity, Id(feature.Kind));
    out.Features.push_back(id);
    for (const TFeatureParameterSpec& parameter : feature.Parameters)
      api.InsertSUFGlobalParameter(Id(parameter.Type), Id(crInput), id, Id(parameter.Layout), parameter.ComponentSize,
                                   Id(parameter.Interpretation), parameter.Data, NullDBId);
    if (feature.EmbeddedIn >= 0)
      api.InsertMeshEntityInterconnectivity(entity, out.Entities.at(static_cast<std::size_t>(feature.EmbeddedIn)),
                                            Id(icEmbeddedIn));
    if (!feature.EmbeddingReferences.empty()) {
      if (referenceType == NullDBId)
        referenceType = api.InsertMeshComponentType("references", Id(metNoElement), Id(imtNone));
      std::vector<std::uint64_t> pairs;
      for (std::size_t k = 0; k + 1 < feature.EmbeddingReferences.size(); k += 2) {
        const std::int64_t soil = feature.EmbeddingReferences[k];
        pairs.push_back(soil < 0 ? ForeignEntity : out.Entities.at(static_cast<std::size_t>(soil)));
        pairs.push_back(static_cast<std::uint64_t>(feature.EmbeddingReferences[k + 1]));
      }
      const TDBId references = api.InsertMeshEntity(feature.Name + " references", Id(crMesher), out.Mesh, referenceType,
                                                    pairs.size() / 2, Id(appAuxiliaryElement), pairs);
      api.InsertMeshEntityInterconnectivity(entity, references, Id(icEmbeddedIn));
    }
  }
  api.EndTransaction();
  return out;
}

TFeatureParameterSpec LocalAxisParameter(std::vector<double> AAxes, TDataLayout ALayout) {
  return {ptLocalAxis, ALayout, 9, diDouble, BytesOf(AAxes)};
}

TFeatureParameterSpec LoadValuesParameter(TDataLayout ALayout, std::vector<double> AValues) {
  return {ptLoadValues, ALayout, 3, diDouble, BytesOf(AValues)};
}

TFeatureParameterSpec DoubleFeatureParameter(TSUFParameterType AType, std::vector<double> AValues,
                                             std::uint64_t AComponentSize, TDataLayout ALayout) {
  return {AType, ALayout, AComponentSize, diDouble, BytesOf(AValues)};
}

TFeatureDatabasePlan EveryKindFeaturePlan(std::int32_t ADimension) { return ADimension == 2 ? PlanOf2D() : PlanOf3D(); }

std::vector<double> NodesAlongX(std::int32_t ANodeCount, std::int32_t ADimension, double ASpacing) {
  std::vector<double> coordinates;
  coordinates.reserve(static_cast<std::size_t>(ANodeCount * ADimension));
  for (std::int32_t n = 0; n < ANodeCount; ++n) {
    coordinates.push_back(n * ASpacing);
    for (std::int32_t d = 1; d < ADimension; ++d) coordinates.push_back(0.0);
  }
  return coordinates;
}

}  // namespace qvx::test
