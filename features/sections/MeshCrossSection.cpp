/*
 * Carries what the kinds of cross section through a mesh share: making them, evaluating quantities
 * at cut points, cutting structures and integrating over the cut. CreateFromCSPoints picks a maker
 * by kind, the kind's DoBuildCrossSectionList does the cutting, and the evaluation writes one
 * value per quantity into slots on the polygon points. FEvaluatedResultTypes records which
 * quantity sits in which slot, and GetResults reads by it. Structure cuts have a list of their
 * own, with values placed by contour type. Bounds, material-point lookup and integrals read the
 * stored coordinates, so changes to those must come first.
 */
#include "features/sections/MeshCrossSection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>

#include "core/Box.h"
#include "core/QvxTasks.h"
#include "core/Vector3dList.h"
#include "features/sections/VertexHash.h"
#include "model/CalcInfo.h"
#include "model/GenInfo.h"
#include "model/ShapeData.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultFilter.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StructureDiscontinuity.h"
#include "runtime/Exceptions.h"

namespace qvx {

namespace mesh_cross_section {

// The registry through which a kind makes itself known to CreateFromCSPoints, with one maker per
// kind. Lock guards the map, not the running of a maker.
struct TKindMakers {
  std::mutex Lock;
  std::map<TCrossSectionType, TBaseCrossSection::TKindMaker> Makers;
};

TKindMakers& KindMakers() {
  static TKindMakers makers;
  return makers;
}

inline double Dot(const TQvxPointRec& A, const TQvxPointRec& B) { return A.X * B.X + A.Y * B.Y + A.Z * B.Z; }
inline TQvxPointRec Sub(const TQvxPointRec& A, const TQvxPointRec& B) { return {A.X - B.X, A.Y - B.Y, A.Z - B.Z}; }
// With the factors 1 and t this moves A by t along B; with factors that sum to 1 it gives a point
// on the line through both.
inline TQvxPointRec Combine(double a, const TQvxPointRec& A, double b, const TQvxPointRec& B) {
  return {a * A.X + b * B.X, a * A.Y + b * B.Y, a * A.Z + b * B.Z};
}
inline TQvxPointRec Combine(double a, const TQvxPointRec& A, double b, const TQvxPointRec& B, double c,
                            const TQvxPointRec& C) {
  return {a * A.X + b * B.X + c * C.X, a * A.Y + b * B.Y + c * C.Y, a * A.Z + b * B.Z + c * C.Z};
}
inline double Length(const TQvxPointRec& A) { return std::sqrt(Dot(A, A)); }
// Half the length of this product of two triangle edges is the triangle's area, which is how the
// plane integrals use it.
inline TQvxPointRec Cross(const TQvxPointRec& A, const TQvxPointRec& B) {
  return {A.Y * B.Z - A.Z * B.Y, A.Z * B.X - A.X * B.Z, A.X * B.Y - A.Y * B.X};
}

// The structure kinds a section cuts.
bool IsCutStructureType(TStructureType AType) {
  using enum TStructureType;
  // A kind missing from this list is passed over by CutStructure without an error, so a new
  // structure type that should appear in sections has to be added here.
  switch (AType) {
    case fsBeam:
    case fsPlate:
    case fsPlate2D:
    case fsInterface:
    case fsGeoGrid:
    case fsWell:
    case fsDrain:
    case fsEmbeddedPile:
    case fsVolumePile:
    case fsFixedAnchor:
    case fsNodeToNodeAnchor:
    case fsAnchorGroutBody:
    case fsGeoGrid2D:
    case fsEmbeddedPileRow:
    case fsAddedMass:
    case fsDiscontinuity2D:
    case fsDiscontinuity3D:
    case fsCable2D:
    case fsCable3D: return true;
    default: return false;
  }
}

// Polygons per block of the threaded evaluation.
constexpr int EvaluationBlock = 64;

// Whether the values of a piece (a segment, a triangle) are all held: a piece with a value not held (NaN) adds
// nothing to an integral, which is then that over the pieces held.
template <class... TValues>
bool Held(TValues... AValues) {
  return (std::isfinite(AValues) && ...);
}

}  // namespace mesh_cross_section

using namespace mesh_cross_section;

// --- the phreatic line ----------------------------------------------------------------------------

void TCSPhreaticLine::AddLinepiece(const TQvxPointRec& AP1, const TQvxPointRec& AP2) {
  // Each piece becomes a line of two points of its own, so pieces may come in any order and need
  // not join.
  auto line = std::make_unique<TPoly>();
  line->Add(AP1);
  line->Add(AP2);
  FLines.Add(line.release());
}

// --- creation ---------------------------------------------------------------------------------------

TBaseCrossSection::TBaseCrossSection(TDataModel* ADataModel, std::uint8_t ACrossSectionNumber, const TQvxPointRec& AP1,
                                     const TQvxPointRec& AP2, const TSoilElemFilter* AFilter)
    : FDataModel(ADataModel) {
  FSource.Clear();
  FSource.CSType = TCrossSectionType::cstNone;
  SetCrossSectionNumber(ACrossSectionNumber);
  FP1 = AP1;
  FP2 = AP2;
  FResultFilter = std::make_unique<TResultFilter>(ADataModel);
  FResultFilter->SetShowStressForNonPorous(TShowStressForNonPorous::ssfnpFromProjectSetting);
  // The section works on its own copy of the filter, so the caller's may go away afterwards;
  // without one it starts from a default filter.
  FFilter = AFilter ? AFilter->Clone() : std::make_unique<TSoilElemFilter>();
  InvalidateEvaluation();
  // CalculateNormal is the kind's: each kind's constructor calls it once it is made.
}

TBaseCrossSection::~TBaseCrossSection() { EmptyCrossSectionLists(); }

TBaseCrossSection::TKindMaker TBaseCrossSection::SetKindMaker(TCrossSectionType AType, TKindMaker AMaker) {
  TKindMakers& makers = KindMakers();
  std::lock_guard lock(makers.Lock);
  // Looking up an unknown kind inserts an empty maker, which the next lines either fill or erase.
  // An empty AMaker thus unregisters the kind, and the returned maker lets the caller put the
  // earlier one back.
  TKindMaker previous = makers.Makers[AType];
  if (AMaker) makers.Makers[AType] = std::move(AMaker);
  else makers.Makers.erase(AType);
  return previous;
}

std::unique_ptr<TBaseCrossSection> TBaseCrossSection::CreateFromCSPoints(TDataModel* ADataModel,
                                                                         std::uint8_t ACrossSectionNumber,
                                                                         const TCrossSectionPoints& ACSPoints,
                                                                         TCSDataMode ACSDataMode,
                                                                         const TSoilElemFilter* AFilter) {
  // No kind at all gives a null section, which callers must expect; a kind without a maker is an
  // error and throws below.
  if (ACSPoints.CSType == TCrossSectionType::cstNone) return nullptr;
  TKindMaker maker;
  {
    // The maker is copied under the lock and run after it, so a maker that itself uses the
    // registry does not wait for a lock its own thread holds.
    TKindMakers& makers = KindMakers();
    std::lock_guard lock(makers.Lock);
    if (const auto it = makers.Makers.find(ACSPoints.CSType); it != makers.Makers.end()) maker = it->second;
  }
  if (!maker)
    throw EArgumentException("No cross section of kind " + std::string(EnumName(ACSPoints.CSType)) + " is available");
  std::unique_ptr<TBaseCrossSection> section = maker(ADataModel, ACrossSectionNumber, ACSPoints, AFilter);
  // Mode and source are set once the maker has returned, so a kind's constructor must not rely on
  // them.
  section->FCSDataMode = ACSDataMode;
  section->FSource = ACSPoints;
  return section;
}

std::unique_ptr<TBaseCrossSection> TBaseCrossSection::Clone(std::unique_ptr<TSoilElemFilter> ANewSoilFilter) const {
  std::unique_ptr<TBaseCrossSection> clone = DoClone();
  clone->FCSDataMode = FCSDataMode;
  // Without a new filter the clone keeps the one DoClone gave it. The swap has to come before the
  // clone prepares its material-point tools, since those hold a plain pointer to the filter.
  if (ANewSoilFilter) clone->FFilter = std::move(ANewSoilFilter);
  return clone;
}

void TBaseCrossSection::SetCrossSectionNumber(std::uint8_t AValue) {
  FCrossSectionNumber = AValue;
  // Number 0 gives A and number 2 gives C; the numbers 0 to 25 cover the letters up to Z.
  FID = static_cast<char16_t>(u'A' + AValue);
}

void TBaseCrossSection::SetStartPoint(const TQvxPointRec& AValue) {
  // Like the two setters below, this renews the normal at once, so while several points are being
  // set one by one the normal belongs to a mix of old and new points. The cut lists keep the old
  // cut until the next build.
  FP1 = AValue;
  CalculateNormal();
}
void TBaseCrossSection::SetEndPoint(const TQvxPointRec& AValue) {
  FP2 = AValue;
  CalculateNormal();
}
void TBaseCrossSection::SetP3(const TQvxPointRec& AValue) {
  FP3 = AValue;
  CalculateNormal();
}

// --- the build --------------------------------------------------------------------------------------

void TBaseCrossSection::BuildCrossSectionList(double ATolerance) {
  DoBuildCrossSectionList(ATolerance);
  // The evaluation returns at once while evaluated quantities are on record, so the record must
  // not outlive the points it was made for. It is dropped after the build, when the new points are
  // in place.
  InvalidateEvaluation();
}

void TBaseCrossSection::EmptyCrossSectionLists() {
  // The tools know the positions of the old cut and hold plain pointers to both filters, so they
  // go together with the polygons and, through the destructor, before the filters.
  FMaterialPointToolsWithCache.reset();
  FCrossSectionSoilElemList.Clear();
  FCSStructureList.Clear();
  FPhreaticLine.reset();
}

TCSPhreaticLine* TBaseCrossSection::CreatePhreaticLine() {
  // The section owns the line: a pointer from here or from GetPhreaticLine ends with the next call
  // of this method or of EmptyCrossSectionLists.
  FPhreaticLine = std::make_unique<TCSPhreaticLine>();
  return FPhreaticLine.get();
}

TCSPhreaticLine* TBaseCrossSection::GetPhreaticLine() {
  // A missing line is made empty, so the result is not null and an empty line stands for no
  // phreatic level.
  if (!FPhreaticLine) CreatePhreaticLine();
  return FPhreaticLine.get();
}

std::unique_ptr<TCrossSectionEvaluator> TBaseCrossSection::CreateCrossSectionEvaluator(TSoilElem* ASoilElem,
                                                                                       bool AUseSmoothing) const {
  return std::make_unique<TCrossSectionEvaluator>(FDataModel, FResultFilter.get(), ASoilElem, LocalAxes(),
                                                  AUseSmoothing);
}

TLocalAxes TBaseCrossSection::LocalAxes() const { return CutAxesOfNormal(FNormal); }

TCrossSectionPoints TBaseCrossSection::CurveLine() const {
  return TCrossSectionPoints::Create3DLineCSPoints(FP1, FP2, FIsInfinite);
}

std::optional<std::pair<TQvxPointRec, TQvxPointRec>> TBaseCrossSection::StretchInCut(
    const TCrossSectionPoints& ALine) const {
  // Clips the line against the box of the cut, direction by direction, keeping the range of
  // distances from P1 that lies inside so far. A line from x = 0 to x = 10 along the axis through
  // a box from x = 2 to x = 6 keeps 2 to 6, give or take the slack.
  const TQvxPointRec along = Sub(ALine.P2, ALine.P1);
  const double length = std::sqrt(Dot(along, along));
  // Written as a negated test so that a NaN length is turned away along with zero.
  if (!(length > 0.0) || !std::isfinite(length)) return std::nullopt;
  // Without polygons CalculateBounds leaves the minima above the maxima, and there is nothing to
  // clip against. The bounds must have been calculated since the last build.
  if (!(FMinX <= FMaxX && FMinY <= FMaxY && FMinZ <= FMaxZ)) return std::nullopt;
  const double lo[3] = {FMinX, FMinY, FMinZ}, hi[3] = {FMaxX, FMaxY, FMaxZ};
  const double p[3] = {ALine.P1.X, ALine.P1.Y, ALine.P1.Z};
  const double d[3] = {along.X / length, along.Y / length, along.Z / length};
  // A flat cut has a box without thickness, which rounding alone could make a line miss. A box
  // with a diagonal of 99 is widened by 1e-7 on each side.
  const double slack = 1e-9 * (std::hypot(hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]) + 1.0);
  // The huge ends stand for an endless line and are still finite. At least one component of a unit
  // direction is well away from zero, so the loop brings both ends down to the box.
  double from = ALine.IsInfinite ? -1e300 : 0.0, to = ALine.IsInfinite ? 1e300 : length;
  for (int k = 0; k < 3; ++k) {
    const double a = lo[k] - slack - p[k], b = hi[k] + slack - p[k];
    // Parallel to these two faces the division below would blow up. The line is then either
    // outside them for its whole length, or this direction sets no limit.
    if (std::fabs(d[k]) < 1e-15) {
      if (a > 0 || b < 0) return std::nullopt;
      continue;
    }
    const double t1 = a / d[k], t2 = b / d[k];
    // A negative direction component swaps the near and the far face, hence the smaller and the
    // larger of the two distances.
    from = std::max(from, std::min(t1, t2));
    to = std::min(to, std::max(t1, t2));
  }
  // A line that misses the box leaves an empty range, and a mere touch a range of length zero;
  // both give no stretch.
  if (!(from < to)) return std::nullopt;
  const TQvxPointRec u{d[0], d[1], d[2]};
  return std::pair{Combine(1.0, ALine.P1, from, u), Combine(1.0, ALine.P1, to, u)};
}

