/*
 * Turns the selected soil and plates of a 3D model into a free body and adds up what acts on it.
 * Weight comes from element volumes split at the phreatic level, and loads are picked by the nodes
 * of the selection. The boundary is gathered as six-node faces from soil elements and plates, then
 * grouped into straight runs that carry a normal and two in-plane axes. Water pressure and soil
 * stress are written per face node into AForceData, from which run resultants and totals follow.
 * Each stage reads what earlier ones left there or in FSelectedNodes, so the order in Build
 * matters.
 */
#include "features/forces/SoilBodyForceBuilder3D.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "core/HiddenSettings.h"
#include "model/CalcInfo.h"
#include "model/GenInfo.h"
#include "model/ShapeData.h"
#include "model/SystemOfUnits_DataModel.h"
#include "model/datamodel/MaterialLookups.h"
#include "model/datamodel/Materials.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/SoilStructureLink.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureShapes.h"
#include "runtime/Exceptions.h"

namespace qvx {

namespace soil_body_force_builder_3d_detail {

// BuildSoilSides tries these four faces on every selected element, so the analysis assumes
// tetrahedral soil elements.
constexpr TModelComponentType TetraFaces[] = {TModelComponentType::esSoil_TSide_1, TModelComponentType::esSoil_TSide_2,
                                              TModelComponentType::esSoil_TSide_3, TModelComponentType::esSoil_TSide_4};

// Unit normals closer than this point the same way.
constexpr double NormalTolerance = 0.001;
// Nodes closer than this (relative to the mesh) are the same point.
constexpr double SamePlaceTolerance = 1e-9;

// The distance between two unit normals is 0 when they agree and 2 when they are opposite, so
// comparing it with NormalTolerance tells whether a face has to be turned.
double FaceNormalGap(const TSFSide& A, const TSFSide& B) {
  return TQvxPointRec::Distance(A.Normal().AsQvxPointRec(), B.Normal().AsQvxPointRec());
}

// Also gives the mid-edge points that CornerShare needs for its split.
TQvxPointRec Mid(const TQvxPointRec& A, const TQvxPointRec& B) { return 0.5 * (A + B); }

// The share of corner A of the triangle A, B, C in its median-dual split.
double CornerShare(const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& C) {
  // Two small triangles, each from the corner over an edge middle to the centroid, make up the
  // share. Each is a sixth of the triangle, so a triangle of area 6 gives its corner 1 + 1 = 2,
  // and the three corners together use up the whole area.
  const TQvxPointRec centre = (1.0 / 3.0) * (A + B + C);
  return TQvxPointRec::TriArea(A, Mid(A, B), centre) + TQvxPointRec::TriArea(A, Mid(A, C), centre);
}

// Signed from P to O: a point 3 ahead of O along the axis gives -3. Callers therefore subtract the
// weighted mean from O to get back to the place, O - (-3) * axis.
double DistanceAlongAxis(const TQvxPointRec& P, const TQvxPointRec& O, const TQvxPointRec& AAxis) {
  return TQvxPointRec::Dot(O - P, AAxis);
}

// The traction σ·n of the stress tensor of the element at the node on the
// plane of normal n.
struct TStressTensor {
  // Six values are enough because the tensor is symmetric: xy, yz and zx each serve in two rows of
  // the product below.
  double xx = 0, yy = 0, zz = 0, xy = 0, yz = 0, zx = 0;
  TQvxPointRec Traction(const TQvxPointRec& n) const {
    return {n.X * xx + n.Y * xy + n.Z * zx, n.X * xy + n.Y * yy + n.Z * yz, n.X * zx + n.Y * yz + n.Z * zz};
  }
};

// Every node counts equally, middle nodes included. A structure without nodes gives the zero point
// instead of a division by zero.
TQvxPointRec MeanOfStructureNodes(const TStructure& AStructure) {
  TQvxPointRec sum;
  const TStructureNodeList& nodes = AStructure.Nodes();
  for (const TNode& node : nodes) sum = sum + node.Coord();
  return nodes.Count() > 0 ? (1.0 / nodes.Count()) * sum : sum;
}

// The node of the element's face AKind at the place of ANode; ANode itself when none is there.
TNode NodeAtSamePlace(TSoilElem& AElement, TModelComponentType AKind, const TNode& ANode, double ATolerance) {
  // Compares by position and not by ID, since nodes on the two sides of a structure can differ
  // while their coordinates coincide. With no shape for the face or no match, the caller gets its
  // own node back and always has something to store.
  const TShapeData* shape = AElement.GetSideShapeData(AKind);
  if (!shape) return ANode;
  for (int j = 0; j < shape->NrNodeIndices(); ++j) {
    const TNode candidate = AElement.Node(shape->GetNodeIndices(j));
    if (TQvxPointRec::Distance(candidate.Coord(), ANode.Coord()) <= ATolerance) return candidate;
  }
  return ANode;
}

}  // namespace soil_body_force_builder_3d_detail

using namespace soil_body_force_builder_3d_detail;

// --- faces ----------------------------------------------------------------------------------

const TQvxPoint& TSFSide3D::GetNormal() const {
  // Uses nodes 0, 1 and 2, which must be the corners. The factor order makes the normal opposite
  // to the right-hand rule: corners (0,0,0), (1,0,0), (0,1,0) give (0,0,-1). It is worked out anew
  // on every call, so it follows ReverseFace at once, and the returned reference changes with the
  // next call after a reordering.
  const TQvxPointRec n0 = GetNodes(0).Coord();
  const TQvxPointRec n1 = GetNodes(1).Coord();
  const TQvxPointRec n2 = GetNodes(2).Coord();
  TQvxPoint& normal = normalPoint();
  normal.SetPoint(TQvxPointRec::Cross(n2 - n0, n1 - n0).Normalized());
  return normal;
}

// Splits the face into four triangles, one at each corner and one between the middles 3, 4 and 5,
// and adds the shares of the node in the triangles that touch it. On a flat face of area 12 with
// centred middles, each corner node gets 1 and each middle node 3, which adds up to 12 again.
double TSFSide3D::PartSize(std::int32_t APart) const {
  if (APart < 0 || APart > 5) throw Exception("TSFSide3D.PartLength with unexpected part nr: " + std::to_string(APart));
  // All six nodes are read whatever the part, so the face must have six nodes in the order corners
  // 0, 1, 2, then the middles of 0-1, 1-2 and 2-0.
  std::array<TQvxPointRec, 6> p;
  for (std::int32_t i = 0; i < 6; ++i) p[static_cast<std::size_t>(i)] = GetNodes(i).Coord();
  switch (APart) {
    case 0: return CornerShare(p[0], p[3], p[5]);
    case 1: return CornerShare(p[1], p[4], p[3]);
    case 2: return CornerShare(p[2], p[4], p[5]);
    case 3: return CornerShare(p[3], p[0], p[5]) + CornerShare(p[3], p[4], p[5]) + CornerShare(p[3], p[1], p[4]);
    case 4: return CornerShare(p[4], p[1], p[3]) + CornerShare(p[4], p[3], p[5]) + CornerShare(p[4], p[2], p[5]);
    default: return CornerShare(p[5], p[0], p[3]) + CornerShare(p[5], p[3], p[4]) + CornerShare(p[5], p[2], p[4]);
  }
}

// Turns the normal round while keeping corners first. Corners 1 and 2 change places, so the middle
// of 0-1 becomes that of 2-0 and nodes 3 and 5 must swap too; node 4 stays between 1 and 2.
// Plainly reversing the six-node list would put middles where GetNormal and PartSize expect
// corners.
void TSFSide3D::ReverseFace() {
  if (NodeCount() != 6) {
    Reverse();
    return;
  }
  for (const auto& [a, b] : {std::pair{1, 2}, std::pair{3, 5}}) {
    const TNode na = GetNodes(a), nb = GetNodes(b);
    const TNode oa = GetOutSideNodes(a), ob = GetOutSideNodes(b);
    SetNodes(a, nb);
    SetNodes(b, na);
    // The outside nodes swap along with the inside ones, so that index i keeps naming the same
    // place on both sides of the face.
    SetOutSideNodes(a, ob);
    SetOutSideNodes(b, oa);
  }
}

// --- builder --------------------------------------------------------------------------------

TForceDataBuilder3D::TForceDataBuilder3D(TDataModel& ADataModel, const ISoilBodySelection& ASelection,
                                         const ISoilBodyNodeValues& ANodeValues,
                                         const IClassicMaterialParameters& AMaterialParameters,
                                         const IClassicStructureParameters& AStructureParameters)
    : FDataModel(ADataModel),
      FSelection(ASelection),
      FNodeValues(ANodeValues),
      FMaterialParameters(AMaterialParameters),
      FStructureParameters(AStructureParameters),
      FAreaFactor(toPresentation(1.0, TQuantityType_DataModel::qtdmArea)) {}

void TForceDataBuilder3D::Build(TForceData& AForceData) {
  CalculateGravity(AForceData);
  // Must come before CollectLoads, which decides by IsNodeSelected whether a load belongs to the
  // body.
  CollectSelectedNodes();
  CollectLoads(AForceData);
  // Clears the side list before filling it, so the plate faces have to be appended afterwards.
  BuildSoilSides(AForceData);
  BuildPlateSides(AForceData);
  // Grouping needs the complete side list. The equivalent forces and the whole soil stress step
  // walk the resulting runs, and would find nothing new without it.
  AForceData.SideStructure().BuildStraightSides3D();
  CalculateWaterPressureForces(AForceData);
  CalculateSoilStressForces(AForceData);
}

// Called with 1.0 it gives a scale factor, which the constructor keeps as FAreaFactor and
// CalculateGravity uses for volumes. The constructor call relies on FDataModel being bound
// already.
double TForceDataBuilder3D::toPresentation(double AValue, TQuantityType_DataModel AQuantityType) const {
  return FDataModel.GenInfo()->GetPresentationValueFromStorage(AValue, AQuantityType);
}

// Decides which elements contribute weight, nodes and boundary faces. It needs a real element,
// unlike isKeptSoil, which accepts null.
bool TForceDataBuilder3D::IsSelectedSoilElem(const TSoilElem& ASoilElem) const {
  return !ASoilElem.IsFiltered() && ASoilElem.IsActive() && FSelection.IsSoilElemVisible(ASoilElem);
}

// Null counts as not shown, so the result of a link lookup can be passed in directly.
bool TForceDataBuilder3D::isShownStructure(const TStructure* AStructure) const {
  return AStructure && AStructure->Enabled() && FSelection.IsStructureVisible(*AStructure);
}

// Asked about the element across a face: when it is kept, the face lies inside the body and gets
// no side. Null gives false, and the filter flag plays no part here.
bool TForceDataBuilder3D::isKeptSoil(const TSoilElem* ASoilElem) const {
  return ASoilElem && ASoilElem->IsActive() && FSelection.IsSoilElemVisible(*ASoilElem);
}

// --- weight and centre of gravity -----------------------------------------------------------

TContourType TForceDataBuilder3D::GetPhreaticPressureContourType() const {
  // The sign of this pressure splits wet from dry, so GetSaturationState and GetWetVolume must
  // both take the type from here to agree on where the phreatic surface lies.
  return FDataModel.CalcInfo()->IsFullyCoupled() ? TContourType::ctPActive : TContourType::ctPSteadyWithSuction;
}

// Looks at the lowest and highest pressure over all nodes of the element, middle nodes included.
// Negative means wet and zero counts as dry: values from -5 to -1 give wet, 0 to 4 dry, and -5 to
// 0 partly wet.
TSaturationState TForceDataBuilder3D::GetSaturationState(TSoilElem& ASoilElem) const {
  const TContourType type = GetPhreaticPressureContourType();
  double pmin = 1e100, pmax = -1e100;
  for (std::int32_t i = 0; i < ASoilElem.NodeCount(); ++i) {
    const double p = FNodeValues.NodeValue(type, ASoilElem, ASoilElem.Node(i));
    pmin = std::min(pmin, p);
    pmax = std::max(pmax, p);
  }
  if (pmax < 0.0) return TSaturationState::ssWet;
  if (pmin >= 0.0) return TSaturationState::ssDry;
  return TSaturationState::ssPartlyWet;
}

double TForceDataBuilder3D::WetVolumeOfTetrahedron(const std::array<TQvxPointRec, 4>& APoints,
                                                   const std::array<double, 4>& APressures) {
  // Takes the pressure as linear inside the tetrahedron and measures the part where it is
  // negative. Sorting the corners from wettest to driest leaves just a few cases, told apart by
  // how many corners are negative.
  std::array<std::size_t, 4> order{0, 1, 2, 3};
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return APressures[a] < APressures[b]; });
  const std::size_t lo = order[0], s2 = order[1], s3 = order[2], hi = order[3];
  const auto& P = APoints;
  const auto& p = APressures;
  // The point on edge i-j where the pressure passes zero. With -10 at i and 30 at j, f = 10 / 40 =
  // 0.25, a quarter of the way from i. Equal pressures would divide by zero, so the corner itself
  // is returned.
  const auto zero = [&](std::size_t i, std::size_t j) {
    if (p[i] == p[j]) return P[i];
    const double f = -p[i] / (p[j] - p[i]);
    return (1.0 - f) * P[i] + f * P[j];
  };
  if (p[lo] > 0.0) return 0.0;
  if (p[hi] < 0.0) return TQvxPointRec::Volume(P[0], P[1], P[2], P[3]);
  // With both extremes at zero no corner is negative, so nothing is wet.
  if (p[lo] == 0.0 && p[hi] == 0.0) return 0.0;
  // One wet corner: the wet part is the small tetrahedron cut off at it. Pressures -10, 10, 10, 10
  // halve its three edges and leave 0.5 cubed, an eighth of the volume.
  if (p[s2] >= 0.0) return TQvxPointRec::Volume(zero(lo, s2), zero(lo, s3), zero(lo, hi), P[lo]);
  // Three wet corners: it is easier to take the dry tip away from the whole. Pressures -10, -10,
  // -10, 10 leave seven eighths. If the driest corner is exactly zero, the tip shrinks to a point
  // and nothing is subtracted.
  if (p[s3] < 0.0)
    return TQvxPointRec::Volume(P[0], P[1], P[2], P[3]) -
           TQvxPointRec::Volume(zero(lo, hi), zero(s2, hi), zero(s3, hi), P[hi]);
  // Two wet corners: the wet part is a wedge with six corners, the two wet ones and the four zero
  // points on the edges to the dry ones. It is cut into three tetrahedra that share faces and do
  // not overlap.
  return TQvxPointRec::Volume(zero(lo, s3), zero(lo, hi), zero(s2, s3), P[lo]) +
         TQvxPointRec::Volume(zero(s2, s3), zero(lo, hi), P[s2], P[lo]) +
         TQvxPointRec::Volume(zero(lo, hi), zero(s2, s3), zero(s2, hi), P[s2]);
}

