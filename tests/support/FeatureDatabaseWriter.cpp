/*
 * Builds small feature plans in memory and writes any such plan to a SQLite project database for
 * the loader tests. WriteFeatureDatabase inserts parents before children, because each row needs
 * the ids of those above it: project, mesh, phases, materials, then features with their states and
 * parameters. Plans refer to other entries by position, and the writer turns those positions into
 * database ids through the lists it fills in TWrittenFeatureDatabase. Reordering the entries of a
 * plan therefore changes what such references mean. The small spec builders encode values as bytes
 * with a matching type tag, and the ready-made plans are put together from them.
 */
#include "tests/support/FeatureDatabaseWriter.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>

#include "runtime/Format.h"
#include "platform/quadrix/ElementTopology.h"
#include "projectdb/FacadeManagedDataOwningStrategies.h"
#include "projectdb/SQLiteApi.h"
#include "tests/support/CanonicalGeometry.h"
#include "tests/support/ProjectDatabaseWriter.h"

namespace qvx::test {

using namespace TProjectDB;

namespace feature_database_writer {

// Shorthand for the many enum values passed to the inserts, so that each goes through
// ToDatabaseId.
template <class E>
TDBId Id(E AValue) {
  return ToDatabaseId(AValue);
}

// Nodes per element of the element types the loaders meet.
std::uint64_t NodesPerElement(TMeshElementType AType) {
  // These counts are fixed here; other types ask the topology table.
  switch (AType) {
    case metNodeOrder0: return 1;
    case metLineOrder1: return 2;
    case metLineOrder2: return 3;
    case metLineOrder4: return 5;
    case metTriangleOrder2: return 6;
    case metTetrahedronOrder2: return 10;
    default: {
      // A count of zero or less is refused, since the caller divides by the result to get the
      // number of elements.
      const int count = quadrix::NodeCount(AType);
      if (count <= 0) throw std::invalid_argument("no node count for this element type in the feature writer");
      return static_cast<std::uint64_t>(count);
    }
  }
}

// Takes the spec by value and returns it, so a method can be set on an entry inside a braced
// feature list.
TFeatureSpec WithIntegrationMethod(TFeatureSpec ASpec, TIntegrationMethodType AMethod) {
  ASpec.IntegrationMethod = AMethod;
  return ASpec;
}

// One feature of each kind over the two tetrahedra. The surface features share the face between
// the elements, and the line features share one line.
TFeatureDatabasePlan PlanOf3D() {
  const canonical::TMesh mesh = canonical::TwoTetrahedra();
  const auto face = canonical::TwoTetrahedraSharedFace();
  const std::vector<std::uint64_t> triangle(face.begin(), face.end());
  std::vector<std::uint64_t> paired;
  // An interface element lists its nodes in pairs, one for each side. Here both sides are the same
  // node, so a face a, b, c becomes a, a, b, b, c, c and the six face nodes give twelve entries.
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
  // Position 9 is the embedded beam, so a feature added or removed above it must move this index.
  // The numbers are a pair: the entity of feature 0, the soil, and element 1 in it.
  plan.Features[9].EmbeddingReferences = {0, 1};
  // A third soil element, collapsed: element 1 with its edge 0-1 shrunk to a point.
  std::vector<std::uint64_t>& soil = plan.Features[0].Nodes;
  // A separate copy is needed, as inserting a vector's own range into itself is not allowed. The
  // first ten entries are the first soil element.
  std::vector<std::uint64_t> collapsed(soil.begin(), soil.begin() + 10);
  // Entry 1 takes the node of entry 0, and entries 6 and 7 take those of 5 and 8, so the ten
  // entries name only seven different nodes.
  collapsed[1] = collapsed[0];
  collapsed[6] = collapsed[5];
  collapsed[7] = collapsed[8];
  // The soil now has 30 entries, which the writer divides by 10 to get three elements.
  soil.insert(soil.end(), collapsed.begin(), collapsed.end());
  return plan;
}

// The plane counterpart over the triangle strip, with lines in place of faces and an interface
// thickness given per element.
TFeatureDatabasePlan PlanOf2D() {
  const canonical::TMesh strip = canonical::TriangleStrip(2);
  const auto top = [](std::int32_t i) { return canonical::TriangleStripNode(2, i, 2); };
  const auto bottom = [](std::int32_t i) { return canonical::TriangleStripNode(2, i, 0); };
  // Node pairs of one line interface, with the two end pairs first and the middle pair last, as in
  // the line below. Unlike in the 3D plan, the two sides are different nodes, from the top and
  // bottom rows.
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

// Writes the plan to a new file and returns the ids given out, in plan order. A reference to a
// position that does not exist yet makes at() throw std::out_of_range, so features must come after
// those they refer to.
TWrittenFeatureDatabase WriteFeatureDatabase(const std::string& AFileName, const TFeatureDatabasePlan& APlan) {
  // Clears a file left by an earlier run, so its rows can't mix with the new ones. The result is
  // ignored because the file need not exist.
  std::remove(AFileName.c_str());
  TSQLiteApi api;
  if (const std::int32_t status = api.OpenDatabase(AFileName, false); status != 0)
    throw std::runtime_error(
        Format("cannot create %s: status %d %s", {AFileName, status, TSQLiteApi::LastErrorMessage()}));
  // All inserts share one transaction, which is closed only after the last feature has been
  // written.
  api.BeginTransaction();
  TWrittenFeatureDatabase out;
  out.Project = api.InsertProject(CanonicalProjectGuid);
  // Coordinates are stored node after node, so 15 values in 3D make 5 nodes. The division drops a
  // remainder, so the list must hold whole nodes and the dimension must not be zero.
  const std::uint64_t nodeCount = APlan.Coordinates.size() / static_cast<std::size_t>(APlan.Dimension);
  out.Mesh = api.InsertMesh(APlan.Dimension, nodeCount, out.Project, APlan.Coordinates);
  for (const TProjectPropertySpec& property : APlan.ProjectProperties)
    api.InsertProjectProperties(out.Project, Id(property.Type), Id(property.Interpretation), property.Data);
  // The database reads a project only with its one root phase.
  const TDBId phase = api.InsertPhase(0, "Initial phase", out.Project, NullDBId);
  // Writes the parameters of one phase and returns their ids in the same order. Parent is a
  // position in this same list, negative for none, so a parent has to stand before its children.
  const auto writePhaseParameters = [&api](TDBId APhase, const std::vector<TPhaseParameterSpec>& AParameters) {
    std::vector<TDBId> parameters;
    for (const TPhaseParameterSpec& parameter : AParameters) {
      const TDBId parent = parameter.Parent < 0 ? NullDBId : parameters.at(static_cast<std::size_t>(parameter.Parent));
      // A parameter without data, such as a mere parent, has no interpretation, and a null id is
      // written for it.
      const TDBId interpretation = parameter.Interpretation == diNone ? NullDBId : Id(parameter.Interpretation);
      parameters.push_back(api.InsertPhaseParameter(APhase, Id(parameter.Type), Id(parameter.Creator), parent,
                                                    interpretation, parameter.Data));
    }
    return parameters;
  };
  out.Phases.push_back(phase);
  // Pushed side by side with Phases, so both lists have the same index for a phase; the feature
  // states rely on this.
  out.PhaseParameters.push_back(writePhaseParameters(phase, APlan.PhaseParameters));
  // LaterPhases[0] becomes number 1, "Phase_1" and out.Phases[1]. Each later phase is given the
  // initial phase as its last argument, so they all hang from the root rather than forming a
  // chain.
  for (std::size_t k = 0; k < APlan.LaterPhases.size(); ++k) {
    const auto number = static_cast<std::int32_t>(k + 1);
    out.Phases.push_back(api.InsertPhase(number, Format("Phase_%d", {number}), out.Project, phase));
    out.PhaseParameters.push_back(writePhaseParameters(out.Phases.back(), APlan.LaterPhases[k]));
  }
  for (const TMaterialSpec& material : APlan.Materials) {
    const TDBId id = api.InsertMaterial(out.Project, material.Name, CanonicalGuid(material.GuidIndex));
    // A negative index means the material row stands without an index parameter.
    if (material.MaterialIndex < 0) continue;
    const auto index = static_cast<std::uint64_t>(material.MaterialIndex);
    // The index goes in as the raw bytes of a 64-bit unsigned integer, which must agree with the
    // diUnsignedInt64 tag passed with it.
    TDataOwningStrategy_OwnedUntyped value(sizeof(index), false);
    std::memcpy(value.Data(), &index, sizeof(index));
    api.InsertOrReplaceMaterialParameterData(id, Id(mptLGC_MaterialIndex), Id(diUnsignedInt64), &value);
  }
  // Finds the material GUID for a feature and one of its states, both given by position in the
  // plan. The first match wins, and entries with a negative material are passed over. Without a
  // match the state gets a default TGUID.
  const auto materialOf = [&APlan](int AFeature, int AState) {
    for (const TMaterialStateSpec& state : APlan.MaterialStates)
      if (state.Feature == AFeature && state.State == AState && state.Material >= 0)
        return CanonicalGuid(APlan.Materials.at(static_cast<std::size_t>(state.Material)).GuidIndex);
    return TGUID{};
  };
  // Component types already written, by element type and integration method, so features with the
  // same pair share one row. In the 3D plan the beam, the well and the embedded beam do so.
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
    // Entries left over after the last whole element are not counted, so Nodes must be a multiple
    // of the element's node count.
    const std::uint64_t elements = feature.Nodes.size() / NodesPerElement(feature.ElementType);
    // A feature that shares an entity writes none of its own, and its name and nodes then don't
    // reach the mesh tables. The position must be that of an earlier feature.
    const TDBId entity = feature.SharesEntityOf >= 0
                             ? out.Entities.at(static_cast<std::size_t>(feature.SharesEntityOf))
                             : api.InsertMeshEntity(feature.Name, Id(crMesher), out.Mesh, type->second, elements,
                                                    Id(appFullElement), feature.Nodes);
    // Added for shared entities too, which keeps Entities and Features at the same index for each
    // feature.
    out.Entities.push_back(entity);
    // Without an index of its own a feature gets 100 plus its position, so the third one gets 102.
    // Explicit indices should stay clear of that run to keep the GUIDs distinct.
    const int guid = feature.GuidIndex >= 0 ? feature.GuidIndex : 100 + index;
    // Raised already here, which is why the material lookup below passes index - 1.
    ++index;
    const TDBId id = api.InsertStagedUserFeature(feature.Name, CanonicalGuid(guid), entity, Id(feature.Kind));
    out.Features.push_back(id);
    // Parameters that hold for all phases are written as input whatever their Creator says; only
    // those of a phase state use that field.
    for (const TFeatureParameterSpec& parameter : feature.Parameters)
      api.InsertSUFGlobalParameter(Id(parameter.Type), Id(crInput), id, Id(parameter.Layout), parameter.ComponentSize,
                                   Id(parameter.Interpretation), parameter.Data, NullDBId);
    // s is the place of the state in the feature's list, not the phase number. A feature whose
    // only state is in phase 1 still has its material looked up under state 0.
    for (std::size_t s = 0; s < feature.PhaseStates.size(); ++s) {
      const TFeaturePhaseStateSpec& state = feature.PhaseStates[s];
      const auto phaseIndex = static_cast<std::size_t>(state.Phase);
      const TDBId stateId = api.InsertStagedUserFeaturePhaseState(out.Phases.at(phaseIndex), id, state.Enabled,
                                                                  materialOf(index - 1, static_cast<int>(s)));
      for (const TFeatureParameterSpec& parameter : state.Parameters) {
        std::vector<std::uint8_t> data = parameter.Data;
        // The id of a phase parameter is known only once it has been written, so the plan holds
        // its position and the id replaces the data here. The position counts within the
        // parameters of the state's own phase.
        if (parameter.PhaseParameterReference >= 0)
          data = BytesOf(std::vector<std::uint64_t>{
              out.PhaseParameters.at(phaseIndex).at(static_cast<std::size_t>(parameter.PhaseParameterReference))});
        api.InsertSUFPhaseParameter(Id(parameter.Type), Id(parameter.Creator), stateId, Id(parameter.Layout),
                                    parameter.ComponentSize, Id(parameter.Interpretation), data, NullDBId);
      }
    }
    if (feature.EmbeddedIn >= 0)
      api.InsertMeshEntityInterconnectivity(entity, out.Entities.at(static_cast<std::size_t>(feature.EmbeddedIn)),
                                            Id(icEmbeddedIn));
    if (!feature.EmbeddingReferences.empty()) {
      // Made when the first feature with references comes up and then reused, so a plan without
      // references gets no such type.
      if (referenceType == NullDBId)
        referenceType = api.InsertMeshComponentType("references", Id(metNoElement), Id(imtNone));
      std::vector<std::uint64_t> pairs;
      // Reads two numbers at a time, a feature position and an element number; an odd one at the
      // end is ignored. The pair 0, 1 becomes the entity id of feature 0 followed by 1, stored as
      // one element of the references entity.
      for (std::size_t k = 0; k + 1 < feature.EmbeddingReferences.size(); k += 2) {
        const std::int64_t soil = feature.EmbeddingReferences[k];
        // A negative position stands for a soil entity outside the plan and is written as
        // ForeignEntity.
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

TProjectPropertySpec DoubleProjectProperty(TProjectProperties AType, double AValue) {
  return {AType, diDouble, BytesOf(std::vector<double>{AValue})};
}

// The value is itself a project property, so its database id is stored and the interpretation
// marks it as one.
TProjectPropertySpec AnalysisTypeProjectProperty(TProjectProperties AAnalysisType) {
  return {prAnalysisType, diProjectPropertiesTableID, BytesOf(std::vector<std::uint64_t>{Id(AAnalysisType)})};
}

std::vector<TProjectPropertySpec> GeneralProjectProperties(double AGravity, double AWaterWeight,
                                                           TProjectProperties AAnalysisType) {
  return {DoubleProjectProperty(prGravity, AGravity), DoubleProjectProperty(prWaterWeight, AWaterWeight),
          AnalysisTypeProjectProperty(AAnalysisType)};
}

// Nine doubles make one set of axes, so AAxes should hold a multiple of nine: 18 values describe
// two sets. The length is not checked.
TFeatureParameterSpec LocalAxisParameter(std::vector<double> AAxes, TDataLayout ALayout) {
  return {ptLocalAxis, ALayout, 9, diDouble, BytesOf(AAxes)};
}

// Three components per load value, also in a 2D model.
TFeatureParameterSpec LoadValuesParameter(TDataLayout ALayout, std::vector<double> AValues) {
  return {ptLoadValues, ALayout, 3, diDouble, BytesOf(AValues)};
}

TFeatureParameterSpec DoubleFeatureParameter(TSUFParameterType AType, std::vector<double> AValues,
                                             std::uint64_t AComponentSize, TDataLayout ALayout) {
  return {AType, ALayout, AComponentSize, diDouble, BytesOf(AValues)};
}

// Stored as a single byte, 1 or 0, where the id-valued parameters take eight.
TFeatureParameterSpec BooleanFeatureParameter(TSUFParameterType AType, bool AValue, TCreator ACreator) {
  return {AType, dlMeshEntity, 1, diBoolean, {static_cast<std::uint8_t>(AValue ? 1 : 0)}, ACreator};
}

// For parameters whose value is a choice, such as a water condition: the choice is another
// parameter type, stored by its database id.
TFeatureParameterSpec TypeFeatureParameter(TSUFParameterType AType, TSUFParameterType AValue) {
  return {AType, dlMeshEntity, 1, diStagedUserFeatureParameterTableID, BytesOf(std::vector<std::uint64_t>{Id(AValue)})};
}

namespace feature_database_writer {

TFeatureSpec WithStates(TFeatureSpec ASpec, std::vector<TFeaturePhaseStateSpec> AStates) {
  ASpec.PhaseStates = std::move(AStates);
  return ASpec;
}

// One double with a chosen creator, so a state can hold an input value and a kernel value of the
// same type.
TFeatureParameterSpec Double(TSUFParameterType AType, double AValue, TCreator ACreator = crInput) {
  TFeatureParameterSpec spec = DoubleFeatureParameter(AType, {AValue});
  spec.Creator = ACreator;
  return spec;
}

TFeatureParameterSpec Direction(std::vector<double> AValues) {
  // Read before the vector is moved from, since the order in which call arguments are evaluated is
  // not fixed. A direction 0, 1, 0 gives a component size of 3, so the whole vector is one value.
  const std::uint64_t size = AValues.size();
  return DoubleFeatureParameter(ptFixedEndAnchorDirection, std::move(AValues), size);
}

}  // namespace feature_database_writer

// Features whose states differ between the initial phase and one later phase. Pass 2 or 3: the
// value is stored as the plan's dimension, and only 3 selects the tetrahedra.
TFeatureDatabasePlan PhaseFeaturePlan(std::int32_t ADimension) {
  const bool is3D = ADimension == 3;
  const canonical::TMesh mesh = is3D ? canonical::TwoTetrahedra() : canonical::TriangleStrip(2);
  const std::size_t perElement = is3D ? 10 : 6;
  // The mesh is cut after its first element, so each soil feature has an entity of its own and can
  // have its own water condition.
  const std::vector<std::uint64_t> soil1(mesh.Connectivity.begin(), mesh.Connectivity.begin() + perElement);
  const std::vector<std::uint64_t> soil2(mesh.Connectivity.begin() + perElement, mesh.Connectivity.end());
  const TMeshElementType soilType = is3D ? metTetrahedronOrder2 : metTriangleOrder2;
  // A 3-node line and a 6-node face (3D) or the line (2D) for the surface features.
  std::vector<std::uint64_t> line;
  std::vector<std::uint64_t> surface;
  TMeshElementType surfaceType = metLineOrder2;
  if (is3D) {
    line = {2, 3, mesh.Connectivity[5]};
    const auto face = canonical::TwoTetrahedraSharedFace();
    surface.assign(face.begin(), face.end());
    surfaceType = metTriangleOrder2;
  } else {
    const auto top = [](std::int32_t i) { return canonical::TriangleStripNode(2, i, 2); };
    line = {top(0), top(2), top(1)};
    surface = line;
  }
  // The same line three times, nine entries in all, gives the wells an entity of three elements on
  // the same nodes.
  std::vector<std::uint64_t> threeLines;
  for (int k = 0; k < 3; ++k) threeLines.insert(threeLines.end(), line.begin(), line.end());

  TFeatureDatabasePlan plan;
  plan.Dimension = ADimension;
  plan.Coordinates = mesh.Coordinates();
  // Phase 1: the custom water level, a parent without data and its points.
  plan.LaterPhases.push_back({{ppWaterLevelData, crInput, -1, diNone, {}},
                              {ppWaterLevelPoints, crInput, PhaseFeatureWaterLevelParameter, diDouble,
                               BytesOf(std::vector<double>{0, 1, 0, 2, 1.5, 0, 9})}});
  // The data stays empty, as the writer fills in the id of the water level parameter. That
  // parameter belongs to phase 1, so this reference may be used only in a state of phase 1.
  TFeatureParameterSpec levelReference{ptCustomWaterLevelData, dlMeshEntity, 1, diUnsignedInt64, {}};
  levelReference.PhaseParameterReference = PhaseFeatureWaterLevelParameter;
  const TFeatureParameterSpec reduction = BooleanFeatureParameter(ptApplyStrengthReduction, true);

  // Each state starts with its phase index. Some features deliberately lack a state or a
  // parameter: the added masses have none in phase 1, "Later anchor" has none in phase 0, and one
  // drain has a head but no behaviour. The wells hold two discharges in phase 0, 9.0 from input
  // and 1.5e-8 from the kernel, so a reader must tell them apart by creator.
  plan.Features = {
      WithStates(WithIntegrationMethod({"Soil_1", mstSoil, soilType, soil1}, imtGaussOrder2),
                 {{0, true, {TypeFeatureParameter(ptWaterCondition, ptDryWaterCondition)}},
                  {1, true, {TypeFeatureParameter(ptWaterCondition, ptCustomWaterLevel), levelReference, reduction}}}),
      WithStates(WithIntegrationMethod({"Soil_2", mstSoil, soilType, soil2}, imtGaussOrder2),
                 {{0, true, {TypeFeatureParameter(ptWaterCondition, ptSaturatedWaterCondition)}}, {1, true, {}}}),
      WithStates(
          {"Wells", mstWell, metLineOrder2, threeLines},
          {{0, true, {Double(ptDischarge, 9.0), Double(ptDischarge, 1.5e-8, crKernel), Double(ptMinimumHead, 2.0)}},
           {1, true, {Double(ptDischarge, 1e-8), Double(ptMinimumHead, 3.0), reduction}}}),
      WithStates({"Drain", mstDrain, surfaceType, surface},
                 {{0, true, {TypeFeatureParameter(ptDrainBehavior, ptNormalDrainBehavior), Double(ptHead, 4.5)}},
                  {1, true, {TypeFeatureParameter(ptDrainBehavior, ptNormalDrainBehavior), Double(ptHead, 4.5)}}}),
      WithStates({"Drain without behaviour", mstDrain, surfaceType, surface},
                 {{0, true, {Double(ptHead, 7.0)}}, {1, true, {Double(ptHead, 7.0)}}}),
      WithStates({"Added mass", mstAddedMass, surfaceType, surface},
                 {{0,
                   true,
                   {BooleanFeatureParameter(ptIsPositiveSideActive, true), Double(ptPositiveWaterBaseLevel, 1e30),
                    Double(ptNegativeWaterBaseLevel, 2.5)}}}),
      WithStates({"Inactive added mass", mstAddedMass, surfaceType, surface},
                 {{0,
                   true,
                   {BooleanFeatureParameter(ptIsPositiveSideActive, false),
                    BooleanFeatureParameter(ptIsNegativeSideActive, false), Double(ptPositiveWaterBaseLevel, 1.0),
                    Double(ptNegativeWaterBaseLevel, 2.0)}}}),
      WithStates({"Closed boundary", mstGroundWaterFlowBoundary, metNodeOrder0, {1, 2}},
                 {{0, true, {TypeFeatureParameter(ptGWFBoundaryBehaviour, ptClosedBoundary)}},
                  {1, true, {TypeFeatureParameter(ptGWFBoundaryBehaviour, ptClosedBoundary)}}}),
      WithStates({"Seepage boundary", mstGroundWaterFlowBoundary, metNodeOrder0, {2, 3}},
                 {{0, true, {TypeFeatureParameter(ptGWFBoundaryBehaviour, ptSeepageBoundary)}},
                  {1, true, {TypeFeatureParameter(ptGWFBoundaryBehaviour, ptSeepageBoundary)}}}),
      WithStates({"Head boundary", mstGroundWaterFlowBoundary, metNodeOrder0, {4}},
                 {{0, true, {TypeFeatureParameter(ptGWFBoundaryBehaviour, ptHeadBoundary)}},
                  {1, true, {TypeFeatureParameter(ptGWFBoundaryBehaviour, ptHeadBoundary)}}}),
      WithStates({"Inflow boundary", mstGroundWaterFlowBoundary, metNodeOrder0, {5}},
                 {{0, true, {TypeFeatureParameter(ptGWFBoundaryBehaviour, ptInflowBoundary)}},
                  {1, true, {TypeFeatureParameter(ptGWFBoundaryBehaviour, ptInflowBoundary)}}}),
      WithStates({"Anchor", mstNodeToNodeAnchor, metLineOrder1, {1, 3}},
                 {{0, true, {BooleanFeatureParameter(ptAdjustPrestress, true), Double(ptPrestressForce, 150.0)}},
                  {1, true, {}}}),
      WithStates({"Unadjusted anchor", mstNodeToNodeAnchor, metLineOrder1, {2, 4}},
                 {{0, true, {Double(ptPrestressForce, 150.0)}}}),
      WithStates({"Later anchor", mstNodeToNodeAnchor, metLineOrder1, {3, 5}},
                 {{1, true, {BooleanFeatureParameter(ptAdjustPrestress, true), Double(ptPrestressForce, 75.0)}}}),
      WithStates({"Fixed anchor", mstFixedEndAnchor, metNodeOrder0, {1}},
                 {{0,
                   true,
                   {Direction({0, 1, 0}), Double(ptFixedEndAnchorEquivalentLength, 5.0),
                    BooleanFeatureParameter(ptAdjustPrestress, true), Double(ptPrestressForce, 20.0)}}}),
      WithStates({"Fixed anchor without direction", mstFixedEndAnchor, metNodeOrder0, {2}},
                 {{0, true, {Double(ptFixedEndAnchorEquivalentLength, 3.0)}}}),
      WithStates({"Fixed anchor chain", mstFixedEndAnchor, metNodeOrder0, {3, 4}},
                 {{0,
                   true,
                   {Direction({1, 1, 0.5}), Double(ptFixedEndAnchorEquivalentLength, 4.0),
                    BooleanFeatureParameter(ptAdjustPrestress, true), Double(ptPrestressForce, 10.0)}},
                  {1, true, {reduction}}}),
  };
  return plan;
}

// Any dimension other than 2 gives the 3D plan.
TFeatureDatabasePlan EveryKindFeaturePlan(std::int32_t ADimension) { return ADimension == 2 ? PlanOf2D() : PlanOf3D(); }

// Coordinates node by node, with zeros after x: 3 nodes in 2D at a spacing of 0.5 give 0, 0, 0.5,
// 0, 1, 0. A count of zero gives an empty list.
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