void TBaseCrossSection::Move(double Distance) {
  // All three points shift by the same vector, so the plane keeps its direction; Distance counts
  // in lengths of FNormal. The lists are emptied because they describe the old place, and the
  // caller has to build again.
  FP1 = Combine(1.0, FP1, Distance, FNormal);
  FP2 = Combine(1.0, FP2, Distance, FNormal);
  FP3 = Combine(1.0, FP3, Distance, FNormal);
  CalculateNormal();
  EmptyCrossSectionLists();
}

// --- evaluation -------------------------------------------------------------------------------------

void TBaseCrossSection::PrepareMaterialPointCache() {
  if (FMaterialPointToolsWithCache) return;
  TVector3dList points;
  for (const TCrossSectionSoilElem* polygon : FCrossSectionSoilElemList)
    if (polygon->SoilElem() && polygon->SoilElem()->IsMPM())
      for (const TCrossSectionSoilElemPoint* point : polygon->Points()) points.Add(point->Coord().AsVector3d());
  // Coincident points merge within 1e-12 of the points' extent below a metre.
  if (points.Count() > 0) {
    TVector3d low, high;
    points.CalculateBoundingBox(low, high);
    const double extent = std::hypot(high[0] - low[0], high[1] - low[1], high[2] - low[2]);
    // This merging is far finer than the 1e-6 by which GetCoordinateHashFor searches, so a polygon
    // point is still found after it was merged into a neighbour.
    MergeVertices(points, 1e-12 * (extent > 0.0 && extent < 1.0 ? extent : 1.0));
  }
  std::vector<double> flat;
  flat.reserve(static_cast<std::size_t>(points.Count()) * 3);
  for (int i = 0; i < points.Count(); ++i) {
    const TVector3d& p = points.Items(i);
    flat.insert(flat.end(), {p[0], p[1], p[2]});
  }
  auto tools = std::make_unique<TMaterialPointToolsWithCache>(*FDataModel);
  tools->AddCoordinates(flat);
  // A hidden element's value enters no shown point, as at the other elements' points: the material points of the
  // elements the cut leaves out contribute nothing, nor those of an element that hides the quantity.
  const auto elementAt = [model = FDataModel](std::int64_t AElement) -> const TSoilElem* {
    // Keeps the cast to 32 bits from wrapping. An element that is not found counts as neither
    // skipped nor hidden below. The lookup relies on the kernel's mesh and the soil element list
    // numbering elements alike from zero.
    if (AElement < 0 || AElement >= std::numeric_limits<std::int32_t>::max()) return nullptr;
    return model->SoilElementList().Get(
        TSoilElemGlobalID::CreateFromZeroBasedIndex(static_cast<std::int32_t>(AElement)));
  };
  // Both functions read the filters when they are called, not now; yet the tools keep what they
  // have collected and averaged, so a later filter change needs new tools.
  tools->SetSkippedElements([elementAt, filter = FFilter.get()](std::int64_t AElement) {
    const TSoilElem* element = elementAt(AElement);
    return element && filter->ShouldSkip(element);
  });
  tools->SetHiddenResults([elementAt, results = FResultFilter.get()](std::int64_t AElement, TContourType AType) {
    const TSoilElem* element = elementAt(AElement);
    return element && results->IsResultFiltered(AType, *element);
  });
  FMaterialPointToolsWithCache = std::move(tools);
}