double TForceDataBuilder3D::GetWetVolume(TSoilElem& ASoilElem) const {
  const TContourType type = GetPhreaticPressureContourType();
  std::array<TQvxPointRec, 4> points;
  std::array<double, 4> pressures{};
  // Nodes 0 to 3 are the corners; middle nodes are left out because the cut assumes a linear
  // pressure.
  for (std::size_t i = 0; i < 4; ++i) {
    const TNode node = ASoilElem.Node(static_cast<std::int32_t>(i));
    points[i] = node.Coord();
    pressures[i] = FNodeValues.NodeValue(type, ASoilElem, node);
  }
  return WetVolumeOfTetrahedron(points, pressures);
}

TSoilElemVolumes TForceDataBuilder3D::GetSoilElemVolumes(TSoilElem& ASoilElem) const {
  TSoilElemVolumes volumes;
  // The element's own measure is what the wet and dry volumes add up to in each of the three
  // cases, so the split never changes the total volume.
  const double whole = ASoilElem.GetMeasure(false);
  switch (GetSaturationState(ASoilElem)) {
    case TSaturationState::ssDry: volumes.Dry = whole; break;
    case TSaturationState::ssWet: volumes.Wet = whole; break;
    case TSaturationState::ssPartlyWet: {
      // The wet share is that of the corner tetrahedron, of the element's own volume.
      volumes.Wet = GetWetVolume(ASoilElem);
      const double corners = ASoilElem.Det();
      // A wet volume of 2 with Det() of 8 and a whole of 12 becomes 2 * 12 / 8 = 3 wet and 9 dry.
      // Without a positive Det() the wet volume stays unscaled.
      if (whole != corners && corners > 0) volumes.Wet *= whole / corners;
      volumes.Dry = whole - volumes.Wet;
      break;
    }
  }
  return volumes;
}

