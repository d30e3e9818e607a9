/*
 * Works out what acts on the selected soil body of a 2D model and writes it into the caller's
 * TForceData. Weight and centre of gravity come from wet and dry element areas plus plate weights;
 * loads, anchors, cut plates and supports become point forces; water pressure and soil stress are
 * integrated over the boundary sides. CollectSelectedNodes has to run first, because the load and
 * anchor search tests nodes against its list. CollectLoadsAndAnchors clears the structure
 * information, so plate connection forces and support reactions must be added after it. The
 * boundary methods need sides, successor links and straight runs that are already built.
 */
#include "features/forces/SoilBodyForces2D.h"

#include <algorithm>
#include <array>
#include <map>
#include <cmath>

#include "core/HiddenSettings.h"
#include "model/CalcInfo.h"
#include "model/GenInfo.h"
#include "model/ShapeData.h"
#include "model/SystemOfUnits_DataModel.h"
#include "model/datamodel/MaterialLookups.h"
#include "model/datamodel/Materials.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/ResultFilter.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureAnchor.h"

namespace qvx {

namespace soil_body_forces_2d_detail {

// An absolute margin, applied alike to pressures, weights, lengths and forces, so its relative
// size depends on the units in use.
constexpr double Tolerance = 1e-12;

// Values closer together than the margin count as equal, so neither is greater than the other.
bool Greater(double A, double B) { return A > B + Tolerance; }
bool IsZero(double A) { return std::fabs(A) <= Tolerance; }

bool IsPlateType(TStructureType AType) {
  return AType == TStructureType::fsPlate2D || AType == TStructureType::fsGeoGrid2D;
}

// Every node counts equally, whatever the spacing between nodes. An empty node list returns the
// untouched sum and avoids a division by zero.
TQvxPointRec MeanOfNodes(const TStructure& AStructure) {
  TQvxPointRec sum;
  const TStructureNodeList& nodes = AStructure.Nodes();
  for (const TNode& node : nodes) sum = sum + node.Coord();
  return nodes.Count() > 0 ? (1.0 / nodes.Count()) * sum : sum;
}

// The area of the flat pieces the element is drawn with.
double FlatArea(const TSoilElem& ASoilElem) {
  // Takes the first three nodes of each face as a triangle, the same pieces WetAreaOf uses, so the
  // two areas can be divided by each other.
  const TShapeData* shape = ASoilElem.ShapeData();
  double area = 0.0;
  for (int f = 0; f < shape->GetNrFaces(); ++f)
    area += TQvxPointRec::TriArea(ASoilElem.Node(shape->GetFaceNode(f, 0)).Coord(),
                                  ASoilElem.Node(shape->GetFaceNode(f, 1)).Coord(),
                                  ASoilElem.Node(shape->GetFaceNode(f, 2)).Coord());
  return area;
}

}  // namespace soil_body_forces_2d_detail

// The element's reference pore pressures, node by node.
struct TSoilBodyForces2D::TNodePressures {
  // Holds at most 16 nodes; nodePressures cuts Count to this size. The index is the element's
  // local node number, which is also what the shape's faces refer to.
  std::array<double, 16> Values{};
  std::int32_t Count = 0;
};

namespace soil_body_forces_2d_detail {

// Compression is negative, so a pressure below zero means water. The highest value decides first:
// if even that is negative, the whole element is wet. For -5, -3 and 0 the maximum is not below
// the margin but the minimum is, which gives ssPartlyWet.
TSaturationState SaturationOf(const TSoilBodyForces2D::TNodePressures& APressures) {
  double pmin = 1e100;
  double pmax = -1e100;
  for (std::int32_t i = 0; i < APressures.Count; ++i) {
    pmin = std::min(pmin, APressures.Values[static_cast<std::size_t>(i)]);
    pmax = std::max(pmax, APressures.Values[static_cast<std::size_t>(i)]);
  }
  if (pmax < -Tolerance) return TSaturationState::ssWet;
  if (pmin < -Tolerance) return TSaturationState::ssPartlyWet;
  return TSaturationState::ssDry;
}

// The wet part of the triangle A, B, C with pressures pa, pb, pc, linear between them.
double WetAreaOfTriangle(const TQvxPointRec& PA, const TQvxPointRec& PB, const TQvxPointRec& PC, double pa, double pb,
                         double pc) {
  // m, M and q become the corners with the lowest, highest and middle pressure, so m is the
  // wettest. Sorting first leaves two cut cases instead of one for each choice of corners.
  const TQvxPointRec* m;
  const TQvxPointRec* M;
  const TQvxPointRec* q;
  double pm, pM, pq;
  // Corners with equal pressure may land in either role; the area formulas below give the same
  // result both ways.
  if (!Greater(pa, pb) && !Greater(pa, pc)) {
    m = &PA, pm = pa;
    if (Greater(pb, pc)) M = &PB, pM = pb, q = &PC, pq = pc;
    else M = &PC, pM = pc, q = &PB, pq = pb;
  } else if (Greater(pb, pc)) {
    m = &PC, pm = pc;
    if (Greater(pa, pb)) M = &PA, pM = pa, q = &PB, pq = pb;
    else M = &PB, pM = pb, q = &PA, pq = pa;
  } else {
    m = &PB, pm = pb;
    if (Greater(pa, pc)) M = &PA, pM = pa, q = &PC, pq = pc;
    else M = &PC, pM = pc, q = &PA, pq = pa;
  }
  // The point between i and j where the pressure is 0.
  const auto zero = [](const TQvxPointRec& Pi, double pi, const TQvxPointRec& Pj, double pj) {
    // Equal pressures have no crossing between them and would divide by zero, so the first point
    // stands in.
    if (IsZero(pi - pj)) return Pi;
    // The fraction of the way from i to j. With -10 at i and 30 at j it is 10 / 40 = 0.25, a
    // quarter of the edge away from i.
    const double f = -pi / (pj - pi);
    return (1.0 - f) * Pi + f * Pj;
  };
  // The lowest pressure is already positive, so no part is wet. The tests from here on rely on
  // this order: the cut formulas must see only triangles that reach both sides of zero or touch
  // it.
  if (pm > Tolerance) return 0.0;
  if (pM < -Tolerance) return TQvxPointRec::TriArea(PA, PB, PC);
  // Pressure zero over the whole triangle counts as dry, in line with SaturationOf.
  if (IsZero(pM) && IsZero(pm)) return 0.0;
  // Only corner m is wet, and the wet part is the small triangle there. With -10 at m, 10 at q and
  // 30 at M the edges are cut at 0.5 and 0.25, so 0.125 of the area is wet.
  if (pq > Tolerance) return TQvxPointRec::TriArea(zero(*m, pm, *M, pM), zero(*m, pm, *q, pq), *m);
  // Here q is wet or at zero, so the dry part is the tip at M and is taken off the whole. With -30
  // at m, -10 at q and 10 at M the tip has 0.25 * 0.5 = 0.125 of the area, leaving 0.875 wet.
  return TQvxPointRec::TriArea(PA, PB, PC) - TQvxPointRec::TriArea(zero(*m, pm, *M, pM), zero(*q, pq, *M, pM), *M);
}

// Adds up the wet parts face by face. On elements with more than three nodes the pressure is thus
// linear within each face and not over the whole element.
double WetAreaOf(const TSoilElem& ASoilElem, const TSoilBodyForces2D::TNodePressures& APressures) {
  const TShapeData* shape = ASoilElem.ShapeData();
  double area = 0.0;
  for (int f = 0; f < shape->GetNrFaces(); ++f) {
    // These local node numbers index both the element's nodes and the pressure array, so the array
    // must have been filled in local node order.
    const int a = shape->GetFaceNode(f, 0), b = shape->GetFaceNode(f, 1), c = shape->GetFaceNode(f, 2);
    area += WetAreaOfTriangle(ASoilElem.Node(a).Coord(), ASoilElem.Node(b).Coord(), ASoilElem.Node(c).Coord(),
                              APressures.Values[static_cast<std::size_t>(a)],
                              APressures.Values[static_cast<std::size_t>(b)],
                              APressures.Values[static_cast<std::size_t>(c)]);
  }
  return area;
}

}  // namespace soil_body_forces_2d_detail

using namespace soil_body_forces_2d_detail;

TDataModelNodeValues::TDataModelNodeValues(TDataModel& ADataModel)
    : FDataModel(ADataModel), FResultFilter(std::make_unique<TResultFilter>(&ADataModel)) {}

// Defined where TResultFilter is a complete type, which the unique_ptr needs to delete it.
TDataModelNodeValues::~TDataModelNodeValues() = default;

double TDataModelNodeValues::NodeValue(TContourType AContourType, TSoilElem& ASoilElem, const TNode& ANode) const {
  return FDataModel.GetSoilNodeContourTypeData(AContourType, &ASoilElem, ANode, nullptr, 0, 0.0, false, nullptr);
}

double TDataModelNodeValues::StructureNodeValue(TContourType AContourType, TStructure& AStructure,
                                                const TNode& ANode) const {
  return FDataModel.GetStructureNodeContourTypeData(AContourType, &AStructure, ANode, false, nullptr);
}

bool TDataModelNodeValues::IsResultFiltered(TContourType AContourType, const TSoilElem& ASoilElem) const {
  return FResultFilter->IsResultFiltered(AContourType, ASoilElem);
}

// Analysis type and distance factor are read once, so a change of either in the model needs a new
// object. ToPresentation runs during this initialisation and reads FDataModel, so that member must
// be declared before FDistanceFactor.
TSoilBodyForces2D::TSoilBodyForces2D(TDataModel& ADataModel, const ISoilBodySelection& ASelection,
                                     const ISoilBodyNodeValues& ANodeValues,
                                     const IClassicMaterialParameters& AMaterialParameters)
    : FDataModel(ADataModel),
      FSelection(ASelection),
      FNodeValues(ANodeValues),
      FMaterialParameters(AMaterialParameters),
      FIsAxiSymetric(ADataModel.GenInfo()->AnalysisType() == TAnalysisType::atAxisymmetric),
      FDistanceFactor(ToPresentation(1.0, TQuantityType_DataModel::qtdmDistance)) {}

// The one test of what belongs to the body, used both for the weight and for the node selection,
// so the two refer to the same elements.
bool TSoilBodyForces2D::IsSelectedSoilElem(const TSoilElem& ASoilElem) const {
  return !ASoilElem.IsFiltered() && ASoilElem.IsActive() && FSelection.IsSoilElemVisible(ASoilElem);
}

// Accepts geogrids as well as plates. CalculateGravity does its own test because it weighs plates
// alone.
bool TSoilBodyForces2D::isShownPlate(const TStructure& AStructure) const {
  return IsPlateType(AStructure.StructureType()) && AStructure.Enabled() && FSelection.IsStructureVisible(AStructure);
}

double TSoilBodyForces2D::ToPresentation(double AValue, TQuantityType_DataModel AQuantityType) const {
  return FDataModel.GenInfo()->GetPresentationValueFromStorage(AValue, AQuantityType);
}

TQvxPointRec TSoilBodyForces2D::VectorToPresentation(const TQvxPointRec& AValue,
                                                     TQuantityType_DataModel AQuantityType) const {
  return {ToPresentation(AValue.X, AQuantityType), ToPresentation(AValue.Y, AQuantityType),
          ToPresentation(AValue.Z, AQuantityType)};
}

// Turns a force per unit of width into the force on one radian of an axisymmetric model, with the
// radius in presentation units. A node on the axis (X = 0) therefore contributes nothing; in other
// models the factor is 1 and changes nothing.
double TSoilBodyForces2D::radiusFactor(const TNode& ANode) const {
  return FIsAxiSymetric ? FDistanceFactor * ANode.Coord().X : 1.0;
}

// --- weight and centre of gravity -----------------------------------------------------------

TContourType TSoilBodyForces2D::GetPhreaticPressureContourType() const {
  // The variant with suction matters for the wet area: the cut at zero pressure needs positive
  // values at the dry nodes. With -10, 0 and 0 at the corners, WetAreaOfTriangle finds no cut and
  // counts the whole triangle as wet.
  return FDataModel.CalcInfo()->IsFullyCoupled() ? TContourType::ctPActive : TContourType::ctPSteadyWithSuction;
}

TSoilBodyForces2D::TNodePressures TSoilBodyForces2D::nodePressures(TSoilElem& ASoilElem,
                                                                   TContourType AContourType) const {
  TNodePressures pressures;
  // Limits the count to the fixed array; nodes beyond it are not read.
  pressures.Count = std::min<std::int32_t>(ASoilElem.NodeCount(), static_cast<std::int32_t>(pressures.Values.size()));
  for (std::int32_t i = 0; i < pressures.Count; ++i)
    pressures.Values[static_cast<std::size_t>(i)] = FNodeValues.NodeValue(AContourType, ASoilElem, ASoilElem.Node(i));
  return pressures;
}

TSaturationState TSoilBodyForces2D::GetSaturationState(TSoilElem& ASoilElem) const {
  return SaturationOf(nodePressures(ASoilElem, GetPhreaticPressureContourType()));
}

// A, B and C are local node numbers of the element. Reads just these three pressures, where the
// wet area of an element reads them for all its nodes.
double TSoilBodyForces2D::GetWetAreaOfTriangle(TSoilElem& ASoilElem, std::int32_t A, std::int32_t B,
                                               std::int32_t C) const {
  const TContourType type = GetPhreaticPressureContourType();
  const auto pressure = [&](std::int32_t i) { return FNodeValues.NodeValue(type, ASoilElem, ASoilElem.Node(i)); };
  return WetAreaOfTriangle(ASoilElem.Node(A).Coord(), ASoilElem.Node(B).Coord(), ASoilElem.Node(C).Coord(), pressure(A),
                           pressure(B), pressure(C));
}

double TSoilBodyForces2D::GetWetArea(TSoilElem& ASoilElem) const {
  return WetAreaOf(ASoilElem, nodePressures(ASoilElem, GetPhreaticPressureContourType()));
}

TSoilElemAreas TSoilBodyForces2D::GetSoilElemAreas(TSoilElem& ASoilElem) const {
  return soilElemAreas(ASoilElem, GetPhreaticPressureContourType());
}

// Takes the contour type as an argument so that a loop over many elements determines it once.
TSoilElemAreas TSoilBodyForces2D::soilElemAreas(TSoilElem& ASoilElem, TContourType AContourType) const {
  TSoilElemAreas areas;
  // Half the determinant is taken as the area of the corner triangle. The measure of the element
  // equals it when the sides are straight, and then the flat pieces need no correction.
  const double corners = ASoilElem.Det() / 2.0;
  const double whole = ASoilElem.GetMeasure(false);
  const TNodePressures pressures = nodePressures(ASoilElem, AContourType);
  switch (SaturationOf(pressures)) {
    case TSaturationState::ssDry: areas.Dry = whole; break;
    case TSaturationState::ssWet: areas.Wet = whole; break;
    case TSaturationState::ssPartlyWet:
      // The wet share is that of the flat pieces, of the element's own area.
      areas.Wet = WetAreaOf(ASoilElem, pressures);
      // Curved sides give the element another area than its flat pieces, so the wet part is scaled
      // to match. With a measure of 2.1, flat pieces of 2.0 and 1.0 of them wet, the wet area
      // becomes 1.05.
      if (whole != corners) {
        const double flat = FlatArea(ASoilElem);
        // Guards the division; with no flat area the wet part stays as computed.
        if (flat > 0) areas.Wet *= whole / flat;
      }
      // Taken as the remainder, so wet and dry add up to the element's measure whatever the
      // scaling did.
      areas.Dry = whole - areas.Wet;
      break;
  }
  if (FIsAxiSymetric) {
    double x = 0.0;
    for (std::int32_t i = 0; i < ASoilElem.NodeCount(); ++i) x += ASoilElem.Node(i).Coord().X;
    const double radius = ASoilElem.NodeCount() > 0 ? x / ASoilElem.NodeCount() : 0.0;
    areas.Wet *= radius;
    areas.Dry *= radius;
  }
  return areas;
}

// Fills both results from one of two material stores. They are set to zero before any lookup, so
// an element whose material is not found weighs nothing instead of leaving the caller's variables
// untouched.
void SoilUnitWeightsInPresentation(TDataModel& ADataModel, const IClassicMaterialParameters& AParameters,
                                   const TSoilElem& ASoilElem, double& AGammaSat, double& AGammaUnsat) {
  AGammaSat = AGammaUnsat = 0.0;
  const TSystemOfUnits_DataModel* presentation = ADataModel.GenInfo()->PresentationSystemOfUnits();
  if (UseLegacyMaterials()) {
    // The classic sets hold unit weights in standard units.
    const TQvxMaterial_Virtual* set = GetSoilMaterialByNumber(ADataModel.MaterialList(), ASoilElem.MaterialID());
    if (!set) return;
    const TUnit_Abstract* unit = presentation->GetUnitFor(TQuantityType_DataModel::qtdmVolumetricWeight);
    AGammaSat = unit->ToPresentation(AParameters.GetMaterialGammaSat(set));
    AGammaUnsat = unit->ToPresentation(AParameters.GetMaterialGammaUnsat(set));
    return;
  }
  // These materials convert to the requested unit system themselves, so no unit object is applied
  // afterwards. A property without a value counts as zero.
  const TQvxMaterialX_Virtual* material = GetSoilMaterialXByNumber(ADataModel.MaterialXList(), ASoilElem.MaterialID());
  if (!material) return;
  AGammaSat = material->GetPropertyValue("gammaSat", presentation).value_or(0.0);
  AGammaUnsat = material->GetPropertyValue("gammaUnsat", presentation).value_or(0.0);
}

void TSoilBodyForces2D::GetSoilUnitWeights(const TSoilElem& ASoilElem, double& AGammaSat, double& AGammaUnsat) const {
  SoilUnitWeightsInPresentation(FDataModel, FMaterialParameters, ASoilElem, AGammaSat, AGammaUnsat);
}

// Gives the weight per area of plate in presentation units, or zero when the material is not
// found. The legacy lookup asks for plate sets, so the method is meant for fsPlate2D structures
// and not for geogrids.
double TSoilBodyForces2D::GetPlateWeight(const TStructure& APlate) const {
  const TSystemOfUnits_DataModel* presentation = FDataModel.GenInfo()->PresentationSystemOfUnits();
  if (UseLegacyMaterials()) {
    const TQvxMaterial_Virtual* set =
        GetMaterialForStructureType(FDataModel.MaterialList(), TStructureType::fsPlate2D, APlate.MaterialID());
    if (!set) return 0.0;
    // A weight per length and width: the unit of a stress.
    return presentation->GetUnitFor(TQuantityType_DataModel::qtdmStress)
        ->ToPresentation(FMaterialParameters.GetMaterialPlateWeight(set));
  }
  const TQvxMaterialX_Virtual* material = GetPlateMaterialXByNumber(FDataModel.MaterialXList(), APlate.MaterialID());
  if (!material) return 0.0;
  return material->GetPropertyValue("w", presentation).value_or(0.0);
}

// Sums the weights in W and weight times centre in G, then divides. Weights of 10 at x = 1 and 30
// at x = 3 give (10 + 90) / 40 = 2.5. Soil and plates go into the same two sums, so the division
// has to wait until both loops are done.
void TSoilBodyForces2D::CalculateGravity(TForceData& AForceData) const {
  double W = 0.0;
  TQvxPointRec G;
  const TContourType pressureType = GetPhreaticPressureContourType();
  // Areas convert by a factor; unit weights are looked up once per material.
  const double areaFactor = ToPresentation(1.0, TQuantityType_DataModel::qtdmArea);
  // Keyed by material number, which assumes that the unit weights depend on nothing else of the
  // element. A material that was not found is kept too, with zeros, and not looked up again.
  std::map<std::int32_t, std::pair<double, double>> unitWeights;
  const TSoilElemList& elements = FDataModel.SoilElementList();
  for (std::int32_t i = 0; i < elements.Count(); ++i) {
    TSoilElem* element = elements.Items(i);
    if (!IsSelectedSoilElem(*element)) continue;
    const TSoilElemAreas areas = soilElemAreas(*element, pressureType);
    auto found = unitWeights.find(element->MaterialID());
    if (found == unitWeights.end()) {
      std::pair<double, double> gammas;
      // The first of the pair is the saturated weight and the second the unsaturated one; the sum
      // below relies on that order.
      GetSoilUnitWeights(*element, gammas.first, gammas.second);
      found = unitWeights.emplace(element->MaterialID(), gammas).first;
    }
    // Saturated weight on the wet area, unsaturated on the dry. With 20 on 0.5 and 17 on 1.5 the
    // element weighs 10 + 25.5 = 35.5.
    const double w = found->second.first * areaFactor * areas.Wet + found->second.second * areaFactor * areas.Dry;
    if (IsZero(w)) continue;
    // The centroid of the first three nodes, used for the element as a whole; a partly wet element
    // does not shift its centre towards the wet side.
    const TQvxPointRec centre =
        (1.0 / 3.0) * (element->Node(0).Coord() + element->Node(1).Coord() + element->Node(2).Coord());
    W += w;
    G = G + w * centre;
  }
  for (TStructure* plate : FDataModel.StructureList()) {
    // Geogrids are left out here, although they count as shown plates elsewhere.
    if (plate->StructureType() != TStructureType::fsPlate2D || !plate->Enabled() ||
        !FSelection.IsStructureVisible(*plate))
      continue;
    const TStructureNodeList& nodes = plate->Nodes();
    // Measured from node to node, so a curved plate gets the length of its chords. A plate without
    // length is skipped below.
    double length = 0.0;
    for (std::int32_t k = 1; k < nodes.Count(); ++k)
      length += TQvxPointRec::Distance(nodes.Items(k - 1).Coord(), nodes.Items(k).Coord());
    if (IsZero(length)) continue;
    double w = ToPresentation(length, TQuantityType_DataModel::qtdmDistance) * GetPlateWeight(*plate);
    // The radius of the middle node stands for the whole plate.
    if (FIsAxiSymetric) w *= radiusFactor(nodes.Items(nodes.Count() / 2));
    W += w;
    G = G + w * MeanOfNodes(*plate);
  }
  AForceData.SetWeight(W);
  // Without weight there is nothing to divide by, and G keeps the bare sum.
  if (W > 1e-10) G = (1.0 / W) * G;
  AForceData.GravityPoint().SetPoint(G);
  // Gravity acts along negative y, hence the minus sign on a weight that is itself positive.
  AForceData.GravityForce().SetPoint(0.0, -W, 0.0);
}

// --- structures, loads and anchors ------------------------------------------------------------

void TSoilBodyForces2D::CollectSelectedNodes(const TForceData&) {
  // Marks by node number, then the marked numbers in order.
  std::vector<std::uint8_t> marked(static_cast<std::size_t>(FDataModel.Nodes().Count()) + 1, 0);
  // Negative node numbers cannot index the mark array and are kept apart.
  std::vector<std::int32_t> negative;
  const auto mark = [&](const TNode& ANode) {
    if (!ANode) return;
    const std::int32_t id = ANode.ID();
    if (id < 0) {
      negative.push_back(id);
      return;
    }
    // Node numbers may run beyond the node count, so the array grows when needed.
    if (static_cast<std::size_t>(id) >= marked.size()) marked.resize(static_cast<std::size_t>(id) + 1, 0);
    marked[static_cast<std::size_t>(id)] = 1;
  };
  const TSoilElemList& elements = FDataModel.SoilElementList();
  for (std::int32_t i = 0; i < elements.Count(); ++i) {
    const TSoilElem* element = elements.Items(i);
    if (!IsSelectedSoilElem(*element)) continue;
    for (std::int32_t k = 0; k < element->NodeCount(); ++k) mark(element->Node(k));
  }
  // Nodes of shown plates count as well, so a load on a plate is found even where no selected soil
  // touches it.
  for (const TStructure* structure : FDataModel.StructureList())
    if (isShownPlate(*structure))
      for (const TNode& node : structure->Nodes()) mark(node);
  // FSelectedNodes must end up ascending and without duplicates, since IsNodeSelected searches it
  // by bisection. Sorted negatives go first and the marked numbers follow in order: 7, -2, 3, -2
  // becomes -2, 3, 7. The assignment also drops the previous selection.
  std::sort(negative.begin(), negative.end());
  FSelectedNodes.assign(negative.begin(), std::unique(negative.begin(), negative.end()));
  for (std::size_t id = 0; id < marked.size(); ++id)
    if (marked[id]) FSelectedNodes.push_back(static_cast<std::int32_t>(id));
}

// False for a null node, and for every node as long as CollectSelectedNodes has not filled the
// list.
bool TSoilBodyForces2D::IsNodeSelected(const TNode& ANode) const {
  return ANode && std::binary_search(FSelectedNodes.begin(), FSelectedNodes.end(), ANode.ID());
}

// Starts from cleared structure information, so a second call does not double the forces, but
// anything added earlier is lost. Point loads and anchors become single forces; distributed loads
// are first collected, then grouped and reduced to one force per group.
void TSoilBodyForces2D::CollectLoadsAndAnchors(TForceData& AForceData) const {
  TStructureInformation& info = AForceData.StructureInformation();
  info.Clear();
  // Expects the force in presentation units and without the radius, which is applied here; a
  // caller that scales by the radius itself would count it twice.
  const auto addForce = [&](TStructure* AStructure, const TNode& AAt, const TQvxPointRec& AForce) {
    auto force = std::make_unique<TStructuresForce>(AStructure);
    force->Location().SetPoint(AAt.Coord());
    force->Force().SetPoint(radiusFactor(AAt) * AForce);
    info.StructuresForces().Add(std::move(force));
  };
  for (TStructure* load : FDataModel.GetStructureTypeList(TStructureType::fsPointLoad)) {
    if (!load->Enabled() || !IsNodeSelected(load->FirstNode())) continue;
    addForce(load, load->FirstNode(),
             VectorToPresentation(load->Forces().Items(0)->GetResultVector(TStructureForcesResultTypeVector::rtvLoad),
                                  TQuantityType_DataModel::qtdmForce));
  }
  // The middle node decides (index 2 of 5), because an end node may be shared with the body by a
  // load that lies wholly outside it. Only the structures are collected here;
  // CalculateEquivalentLoads reads their forces later.
  for (const TStructureType type : {TStructureType::fsLineLoad, TStructureType::fsPrediscDispl})
    for (TStructure* load : FDataModel.GetStructureTypeList(type))
      if (load->Enabled() && IsNodeSelected(load->Nodes().Items(load->Nodes().Count() / 2)))
        info.LoadStructures().Add(load);
  for (TStructure* anchor : FDataModel.GetStructureTypeList(TStructureType::fsFixedAnchor)) {
    if (!anchor->Enabled() || !IsNodeSelected(anchor->FirstNode())) continue;
    const double N = ToPresentation(anchor->Forces().Items(0)->GetResult(TStructureForcesResultType::rtN),
                                    TQuantityType_DataModel::qtdmForce);
    // The angle is in radians. A structure of another class falls back to angle 0, so its force
    // points along x.
    const auto* fixed = dynamic_cast<const TStructureFixedAnchor*>(anchor);
    const double angle = fixed ? fixed->Angle() : 0.0;
    addForce(anchor, anchor->FirstNode(), {std::cos(angle) * N, std::sin(angle) * N, 0.0});
  }
  for (TStructure* anchor : FDataModel.GetStructureTypeList(TStructureType::fsNodeToNodeAnchor)) {
    if (!anchor->Enabled() || anchor->Nodes().Count() < 2) continue;
    // The force per anchor, as the anchors' tables give it on every route (a step file keeps it per metre of
    // width, the database per anchor); results that cannot tell (no anchor material) give the anchor's own record.
    bool missing = true;
    TResultData* results = FDataModel.ResultData();
    // The flag starts as true and the value is NAN without result data, so both that case and an
    // unanswered query end in the fallback below.
    double stored = results ? results->GetStructureNodeContourTypeScalar(TContourType::ct2DAnchorForce, anchor,
                                                                         anchor->Nodes().Items(0), false, &missing)
                            : NAN;
    if (missing || !std::isfinite(stored))
      stored = anchor->Forces().Items(0)->GetResult(TStructureForcesResultType::rtN);
    const double N = ToPresentation(stored, TQuantityType_DataModel::qtdmForce);
    const TNode a = anchor->Nodes().Items(0);
    const TNode b = anchor->Nodes().Items(1);
    // With positive N, each end is pulled towards the other. The ends are tested separately: an
    // anchor that leaves the body gives one force, and one with both ends in it gives two in
    // opposite directions.
    if (IsNodeSelected(a)) addForce(anchor, a, N * (b.Coord() - a.Coord()).Normalized());
    if (IsNodeSelected(b)) addForce(anchor, b, N * (a.Coord() - b.Coord()).Normalized());
  }
  // The groups must exist before the equivalent loads are computed, as that method walks over
  // them.
  info.BuildStraightSides();
  CalculateEquivalentLoads(AForceData);
}

// Replaces each group by one force with the same normal and shear resultant, placed where the
// normal part has the same moment. The direction of the first structure is used for the whole
// group, so the group is treated as one straight line.
void TSoilBodyForces2D::CalculateEquivalentLoads(TForceData& AForceData) const {
  // The reference point is put this far behind the first node, so that the group's nodes lie ahead
  // of it. Distances carry no sign, and nodes on both sides of the reference would spoil the
  // moment.
  const double reach = 2.0 * FDataModel.MeshDiag();
  for (TEQStructureSideList* group : AForceData.StructureInformation().EQStructureSideListList().List()) {
    const TStructure& first = *group->Structures().Items(0);
    const TQvxPointRec dir = (first.LastNode().Coord() - first.FirstNode().Coord()).Normalized();
    // The direction turned clockwise: (1, 0) gives (0, -1).
    const TQvxPointRec nrm{dir.Y, -dir.X, 0.0};
    const TQvxPointRec ref = first.Nodes().Items(0).Coord() - reach * dir;
    double N = 0.0, T = 0.0, M = 0.0;
    TQvxPointRec middles;
    for (const TStructure* structure : group->Structures().List()) {
      middles = middles + structure->Nodes().Items(structure->Nodes().Count() / 2).Coord();
      for (std::int32_t k = 0; k < structure->Nodes().Count(); ++k) {
        const TQvxPointRec q = structure->Forces().Items(k)->GetResultVector(TStructureForcesResultTypeVector::rtvLoad);
        // Turns the load per length at the node into a force, using half of each neighbouring
        // segment.
        double factor = TEQStructureSideList::SideLength(*structure, k);
        if (FIsAxiSymetric) factor *= TEQStructureSideList::SideAvgX(*structure, k);
        // Splits the load into its part along the normal and the rest along the line. Only the
        // normal part has a lever arm about a point on the line.
        const TQvxPointRec normal = TQvxPointRec::Dot(nrm, q) * nrm;
        const TQvxPointRec qn = factor * normal;
        const TQvxPointRec qt = factor * (q - normal);
        // A length has no sign, so the dot product puts it back; loads in opposite directions then
        // cancel.
        if (TQvxPointRec::Dot(qt, dir) > Tolerance) T += qt.Length();
        else T -= qt.Length();
        const double distance = TQvxPointRec::Distance(ref, structure->Nodes().Items(k).Coord());
        // The same treatment of signs as for the shear, applied to force and moment together. With
        // the reference at x = -100, forces of 10 at x = 1 and 30 at x = 3 give M = 1010 + 3090 =
        // 4100 and N = 40, an arm of 102.5 and thus a location at x = 2.5.
        if (TQvxPointRec::Dot(qn, nrm) > Tolerance) {
          N += qn.Length();
          M += qn.Length() * distance;
        } else {
          N -= qn.Length();
          M -= qn.Length() * distance;
        }
      }
    }
    // Without a normal resultant the lever arm has no value: such a group
    // (pure shear) acts at the middle of its structures.
    if (IsZero(N)) group->EQForceLocation().SetPoint((1.0 / group->Structures().Count()) * middles);
    else group->EQForceLocation().SetPoint(ref + (M / N) * dir);
    group->EQForce().SetPoint(VectorToPresentation(N * nrm + T * dir, TQuantityType_DataModel::qtdmForce));
  }
}

// On a circular plate the axes turn along the arc, so they are rebuilt for the given end: the
// second runs from the centre to the node and the first is that vector turned clockwise. A
// straight plate has the same axes at both ends.
void TSoilBodyForces2D::endAxes(const TStructure& APlate, const TNode& AEnd, TQvxPointRec& AAxis1,
                                TQvxPointRec& AAxis2) const {
  const TStructureCoordSystem& axes = APlate.LocalCoords();
  if (axes.IsCircle) {
    const TQvxPointRec r = (AEnd.Coord() - axes.Location).Normalized();
    AAxis1 = {r.Y, -r.X, 0.0};
    AAxis2 = r;
  } else {
    AAxis1 = axes.Axis1;
    AAxis2 = axes.Axis2;
  }
}

// Looks for an enabled structure of the same type that has the node as one of its ends; a plate
// touching it with an inner node is not found. Returns the first match in list order, or null,
// whether the match is visible or not.
TStructure* TSoilBodyForces2D::FindConnectedStructure(const TStructure& APlate, const TNode& ANode) const {
  for (TStructure* other : FDataModel.StructureList()) {
    if (other == &APlate || other->StructureType() != APlate.StructureType() || !other->Enabled()) continue;
    if (other->LastNode() == ANode || other->FirstNode() == ANode) return other;
  }
  return nullptr;
}

// Where a shown plate continues in a plate that is not shown, the section forces at the cut act on
// the body and are recorded under the neighbour.
void TSoilBodyForces2D::CalculatePlateConnectionForces(TForceData& AForceData) const {
  TStructureInformation& info = AForceData.StructureInformation();
  for (TStructure* plate : FDataModel.StructureList()) {
    if (!isShownPlate(*plate)) continue;
    for (const bool atFirst : {true, false}) {
      const TNode end = atFirst ? plate->FirstNode() : plate->LastNode();
      TStructure* other = FindConnectedStructure(*plate, end);
      // A visible neighbour belongs to the body itself, so the force between the two is internal
      // and is left out.
      if (!other || !other->Enabled() || FSelection.IsStructureVisible(*other)) continue;
      // The section forces at the node the two plates share, whichever way
      // the neighbour runs.
      const std::int32_t at = other->LastNode() == end ? other->Nodes().Count() - 1 : 0;
      const TStructureForces& record = *other->Forces().Items(at);
      TQvxPointRec axis1, axis2;
      endAxes(*plate, end, axis1, axis2);
      // The two ends are cut on opposite faces, so force and moment change sign between them.
      const double sign = atFirst ? 1.0 : -1.0;
      const double nxx =
          ToPresentation(record.GetResult(TStructureForcesResultType::rtNxx), TQuantityType_DataModel::qtdmForce);
      const double qxy =
          ToPresentation(record.GetResult(TStructureForcesResultType::rtQxy), TQuantityType_DataModel::qtdmForce);
      auto force = std::make_unique<TStructuresForce>(other);
      force->Location().SetPoint(other->Nodes().Items(at).Coord());
      force->Force().SetPoint((sign * radiusFactor(end)) * (nxx * axis1 + qxy * axis2));
      force->SetMoment(sign * ToPresentation(record.GetResult(TStructureForcesResultType::rtMxx),
                                             TQuantityType_DataModel::qtdmLinearMoment));
      info.StructuresForces().Add(std::move(force));
    }
  }
}

// Adds a reaction for each end of a shown plate that is fixed in x or y, taken from the plate's
// own section forces there. An end fixed against rotation alone gives no record.
void TSoilBodyForces2D::CalculatePlateSupportReactions(TForceData& AForceData) const {
  TStructureInformation& info = AForceData.StructureInformation();
  TQvxIntegerList& fixedX = FDataModel.FixationsX();
  TQvxIntegerList& fixedY = FDataModel.FixationsY();
  TQvxIntegerList& fixedRotation = FDataModel.RotFix();
  for (TStructure* plate : FDataModel.StructureList()) {
    if (!isShownPlate(*plate)) continue;
    for (const bool atFirst : {true, false}) {
      const TNode end = atFirst ? plate->FirstNode() : plate->LastNode();
      const bool inX = fixedX.IndexOf(end.ID()) >= 0;
      const bool inY = fixedY.IndexOf(end.ID()) >= 0;
      if (!inX && !inY) continue;
      auto owned = std::make_unique<TStructuresForce>(plate);
      TStructuresForce& force = *owned;
      // The list takes ownership before the record is filled. The reference stays valid because
      // moving the unique_ptr does not move the object.
      info.StructuresForces().Add(std::move(owned));
      force.Location().SetPoint(end.Coord());
      const TStructureForces& record = *plate->Forces().Items(atFirst ? 0 : plate->Nodes().Count() - 1);
      TQvxPointRec axis1, axis2;
      endAxes(*plate, end, axis1, axis2);
      const double sign = atFirst ? 1.0 : -1.0;
      TQvxPointRec f =
          sign *
          (ToPresentation(record.GetResult(TStructureForcesResultType::rtNxx), TQuantityType_DataModel::qtdmForce) *
               axis1 +
           ToPresentation(record.GetResult(TStructureForcesResultType::rtQxy), TQuantityType_DataModel::qtdmForce) *
               axis2);
      // A support reacts just in the directions it holds. The components are cleared after the
      // change from plate axes to x and y, because the fixities refer to the latter.
      if (!inX) f.X = 0.0;
      if (!inY) f.Y = 0.0;
      if (fixedRotation.IndexOf(end.ID()) >= 0)
        force.SetMoment(-sign * ToPresentation(record.GetResult(TStructureForcesResultType::rtMxx),
                                               TQuantityType_DataModel::qtdmLinearMoment));
      // The reaction opposes the section force. With the end fixed in y alone and f = (3, 4), the
      // recorded force is (0, -4) times the radius factor.
      force.Force().SetPoint(-radiusFactor(end) * f);
    }
  }
}

// --- water pressure and soil stress on the boundary ------------------------------------------

bool TSoilBodyForces2D::IsSideFixed(const TSFSide& ASide) const {
  // The middle node tells whether this side is held: an end node is shared with the next side and
  // may be fixed because of that one.
  const std::int32_t id = ASide.GetNodes(ASide.NodeCount() / 2).ID();
  return FDataModel.FixationsX().IndexOf(id) >= 0 || FDataModel.FixationsY().IndexOf(id) >= 0;
}

// Finds the enabled water loads that cover exactly this side, with the same end nodes in either
// direction and the same node count. The result is zero without a match and otherwise minus the
// size of the load vector, so it is compression whichever way the load points. If several loads
// match, the last one counts.
double TSoilBodyForces2D::GetWaterLoadValue(const TSFSide& ASide, std::int32_t AIndex) const {
  const TNode node = ASide.GetNodes(AIndex);
  double value = 0.0;
  for (const TStructure* load : FDataModel.GetStructureTypeList(TStructureType::fsWDistLoad)) {
    if (!load->Enabled() || load->Nodes().Count() != ASide.NodeCount()) continue;
    const bool same = load->FirstNode() == ASide.FirstNode() && load->LastNode() == ASide.LastNode();
    const bool opposite = load->FirstNode() == ASide.LastNode() && load->LastNode() == ASide.FirstNode();
    if (!same && !opposite) continue;
    for (std::int32_t k = 0; k < load->Nodes().Count(); ++k)
      if (load->Nodes().Items(k) == node)
        value = -load->Forces().Items(k)->GetResultVector(TStructureForcesResultTypeVector::rtvWaterLoad).Length();
  }
  return value;
}

// The size of boundary that belongs to a node, by which a stress is multiplied to give a force. On
// a straight three-node side of length 2 with its node in the middle, the parts are 0.5, 1 and
// 0.5, before units and radius.
double TSoilBodyForces2D::nodeWeight(const TSFSide& ASide, std::int32_t AIndex) const {
  return FDistanceFactor * ASide.PartSize(AIndex) * radiusFactor(ASide.GetNodes(AIndex));
}

// Finds the pressure at each side node from whatever lies outside, stores it as load value and
// force, and then derives totals and resultants. The load values stay per side, while the forces
// at shared corners are merged afterwards.
void TSoilBodyForces2D::CalculateWaterPressureForces(TForceData& AForceData) const {
  constexpr TContourType active = TContourType::ctPActive;
  for (TSFSide* side : AForceData.SideStructure().SideList().List()) {
    const TQvxPointRec normal = side->Normal().AsQvxPointRec();
    for (std::int32_t i = 0; i < side->NodeCount(); ++i) {
      double p = 0.0;
      if (side->OutSideType() == TStructureType::fsSoil && side->OutSideSoil()) {
        TSoilElem& outside = *side->OutSideSoil();
        if (!outside.IsActive() && !FNodeValues.IsResultFiltered(active, outside))
          p = FNodeValues.NodeValue(active, outside, side->GetOutSideNodes(i));
      } else if (side->OutSideType() == TStructureType::fsInterface && side->OutSideStructure()) {
        p = FNodeValues.StructureNodeValue(active, *side->OutSideStructure(), side->GetOutSideNodes(i));
      } else {
        // With neither soil nor interface outside, an external water load comes first. The pore
        // pressure inside is used only if there is none and the side is fixed, so that a free
        // surface without load gets no pressure.
        p = GetWaterLoadValue(*side, i);
        if (IsZero(p) && side->InsideSoil() && IsSideFixed(*side) &&
            !FNodeValues.IsResultFiltered(active, *side->InsideSoil()))
          p = FNodeValues.NodeValue(active, *side->InsideSoil(), side->GetNodes(i));
      }
      TSFForces& forces = side->GetForces(i);
      forces.SetWaterLoadValue(p);
      // The pressure is negative in compression, so the force points against the side's normal.
      forces.WaterForce().SetPoint((p * nodeWeight(*side, i)) * normal);
    }
  }
  // Merging has to come before the total, which skips the last node of each side and counts on its
  // share being in the next side's first node.
  MergeWaterForceAtSideEnds(AForceData.SideStructure());
  CalculateTotalWaterPressure(AForceData);
  CalculateEquivalentWaterPressure(AForceData);
}

void TSoilBodyForces2D::CalculateSoilStressForces(TForceData& AForceData) const {
  for (TSFSide* side : AForceData.SideStructure().SideList().List()) {
    const TQvxPointRec n = side->Normal().AsQvxPointRec();
    // The normal turned clockwise, the positive direction of the shear stress.
    const TQvxPointRec t{n.Y, -n.X, 0.0};
    for (std::int32_t i = 0; i < side->NodeCount(); ++i) {
      double sn = 0.0, tau = 0.0;
      const auto fromSoil = [&](TSoilElem& AElement, const TNode& ANode) {
        const double sxx = FNodeValues.NodeValue(TContourType::ctSigxxE, AElement, ANode);
        const double syy = FNodeValues.NodeValue(TContourType::ctSigyyE, AElement, ANode);
        const double sxy = FNodeValues.NodeValue(TContourType::ctSigxy, AElement, ANode);
        // Projects the stress tensor on the side: sn along n and tau along t. For n = (0, 1), syy
        // = -50 and sxy = 10 this gives sn = -50 and tau = 10, and with t = (1, 0) the traction is
        // (10, -50).
        sn = sxx * n.X * n.X + syy * n.Y * n.Y + 2.0 * sxy * n.X * n.Y;
        tau = n.X * n.Y * (sxx - syy) - sxy * (n.X * n.X - n.Y * n.Y);
      };
      if (side->OutSideType() == TStructureType::fsSoil && side->OutSideSoil()) {
        fromSoil(*side->OutSideSoil(), side->GetOutSideNodes(i));
      } else if (side->OutSideType() == TStructureType::fsInterface && side->OutSideStructure()) {
        TStructure& interface = *side->OutSideStructure();
        // An interface stores normal and shear stress directly, so no projection is needed. A node
        // the interface does not know gives a negative index and leaves both stresses zero.
        const std::int32_t k = interface.GetLocalNodeIndex(side->GetOutSideNodes(i));
        if (k >= 0) {
          const TStructureForces& record = *interface.Forces().Items(k);
          sn = ToPresentation(record.GetResult(TStructureForcesResultType::rtTrn), TQuantityType_DataModel::qtdmStress);
          tau =
              ToPresentation(record.GetResult(TStructureForcesResultType::rtTrs), TQuantityType_DataModel::qtdmStress);
        }
      } else if (side->InsideSoil() && IsSideFixed(*side)) {
        // A fixed side has no soil beyond it, so the stress of the inside element stands for what
        // the support exerts. A free side keeps zero.
        fromSoil(*side->InsideSoil(), side->GetNodes(i));
      }
      TSFForces& forces = side->GetForces(i);
      forces.SetSoilStressNormalLoadValue(sn);
      forces.SetSoilStressShearLoadSValue(tau);
      forces.SoilStressForce().SetPoint(nodeWeight(*side, i) * (sn * n + tau * t));
    }
  }
  MergeSoilStressAtSideEnds(AForceData.SideStructure());
  CalculateEquivalentSoilStress(AForceData);
  CalculateTotalSoilStress(AForceData);
}

// Gives the two records at a joint their common sum: 3 at the end of one side and 5 at the start
// of the next become 8 in both. It must run once per calculation, since a second pass would add
// the sums again.
void TSoilBodyForces2D::MergeWaterForceAtSideEnds(TSFSideStructure& ASides) {
  for (TSFSide* side : ASides.SideList().List()) {
    // The end of an open chain has no partner and keeps its own force.
    if (!side->Next()) continue;
    TQvxPoint& last = side->GetForces(side->NodeCount() - 1).WaterForce();
    TQvxPoint& first = side->Next()->GetForces(0).WaterForce();
    last.Add(first);
    first.SetPoint(last);
  }
}

// The same merging for soil stress, with the same limit of one pass per calculation.
void TSoilBodyForces2D::MergeSoilStressAtSideEnds(TSFSideStructure& ASides) {
  for (TSFSide* side : ASides.SideList().List()) {
    if (!side->Next()) continue;
    TQvxPoint& last = side->GetForces(side->NodeCount() - 1).SoilStressForce();
    TQvxPoint& first = side->Next()->GetForces(0).SoilStressForce();
    last.Add(first);
    first.SetPoint(last);
  }
}

// Leaves out the last node of each side, whose force the merge has put into the first node of the
// successor. In a closed chain each joint is thus counted once.
void TSoilBodyForces2D::CalculateTotalWaterPressure(TForceData& AForceData) const {
  TQvxPointRec total;
  for (const TSFSide* side : AForceData.SideStructure().SideList().List())
    for (std::int32_t i = 0; i + 1 < side->NodeCount(); ++i)
      total = total + side->GetForces(i).WaterForce().AsQvxPointRec();
  AForceData.TotalWaterPressure().SetPoint(total);
}

// Relies on merged forces in the same way, so MergeSoilStressAtSideEnds must have run.
void TSoilBodyForces2D::CalculateTotalSoilStress(TForceData& AForceData) const {
  TQvxPointRec total;
  for (const TSFSide* side : AForceData.SideStructure().SideList().List())
    for (std::int32_t i = 0; i + 1 < side->NodeCount(); ++i)
      total = total + side->GetForces(i).SoilStressForce().AsQvxPointRec();
  AForceData.TotalSoilStress().SetPoint(total);
}

// Reduces the pressure on each straight run to one force and its location. It works from the load
// values and not from the node forces, because after merging those at the ends of a run also
// contain the share of the adjoining run.
void TSoilBodyForces2D::CalculateEquivalentWaterPressure(TForceData& AForceData) const {
  for (TEQSFSideList* run : AForceData.SideStructure().StraightSides().List()) {
    const TQvxPointRec start = run->StartPoint();
    double P = 0.0, M = 0.0;
    for (const TSFSide* side : run->List())
      for (std::int32_t i = 0; i < side->NodeCount(); ++i) {
        const double value = side->GetForces(i).WaterLoadValue() * nodeWeight(*side, i);
        P += value;
        // The distance stays in model units, since the location is a model coordinate; the force
        // unit drops out in M / P.
        M += value * TQvxPointRec::Distance(start, side->GetNodes(i).Coord());
      }
    // Without a resultant the division has no meaning, so the run gets a zero force.
    if (std::fabs(P) <= 1e-10) {
      run->WaterPressureLocation().SetPoint(0.0, 0.0, 0.0);
      run->WaterPressureForce().SetPoint(0.0, 0.0, 0.0);
      continue;
    }
    const TQvxPointRec direction = run->Direction().AsQvxPointRec();
    // Values of -10 at the start and -30 at distance 4 give P = -40 and M = -120, so the force
    // acts 3 from the start. The common sign cancels.
    run->WaterPressureLocation().SetPoint(start + (M / P) * direction);
    run->WaterPressureForce().SetPoint(P * run->Normal().AsQvxPointRec());
  }
}

// Works like the water resultant with shear added, and likewise from the unmerged load values.
void TSoilBodyForces2D::CalculateEquivalentSoilStress(TForceData& AForceData) const {
  for (TEQSFSideList* run : AForceData.SideStructure().StraightSides().List()) {
    const TQvxPointRec start = run->StartPoint();
    double N = 0.0, T = 0.0, M = 0.0;
    for (const TSFSide* side : run->List())
      for (std::int32_t i = 0; i < side->NodeCount(); ++i) {
        const double w = nodeWeight(*side, i);
        const TSFForces& forces = side->GetForces(i);
        N += forces.SoilStressNormalLoadValue() * w;
        T += forces.SoilStressShearLoadSValue() * w;
        // Only the normal stress enters the moment: shear acts along the line of the run and has
        // no lever arm about its start.
        M += forces.SoilStressNormalLoadValue() * w * TQvxPointRec::Distance(start, side->GetNodes(i).Coord());
      }
    if (std::fabs(N) <= 1e-10) {
      run->SoilStressLocation().SetPoint(0.0, 0.0, 0.0);
      run->SoilStressForce().SetPoint(0.0, 0.0, 0.0);
      continue;
    }
    const TQvxPointRec n = run->Normal().AsQvxPointRec();
    // The normal is the run's direction turned clockwise, so turning it back gives the direction:
    // (0, -1) becomes (1, 0).
    run->SoilStressLocation().SetPoint(start + (M / N) * TQvxPointRec{-n.Y, n.X, 0.0});
    // The shear axis is the one used for tau at the nodes and points against the run's direction;
    // changing one without the other would reverse the shear.
    run->SoilStressForce().SetPoint(N * n + T * TQvxPointRec{n.Y, -n.X, 0.0});
  }
}

}  // namespace qvx