void TBaseCrossSection::CalculateValuesForCrossSectionSoilElemList(const std::vector<TContourType>& AContourTypes,
                                                                   bool AUseSmoothing,
                                                                   std::int32_t AStateParameterIndex) {
  // Once quantities are on record a further call does nothing, even for other quantities, so all
  // that are needed must be asked for together.
  if (!FEvaluatedResultTypes.empty()) return;
  const auto slots = static_cast<int>(AContourTypes.size());
  // The polygons of ordinary elements in blocks on the task controller, each
  // block with its own evaluators and writing only its own points.
  std::vector<TCrossSectionSoilElem*> mpm;
  std::vector<TCrossSectionSoilElem*> plain;
  // Material-point polygons are kept apart because their tools object fills its caches without a
  // lock and must stay on one thread.
  for (TCrossSectionSoilElem* polygon : FCrossSectionSoilElemList)
    (polygon->SoilElem() && polygon->SoilElem()->IsMPM() ? mpm : plain).push_back(polygon);
  // Both ends are included: the direct call below passes 0 and the count minus 1.
  const auto evaluate = [&](int AFirst, int ALast) {
    // One evaluator for the block, moved from polygon to polygon (the evaluator's kind is the section's).
    std::unique_ptr<TCrossSectionEvaluator> evaluator;
    for (int i = AFirst; i <= ALast; ++i) {
      TCrossSectionSoilElem& polygon = *plain[static_cast<std::size_t>(i)];
      TSoilElem* element = polygon.SoilElem();
      if (evaluator) evaluator->Rebind(element);
      else {
        evaluator = CreateCrossSectionEvaluator(element, AUseSmoothing);
        evaluator->ReserveContourTypes(slots);
      }
      for (TCrossSectionSoilElemPoint* point : polygon.Points()) {
        const TQvxPointRec& local = point->LocalPos();
        const TShapeArray shape = element->GetShapeArray(local.X, local.Y, local.Z);
        point->ReserveValues(slots);
        for (int k = 0; k < slots; ++k)
          point->SetValue(k, evaluator->CalculateCrossSectionPointValue(AContourTypes[static_cast<std::size_t>(k)],
                                                                        shape, AStateParameterIndex));
      }
    }
  };
  const auto plainCount = static_cast<int>(plain.size());
  // Up to 64 polygons are evaluated in the calling thread; from 65 on the task controller shares
  // them out.
  if (plainCount > EvaluationBlock)
    TQvxTaskController::ExecuteThreadedLoopNoProgress("Cross-section values", evaluate, plainCount, EvaluationBlock);
  else if (plainCount > 0) evaluate(0, plainCount - 1);
  // The polygons of material-point elements through the one tools object.
  if (!mpm.empty()) {
    PrepareMaterialPointCache();
    TMaterialPointToolsWithCache& tools = *FMaterialPointToolsWithCache;
    for (TCrossSectionSoilElem* polygon : mpm)
      for (TCrossSectionSoilElemPoint* point : polygon->Points()) {
        const TQvxPointRec& c = point->Coord();
        const std::int32_t hash = tools.GetCoordinateHashFor(c.X, c.Y, c.Z);
        // Points of neighbouring polygons at the same place share a key and so an entry, which
        // keeps the coordinates of the first and spares a second search.
        if (!tools.HasPositionEntryFor(hash)) tools.AddPositionEntryFor(hash, c.X, c.Y, c.Z);
        for (int k = 0; k < slots; ++k) {
          const TContourType type = AContourTypes[static_cast<std::size_t>(k)];
          // A quantity the polygon's own element hides has no value at its points, as at other elements.
          const bool hidden = FResultFilter->IsResultFiltered(type, *polygon->SoilElem());
          point->SetValue(k, hidden ? NAN : tools.GetMPMContourTypeDataAtPosition(hash, type));
        }
      }
  }
  // Recorded last and in the order of the slots, so that slot k holds the quantity at place k. If
  // the evaluation throws, the record stays empty and the next call starts again.
  FEvaluatedResultTypes.insert(FEvaluatedResultTypes.end(), AContourTypes.begin(), AContourTypes.end());
}