void TForceDataBuilder3D::soilUnitWeights(const TSoilElem& ASoilElem, double& AGammaSat, double& AGammaUnsat) const {
  SoilUnitWeightsInPresentation(FDataModel, FMaterialParameters, ASoilElem, AGammaSat, AGammaUnsat);
}

// Area × thickness × unit weight of a plate, length × cross-section area ×
// unit weight of a beam, in presentation units; 0 without a material.
double TForceDataBuilder3D::structureWeight(const TStructure& AStructure) const {
  // An area needs a thickness and a length needs a cross-section, so the plate flag swaps the two
  // quantity types. A plate of area 10, thickness 0.5 and unit weight 24 weighs 120.
  const bool isPlate = AStructure.StructureType() == TStructureType::fsPlate;
  const double extent = toPresentation(
      AStructure.GetAreaLength(), isPlate ? TQuantityType_DataModel::qtdmArea : TQuantityType_DataModel::qtdmDistance);
  const TSystemOfUnits_DataModel* presentation = FDataModel.GenInfo()->PresentationSystemOfUnits();
  const TQuantityType_DataModel sectionType =
      isPlate ? TQuantityType_DataModel::qtdmDistance : TQuantityType_DataModel::qtdmArea;
  // The two material stores deliver values differently. Values from a legacy set are converted
  // here, while the newer materials are handed the presentation units with the request and must
  // not be converted a second time.
  if (UseLegacyMaterials()) {
    const TQvxMaterial_Virtual* set =
        GetMaterialForStructureType(FDataModel.MaterialList(), AStructure.StructureType(), AStructure.MaterialID());
    if (!set) return 0.0;
    const double section = presentation->GetUnitFor(sectionType)
                               ->ToPresentation(isPlate ? FStructureParameters.GetPlateThickness(set)
                                                        : FStructureParameters.GetBeamArea(set));
    const double gamma = presentation->GetUnitFor(TQuantityType_DataModel::qtdmVolumetricWeight)
                             ->ToPresentation(FStructureParameters.GetStructureUnitWeight(set));
    return extent * section * gamma;
  }
  const TQvxMaterialX_Virtual* material =
      GetMaterialXForStructureType(FDataModel.MaterialXList(), AStructure.StructureType(), AStructure.MaterialID());
  if (!material) return 0.0;
  // A property without a value counts as zero, which makes the whole weight zero.
  const double section = material->GetPropertyValue(isPlate ? "D3d" : "A", presentation).value_or(0.0);
  const double gamma = material->GetPropertyValue("Gamma", presentation).value_or(0.0);
  return extent * section * gamma;
}

