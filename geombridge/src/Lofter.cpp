/*
 * Skins a surface through a series of wire sections. The caller adds wires and surfaces and sets
 * options; perform derives further sections from the surfaces, orders them all with RouteFinder
 * and builds the loft, and getResult hands the shape over. The shared status carries the outcome:
 * a rejected input sets it, and perform then returns it without building. sections is the working
 * list that perform rebuilds, while addedSections keeps what the caller gave.
 */
#include "geombridge/Lofter.h"

#include "geombridge/LoftSections.h"
#include "geombridge/ModellingSupport.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/PolyCurve.h"
#include "geombridge/Polygons.h"
#include "geombridge/ShapeUtils.h"
#include "geombridge/WObject.h"

#include <Approx_ParametrizationType.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <GProp_GProps.hxx>
#include <GeomAbs_Shape.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>

#include <algorithm>

namespace qvx {

namespace lofter_detail {

// The precision of the loft's surface approximation.
constexpr double LoftPrecision = 1e-6;

}  // namespace lofter_detail

Lofter_Export::~Lofter_Export() = default;
Lofter::Lofter() = default;
Lofter::~Lofter() = default;

void Lofter::addSurface(const WObject_Export* surface) {
  if (isMissingOrUndefined(surface) || surface->getShapeKind() != shape_kind::OpenSurface) {
    status = lofter_status::BadSurface;
    return;
  }
  surfaces.push_back(getObjectShape(surface));
}

void Lofter::addSection(const WObject_Export* section) {
  const TopoDS_Shape shape = getObjectShape(section);
  if (shape.IsNull() || section->getShapeKind() != shape_kind::Wire || shape.ShapeType() != TopAbs_WIRE) {
    status = lofter_status::BadSection;
    return;
  }
  // Both lists get the wire, so getSectionCount and getSection already see it before perform.
  addedSections.push_back(TopoDS::Wire(shape));
  sections.push_back(TopoDS::Wire(shape));
}

void Lofter::setSmoothing(bool value) { smoothing = value; }

// Values that name no parametrisation or continuity are not passed on: the option keeps its value.
void Lofter::setParametrizationType(std::int32_t type) {
  if (type >= Approx_ChordLength && type <= Approx_IsoParametric) parametrizationType = type;
}

void Lofter::setContinuity(std::int32_t value) {
  if (value >= GeomAbs_C0 && value <= GeomAbs_CN) continuity = value;
}

void Lofter::setCriteriumWeights(double w1, double w2, double w3) { criteriumWeights = {w1, w2, w3}; }

void Lofter::setMaxDegree(std::int32_t degree) { maxDegree = degree; }

std::uint64_t Lofter::getSectionCount() { return sections.size(); }

// The index refers to the current list, which perform may extend and reorder; an index past its
// end throws std::out_of_range. The returned curve belongs to the caller.
WPolyCurve* Lofter::getSection(std::uint64_t index) {
  return createWPolyCurveFromShape(sections.at(index), true).release();
}

std::uint32_t Lofter::perform() {
  using namespace lofter_status;
  if (status == BadSurface || status == BadSection) return status;
  // Each perform starts from the caller's sections: derived sections are not taken twice.
  sections = addedSections;
  if (!surfaces.empty())
    for (const TopoDS_Wire& wire : sectionsFromFaces(buildFaceEdgeGraph(surfaces))) sections.push_back(wire);
  if (sections.size() < 2) {
    status = TooFewSections;
    return status;
  }
  orderSections();
  status = LoftFailed;
  if (buildLoft()) {
    status = Lofted;
    return status;
  }
  // A failed skin is tried once more with the wires added in the opposite order. The list stays
  // reversed afterwards, so getSection then counts from the other end.
  std::reverse(sections.begin(), sections.end());
  if (buildLoft()) status = Lofted;
  return status;
}

// Releasing an empty pointer does nothing, so a repeated call returns the same address.
WGenericShape* Lofter::getResult() {
  // From now on the caller owns the result; the lofter keeps only its address.
  static_cast<void>(ownedResult.release());
  return result;
}

void Lofter::orderSections() {
  std::vector<gp_Pnt> centres;
  for (const TopoDS_Wire& wire : sections) {
    GProp_GProps properties;
    BRepGProp::LinearProperties(wire, properties);
    centres.push_back(properties.CentreOfMass());
  }
  const Route route = RouteFinder(std::move(centres)).findRoute();
  // The route search moves only between near neighbours and can come back empty; the sections then
  // keep the order in which they were collected.
  if (route.indices.size() != sections.size()) return;
  std::vector<TopoDS_Wire> ordered;
  for (const std::size_t index : route.indices) ordered.push_back(sections[index]);
  sections = std::move(ordered);
}

bool Lofter::buildLoft() {
  TopoDS_Shape skin;
  try {
    BRepOffsetAPI_ThruSections loft(Standard_False, Standard_False, lofter_detail::LoftPrecision);
    // Options the caller never set are not passed on, which leaves the builder's own defaults in
    // force.
    if (smoothing) loft.SetSmoothing(*smoothing);
    if (parametrizationType) loft.SetParType(static_cast<Approx_ParametrizationType>(*parametrizationType));
    if (continuity) loft.SetContinuity(static_cast<GeomAbs_Shape>(*continuity));
    if (criteriumWeights)
      loft.SetCriteriumWeight((*criteriumWeights)[0], (*criteriumWeights)[1], (*criteriumWeights)[2]);
    if (maxDegree) loft.SetMaxDegree(*maxDegree);
    for (const TopoDS_Wire& wire : sections) loft.AddWire(wire);
    loft.Build();
    if (!loft.IsDone() || loft.Shape().IsNull()) return false;
    skin = loft.Shape();
    if (!isShapeValid(skin)) skin = makeSolidFromShells(skin);
  } catch (const Standard_Failure&) {
    // An Open CASCADE exception counts as an ordinary failure, so perform still makes its second
    // attempt with the order reversed.
    return false;
  }
  // A result the caller has not taken is replaced; one handed over stays the caller's.
  ownedResult.reset(createWGenericShapeFromShape(skin));
  result = ownedResult.get();
  return result != nullptr;
}

}  // namespace qvx

qvx::Lofter_Export* CreateLofter() { return new qvx::Lofter(); }