std::vector<double> TBaseCrossSection::GetResults(
    TContourType AContourType, const TOptional<std::function<bool(const TStructure&)>>& AStructureFilter) const {
  std::vector<double> values;
  if (FCSDataMode != TCSDataMode::csdmSoil) {
    // Structure points hold their results at the contour type's own number, so no slot has to be
    // looked up as it is for soil.
    const auto ordinal = static_cast<std::size_t>(AContourType);
    for (const TCrossSectionStructure* cut : FCSStructureList) {
      // Without a filter all cuts count, and a cut that names no structure passes any filter.
      if (AStructureFilter.HasValue() && AStructureFilter.GetValue() && cut->Structure() &&
          !AStructureFilter.GetValue()(*cut->Structure()))
        continue;
      for (int i = 0; i < cut->NrPoints(); ++i)
        values.push_back(ordinal < ContourTypeCount ? cut->GetPoint(i).StructureResults[ordinal] : NAN);
    }
    return values;
  }
  const auto it = std::find(FEvaluatedResultTypes.begin(), FEvaluatedResultTypes.end(), AContourType);
  // A quantity that was not evaluated gives an empty list, while a single point without a value
  // gives NaN, so the list keeps one entry per point in polygon order.
  if (it == FEvaluatedResultTypes.end()) return values;
  const auto slot = static_cast<int>(it - FEvaluatedResultTypes.begin());
  for (const TCrossSectionSoilElem* polygon : FCrossSectionSoilElemList)
    for (const TCrossSectionSoilElemPoint* point : polygon->Points())
      values.push_back(slot < point->ValueCount() ? point->GetValue(slot) : NAN);
  return values;
}