// Sums weights into W and weight times centre into G, and divides at the end. A weight of 30 at x
// = 0 and one of 10 at x = 4 give 40 / 40 = 1.
void TForceDataBuilder3D::CalculateGravity(TForceData& AForceData) const {
  double W = 0.0;
  TQvxPointRec G;
  // Element volumes come in storage units and unit weights in presentation units, so the volume is
  // scaled before the weight is used.
  const double volumeFactor = toPresentation(1.0, TQuantityType_DataModel::qtdmVolume);
  // Unit weights are looked up once per material.
  std::map<std::int32_t, std::pair<double, double>> unitWeights;
  const TSoilElemList& elements = FDataModel.SoilElementList();
  for (std::int32_t i = 0; i < elements.Count(); ++i) {
    TSoilElem* element = elements.Items(i);
    if (!IsSelectedSoilElem(*element)) continue;
    const TSoilElemVolumes volumes = GetSoilElemVolumes(*element);
    // The cache is keyed by material number alone, so elements with the same number must have the
    // same unit weights within one run.
    auto found = unitWeights.find(element->MaterialID());
    if (found == unitWeights.end()) {
      std::pair<double, double> gammas;
      soilUnitWeights(*element, gammas.first, gammas.second);
      found = unitWeights.emplace(element->MaterialID(), gammas).first;
    }
    const double w = volumeFactor * (found->second.first * volumes.Wet + found->second.second * volumes.Dry);
    if (w == 0.0) continue;
    // The mean of the four corners is the centroid of a straight-edged tetrahedron. A partly wet
    // element also puts its whole weight there, without a separate centre for the wet part.
    const TQvxPointRec centre = 0.25 * (element->Node(0).Coord() + element->Node(1).Coord() + element->Node(2).Coord() +
                                        element->Node(3).Coord());
    W += w;
    G = G + w * centre;
  }
  for (const TStructureType type : {TStructureType::fsPlate, TStructureType::fsBeam})
    for (const TStructure* structure : FDataModel.GetStructureTypeList(type)) {
      // Besides hidden or disabled structures, those without extent are skipped before any
      // material lookup.
      if (!isShownStructure(structure) || structure->GetAreaLength() == 0.0) continue;
      const double w = structureWeight(*structure);
      W += w;
      G = G + w * MeanOfStructureNodes(*structure);
    }
  AForceData.SetWeight(W);
  // With practically no weight there is nothing to divide by, and G is stored as summed, which is
  // the origin for an empty selection.
  if (W > 1e-10) G = (1.0 / W) * G;
  AForceData.GravityPoint().SetPoint(G);
  // Gravity acts along negative Z, so a positive weight gives a downward force.
  AForceData.GravityForce().SetPoint(0.0, 0.0, -W);
}

// --- nodes and loads ------------------------------------------------------------------------

void TForceDataBuilder3D::CollectSelectedNodes() {
  // Builds the list from scratch, as the selection can differ between calls to Build. Shown plates
  // add their nodes too, so a load on a plate is found even where no selected soil touches it.
  FSelectedNodes.clear();
  const TSoilElemList& elements = FDataModel.SoilElementList();
  for (std::int32_t i = 0; i < elements.Count(); ++i) {
    const TSoilElem* element = elements.Items(i);
    if (!IsSelectedSoilElem(*element)) continue;
    for (std::int32_t k = 0; k < element->NodeCount(); ++k)
      if (element->Node(k)) FSelectedNodes.push_back(element->Node(k).ID());
  }
  for (const TStructure* plate : FDataModel.GetStructureTypeList(TStructureType::fsPlate))
    if (isShownStructure(plate))
      for (const TNode& node : plate->Nodes())
        if (node) FSelectedNodes.push_back(node.ID());
  // IsNodeSelected searches by halving, which needs ascending IDs. Sorting also brings duplicates
  // from shared nodes together, as std::unique removes adjacent ones only.
  std::sort(FSelectedNodes.begin(), FSelectedNodes.end());
  FSelectedNodes.erase(std::unique(FSelectedNodes.begin(), FSelectedNodes.end()), FSelectedNodes.end());
}

// Valid after CollectSelectedNodes. An empty node is never selected, and its ID is not asked for.
bool TForceDataBuilder3D::IsNodeSelected(const TNode& ANode) const {
  return ANode && std::binary_search(FSelectedNodes.begin(), FSelectedNodes.end(), ANode.ID());
}

void TForceDataBuilder3D::CollectLoads(TForceData& AForceData) const {
  TStructureInformation& info = AForceData.StructureInformation();
  info.Clear();
  for (TStructure* load : FDataModel.GetStructureTypeList(TStructureType::fsPointLoad)) {
    // The node decides, not the visibility of the load itself: an enabled load belongs to the body
    // as soon as its node does.
    if (!load->Enabled() || !IsNodeSelected(load->FirstNode())) continue;
    auto force = std::make_unique<TStructuresForce>(load);
    force->Location().SetPoint(load->FirstNode().Coord());
    // A point load acts at one node, so its first force record holds the full load. Its components
    // are converted one by one, since the record is in storage units.
    const TQvxPointRec f = load->Forces().Items(0)->GetResultVector(TStructureForcesResultTypeVector::rtvLoad);
    force->Force().SetPoint(toPresentation(f.X, TQuantityType_DataModel::qtdmForce),
                            toPresentation(f.Y, TQuantityType_DataModel::qtdmForce),
                            toPresentation(f.Z, TQuantityType_DataModel::qtdmForce));
    info.StructuresForces().Add(std::move(force));
  }
  for (TStructure* load : FDataModel.GetStructureTypeList(TStructureType::fsLineLoad))
    if (load->Enabled() && IsNodeSelected(load->Nodes().Items(load->Nodes().Count() / 2)))
      info.LoadStructures().Add(load);
  // Stricter than the line load test: one unselected node keeps the load out, so a load reaching
  // beyond the body is not taken in part.
  const auto allSelected = [&](const TStructure& AStructure) {
    return std::all_of(AStructure.Nodes().begin(), AStructure.Nodes().end(),
                       [&](const TNode& ANode) { return IsNodeSelected(ANode); });
  };
  for (const TStructureType type : {TStructureType::fsDistLoad, TStructureType::fsPrediscDispl})
    for (TStructure* load : FDataModel.GetStructureTypeList(type))
      if (load->Enabled() && allSelected(*load)) info.LoadStructures().Add(load);
}

// --- the boundary ---------------------------------------------------------------------------

std::unique_ptr<TSFSide3D> TForceDataBuilder3D::CreateSoilElemSide(TSoilElem& ASoilElem, TModelComponentType AKind) {
  const TShapeData* shape = ASoilElem.GetSideShapeData(AKind);
  // An element without a shape for this face yields a side with no nodes, which the loops over
  // nodes then pass over.
  const int count = shape ? shape->NrNodeIndices() : 0;
  auto side = std::make_unique<TSFSide3D>(count);
  // The shape lists the local node numbers of the face, and its order fixes the direction of the
  // normal. Other faces are compared with this one to decide whether to turn them.
  for (int i = 0; i < count; ++i) side->SetNodes(i, ASoilElem.Node(shape->GetNodeIndices(i)));
  side->SetInsideSoil(&ASoilElem);
  side->SetInsideSide(AKind);
  return side;
}

std::unique_ptr<TSFSide3D> TForceDataBuilder3D::CreateStructureSide(const TStructure& AStructure) {
  const TStructureNodeList& nodes = AStructure.Nodes();
  auto side = std::make_unique<TSFSide3D>(nodes.Count());
  // Plates hold their six nodes in contour order (corner, middle, corner, ...):
  // the face takes them corners first.
  constexpr std::int32_t FromContour[6] = {0, 2, 4, 1, 3, 5};
  // Contour nodes c0, m01, c1, m12, c2, m20 become c0, c1, c2, m01, m12, m20, the order PartSize
  // and ReverseFace work with. The shape is recognised by its address; any other shape keeps its
  // node order.
  const bool contour = nodes.Count() == 6 && AStructure.GetShapeData() == &Triangle6ClockWiseShapeData();
  for (std::int32_t i = 0; i < nodes.Count(); ++i) side->SetNodes(i, nodes.Items(contour ? FromContour[i] : i));
  return side;
}