// --- coordinates and bounds -----------------------------------------------------------------------

TQvxPointRec TBaseCrossSection::GetNodeCoord(const TNode& ANode) const {
  return UsesUpdatedMesh() ? ANode.GetUpdatedCoord() : ANode.Coord();
}

bool TBaseCrossSection::UsesUpdatedMesh() const {
  return FDataModel && FDataModel->CalcInfo() && FDataModel->CalcInfo()->UpdatedMesh();
}

double TBaseCrossSection::FeatureScale() const {
  const double diagonal = FDataModel ? FDataModel->MeshDiag() : 0.0;
  // A diagonal of 0.01 gives 0.01, while 50 or an unknown 0 gives 1, so a tolerance multiplied by
  // this shrinks for tiny models and does not grow for large ones.
  return diagonal > 0.0 && diagonal < 1.0 ? diagonal : 1.0;
}

double TBaseCrossSection::CoordinateScale() const {
  if (!FDataModel) return 1.0;
  // The size of the coordinates counts here, not just the extent, since rounding errors grow with
  // it: a model 14 across that reaches x = 1010 has a scale of at least 1010.
  double scale = FDataModel->MeshDiag();
  const TBox& box = FDataModel->GeometryBounds();
  if (!box.IsEmpty())
    for (const double c : {box.MinX(), box.MaxX(), box.MinY(), box.MaxY(), box.MinZ(), box.MaxZ()})
      scale = std::max(scale, std::fabs(c));
  return scale > 0.0 && std::isfinite(scale) ? scale : 1.0;
}

void TBaseCrossSection::UpdatePointCoordinates() {
  // Run this before CalculateBounds and before the material-point tools are made, as both take
  // over the coordinates set here.
  if (FCSDataMode == TCSDataMode::csdmStructure) return;
  // The element's node positions are asked once per polygon (three questions
  // to the results a node), not once per polygon point.
  std::array<TQvxPointRec, MaxShapeNodes> at;
  for (TCrossSectionSoilElem* polygon : FCrossSectionSoilElemList) {
    TSoilElem* element = polygon->SoilElem();
    if (!element || polygon->NrPoints() == 0) continue;
    // Keeps the node loop within the fixed array.
    const std::int32_t nodes = std::min<std::int32_t>(element->NodeCount(), MaxShapeNodes);
    for (std::int32_t n = 0; n < nodes; ++n) {
      const TNode node = element->Node(n);
      TQvxPointRec& c = at[static_cast<std::size_t>(n)];
      c.X = FDataModel->GetSoilNodeContourTypeData(TContourType::ctX, element, node, nullptr, 0, 0.0, false, nullptr);
      c.Y = FDataModel->GetSoilNodeContourTypeData(TContourType::ctY, element, node, nullptr, 0, 0.0, false, nullptr);
      c.Z = FDataModel->GetSoilNodeContourTypeData(TContourType::ctZ, element, node, nullptr, 0, 0.0, false, nullptr);
    }
    for (TCrossSectionSoilElemPoint* point : polygon->Points()) {
      const TQvxPointRec& local = point->LocalPos();
      // The shape function values at the point's local position weigh the node positions, so the
      // point follows its element when the nodes have moved.
      const TShapeArray shape = element->GetShapeArray(local.X, local.Y, local.Z);
      TQvxPointRec p;
      for (std::int32_t n = 0; n < nodes; ++n) {
        const double w = shape[static_cast<std::size_t>(n)];
        const TQvxPointRec& c = at[static_cast<std::size_t>(n)];
        p.X += w * c.X;
        p.Y += w * c.Y;
        p.Z += w * c.Z;
      }
      point->SetCoord(p);
    }
  }
}

void TBaseCrossSection::CalculateBounds() {
  // Starting from reversed extremes lets the first point set all six bounds; with no points they
  // stay reversed, which marks the box as empty.
  FMinX = FMinY = FMinZ = 1e200;
  FMaxX = FMaxY = FMaxZ = -1e200;
  for (const TCrossSectionSoilElem* polygon : FCrossSectionSoilElemList)
    for (const TCrossSectionSoilElemPoint* point : polygon->Points()) {
      const TQvxPointRec& c = point->Coord();
      FMinX = std::min(FMinX, c.X);
      FMaxX = std::max(FMaxX, c.X);
      FMinY = std::min(FMinY, c.Y);
      FMaxY = std::max(FMaxY, c.Y);
      FMinZ = std::min(FMinZ, c.Z);
      FMaxZ = std::max(FMaxZ, c.Z);
    }
}

void TBaseCrossSection::GetBorders(double& MinGamma, double& MaxGamma, double& CurrentGamma) const {
  // Gamma is the product of the normal and a position. Starting both ends from the section's own
  // value keeps it within the range even when the section lies outside the model.
  CurrentGamma = FGamma;
  MinGamma = MaxGamma = FGamma;
  const TBox& box = FDataModel->GeometryBounds();
  const TQvxPoint& lo = box.Min();
  const TQvxPoint& hi = box.Max();
  // A linear function takes its extremes over a box at the corners. The three bits of k choose
  // them: k = 5 takes the highest x, the lowest y and the highest z.
  for (int k = 0; k < 8; ++k) {
    const TQvxPointRec c{(k & 1) ? hi.X() : lo.X(), (k & 2) ? hi.Y() : lo.Y(), (k & 4) ? hi.Z() : lo.Z()};
    const double g = Dot(FNormal, c);
    MinGamma = std::min(MinGamma, g);
    MaxGamma = std::max(MaxGamma, g);
  }
}

// --- structures -------------------------------------------------------------------------------------

void TBaseCrossSection::BuildStructureList(TStructureList& AStructures) {
  FCSStructureList.Clear();
  const int count = AStructures.Count();
  for (int i = 0; i < count; ++i) {
    TStructure& structure = *AStructures.Items(i);
    // A 3D discontinuity that was hit is cut a second time as its reversed twin. The list entries
    // refer to the twin, so it is handed to FWallStructures to outlive this loop.
    if (CutStructure(structure) && structure.StructureType() == TStructureType::fsDiscontinuity3D) {
      std::unique_ptr<TStructure> twin = CreateReversedDiscontinuity(structure);
      TStructure* kept = twin.get();
      FWallStructures.Add(twin.release());
      CutStructure(*kept);
    }
  }
}

bool TBaseCrossSection::CutStructure(TStructure& AStructure) {
  if (!IsCutStructureType(AStructure.StructureType())) return false;
  const TShapeData* shape = AStructure.ShapeData();
  if (!shape) return false;
  // The count tells whether this structure added a piece, which is what BuildStructureList goes
  // by.
  const int before = FCSStructureList.Count();
  // Three shapes are told apart: faces, whose pieces are merged once all are cut; a single node;
  // and a chain of nodes, where five nodes give four segments and none gives nothing.
  if (shape->GetNrFaces() > 0) {
    for (int f = 0; f < shape->GetNrFaces(); ++f) CutStructureFace(AStructure, f);
    FCSStructureList.MergeStructure(&AStructure);
  } else if (AStructure.Nodes().Count() == 1) CutPointStructure(AStructure);
  else
    for (int i = 0; i + 1 < AStructure.Nodes().Count(); ++i) CutStructureSegment(AStructure, i);
  return FCSStructureList.Count() > before;
}

void TBaseCrossSection::InterpolateStructureResults(TStructureResults& AResults, TStructure& AStructure,
                                                    std::int32_t ANodeIndexA, std::int32_t ANodeIndexB,
                                                    double AFactor) {
  // NaN stands for no value, and each early way out below relies on it being there already.
  AResults.fill(NAN);
  if (FCSDataMode == TCSDataMode::csdmSoil) return;
  const bool forcelessWall =
      AStructure.StructureType() == TStructureType::fsDiscontinuity3D && AStructure.Forces().Count() == 0;
  const TNode a = AStructure.Nodes().Items(ANodeIndexA);
  const TNode b = AStructure.Nodes().Items(ANodeIndexB);
  for (std::size_t ct = 0; ct < AResults.size(); ++ct) {
    const auto type = static_cast<TContourType>(ct);
    // A 3D discontinuity without forces has only its displacements to show; the other quantities
    // stay NaN.
    if (forcelessWall && !IsAnyDisplacementContourType(type)) continue;
    if (!CutPointHolds(type)) continue;
    bool hidden = false;
    const double va = FDataModel->GetStructureNodeContourTypeData(type, &AStructure, a, true, &hidden);
    if (hidden) continue;
    const double vb = FDataModel->GetStructureNodeContourTypeData(type, &AStructure, b, true, &hidden);
    if (hidden) continue;
    // AFactor is 0 at node A and 1 at node B: the values 10 and 20 with 0.25 give 12.5. If either
    // end hides the quantity, no value is made from the other end alone.
    AResults[ct] = (1.0 - AFactor) * va + AFactor * vb;
  }
}

// --- integrals --------------------------------------------------------------------------------------

double TBaseCrossSection::LengthUnit() const {
  const TGenInfo* info = FDataModel ? FDataModel->GenInfo() : nullptr;
  if (!info) return 1.0;
  // The number of presentation units in one model length. The integrals are summed in model
  // lengths and multiplied by this once per length they contain.
  return info->GetPresentationValueFor(1.0, info->PresentationSystemOfUnits(), TQuantityType_DataModel::qtdmDistance);
}