// Visits the four faces of every selected element and keeps those where the body ends. A face
// between two kept elements is skipped from both sides, so inner faces never appear.
void TForceDataBuilder3D::BuildSoilSides(TForceData& AForceData) const {
  TSFSideStructure& boundary = AForceData.SideStructure();
  boundary.Clear();
  TSoilStructureLink& link = FDataModel.SoilStructureLink();
  // The tolerance grows with the mesh: a diagonal of 100 gives 1e-7, and anything below 1 stays at
  // 1e-9.
  const double sameplace = SamePlaceTolerance * std::max(1.0, FDataModel.MeshDiag());
  const TSoilElemList& elements = FDataModel.SoilElementList();
  for (std::int32_t e = 0; e < elements.Count(); ++e) {
    TSoilElem* element = elements.Items(e);
    if (!IsSelectedSoilElem(*element)) continue;
    for (const TModelComponentType kind : TetraFaces) {
      // Faces covered by a shown plate are left to BuildPlateSides; adding them here as well would
      // count the pressure there twice.
      if (isShownStructure(link.GetLinkedNonInterface(element, kind))) continue;
      TSoilElem* neighbour = element->GetAdjacentElement(kind);
      if (isKeptSoil(neighbour)) continue;
      if (neighbour) {
        auto side = CreateSoilElemSide(*element, kind);
        // Inactive soil carries no results to read, so the side gets no outside element. Water
        // pressure and stress then fall back on the inside element.
        side->SetOutSideSoil(neighbour->IsActive() ? neighbour : nullptr);
        side->SetOutSideType(neighbour->IsActive() ? TStructureType::fsSoil : TStructureType::fsNone);
        boundary.SideList().AddSide(std::move(side));
        continue;
      }
      TSoilElem* other = nullptr;
      TModelComponentType otherKind = TModelComponentType::esNone;
      // No direct neighbour means the edge of the mesh or a structure that separates the elements.
      // The link is asked for the element beyond such a structure, and a failed lookup counts as
      // none.
      if (!link.GetSoilOtherSide(element, kind, other, otherKind)) other = nullptr;
      if (isKeptSoil(other)) continue;
      if (TStructure* interface = link.GetLinkedInterface(element, kind)) {
        // The face is built from the interface's own nodes, because pressures and stresses are
        // later looked up in the interface by those nodes.
        auto side = CreateStructureSide(*interface);
        side->SetOutSideType(TStructureType::fsInterface);
        side->SetOutSideStructure(interface);
        side->SetInsideSoil(element);
        side->SetInsideSide(kind);
        // The interface may list its nodes the other way round than the element. The element's
        // face serves as reference, so that sides along the boundary are oriented alike.
        if (FaceNormalGap(*side, *CreateSoilElemSide(*element, kind)) > NormalTolerance) side->ReverseFace();
        boundary.SideList().AddSide(std::move(side));
        continue;
      }
      auto side = CreateSoilElemSide(*element, kind);
      side->SetOutSideSoil(other);
      side->SetOutSideType(other ? TStructureType::fsSoil : TStructureType::fsNone);
      // Across a structure the other element has nodes of its own at the same places.
      if (other)
        for (std::int32_t i = 0; i < side->NodeCount(); ++i)
          side->SetOutSideNodes(i, NodeAtSamePlace(*other, otherKind, side->GetNodes(i), sameplace));
      boundary.SideList().AddSide(std::move(side));
    }
  }
}

void TForceDataBuilder3D::addPlateSide(TForceData& AForceData, TStructure& APlate, TSoilElem* AThis,
                                       TModelComponentType AThisKind, TSoilElem* AOther,
                                       TModelComponentType AOtherKind) const {
  if (!AThis) {
    auto side = CreateStructureSide(APlate);
    side->SetOutSideType(TStructureType::fsNone);
    // The free face of the plate looks away from the soil on its other side.
    if (AOther && FaceNormalGap(*side, *CreateSoilElemSide(*AOther, AOtherKind)) < NormalTolerance) side->ReverseFace();
    AForceData.SideStructure().SideList().AddSide(std::move(side));
    return;
  }
  // Kept soil on this side makes the contact an inner face of the body, with no outside force on
  // it.
  if (isKeptSoil(AThis)) return;
  auto side = CreateSoilElemSide(*AThis, AThisKind);
  side->SetOutSideSoil(AThis);
  side->SetOutSideType(TStructureType::fsSoil);
  // The face was made in the node order of the soil outside the body. Seen from the body it must
  // look the other way, so it is turned.
  side->ReverseFace();
  AForceData.SideStructure().SideList().AddSide(std::move(side));
}

// Takes the two faces of each shown plate in turn, with the roles of the linked elements swapped
// in the second call. A plate between two kept elements therefore adds no side.
void TForceDataBuilder3D::BuildPlateSides(TForceData& AForceData) const {
  const TSoilStructureLink& link = FDataModel.SoilStructureLink();
  for (TStructure* plate : FDataModel.StructureList()) {
    if (plate->StructureType() != TStructureType::fsPlate || !isShownStructure(plate)) continue;
    TSoilElem* a = nullptr;
    TSoilElem* b = nullptr;
    TModelComponentType kindA = TModelComponentType::esNone, kindB = TModelComponentType::esNone;
    link.GetLinkedSoil(plate, a, b, kindA, kindB);
    if (!a && !b) {
      // A plate in open ground: its two faces look opposite ways, so that
      // what acts on one is not counted twice in the same direction.
      auto front = CreateStructureSide(*plate);
      auto back = CreateStructureSide(*plate);
      back->ReverseFace();
      AForceData.SideStructure().SideList().AddSide(std::move(front));
      AForceData.SideStructure().SideList().AddSide(std::move(back));
      continue;
    }
    addPlateSide(AForceData, *plate, a, kindA, b, kindB);
    addPlateSide(AForceData, *plate, b, kindB, a, kindA);
  }
}

// --- water pressure and soil stress ---------------------------------------------------------

double TForceDataBuilder3D::nodeArea(const TSFSide& ASide, std::int32_t AIndex) const {
  // The area that belongs to one node, in presentation units. Multiplying a node's pressure or
  // stress by it gives the force at that node.
  return FAreaFactor * ASide.PartSize(AIndex);
}

void TForceDataBuilder3D::CalculateWaterPressureForces(TForceData& AForceData) const {
  constexpr TContourType active = TContourType::ctPActive;
  // Works on the plain side list, as a face's own normal is enough here; the runs come in
  // afterwards for the resultants.
  for (TSFSide* side : AForceData.SideStructure().SideList().List()) {
    const TQvxPointRec normal = side->Normal().AsQvxPointRec();
    for (std::int32_t i = 0; i < side->NodeCount(); ++i) {
      double p = 0.0;
      // The source is chosen by what lies outside: soil first, then an interface, and otherwise
      // the inside element. Where the result is filtered or no source exists, the pressure stays
      // zero and so does the force.
      if (side->OutSideType() == TStructureType::fsSoil && side->OutSideSoil()) {
        TSoilElem& outside = *side->OutSideSoil();
        if (!FNodeValues.IsResultFiltered(active, outside))
          p = FNodeValues.NodeValue(active, outside, side->GetOutSideNodes(i));
      } else if (side->OutSideType() == TStructureType::fsInterface && side->OutSideStructure()) {
        p = FNodeValues.StructureNodeValue(active, *side->OutSideStructure(), side->GetOutSideNodes(i));
      } else if (side->InsideSoil() && !FNodeValues.IsResultFiltered(active, *side->InsideSoil())) {
        p = FNodeValues.NodeValue(active, *side->InsideSoil(), side->GetNodes(i));
      }
      TSFForces& forces = side->GetForces(i);
      forces.SetWaterLoadValue(p);
      forces.WaterForce().SetPoint((p * nodeArea(*side, i)) * normal);
    }
  }
  CalculateEquivalentWaterPressure(AForceData);
  CalculateTotalWaterPressure(AForceData);
}

// Replaces the node pressures of a run by one force at the point where it has the same moment. It
// reads the load values stored per node, so these must be filled in first.
void TForceDataBuilder3D::CalculateEquivalentWaterPressure(TForceData& AForceData) const {
  for (TEQSFSideList* run : AForceData.SideStructure().StraightSides().List()) {
    const TQvxPointRec O = run->StartPoint();
    const TQvxPointRec S = run->S_Axis().AsQvxPointRec();
    const TQvxPointRec T = run->T_Axis().AsQvxPointRec();
    const TQvxPointRec n = run->Normal().AsQvxPointRec();
    double sum = 0.0, alongT = 0.0, alongS = 0.0;
    for (const TSFSide* side : run->List())
      for (std::int32_t i = 0; i < side->NodeCount(); ++i) {
        const double w = side->GetForces(i).WaterLoadValue() * nodeArea(*side, i);
        const TQvxPointRec P = side->GetNodes(i).Coord();
        sum += w;
        alongT += w * DistanceAlongAxis(P, O, T);
        alongS += w * DistanceAlongAxis(P, O, S);
      }
    // Without a net force there is no point of action and the division below would fail. Empty
    // runs end here too.
    if (std::fabs(sum) <= 1e-10) {
      run->WaterPressureLocation().SetPoint(0.0, 0.0, 0.0);
      run->WaterPressureForce().SetPoint(0.0, 0.0, 0.0);
      continue;
    }
    // Loads of 10 and 30 at distances 1 and 3 along S give alongS = -(10 + 90) = -100 and a mean
    // of -2.5, so the point lies 2.5 from O along S.
    run->WaterPressureLocation().SetPoint(O - (alongT / sum) * T - (alongS / sum) * S);
    run->WaterPressureForce().SetPoint(sum * n);
  }
}