bool TBaseCrossSection::Axisymmetric() const {
  const TGenInfo* info = FDataModel ? FDataModel->GenInfo() : nullptr;
  return info && info->AnalysisType() == TAnalysisType::atAxisymmetric;
}

// The polygons the integrals run over: those of active, unfiltered elements.
template <class TVisit>
void TBaseCrossSection::ForEachIntegratedPolygon(TVisit AVisit) const {
  for (const TCrossSectionSoilElem* polygon : FCrossSectionSoilElemList) {
    const TSoilElem* element = polygon->SoilElem();
    // Inactive and filtered elements may still have polygons in the list, but carry nothing for a
    // resultant.
    if (!element || !element->IsActive() || element->IsFiltered()) continue;
    AVisit(*polygon);
  }
}

double TBaseCrossSection::IntegrateLineValuesForce(const TFunctionSampler& AFunctionSampler, double* AMagnitude) const {
  const bool axisymmetric = Axisymmetric();
  double sum = 0.0, magnitude = 0.0;
  ForEachIntegratedPolygon([&](const TCrossSectionSoilElem& APolygon) {
    for (int i = 0; i + 1 < APolygon.NrPoints(); ++i) {
      const TCrossSectionSoilElemPoint& p = *APolygon.GetPoint(i);
      const TCrossSectionSoilElemPoint& q = *APolygon.GetPoint(i + 1);
      const double a = AFunctionSampler(p), b = AFunctionSampler(q);
      if (!Held(a, b)) continue;
      const double length = Length(Sub(p.Coord(), q.Coord()));
      // Trapezium rule: values 10 and 20 over a length of 2 give 30. In an axisymmetric model each
      // value is first multiplied by its radius X, so radii 1 and 3 give 70; there is no factor of
      // two pi, so this is per radian.
      sum += axisymmetric ? 0.5 * length * (a * p.Coord().X + b * q.Coord().X) : 0.5 * length * (a + b);
      magnitude += axisymmetric ? 0.5 * length * (std::fabs(a * p.Coord().X) + std::fabs(b * q.Coord().X))
                                : 0.5 * length * (std::fabs(a) + std::fabs(b));
    }
  });
  const double L = LengthUnit();
  const double scale = axisymmetric ? L * L : L;
  // Added to, not set, so the caller must start it at zero and can gather several integrals in it.
  // It sums absolute values: 10 and -10 over a length of 2 give the force 0 but the magnitude 20,
  // which shows how much cancelled out.
  if (AMagnitude) *AMagnitude += magnitude * scale;
  return sum * scale;
}

double TBaseCrossSection::IntegrateLineValuesForce(const TCrossSectionStructureList& AStructureList,
                                                   const TStructureFunctionSampler& AFunctionSampler,
                                                   double* AMagnitude) const {
  const bool axisymmetric = Axisymmetric();
  double sum = 0.0, magnitude = 0.0;
  // Unlike the soil integral, this one makes no test for active or filtered structures; the caller
  // chooses them through the list.
  for (const TCrossSectionStructure* cut : AStructureList)
    for (int i = 0; i + 1 < cut->NrPoints(); ++i) {
      const TCSStructurePoint& p = cut->GetPoint(i);
      const TCSStructurePoint& q = cut->GetPoint(i + 1);
      const double a = AFunctionSampler(p), b = AFunctionSampler(q);
      if (!Held(a, b)) continue;
      const double length = Length(Sub(p.Coord, q.Coord));
      sum += axisymmetric ? 0.5 * length * (a * p.Coord.X + b * q.Coord.X) : 0.5 * length * (a + b);
      magnitude += axisymmetric ? 0.5 * length * (std::fabs(a * p.Coord.X) + std::fabs(b * q.Coord.X))
                                : 0.5 * length * (std::fabs(a) + std::fabs(b));
    }
  const double L = LengthUnit();
  // The radius adds one more length to the axisymmetric sum, hence the square.
  const double scale = axisymmetric ? L * L : L;
  if (AMagnitude) *AMagnitude += magnitude * scale;
  return sum * scale;
}

double TBaseCrossSection::IntegrateLineValuesMoment(const TQvxPointRec& AArmAnchor,
                                                    const TFunctionSampler& AFunctionSampler,
                                                    double* AMagnitude) const {
  const bool axisymmetric = Axisymmetric();
  const TQvxPointRec d = Sub(FP2, FP1);
  const double dl = Length(d);
  // Arms are measured along the line from FP1 to FP2. If the two coincide, the direction is zero
  // and so is the moment.
  const TQvxPointRec armDir = dl > 0 ? TQvxPointRec{d.X / dl, d.Y / dl, d.Z / dl} : TQvxPointRec{};
  double sum = 0.0, magnitude = 0.0;
  ForEachIntegratedPolygon([&](const TCrossSectionSoilElem& APolygon) {
    for (int i = 0; i + 1 < APolygon.NrPoints(); ++i) {
      const TCrossSectionSoilElemPoint& p = *APolygon.GetPoint(i);
      const TCrossSectionSoilElemPoint& q = *APolygon.GetPoint(i + 1);
      const TQvxPointRec& P = p.Coord();
      const TQvxPointRec& Q = q.Coord();
      const double a = AFunctionSampler(p), b = AFunctionSampler(q);
      if (!Held(a, b)) continue;
      // A linear load splits into two triangles whose resultants act at the third points. A load
      // of 10 from 0 to 3 with the anchor at 0 gives 0.5 * 3 * (10 * 1 + 10 * 2) = 45, which is
      // the force 30 at the arm 1.5.
      const double A1 = Dot(armDir, Sub(Combine(2.0 / 3.0, P, 1.0 / 3.0, Q), AArmAnchor));
      const double A2 = Dot(armDir, Sub(Combine(1.0 / 3.0, P, 2.0 / 3.0, Q), AArmAnchor));
      const double length = Length(Sub(P, Q));
      sum += axisymmetric ? 0.5 * length * (a * P.X * A1 + b * Q.X * A2) : 0.5 * length * (a * A1 + b * A2);
      magnitude += axisymmetric ? 0.5 * length * (std::fabs(a * P.X * A1) + std::fabs(b * Q.X * A2))
                                : 0.5 * length * (std::fabs(a * A1) + std::fabs(b * A2));
    }
  });
  const double L = LengthUnit();
  const double scale = axisymmetric ? L * L * L : L * L;
  if (AMagnitude) *AMagnitude += magnitude * scale;
  return sum * scale;
}