// Goes through the runs and not the side list, because shear needs the S and T axes, which belong
// to the run. A face that is in no run would not get its stress set here.
void TForceDataBuilder3D::CalculateSoilStressForces(TForceData& AForceData) const {
  const auto tensorOf = [&](TSoilElem& AElement, const TNode& ANode) {
    TStressTensor s;
    s.xx = FNodeValues.NodeValue(TContourType::ctSigxxE, AElement, ANode);
    s.yy = FNodeValues.NodeValue(TContourType::ctSigyyE, AElement, ANode);
    s.zz = FNodeValues.NodeValue(TContourType::ctSigzzE, AElement, ANode);
    s.xy = FNodeValues.NodeValue(TContourType::ctSigxy, AElement, ANode);
    s.yz = FNodeValues.NodeValue(TContourType::ctSigyz, AElement, ANode);
    s.zx = FNodeValues.NodeValue(TContourType::ctSigzx, AElement, ANode);
    return s;
  };
  for (TEQSFSideList* run : AForceData.SideStructure().StraightSides().List()) {
    const TQvxPointRec n = run->Normal().AsQvxPointRec();
    const TQvxPointRec S = run->S_Axis().AsQvxPointRec();
    const TQvxPointRec T = run->T_Axis().AsQvxPointRec();
    for (TSFSide* side : run->List())
      for (std::int32_t i = 0; i < side->NodeCount(); ++i) {
        // Zero is the result when no source applies, and it overwrites whatever the node held
        // before.
        double sn = 0.0, ts = 0.0, tt = 0.0;
        const auto fromSoil = [&](TSoilElem& AElement, const TNode& ANode) {
          // The traction is taken on the plane of the run's normal and split along n, S and T, so
          // stresses from soil and from interfaces end up in the same three components.
          const TQvxPointRec t = tensorOf(AElement, ANode).Traction(n);
          sn = TQvxPointRec::Dot(n, t);
          ts = TQvxPointRec::Dot(S, t);
          tt = TQvxPointRec::Dot(T, t);
        };
        if (side->OutSideType() == TStructureType::fsSoil && side->OutSideSoil()) {
          fromSoil(*side->OutSideSoil(), side->GetOutSideNodes(i));
        } else if (side->OutSideType() == TStructureType::fsInterface && side->OutSideStructure()) {
          TStructure& interface = *side->OutSideStructure();
          const std::int32_t k = interface.GetLocalNodeIndex(side->GetOutSideNodes(i));
          // A negative index means the interface does not have this node, and the stresses then
          // stay zero.
          if (k >= 0) {
            const TStructureForces& record = *interface.Forces().Items(k);
            // Interface records already hold stresses in the interface's own directions, so no
            // tensor is projected, but they are in storage units and need converting.
            sn = toPresentation(record.GetResult(TStructureForcesResultType::rtTrn),
                                TQuantityType_DataModel::qtdmStress);
            ts = toPresentation(record.GetResult(TStructureForcesResultType::rtTrs),
                                TQuantityType_DataModel::qtdmStress);
            tt = toPresentation(record.GetResult(TStructureForcesResultType::rtTrsz),
                                TQuantityType_DataModel::qtdmStress);
          }
        } else if (side->InsideSoil()) {
          fromSoil(*side->InsideSoil(), side->GetNodes(i));
        }
        TSFForces& forces = side->GetForces(i);
        forces.SetSoilStressNormalLoadValue(sn);
        forces.SetSoilStressShearLoadSValue(ts);
        forces.SetSoilStressShearLoadTValue(tt);
        // Puts the three components back into one vector in model axes, which
        // CalculateTotalSoilStress can add up over faces of different direction.
        forces.SoilStressForce().SetPoint(nodeArea(*side, i) * (sn * n + ts * S + tt * T));
      }
  }
  CalculateEquivalentSoilStress(AForceData);
  CalculateTotalSoilStress(AForceData);
}

// The point of action is weighted with the normal stress alone, while the shear parts are summed
// separately and join the force at the end.
void TForceDataBuilder3D::CalculateEquivalentSoilStress(TForceData& AForceData) const {
  for (TEQSFSideList* run : AForceData.SideStructure().StraightSides().List()) {
    const TQvxPointRec O = run->StartPoint();
    const TQvxPointRec S = run->S_Axis().AsQvxPointRec();
    const TQvxPointRec T = run->T_Axis().AsQvxPointRec();
    const TQvxPointRec n = run->Normal().AsQvxPointRec();
    double N = 0.0, QS = 0.0, QT = 0.0, alongT = 0.0, alongS = 0.0;
    for (const TSFSide* side : run->List())
      for (std::int32_t i = 0; i < side->NodeCount(); ++i) {
        const double a = nodeArea(*side, i);
        const TSFForces& forces = side->GetForces(i);
        const TQvxPointRec P = side->GetNodes(i).Coord();
        const double w = forces.SoilStressNormalLoadValue() * a;
        N += w;
        QS += forces.SoilStressShearLoadSValue() * a;
        QT += forces.SoilStressShearLoadTValue() * a;
        alongT += w * DistanceAlongAxis(P, O, T);
        alongS += w * DistanceAlongAxis(P, O, S);
      }
    // The normal force is the divisor for the point of action, so a run where it vanishes is set
    // to zero and skipped.
    if (std::fabs(N) <= 1e-10) {
      run->SoilStressLocation().SetPoint(0.0, 0.0, 0.0);
      run->SoilStressForce().SetPoint(0.0, 0.0, 0.0);
      continue;
    }
    run->SoilStressLocation().SetPoint(O - (alongT / N) * T - (alongS / N) * S);
    run->SoilStressForce().SetPoint(N * n + QS * S + QT * T);
  }
}

// Adds the node forces of the side list as vectors, so pressures on opposite faces cancel. It must
// run after the loop that writes the water forces.
void TForceDataBuilder3D::CalculateTotalWaterPressure(TForceData& AForceData) {
  TQvxPointRec total;
  for (const TSFSide* side : AForceData.SideStructure().SideList().List())
    for (std::int32_t i = 0; i < side->NodeCount(); ++i)
      total = total + side->GetForces(i).WaterForce().AsQvxPointRec();
  AForceData.TotalWaterPressure().SetPoint(total);
}

// Works on the stored node forces like the water total, and so needs CalculateSoilStressForces to
// have written them. With no sides the total is zero.
void TForceDataBuilder3D::CalculateTotalSoilStress(TForceData& AForceData) {
  TQvxPointRec total;
  for (const TSFSide* side : AForceData.SideStructure().SideList().List())
    for (std::int32_t i = 0; i < side->NodeCount(); ++i)
      total = total + side->GetForces(i).SoilStressForce().AsQvxPointRec();
  AForceData.TotalSoilStress().SetPoint(total);
}

}  // namespace qvx