double TBaseCrossSection::IntegratePlaneValuesForce(const TFunctionSampler& AFunctionSampler,
                                                    double* AMagnitude) const {
  double sum = 0.0, magnitude = 0.0;
  ForEachIntegratedPolygon([&](const TCrossSectionSoilElem& APolygon) {
    for (int t = 0; t < APolygon.NrTriangles(); ++t) {
      const TCrossSectionSoilElemPoint& p1 = *APolygon.GetTrianglePoint(t, 0);
      const TCrossSectionSoilElemPoint& p2 = *APolygon.GetTrianglePoint(t, 1);
      const TCrossSectionSoilElemPoint& p3 = *APolygon.GetTrianglePoint(t, 2);
      const double area = 0.5 * Length(Cross(Sub(p2.Coord(), p1.Coord()), Sub(p3.Coord(), p1.Coord())));
      const double f1 = AFunctionSampler(p1), f2 = AFunctionSampler(p2), f3 = AFunctionSampler(p3);
      if (!Held(f1, f2, f3)) continue;
      // Area times the mean of the corner values, exact for a linear course: an area of 2 with 3,
      // 6 and 9 gives 12.
      sum += area * (f1 + f2 + f3) / 3.0;
      magnitude += area * (std::fabs(f1) + std::fabs(f2) + std::fabs(f3)) / 3.0;
    }
  });
  const TGenInfo* info = FDataModel ? FDataModel->GenInfo() : nullptr;
  const double scale =
      info ? info->GetPresentationValueFor(1.0, info->PresentationSystemOfUnits(), TQuantityType_DataModel::qtdmArea)
           : 1.0;
  if (AMagnitude) *AMagnitude += magnitude * scale;
  return sum * scale;
}

double TBaseCrossSection::IntegratePlaneValuesMoment(const TQvxPointRec& AArmAnchor, const TQvxPointRec& AArmDir,
                                                     const TFunctionSampler& AFunctionSampler,
                                                     double* AMagnitude) const {
  double sum = 0.0, magnitude = 0.0;
  ForEachIntegratedPolygon([&](const TCrossSectionSoilElem& APolygon) {
    for (int t = 0; t < APolygon.NrTriangles(); ++t) {
      const TCrossSectionSoilElemPoint& p1 = *APolygon.GetTrianglePoint(t, 0);
      const TCrossSectionSoilElemPoint& p2 = *APolygon.GetTrianglePoint(t, 1);
      const TCrossSectionSoilElemPoint& p3 = *APolygon.GetTrianglePoint(t, 2);
      const TQvxPointRec &P1 = p1.Coord(), &P2 = p2.Coord(), &P3 = p3.Coord();
      const double area = 0.5 * Length(Cross(Sub(P2, P1), Sub(P3, P1)));
      // The share of the load that belongs to one corner has its resultant here, half way from the
      // opposite side to that corner. These points make the moment exact for a linear load, which
      // arms at the corners would not.
      const TQvxPointRec q1 = Combine(0.5, P1, 0.25, P2, 0.25, P3);
      const TQvxPointRec q2 = Combine(0.25, P1, 0.5, P2, 0.25, P3);
      const TQvxPointRec q3 = Combine(0.25, P1, 0.25, P2, 0.5, P3);
      const double f1 = AFunctionSampler(p1), f2 = AFunctionSampler(p2), f3 = AFunctionSampler(p3);
      if (!Held(f1, f2, f3)) continue;
      const double m1 = f1 * Dot(AArmDir, Sub(q1, AArmAnchor));
      const double m2 = f2 * Dot(AArmDir, Sub(q2, AArmAnchor));
      const double m3 = f3 * Dot(AArmDir, Sub(q3, AArmAnchor));
      // With corners at the arms 0, 4 and 0 the three points have the arms 1, 2 and 1; an area of
      // 6 and a value of 3 throughout give 24, the force 18 at the centroid's arm 4/3. AArmDir
      // must have length 1, as it scales the result.
      sum += area / 3.0 * (m1 + m2 + m3);
      magnitude += area / 3.0 * (std::fabs(m1) + std::fabs(m2) + std::fabs(m3));
    }
  });
  const double L = LengthUnit();
  if (AMagnitude) *AMagnitude += magnitude * L * L * L;
  // Two lengths from the area and one from the arm.
  return sum * L * L * L;
}

}  // namespace qvx
