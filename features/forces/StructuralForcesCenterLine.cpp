/*
 * Computes structural forces along centre lines by cutting the model twice. Each segment makes a
 * primary cut along itself, then a secondary cut through each sample point of the primary, and the
 * evaluation of that secondary cut becomes the point's value. Two flags say whether the cuts or
 * just the values are stale; Compute() refreshes them in that order, and getters call it on
 * demand. Invalidation travels from a segment to its line and on to observers. XML holds geometry
 * but no cuts or values, so a loaded line is computed anew.
 */
#include "features/forces/StructuralForcesCenterLine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <fstream>
#include <unordered_set>

#include <pugixml.hpp>

#include "core/HiddenSettings.h"
#include "core/QvxTasks.h"
#include "core/Translate.h"
#include "features/forces/CenterLineHelpers.h"
#include "features/forces/CylinderFit.h"
#include "features/forces/SampleEvaluatorCenterLine2D.h"
#include "features/forces/SampleEvaluatorCenterLine3D.h"
#include "features/sections/CenterLine.h"
#include "features/sections/CrossSectionEvaluator.h"
#include "features/sections/CrossSectionLine.h"
#include "model/CalcInfo.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/ResultFilter.h"
#include "project/TypeInfoRegisters.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/FormatSettings.h"
#include "visualization/core/ViewSettingsXml.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

namespace sf_center_line {

using R = TQvxPointRec;
// As a radius this means "not measured yet": GenerateSegments creates segments with it and the
// first intersection replaces it by a measured value.
constexpr double Infinity = std::numeric_limits<double>::infinity();

// Relaxed access is enough because the counts guard no other data. Storing a new count does not
// touch existing cuts; whoever changes one has to invalidate the segments, as
// ApplySoilStructureForcesOptions does.
std::atomic<int> primarySubdivisions{0};
std::atomic<int> secondarySubdivisions{0};

// A line of half width h around the point along the direction, or, without
// one, an infinite line through the point and a point 1 away.
TCrossSectionPoints LineAround(const R& APoint, const R& ADirection, const TOptional<double>& AHalfWidth) {
  if (!AHalfWidth.HasValue())
    return TCrossSectionPoints::Create2DCSPoints(APoint - ADirection, APoint + ADirection, true);
  // The line is 2h long only for a direction of unit length: h = 0.5 along (0, 1, 0) reaches from
  // 0.5 below the point to 0.5 above it.
  const double h = AHalfWidth.GetValue();
  return TCrossSectionPoints::Create2DCSPoints(APoint - h * ADirection, APoint + h * ADirection, false);
}

// The element after ANode in document order inside the subtree of ARoot (its
// first child first, unless ADescend is false), or none: a walk without
// recursion, whatever the depth.
pugi::xml_node NextInSubtree(const pugi::xml_node& ANode, const pugi::xml_node& ARoot, bool ADescend = true) {
  if (ADescend)
    for (pugi::xml_node child = ANode.first_child(); child; child = child.next_sibling())
      if (child.type() == pugi::node_element) return child;
  // A node without a following sibling hands over to its parent, and reaching ARoot ends the walk.
  // The siblings of ARoot are therefore never visited, which keeps the search inside the subtree.
  for (pugi::xml_node at = ANode; at && at != ARoot; at = at.parent())
    for (pugi::xml_node sibling = at.next_sibling(); sibling; sibling = sibling.next_sibling())
      if (sibling.type() == pugi::node_element) return sibling;
  return {};
}

// Visits every element of that exact name below the node, depth first in document order.
template <class F>
void ForEachNode(const pugi::xml_node& ANode, const char* AName, F&& AVisit) {
  // The walk also goes down into a match, so an element of the same name nested inside another one
  // is visited as well.
  for (pugi::xml_node at = NextInSubtree(ANode, ANode); at; at = NextInSubtree(at, ANode))
    if (std::string_view(at.name()) == AName) AVisit(at);
}

// The number of elements of that exact name below the node.
std::size_t CountNodes(const pugi::xml_node& ANode, const char* AName) {
  std::size_t count = 0;
  ForEachNode(ANode, AName, [&count](const pugi::xml_node&) { ++count; });
  return count;
}

// The first element of that name below the node, depth first in document
// order; not searched inside elements named AOwnElement (another centre line's
// segments are its own, which keeps the cost of nested lines linear).
pugi::xml_node FindNode(const pugi::xml_node& ANode, const char* AName, const char* AOwnElement = nullptr) {
  for (pugi::xml_node at = NextInSubtree(ANode, ANode); at;) {
    const std::string_view name = at.name();
    if (name == AName) return at;
    at = NextInSubtree(at, ANode, !AOwnElement || name != AOwnElement);
  }
  return {};
}

// Lets a cut visit only the listed elements (not owned), in their order: the
// elements an earlier cut of the same section found through its filter.
class TListedElementsFilter final : public TSoilElemFilter {
public:
  explicit TListedElementsFilter(const std::vector<TSoilElem*>* AElements) : FElements(AElements) {}
  std::string ClassName() const override { return "TListedElementsFilter"; }
  std::unique_ptr<TSoilElemFilter> Clone() const override { return std::make_unique<TListedElementsFilter>(FElements); }
  bool ShouldSkip(const TSoilElem* ASoilElem) const override { return !ASoilElem; }
  const std::vector<TSoilElem*>* CandidateElements() const override { return FElements; }

private:
  // A clone shares this pointer, so the vector has to outlive the filter and its clones.
  const std::vector<TSoilElem*>* FElements;
};

double ReadFloatAttribute(const pugi::xml_node& ANode, const char* AName) {
  const pugi::xml_attribute attribute = ANode.attribute(AName);
  // A missing attribute reads as 0, whereas one that is present but not a number raises. A segment
  // stored without a radius thus gets 0, not Infinity, and its radius is not measured.
  if (!attribute) return 0;
  double value = 0;
  if (!TryStrToFloat(attribute.value(), value, InvariantFormatSettings()))
    throw EConvertError(Format("'%s' is not a valid floating point value of %s", {attribute.value(), AName}));
  return value;
}

}  // namespace sf_center_line

using namespace sf_center_line;

int PrimarySubdivisionCount() { return primarySubdivisions.load(std::memory_order_relaxed); }
void SetPrimarySubdivisionCount(int AValue) { primarySubdivisions.store(AValue, std::memory_order_relaxed); }
int SecondarySubdivisionCount() { return secondarySubdivisions.load(std::memory_order_relaxed); }
void SetSecondarySubdivisionCount(int AValue) { secondarySubdivisions.store(AValue, std::memory_order_relaxed); }

TOptional<double> RadiusToHalfWidth(double ARadius) {
  // No half width stands for an infinite line. A finite radius is raised to at least 1e-10, so
  // that a measured radius of 0 still gives a line with two distinct ends: 2.5 stays 2.5, 0
  // becomes 1e-10.
  if (ARadius == Infinity) return {};
  return std::max(ARadius, 1e-10);
}

// --- TStructuralForcesSegment ----------------------------------------------------------------------------

TStructuralForcesSegment::TStructuralForcesSegment(TVisualizationProject_Abstract* AProject,
                                                   const TSoilElemFilter* APrimaryFilter,
                                                   const TSoilElemFilter* ASecondaryFilter)
    : FPrimaryFilter(APrimaryFilter ? APrimaryFilter->Clone() : nullptr),
      FSecondaryFilter(ASecondaryFilter ? ASecondaryFilter->Clone() : nullptr),
      FProject(AProject) {}

// Called from the constructors of the derived classes, when the segment has neither owner nor
// observer, so the invalidation merely sets the flags. The smoothing choice is read later, when
// the evaluator is created.
void TStructuralForcesSegment::Initialize(bool AUseSmoothing) {
  FUseSmoothing = AUseSmoothing;
  Invalidate(TStructuralForcesSegmentInvalidationType::sfsitIntersect);
}

// Registers at most once, and not before the segment is computed or observed: until then it holds
// no values that a step change could make stale. The destructor relies on FSubscribed to know
// whether there is anything to unregister.
void TStructuralForcesSegment::watchSteps() {
  if (FSubscribed) return;
  TMulticastEventManager::Register(this);
  FSubscribed = true;
  if (FProject) FProject->OnStepChanged().AddHandler({this, &TStructuralForcesSegment::handleStepChanged});
}

TMulticastEventNoArgs& TStructuralForcesSegment::OnInvalidated() {
  watchSteps();
  if (!FOnInvalidated) FOnInvalidated = std::make_unique<TMulticastEventNoArgs>(this);
  return *FOnInvalidated;
}

// Creation is not locked. Compute() therefore calls this before it starts the threads, which then
// use the existing evaluator through FSampleEvaluator.
TSampleEvaluator& TStructuralForcesSegment::SampleEvaluator() const {
  if (!FSampleEvaluator) FSampleEvaluator = CreateSampleEvaluator(FUseSmoothing);
  return *FSampleEvaluator;
}

// Does not invalidate. The constructors can rely on the flags set by Initialize, and LoadFromXML
// invalidates itself afterwards; a new caller on a computed segment must do the same or the old
// cuts stay in use.
void TStructuralForcesSegment::SetGeometry(const R& AP0, const R& AP1, const TLocalAxes& ALocalAxes, double AR0,
                                           double AR1) {
  FPoints[0] = AP0;
  FPoints[1] = AP1;
  FLocalAxes = ALocalAxes;
  FRadii[0] = AR0;
  FRadii[1] = AR1;
}

TStructuralForcesSegment::~TStructuralForcesSegment() {
  // Points to a flag on the stack of an Invalidate call in progress, if there is one. Setting it
  // tells that call that the segment is gone.
  if (FDestroyed) *FDestroyed = true;
  // Unregistering also ends the step-change subscription.
  if (FSubscribed) TMulticastEventManager::Unregister(this);
  // The secondary cuts refer to points of the primary cross section, so they go first.
  FSecondary.reset();
  FCrossSection.reset();
  FOnInvalidated.reset();
  FSampleEvaluator.reset();
}

std::size_t TStructuralForcesSegment::index(int AIndex) {
  if (AIndex != 0 && AIndex != 1) throw EListError(Format("List index out of bounds (%d)", {AIndex}));
  return static_cast<std::size_t>(AIndex);
}

TDataModel* TStructuralForcesSegment::DataModel() const { return FProject ? FProject->GetDataModel() : nullptr; }

void TStructuralForcesSegment::handleStepChanged(TDataModel* const&, const std::int32_t&, const std::int32_t&) {
  // A new step keeps the primary cut and its sample points and recomputes just the values on them.
  Invalidate(TStructuralForcesSegmentInvalidationType::sfsitSampleSourceDataAndEvaluate);
}

void TStructuralForcesSegment::Invalidate(TStructuralForcesSegmentInvalidationType AInvalidationType) {
  Invalidate(static_cast<int>(AInvalidationType));
}

// Every kind marks the values stale, and sfsitIntersect marks the cuts too. An unknown number
// raises after the evaluation flag is set but before the line or an observer is told. The flags
// are set before the notifications, so a handler that asks for the cross section gets a fresh one.
void TStructuralForcesSegment::Invalidate(int AInvalidationType) {
  using enum TStructuralForcesSegmentInvalidationType;
  FIsEvaluationInvalid = true;
  switch (static_cast<TStructuralForcesSegmentInvalidationType>(AInvalidationType)) {
    case sfsitIntersect: FIsIntersectionInvalid = true; break;
    // Only line cuts are kept; the others are cut again by each evaluation.
    case sfsitSampleSourceDataAndEvaluate:
      if (FSecondary)
        for (TSecondaryCut& cut : FSecondary->Cuts)
          if (cut.Section) cut.Section->InvalidateEvaluation();
      break;
    case sfsitEvaluate: break;
    default: throw Exception(Format("Fatal error: unknown invalidation type: %d", {AInvalidationType}));
  }
  if (FOwner) {
    // The line's handlers may free this segment: its event is then not told.
    bool destroyed = false;
    // Handlers may invalidate this segment again, so calls can nest. Each has its own flag and
    // remembers the outer one. If the segment is freed during the inner call, the destructor sets
    // the inner flag, and the inner call passes the news on through outer. Neither call may touch
    // a member after that.
    bool* const outer = FDestroyed;
    FDestroyed = &destroyed;
    try {
      FOwner->segmentInvalidated();
    } catch (...) {
      // The pointer must not be left aimed at the local flag, which dies with this frame; it is
      // restored only while the segment still exists.
      if (!destroyed) FDestroyed = outer;
      else if (outer) *outer = true;
      throw;
    }
    if (destroyed) {
      if (outer) *outer = true;
      return;
    }
    FDestroyed = outer;
  }
  if (FOnInvalidated) FOnInvalidated->Notify();
}

void TStructuralForcesSegment::SetPoint(int AIndex, const R& AValue) {
  FPoints[index(AIndex)] = AValue;
  Invalidate(TStructuralForcesSegmentInvalidationType::sfsitIntersect);
}

void TStructuralForcesSegment::SetRadius(int AIndex, double AValue) {
  FRadii[index(AIndex)] = AValue;
  Invalidate(TStructuralForcesSegmentInvalidationType::sfsitIntersect);
}

void TStructuralForcesSegment::Compute() {
  // With both flags clear this returns at once, so the getters can call Compute() freely.
  if (!FIsIntersectionInvalid && !FIsEvaluationInvalid) return;
  // What is computed now must be invalidated by a step change; the threads of the evaluation share the evaluator.
  watchSteps();
  SampleEvaluator();
  TQvxTaskController::ExecuteThreaded(
      TranslateText("Calculating structural forces"),
      [this] {
        // Intersecting comes first: it replaces the sample points that the evaluation fills with
        // values, and it marks the evaluation as stale so that the second call really runs.
        intersect();
        evaluate();
      },
      tppNormal);
}

// The segment keeps ownership. A later recomputation after sfsitIntersect frees the section, so
// callers should not hold on to the pointer across an invalidation.
TBaseCrossSection* TStructuralForcesSegment::CrossSection() {
  Compute();
  return FCrossSection.get();
}

std::size_t TStructuralForcesSegment::SecondaryCrossSectionCount() {
  Compute();
  return FSecondary ? FSecondary->Cuts.size() : 0;
}

// Computes first if needed. The visitor may use a section only during its call: one that was not
// kept is cut for the visit and freed right after it.
void TStructuralForcesSegment::ForEachSecondaryCrossSection(const TSecondaryCrossSectionVisitor& AVisit) {
  Compute();
  if (!FSecondary) return;
  const bool nodesStay = !nodesMoveWithStep();
  for (const TSecondaryCut& cut : FSecondary->Cuts) {
    if (nodesStay && cut.Section) {
      AVisit(*cut.Point, *cut.Section);
      continue;
    }
    const std::unique_ptr<TBaseCrossSection> section = cutSecondary(cut, nodesStay);
    AVisit(*cut.Point, *section);
  }
}

// Works on the cuts as they are and computes nothing. A point that belongs to no current cut, or a
// segment not yet intersected, gives null; otherwise the caller owns a newly made section.
std::unique_ptr<TBaseCrossSection> TStructuralForcesSegment::CutSecondaryCrossSectionOf(
    const TCrossSectionSoilElemPoint* APoint) const {
  if (!FSecondary) return nullptr;
  const auto slot = FSecondary->Slots.find(APoint);
  if (slot == FSecondary->Slots.end()) return nullptr;
  return cutSecondary(FSecondary->Cuts[slot->second], !nodesMoveWithStep());
}

// With an updated mesh the node coordinates differ from step to step, so neither a section nor a
// list of cut elements found at one step may serve at another.
bool TStructuralForcesSegment::nodesMoveWithStep() const {
  const TDataModel* model = DataModel();
  return model && model->CalcInfo() && model->CalcInfo()->UpdatedMesh();
}

std::unique_ptr<TBaseCrossSection> TStructuralForcesSegment::cutSecondary(const TSecondaryCut& ACut,
                                                                          bool AUseElements) const {
  // An earlier evaluation has noted which elements this cut meets, so they alone are visited. This
  // holds only while the nodes stay where they were; otherwise the search is made in full.
  if (AUseElements && ACut.ElementsKnown) {
    const TListedElementsFilter listed(&ACut.Elements);
    return CutSecondaryCrossSection(ACut.Point->Coord(), ACut.Offset, ACut.Radius, &listed);
  }
  return ComputeSecondaryCrossSection(ACut.Point->Coord(), ACut.Offset, ACut.Radius);
}

// The start is the first point of the first polygon left in the list, which need not be the
// segment's own end. A segment from 0 to 10 whose filter keeps elements between 2 and 8 starts at
// 2. An empty cut falls back to the segment's point.
R TStructuralForcesSegment::GetStartPointOf(const TBaseCrossSection* ACrossSection) const {
  if (!ACrossSection || ACrossSection->CrossSectionSoilElemList().Count() == 0) return FPoints[0];
  const TCrossSectionSoilElem* first = ACrossSection->CrossSectionSoilElemList().Items(0);
  return first->NrPoints() > 0 ? first->GetPoint(0)->Coord() : FPoints[0];
}

R TStructuralForcesSegment::GetEndPointOf(const TBaseCrossSection* ACrossSection) const {
  if (!ACrossSection || ACrossSection->CrossSectionSoilElemList().Count() == 0) return FPoints[1];
  const TCrossSectionSoilElemList& list = ACrossSection->CrossSectionSoilElemList();
  const TCrossSectionSoilElem* last = list.Items(list.Count() - 1);
  return last->NrPoints() > 0 ? last->GetPoint(last->NrPoints() - 1)->Coord() : FPoints[1];
}

void TStructuralForcesSegment::intersect() {
  if (!FIsIntersectionInvalid) return;
  // The old secondary cuts point into the primary cross section that the next call frees, so they
  // must be gone before it. The flag is cleared only at the end: if a cut raises, the next
  // Compute() starts over.
  FSecondary.reset();
  buildPrimaryCrossSection();
  computeSecondaryCrossSections();
  FIsIntersectionInvalid = false;
  FIsEvaluationInvalid = true;
}

void TStructuralForcesSegment::buildPrimaryCrossSection() {
  FCrossSection.reset();
  FCrossSection = TBaseCrossSection::CreateFromCSPoints(DataModel(), 0, GetPrimaryCrossSectionPoints(),
                                                        TCSDataMode::csdmBoth, nullptr);
  FCrossSection->BuildCrossSectionList(1e-12);
  if (FPrimaryFilter) {
    // Only the structure's elements stay.
    TCrossSectionSoilElemList& list = FCrossSection->CrossSectionSoilElemList();
    // Collected first and removed afterwards, because removing from the list while iterating over
    // it would disturb the loop.
    std::vector<TCrossSectionSoilElem*> skipped;
    for (TCrossSectionSoilElem* polygon : list)
      if (FPrimaryFilter->ShouldSkip(polygon->SoilElem())) skipped.push_back(polygon);
    for (TCrossSectionSoilElem* polygon : skipped) list.Remove(polygon);
  }
  // Comes after the filtering, so extra sample points go just to the polygons that stay. In this
  // base class the subdivision does nothing; the 2D segment overrides it.
  SubdivideCrossSection(*FCrossSection, PrimarySubdivisionCount());
}

void TStructuralForcesSegment::computeSecondaryCrossSections() {
  const TBaseCrossSection& primary = *FCrossSection;
  // Measured at the ends of the filtered primary cut, each end with an offset that points inwards.
  // The result overwrites Infinity, so a later intersection keeps it and does not measure again
  // unless the radius is set back to Infinity.
  if (FRadii[0] == Infinity) FRadii[0] = MeasureRadius(GetStartPointOf(&primary), TOffsetDirection::odPositive);
  if (FRadii[1] == Infinity) FRadii[1] = MeasureRadius(GetEndPointOf(&primary), TOffsetDirection::odNegative);

  // How each sample point's cut is made; the cuts themselves are the evaluation's.
  const R start = GetStartPointOf(&primary);
  const R end = GetEndPointOf(&primary);
  const double length2 = (end - start).SqrLength();
  FSecondary = std::make_unique<TSecondaryCuts>();
  TSecondaryCuts& secondary = *FSecondary;
  for (const TCrossSectionSoilElem* polygon : primary.CrossSectionSoilElemList()) {
    const int count = polygon->NrPoints();
    for (int i = 0; i < count; ++i) {
      TCrossSectionSoilElemPoint* point = polygon->GetPoint(i);
      const R p = point->Coord();
      // Where the point lies along the cut; at the start when the cut has no length.
      const double alpha = length2 > 0 ? R::Dot(end - start, p - start) / length2 : 0.0;
      TSecondaryCut cut;
      cut.Point = point;
      // The radius varies linearly between the two ends. On a cut from 0 to 10 with radii 4 and 8,
      // the point at 2.5 has alpha = 0.25 and gets 0.75 * 4 + 0.25 * 8 = 5.
      cut.Radius = (1 - alpha) * FRadii[0] + alpha * FRadii[1];
      // A polygon's first and last points lie on its border, where a neighbouring element may
      // begin. The first is moved forwards and the last backwards along the cut, so that each
      // secondary cut falls inside its own element; points between them stay. For a single point
      // the first case wins.
      cut.Offset = i == 0           ? TOffsetDirection::odPositive
                   : i == count - 1 ? TOffsetDirection::odNegative
                                    : TOffsetDirection::odNoOffset;
      // Stores the index and not an address, since the vector may move its items as it grows.
      secondary.Slots.emplace(point, secondary.Cuts.size());
      secondary.Cuts.push_back(std::move(cut));
    }
  }
}

void TStructuralForcesSegment::evaluate() {
  if (!FIsEvaluationInvalid) return;
  TDataModel* model = DataModel();
  TResultData* results = model ? model->ResultData() : nullptr;
  const bool nodesStay = !nodesMoveWithStep();
  // The results must stay loaded while the threads read them. Each way out, including the one
  // through the catch block, has to end this again to keep the calls paired.
  if (results) results->BeginDisallowUnloading();
  try {
    // The points of one element together.
    if (!FSecondary) FSecondary = std::make_unique<TSecondaryCuts>();
    std::vector<TSecondaryCut>& cuts = FSecondary->Cuts;
    // A permutation sorted by element, while cuts and magnitudes keep their original numbering.
    // With order = {2, 0, 1} the first iteration evaluates cuts[2] and writes magnitudes[2].
    // Mixing up the two indices would credit a value to the wrong point.
    std::vector<std::size_t> order(cuts.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&cuts](std::size_t A, std::size_t B) {
      return CompareCrossSectionSoilElemPoints(cuts[A].Point, cuts[B].Point) < 0;
    });
    std::vector<double> magnitudes(cuts.size(), 0.0);
    // Each iteration evaluates its own point's cut (kept, or made and then
    // freed or kept) and writes only that point's slot.
    TQvxTaskController::ExecuteThreadedLoop(
        TranslateText("Calculating evaluations"),
        [&](int AFrom, int ATo) {
          // Both bounds are inclusive.
          for (int k = AFrom; k <= ATo; ++k) {
            TSecondaryCut& cut = cuts[order[static_cast<std::size_t>(k)]];
            std::unique_ptr<TBaseCrossSection> made;
            TBaseCrossSection* section = nodesStay ? cut.Section.get() : nullptr;
            if (!section) {
              made = cutSecondary(cut, nodesStay);
              section = made.get();
            }
            cut.Point->SetValue(0, FSampleEvaluator->Evaluate(*cut.Point, FLocalAxes, *section,
                                                              &magnitudes[order[static_cast<std::size_t>(k)]]));
            // Nothing is kept of a mesh whose nodes move: it would not hold at another step.
            if (!nodesStay) cut.Section.reset();
            // There is nothing to store when the mesh moves, when a kept section was used or when
            // the element list is already known.
            if (!nodesStay || !made || cut.ElementsKnown) continue;
            // A section for which CutsElementsAlone() is false is kept whole for the next
            // evaluation. Of any other just the elements it met are remembered, and cutSecondary
            // repeats the cut from that list.
            if (!made->CutsElementsAlone()) {
              cut.Section = std::move(made);
              continue;
            }
            const TCrossSectionSoilElemList& polygons = made->CrossSectionSoilElemList();
            cut.Elements.reserve(static_cast<std::size_t>(polygons.Count()));
            for (const TCrossSectionSoilElem* polygon : polygons) cut.Elements.push_back(polygon->SoilElem());
            cut.ElementsKnown = true;
          }
        },
        static_cast<int>(order.size()), 1, tppNormal);
    // The stresses are stored as single-precision floats, each with a relative rounding error of up to half
    // FLT_EPSILON of the field's values. A force of the segment whose magnitude is below FLT_EPSILON times the
    // largest integral of the integrand's magnitude over the segment's cuts is what those roundings leave where
    // the stresses cancel or vanish, not a force: it is 0. The bending moment of a pile stressed alike on both
    // sides of its axis reads 0 then, not a few millionths of a kN m; any force the stored stresses resolve is
    // well above that share and kept as it is.
    const double largest = magnitudes.empty() ? 0.0 : *std::max_element(magnitudes.begin(), magnitudes.end());
    // The single-precision epsilon is about 1.19e-7, so a largest magnitude of 1,000,000 gives a
    // threshold of about 0.119: a value of 0.05 becomes 0 and one of 0.5 stays. This needs the
    // magnitudes of all cuts and so has to wait until the loop is done.
    const double noise = std::numeric_limits<float>::epsilon() * largest;
    for (TSecondaryCut& cut : cuts)
      if (std::fabs(cut.Point->GetValue(0)) <= noise) cut.Point->SetValue(0, 0.0);
  } catch (...) {
    if (results) results->EndDisallowUnloading();
    throw;
  }
  if (results) results->EndDisallowUnloading();
  // Not reached when an evaluation raises, so the values then still count as stale.
  FIsEvaluationInvalid = false;
}

R TStructuralForcesSegment::OffsetPoint(const R& APoint, TOffsetDirection AOffsetDirection) const {
  if (AOffsetDirection == TOffsetDirection::odNoOffset || !FCrossSection) return APoint;
  const TDataModel* model = DataModel();
  // The shift scales with the model: a mesh diagonal of 200 gives 2e-8. It has to be large enough
  // to leave the element border and small enough not to change the force. Its direction runs from
  // the start of the primary cut to its end; without a primary cut the point is returned unmoved.
  const double distance = (model ? model->MeshDiag() : 0.0) * 1e-10;
  const R u = (FCrossSection->EndPoint() - FCrossSection->StartPoint()).Normalized();
  const double s = AOffsetDirection == TOffsetDirection::odPositive ? 1.0 : -1.0;
  return APoint + (s * distance) * u;
}

std::unique_ptr<TBaseCrossSection> TStructuralForcesSegment::CreateSecondaryCrossSection(
    const R& APoint, double ARadius, const TSoilElemFilter* AFilter) const {
  return TBaseCrossSection::CreateFromCSPoints(
      DataModel(), 0, GetSecondaryCrossSectionPoints(APoint, FLocalAxes, ARadius), TCSDataMode::csdmBoth, AFilter);
}

void TStructuralForcesSegment::PrepareSecondaryCrossSection(TBaseCrossSection& ACrossSection) {
  ACrossSection.ResultFilter().SetShowStressForNonPorous(TShowStressForNonPorous::ssfnpAlways);
  ACrossSection.BuildCrossSectionList(1e-12);
}

// The polygons exist only once PrepareSecondaryCrossSection has built them, so subdividing must
// follow it. An infinite radius, as MeasureRadius passes it, gets no extra points because only the
// borders of the elements matter there.
std::unique_ptr<TBaseCrossSection> TStructuralForcesSegment::CutSecondaryCrossSection(
    const R& APoint, TOffsetDirection AOffsetDirection, double ARadius, const TSoilElemFilter* AFilter) const {
  const bool finite = ARadius != Infinity;
  std::unique_ptr<TBaseCrossSection> section =
      CreateSecondaryCrossSection(OffsetPoint(APoint, AOffsetDirection), ARadius, AFilter);
  PrepareSecondaryCrossSection(*section);
  if (finite) SubdivideCrossSection(*section, SecondarySubdivisionCount());
  return section;
}

void TStructuralForcesSegment::SubdivideCrossSection(TBaseCrossSection&, int) const {}

TQvxPointRec TStructuralForcesSegment::GetVisualizationNormal(TContourType) {
  Compute();
  return FCrossSection ? FCrossSection->Normal() : R{};
}

// Gathers the places where the structure may end along a secondary cut. The two ends of the cut
// are always among them; in between, borders come from the primary filter or, without one, from
// changes of material. An empty cut yields no points. The result may hold duplicates, which do no
// harm to the search for the nearest one.
std::vector<R> TStructuralForcesSegment::collectBoundaryPoints(const TBaseCrossSection& ACrossSection) const {
  std::vector<R> points;
  const TCrossSectionSoilElemList& elements = ACrossSection.CrossSectionSoilElemList();
  if (elements.Count() == 0) return points;
  points.push_back(GetStartPointOf(&ACrossSection));
  const R normal = FCrossSection ? FCrossSection->Normal() : R{};
  const auto firstOf = [](const TCrossSectionSoilElem* E) { return E->GetPoint(0)->Coord(); };
  const auto lastOf = [](const TCrossSectionSoilElem* E) { return E->GetPoint(E->NrPoints() - 1)->Coord(); };
  if (FPrimaryFilter) {
    const R s = GetStartPointOf(FCrossSection.get());
    for (int i = 0; i < elements.Count(); ++i) {
      const TCrossSectionSoilElem* e = elements.Items(i);
      if (e->NrPoints() == 0) continue;
      if (FPrimaryFilter->ShouldSkip(e->SoilElem())) {
        points.push_back(lastOf(e));
      } else if (i > 0 && static_cast<int>(e->SoilElem()->IsAdjacentSoil(elements.Items(i - 1)->SoilElem())) == 0) {
        // The element is not adjacent to the one before it, so there is a gap in the cut. The end
        // farther from the primary cut is taken: with the ends 1.0 and 1.5 away along its normal,
        // the point at 1.5.
        const R first = firstOf(e), last = lastOf(e);
        points.push_back(std::fabs(R::Dot(last - s, normal)) > std::fabs(R::Dot(first - s, normal)) ? last : first);
      }
    }
  } else {
    for (int i = 0; i + 1 < elements.Count(); ++i) {
      const TCrossSectionSoilElem* e = elements.Items(i);
      // Only a change of material between consecutive elements counts as a border: for materials
      // 1, 1, 2 the last point of the second element is added.
      if (e->NrPoints() > 0 && e->SoilElem()->MaterialID() != elements.Items(i + 1)->SoilElem()->MaterialID())
        points.push_back(lastOf(e));
    }
  }
  points.push_back(GetEndPointOf(&ACrossSection));
  return points;
}

// Cuts without limit through the point and takes the distance, along the normal of the primary
// cut, to the nearest border. With borders at 0, 0.4, -0.4 and 3 the radius is 0.4. If no border
// qualifies the result is 0, which RadiusToHalfWidth later raises to 1e-10.
double TStructuralForcesSegment::MeasureRadius(const R& APoint, TOffsetDirection AOffsetDirection) const {
  const std::unique_ptr<TBaseCrossSection> section = ComputeSecondaryCrossSection(APoint, AOffsetDirection, Infinity);
  const std::vector<R> points = collectBoundaryPoints(*section);
  const TDataModel* model = DataModel();
  // Borders closer than this count as lying on the centre line itself and would give a radius of
  // practically 0. For a mesh diagonal of 100 the limit is 1e-5.
  const double least = (model ? model->MeshDiag() : 0.0) * 1e-7;
  const R normal = FCrossSection ? FCrossSection->Normal() : R{};
  double best = Infinity;
  for (const R& q : points) {
    const double d = std::fabs(R::Dot(q - APoint, normal));
    if (d >= least - 1e-12 && d <= best) best = d;
  }
  return best == Infinity ? 0.0 : best;
}

// Writes geometry, radii and axes. The filters, the cuts and the computed values are not part of
// the file.
void TStructuralForcesSegment::SaveToXML(pugi::xml_node& AParent) const {
  pugi::xml_node node = AParent.append_child("CenterLineSegment");
  SavePointToXML(node, FPoints[0], "Point0");
  SavePointToXML(node, FPoints[1], "Point1");
  node.append_attribute("Radius0").set_value(DoubleToXmlText(FRadii[0]).c_str());
  node.append_attribute("Radius1").set_value(DoubleToXmlText(FRadii[1]).c_str());
  SavePointToXML(node, FLocalAxes[0], "Axis1");
  SavePointToXML(node, FLocalAxes[1], "Axis2");
  SavePointToXML(node, FLocalAxes[2], "Axis3");
}

void TStructuralForcesSegment::LoadFromXML(const pugi::xml_node& AElement) {
  // Everything is read into locals first, so an attribute that raises leaves the segment as it
  // was.
  const R p0 = LoadPointFromXML(AElement, "Point0"), p1 = LoadPointFromXML(AElement, "Point1");
  const double r0 = ReadFloatAttribute(AElement, "Radius0"), r1 = ReadFloatAttribute(AElement, "Radius1");
  const TLocalAxes axes{
      {LoadPointFromXML(AElement, "Axis1"), LoadPointFromXML(AElement, "Axis2"), LoadPointFromXML(AElement, "Axis3")}};
  SetGeometry(p0, p1, axes, r0, r1);
  Invalidate(TStructuralForcesSegmentInvalidationType::sfsitIntersect);
}

// --- TCenterLineSegment2D ----------------------------------------------------------------------------------

TCenterLineSegment2D::TCenterLineSegment2D(TVisualizationProject_Abstract* AProject, bool AUseSmoothing,
                                           const TSoilElemFilter* APrimaryFilter,
                                           const TSoilElemFilter* ASecondaryFilter)
    : TStructuralForcesSegment(AProject, APrimaryFilter, ASecondaryFilter) {
  Initialize(AUseSmoothing);
}

TCenterLineSegment2D::TCenterLineSegment2D(TVisualizationProject_Abstract* AProject, bool AUseSmoothing,
                                           const TSoilElemFilter* APrimaryFilter,
                                           const TSoilElemFilter* ASecondaryFilter, const R& AP0, const R& AP1,
                                           const TLocalAxes& ALocalAxes, double AR0, double AR1)
    : TCenterLineSegment2D(AProject, AUseSmoothing, APrimaryFilter, ASecondaryFilter) {
  SetGeometry(AP0, AP1, ALocalAxes, AR0, AR1);
}

std::unique_ptr<TSampleEvaluator> TCenterLineSegment2D::CreateSampleEvaluator(bool AUseSmoothing) const {
  return std::make_unique<TSampleEvaluatorCenterLine2D>(Project(), AUseSmoothing);
}

TCrossSectionPoints TCenterLineSegment2D::GetPrimaryCrossSectionPoints() const {
  return TCrossSectionPoints::Create2DCSPoints(GetPoint(0), GetPoint(1), false);
}

TCrossSectionPoints TCenterLineSegment2D::GetSecondaryCrossSectionPoints(const R& APoint, const TLocalAxes& ALocalAxes,
                                                                         double ARadius) const {
  // The cut runs along the second local axis, across the segment, and reaches one radius to either
  // side.
  return LineAround(APoint, ALocalAxes[1], RadiusToHalfWidth(ARadius));
}

void TCenterLineSegment2D::SubdivideCrossSection(TBaseCrossSection& ACrossSection, int ACount) const {
  const TDataModel* model = DataModel();
  const double meshDiag = model ? model->MeshDiag() : 0.0;
  // The count passed on includes the two ends of the polygon's segment: 3 extra points ask for 5,
  // and 0 extra for just the 2 ends.
  for (TCrossSectionSoilElem* polygon : ACrossSection.CrossSectionSoilElemList())
    polygon->SubDivideSegment(meshDiag, ACount + 2);
}

// Copies geometry, filters and smoothing but no cuts, so the copy is computed anew when first
// asked.
std::unique_ptr<TStructuralForcesSegment> TCenterLineSegment2D::Clone() const {
  return std::make_unique<TCenterLineSegment2D>(Project(), UseSmoothing(), PrimaryFilter(), SecondaryFilter(),
                                                GetPoint(0), GetPoint(1), LocalAxes(), GetRadius(0), GetRadius(1));
}

// --- TCenterLineSegment3D ----------------------------------------------------------------------------------

TCenterLineSegment3D::TCenterLineSegment3D(TVisualizationProject_Abstract* AProject, bool AUseSmoothing,
                                           const TOptional<TVector4d>& ACrossSectionPlane,
                                           const TSoilElemFilter* APrimaryFilter,
                                           const TSoilElemFilter* ASecondaryFilter)
    : TStructuralForcesSegment(AProject, APrimaryFilter, ASecondaryFilter),
      FCrossSectionPlane(
          ACrossSectionPlane.HasValue() ? std::make_unique<const TOptional<TVector4d>>(ACrossSectionPlane) : nullptr) {
  Initialize(AUseSmoothing);
}

TCenterLineSegment3D::TCenterLineSegment3D(TVisualizationProject_Abstract* AProject, bool AUseSmoothing,
                                           const TOptional<TVector4d>& ACrossSectionPlane,
                                           const TSoilElemFilter* APrimaryFilter,
                                           const TSoilElemFilter* ASecondaryFilter, const R& AP0, const R& AP1,
                                           bool AInitializeAsInfinite, const TLocalAxes& ALocalAxes, double AR0,
                                           double AR1)
    : TCenterLineSegment3D(AProject, AUseSmoothing, ACrossSectionPlane, APrimaryFilter, ASecondaryFilter) {
  SetGeometry(AP0, AP1, ALocalAxes, AR0, AR1);
  FInitializeAsInfinite = AInitializeAsInfinite;
}

// The plane is allocated only when one was given. Segments without one share a single empty value,
// whose reference stays valid after the segment is gone.
const TOptional<TVector4d>& TCenterLineSegment3D::CrossSectionPlane() const {
  static const TOptional<TVector4d> none;
  return FCrossSectionPlane ? *FCrossSectionPlane : none;
}

std::unique_ptr<TSampleEvaluator> TCenterLineSegment3D::CreateSampleEvaluator(bool AUseSmoothing) const {
  // The evaluator has to match the shape of the secondary cuts: with a cross section plane these
  // are lines within that plane, without one they are whole planes through the model.
  if (CrossSectionPlane().HasValue())
    return std::make_unique<TSampleEvaluatorCenterLine3DCrossSection>(Project(), AUseSmoothing);
  return std::make_unique<TSampleEvaluatorCenterLine3D>(Project(), AUseSmoothing);
}

// May be called only when a plane is set. The plane's normal is used as it stands, so the axes are
// orthonormal only if it has unit length and is perpendicular to the segment. A segment along (1,
// 0, 0) with the normal (0, 0, 1) gives (0, -1, 0) as third axis.
TLocalAxes TCenterLineSegment3D::PlaneLocalAxes() const {
  const TVector4d& plane = CrossSectionPlane().GetValue();
  const R e1 = (GetPoint(1) - GetPoint(0)).Normalized();
  const R e2{plane[0], plane[1], plane[2]};
  return TLocalAxes{{e1, e2, R::Cross(e1, e2)}};
}

TCrossSectionPoints TCenterLineSegment3D::GetPrimaryCrossSectionPoints() const {
  return TCrossSectionPoints::Create3DLineCSPoints(GetPoint(0), GetPoint(1), FInitializeAsInfinite);
}

TCrossSectionPoints TCenterLineSegment3D::GetSecondaryCrossSectionPoints(const R& APoint, const TLocalAxes& ALocalAxes,
                                                                         double) const {
  // Three points span the cutting plane: the sample point and one step along the second and third
  // local axes. The radius plays no part, here or in the line form below.
  if (!CrossSectionPlane().HasValue())
    return TCrossSectionPoints::CreateFreeCSPoints(APoint, APoint + ALocalAxes[1], APoint + ALocalAxes[2]);
  const TVector4d& plane = CrossSectionPlane().GetValue();
  // The direction lies in the cross section plane and at right angles to the segment. For a
  // segment along X and a plane with normal Z it is (0, -1, 0), and the cut is an infinite line
  // parallel to Y.
  const R t = R::Cross((GetPoint(1) - GetPoint(0)).Normalized(), R{plane[0], plane[1], plane[2]});
  return TCrossSectionPoints::Create3DLineCSPoints(APoint - t, APoint + t, true);
}

std::unique_ptr<TBaseCrossSection> TCenterLineSegment3D::CutSecondaryCrossSection(
    const R& APoint, TOffsetDirection AOffsetDirection, double ARadius, const TSoilElemFilter* AFilter) const {
  if (!CrossSectionPlane().HasValue())
    return TStructuralForcesSegment::CutSecondaryCrossSection(APoint, AOffsetDirection, ARadius, AFilter);
  std::unique_ptr<TBaseCrossSection> section =
      CreateSecondaryCrossSection(OffsetPoint(APoint, AOffsetDirection), ARadius, AFilter);
  // The points of a segment with a plane describe a line, so the section must be a
  // TCrossSectionLine; its line settings are not available on the base class.
  auto* line = dynamic_cast<TCrossSectionLine*>(section.get());
  if (!line) throw EInvalidCast("Invalid class typecast");
  line->SetUseOnlyTheClosestBorderPoint(true);
  PrepareSecondaryCrossSection(*line);
  const TLocalAxes axes = PlaneLocalAxes();
  // The axes are captured by value because the section, and the factory with it, outlives this
  // call.
  line->SetEvaluatorFactory([axes](TDataModel* ADataModel, const TResultFilter* AResultFilter, TSoilElem* ASoilElem,
                                   bool AUseSmoothing) -> std::unique_ptr<TCrossSectionEvaluator> {
    return std::make_unique<TCrossSectionEvaluator3DPlaneStructure>(ADataModel, AResultFilter, ASoilElem, AUseSmoothing,
                                                                    axes);
  });
  return section;
}

std::unique_ptr<TStructuralForcesSegment> TCenterLineSegment3D::Clone() const {
  return std::make_unique<TCenterLineSegment3D>(Project(), UseSmoothing(), CrossSectionPlane(), PrimaryFilter(),
                                                SecondaryFilter(), GetPoint(0), GetPoint(1), FInitializeAsInfinite,
                                                LocalAxes(), GetRadius(0), GetRadius(1));
}

// With a plane the direction depends on the contour type alone and nothing is computed: axes[2]
// lies in the plane across the segment and axes[1] is the plane's normal. Types not listed raise.
// Without a plane the base class computes the segment and returns the normal of its primary cut.
TQvxPointRec TCenterLineSegment3D::GetVisualizationNormal(TContourType AContourType) {
  if (!CrossSectionPlane().HasValue()) return TStructuralForcesSegment::GetVisualizationNormal(AContourType);
  const TLocalAxes axes = PlaneLocalAxes();
  using enum TContourType;
  switch (AContourType) {
    case ctPlaneStructureN11:
    case ctPlaneStructureQ23:
    case ctPlaneStructureQ13:
    case ctPlaneStructureM11:
    case ctPlaneStructureM22:
    case ctPlaneStructureM12: return axes[2];
    case ctPlaneStructureN22:
    case ctPlaneStructureQ12: return axes[1];
    default: throw Exception(Format("Fatal error: contour type not supported: %d", {static_cast<int>(AContourType)}));
  }
}

// --- TStructuralForcesCenterLine ---------------------------------------------------------------------------

const TClassTypeInfo& TStructuralForcesCenterLine::ClassTypeInfo() {
  static const TClassTypeInfo info =
      TClassTypeInfoOf<TStructuralForcesCenterLine>("TStructuralForcesCenterLine")
          .Property("IsVisible", &TStructuralForcesCenterLine::IsVisible, &TStructuralForcesCenterLine::SetIsVisible,
                    IntrinsicAttribute("Visible", "Visible", {}));
  return info;
}

TQvxIntrinsicPropertyDeclarationList* TStructuralForcesCenterLine::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  TypeInfoRegisters::CreateDeclarations<TStructuralForcesCenterLine>(list);
  return list;
}

// Remembers just the identity of the source line; the line returned has no segments yet.
QvxPtr<TStructuralForcesCenterLine> TStructuralForcesCenterLine::CreateFrom(TQvxObjectManager* AObjectManager,
                                                                            const TCenterLine& ACenterLine) {
  QvxPtr<TStructuralForcesCenterLine> line = Create(AObjectManager);
  line->FCenterLineUniqueID = ACenterLine.UniqueID();
  return line;
}

QvxPtr<TStructuralForcesCenterLine> TStructuralForcesCenterLine::CreateFrom(
    TQvxObjectManager* AObjectManager, TVisualizationProject_Abstract* AProject, const TCenterLine& ACenterLine,
    bool AUseSmoothing, const TSoilElemFilter* APrimaryFilter, const TSoilElemFilter* ASecondaryFilter) {
  QvxPtr<TStructuralForcesCenterLine> line = CreateFrom(AObjectManager, ACenterLine);
  line->GenerateSegments(ACenterLine, AProject, AUseSmoothing, {}, APrimaryFilter, ASecondaryFilter, false);
  return line;
}

void TStructuralForcesCenterLine::_Destroy() {
  // The registration ends first, then the segments and the event go while the line itself still
  // exists, since the segments refer to it as their owner.
  if (FRegisteredAsPublisher) {
    FRegisteredAsPublisher = false;
    TMulticastEventManager::Unregister(this);
  }
  FSegments.clear();
  FOnInvalidated.reset();
  inherited::_Destroy();
}

void TStructuralForcesCenterLine::segmentInvalidated() {
  if (FOnInvalidated) FOnInvalidated->Notify();
}

TMulticastEventNoArgs& TStructuralForcesCenterLine::OnInvalidated() {
  // A segment otherwise subscribes to step changes when it is first computed. Once the line is
  // observed, segments not yet computed must report them too; AddSegment does the same for those
  // that join later.
  if (!FObserved) {
    FObserved = true;
    for (const auto& segment : FSegments) segment->watchSteps();
  }
  // Made on first use: a line nobody observes has nobody to tell. The line registers as the event's publisher
  // then, since before that it publishes nothing (an object never registered counts as usable, and one that goes
  // unregistered is forgotten at its destruction); a line on its way out stays unregistered.
  if (!FOnInvalidated) {
    if (!CreatedForRevert() && !FRegisteredAsPublisher && !IsFreedOrBeingDestroyed()) {
      TMulticastEventManager::Register(this);
      FRegisteredAsPublisher = true;
    }
    FOnInvalidated = std::make_unique<TMulticastEventNoArgs>(this);
  }
  return *FOnInvalidated;
}

// Takes ownership and sets the owner through which the segment reports its invalidations. Segments
// put into FSegments by another route would stay silent.
void TStructuralForcesCenterLine::AddSegment(std::unique_ptr<TStructuralForcesSegment> ASegment) {
  ASegment->FOwner = this;
  if (FObserved) ASegment->watchSteps();
  FSegments.push_back(std::move(ASegment));
}

void TStructuralForcesCenterLine::GenerateSegments(const TCenterLine& ACenterLine,
                                                   TVisualizationProject_Abstract* AProject, bool AUseSmoothing,
                                                   const TOptional<TVector4d>& ACrossSection,
                                                   const TSoilElemFilter* APrimaryFilter,
                                                   const TSoilElemFilter* ASecondaryFilter, bool AUseEndPointsOnly) {
  // Existing segments are replaced, not extended. From here there are two ways: one segment per
  // pair of consecutive points, or a single one along an axis fitted through all the points. The
  // hidden setting forces the first.
  FSegments.clear();
  const TDataModel* model = AProject ? AProject->GetDataModel() : nullptr;
  const bool is3D = model && model->Is3D();
  const int count = ACenterLine.Count();
  if (!AUseEndPointsOnly || GetHiddenSetting("AUTOMATIC_CENTERLINE_NO_SINGLE_SEGMENT")) {
    for (int i = 0; i + 1 < count; ++i) {
      const R p = ACenterLine.GetPoint(i), q = ACenterLine.GetPoint(i + 1);
      // Coinciding points give no direction to cut along. The index still counts the skipped pair,
      // so the axes stay matched: for points A, A, B the pair at 0 is skipped and A to B uses
      // LocalAxes()[1].
      if ((q - p).Length() <= 1e-12) continue;
      // A centre line may carry fewer axes than it has pairs; the missing ones are estimated.
      const TLocalAxes axes = static_cast<std::size_t>(i) < ACenterLine.LocalAxes().size()
                                  ? ACenterLine.LocalAxes()[static_cast<std::size_t>(i)]
                                  : TCenterLineHelper::EstimateLocalAxes(p, q, is3D);
      if (is3D)
        AddSegment(std::make_unique<TCenterLineSegment3D>(AProject, AUseSmoothing, ACrossSection, APrimaryFilter,
                                                          ASecondaryFilter, p, q, false, axes, Infinity, Infinity));
      else
        AddSegment(std::make_unique<TCenterLineSegment2D>(AProject, AUseSmoothing, APrimaryFilter, ASecondaryFilter, p,
                                                          q, axes, Infinity, Infinity));
    }
    return;
  }
  std::vector<R> points;
  for (int i = 0; i < count; ++i) points.push_back(ACenterLine.GetPoint(i));
  // The fitted axis need not end where the structure does. In 3D the segment is therefore marked
  // infinite and the primary cut runs beyond both ends; in 2D it is cut between the fitted ends.
  const TLineSegment axis = DetermineBestCylinderFit(points);
  const TLocalAxes axes = TCenterLineHelper::EstimateLocalAxes(axis.StartPoint, axis.EndPoint, is3D);
  if (is3D)
    AddSegment(std::make_unique<TCenterLineSegment3D>(AProject, AUseSmoothing, ACrossSection, APrimaryFilter,
                                                      ASecondaryFilter, axis.StartPoint, axis.EndPoint, true, axes,
                                                      Infinity, Infinity));
  else
    AddSegment(std::make_unique<TCenterLineSegment2D>(AProject, AUseSmoothing, APrimaryFilter, ASecondaryFilter,
                                                      axis.StartPoint, axis.EndPoint, axes, Infinity, Infinity));
}

QvxPtr<TStructuralForcesCenterLine> TStructuralForcesCenterLine::Clone() {
  // Goes through the class type, so a descendant yields a copy of its own kind.
  QvxPtr<TQvxObject> copy = ClassType().Create(GetObjectManager());
  copy->Assign(this);
  return MetaClassAccess::Downcast<TStructuralForcesCenterLine>(std::move(copy));
}

void TStructuralForcesCenterLine::DoAssign(TQvxObject* ASource) {
  inherited::DoAssign(ASource);
  auto* source = dynamic_cast<TStructuralForcesCenterLine*>(ASource);
  if (!source) throw EInvalidCast("Invalid class typecast");
  FCenterLineUniqueID = source->FCenterLineUniqueID;
  FSegments.clear();
  // The clones bring geometry and filters but no cuts, so the copied segments still have to be
  // calculated. AddSegment makes this line their owner.
  for (const auto& segment : source->FSegments) AddSegment(segment->Clone());
}

// Observers are told through the same event as for an invalidation, although the computed values
// remain valid. Setting the current value again tells nobody.
void TStructuralForcesCenterLine::SetIsVisible(bool AValue) {
  if (AValue == FIsVisible) return;
  FIsVisible = AValue;
  if (FOnInvalidated) FOnInvalidated->Notify();
}

void TStructuralForcesCenterLine::SaveToXML(pugi::xml_node& AParent) const {
  pugi::xml_node node = AParent.append_child("CenterLine");
  node.append_attribute("CenterLineUID").set_value(FCenterLineUniqueID.AsText().c_str());
  pugi::xml_node segments = node.append_child("CenterLineSegments");
  for (const auto& segment : FSegments) segment->SaveToXML(segments);
}

// Adds to whatever segments the line already has. Without an identifier in the file the present
// one is kept, and without a segment list nothing more is read.
void TStructuralForcesCenterLine::LoadFromXML(const pugi::xml_node& ANode, TVisualizationProject_Abstract* AProject,
                                              bool AUseSmoothing) {
  if (const pugi::xml_attribute id = ANode.attribute("CenterLineUID"))
    FCenterLineUniqueID = TUniqueID::FromText(id.value());
  const pugi::xml_node list = FindNode(ANode, "CenterLineSegments", "CenterLine");
  if (!list) return;
  const TDataModel* model = AProject ? AProject->GetDataModel() : nullptr;
  const bool is3D = model && model->Is3D();
  // Segments are many and small: the list takes exactly their number, and they are read as they are found.
  if (FSegments.empty()) FSegments.reserve(CountNodes(list, "CenterLineSegment"));
  ForEachNode(list, "CenterLineSegment", [&](const pugi::xml_node& element) {
    // The file does not say which kind a segment is; the project's model decides, and a missing
    // project or model means 2D. Filters and the cross section plane are not restored.
    std::unique_ptr<TStructuralForcesSegment> segment;
    if (is3D)
      segment =
          std::make_unique<TCenterLineSegment3D>(AProject, AUseSmoothing, TOptional<TVector4d>{}, nullptr, nullptr);
    else segment = std::make_unique<TCenterLineSegment2D>(AProject, AUseSmoothing, nullptr, nullptr);
    segment->LoadFromXML(element);
    AddSegment(std::move(segment));
  });
}

// A line without segments counts as calculated.
bool TStructuralForcesCenterLine::IsCalculated() const {
  return std::all_of(FSegments.begin(), FSegments.end(), [](const auto& S) { return S->IsCalculated(); });
}

TArray2<TSegment> GetSegments(const TStructuralForcesCenterLine& ACenterLine) {
  std::vector<TSegment> segments;
  for (const auto& segment : ACenterLine.Segments())
    segments.push_back(TSegment::Create(segment->GetPoint(0), segment->GetPoint(1)));
  return TArray2<TSegment>(std::move(segments));
}

// --- TStructuralForcesCenterLines --------------------------------------------------------------------------

TStructuralForcesCenterLines::TStructuralForcesCenterLines(bool AOwnsObjects) : FOwnsObjects(AOwnsObjects) {}

TStructuralForcesCenterLines::~TStructuralForcesCenterLines() { Clear(); }

TStructuralForcesCenterLine* TStructuralForcesCenterLines::Items(int AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) throw EListError(Format("List index out of bounds (%d)", {AIndex}));
  return FItems[static_cast<std::size_t>(AIndex)];
}

// A list that owns its objects takes the line over here, and the caller must not free it any more.
int TStructuralForcesCenterLines::Add(TStructuralForcesCenterLine* ALine) {
  FItems.push_back(ALine);
  FOnStructuralForcesCLAdded.Notify(ALine);
  NotifyAdded(ALine);
  return Count() - 1;
}

// Creates evaluators that do not exist yet, so the type is in place before the first evaluation.
// No segment is invalidated here; values already computed need a separate Invalidate.
void TStructuralForcesCenterLines::SetContourType(TContourType AContourType) {
  for (TStructuralForcesCenterLine* line : FItems)
    for (const auto& segment : line->Segments()) segment->SampleEvaluator().SetContourType(AContourType);
}

void TStructuralForcesCenterLines::LoadFromXML(const pugi::xml_node& AParent, TStructuralForcesCenterLinesList*,
                                               TVisualizationProject_Abstract* AProject, bool AUseSmoothing) {
  // The lines join no object manager: a view's lines are not objects of the command language.
  LoadFromXML(AParent, static_cast<TQvxObjectManager*>(nullptr), AProject, AUseSmoothing);
}

void TStructuralForcesCenterLines::Delete(int AIndex) {
  TStructuralForcesCenterLine* line = Items(AIndex);
  // The line leaves the list before the handlers run, so they find it gone from the list but still
  // alive. Only then does an owning list free it.
  FItems.erase(FItems.begin() + AIndex);
  FOnStructuralForcesCLDeleted.Notify(line);
  if (FOwnsObjects) QvxPtr<TStructuralForcesCenterLine>{line}.reset();
}

void TStructuralForcesCenterLines::Clear() {
  while (!FItems.empty()) Delete(Count() - 1);
}

// Hands the line back without a notification and without freeing it; ownership, if the list had
// it, passes to the caller. A line not in the list gives null.
TStructuralForcesCenterLine* TStructuralForcesCenterLines::Extract(TStructuralForcesCenterLine* ALine) {
  const auto found = std::find(FItems.begin(), FItems.end(), ALine);
  if (found == FItems.end()) return nullptr;
  FItems.erase(found);
  return ALine;
}

void TStructuralForcesCenterLines::Assign(const TStructuralForcesCenterLines& ASource) {
  // Clearing would otherwise destroy the lines about to be copied.
  if (&ASource == this) return;
  Clear();
  for (TStructuralForcesCenterLine* line : ASource.FItems) Add(line->Clone().release());
}

std::unique_ptr<TStructuralForcesCenterLines> TStructuralForcesCenterLines::Clone() const {
  // The new list must own its lines: they are clones that nobody else holds.
  auto list = std::make_unique<TStructuralForcesCenterLines>(true);
  list->Assign(*this);
  return list;
}

void TStructuralForcesCenterLines::WalkSegments(const TSegmentVisitor& AVisitor) {
  // Lets CalcMinMax recognise that it is called from within a walk. It is also cleared when a
  // visitor raises, since CalcMinMax would otherwise go on refusing to calculate.
  FIsSegmentWalkInProgress = true;
  try {
    for (TStructuralForcesCenterLine* line : FItems)
      for (const auto& segment : line->Segments()) AVisitor(*segment);
  } catch (...) {
    FIsSegmentWalkInProgress = false;
    throw;
  }
  FIsSegmentWalkInProgress = false;
}

void TStructuralForcesCenterLines::CalculateCenterlines() {
  // Called for its side effect: asking for the cross section makes the segment compute whatever is
  // stale.
  WalkSegments([](TStructuralForcesSegment& ASegment) { ASegment.CrossSection(); });
  if (GetHiddenSetting("VISTAR_DEBUG_WRITE_CENTER_LINES"))
    for (TStructuralForcesCenterLine* line : FItems)
      WriteCenterLineDebugFile(*line, CenterLineDebugFileName(line->Name()));
}

void TStructuralForcesCenterLines::SaveToXML(pugi::xml_node& AParent) const {
  pugi::xml_node node = AParent.append_child("CenterLines");
  for (const TStructuralForcesCenterLine* line : FItems) line->SaveToXML(node);
}

void TStructuralForcesCenterLines::LoadFromXML(const pugi::xml_node& AParent, TQvxObjectManager* AObjectManager,
                                               TVisualizationProject_Abstract* AProject, bool AUseSmoothing) {
  const pugi::xml_node list = FindNode(AParent, "CenterLines");
  if (!list) return;
  // Everything is read before anything joins the list. Lines are many and small: both lists take room for exactly
  // the lines found, and the lines are read as they are found.
  std::vector<QvxPtr<TStructuralForcesCenterLine>> lines;
  lines.reserve(CountNodes(list, "CenterLine"));
  ForEachNode(list, "CenterLine", [&](const pugi::xml_node& AElement) {
    // The file keeps the identity of the centre line each line is made from, not the line's own: the line takes
    // an identifier when first asked for one.
    QvxPtr<TStructuralForcesCenterLine> line;
    {
      const TDeferredUniqueIDScope deferred;
      line = TStructuralForcesCenterLine::Create(AObjectManager);
    }
    line->LoadFromXML(AElement, AProject, AUseSmoothing);
    lines.push_back(std::move(line));
  });
  // Grows at least twofold, so that many small loads do not each move the list. With 4 lines in a
  // capacity of 4 and 3 more to add, the reserve is max(7, 8) = 8.
  if (FItems.capacity() < FItems.size() + lines.size())
    FItems.reserve(std::max(FItems.size() + lines.size(), 2 * FItems.capacity()));
  // Reached only when each line was read, so a failed load leaves the list unchanged. Ownership
  // passes line by line.
  for (QvxPtr<TStructuralForcesCenterLine>& line : lines) Add(line.release());
}

// Works byte by byte, so a character of several UTF-8 bytes becomes as many underscores: "Wall
// 1/ä" gives "Wall_1___.debug.txt".
std::string CenterLineDebugFileName(const std::string& AName) {
  std::string name = AName;
  for (char& c : name) {
    const auto u = static_cast<unsigned char>(c);
    const bool plain =
        (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || c == '_' || c == '-' || c == '.';
    if (!plain) c = '_';
  }
  return Format("%s.debug.txt", {name});
}

// Writes what is computed now and skips segments without a primary cut. The secondary cuts are
// made again for the listing, since the evaluation may not have kept them; each line gives the
// sample point and the three points that define its cut.
void WriteCenterLineDebugFile(TStructuralForcesCenterLine& ACenterLine, const std::string& AFileName) {
  std::string text = "\xEF\xBB\xBF" + Format("Centerline Name =  %s", {ACenterLine.Name()}) + "\r\n";
  for (const auto& segment : ACenterLine.Segments()) {
    const TBaseCrossSection* primary = segment->CurrentCrossSection();
    if (!primary) continue;
    for (const TCrossSectionSoilElem* polygon : primary->CrossSectionSoilElemList())
      for (int i = 0; i < polygon->NrPoints(); ++i) {
        const TCrossSectionSoilElemPoint* point = polygon->GetPoint(i);
        const std::unique_ptr<TBaseCrossSection> section = segment->CutSecondaryCrossSectionOf(point);
        if (!section) continue;
        const R& p = point->Coord();
        const R &a = section->StartPoint(), &b = section->EndPoint(), &c = section->P3();
        text += Format("SC at {%e %e %e}: {%e %e %e}, {%e %e %e} {%e %e %e}",
                       {p.X, p.Y, p.Z, a.X, a.Y, a.Z, b.X, b.Y, b.Z, c.X, c.Y, c.Z}) +
                "\r\n";
      }
  }
  std::ofstream file(AFileName, std::ios::binary | std::ios::trunc);
  if (!file) throw EInOutError(Format("Cannot create file \"%s\".", {AFileName}));
  file << text;
  if (!file) throw EInOutError(Format("Cannot write file \"%s\".", {AFileName}));
}

// Returns false and leaves both results untouched for an empty list, or when it is called during a
// walk while some line is not yet calculated: starting the calculation there would nest a second
// walk in the running one.
bool TStructuralForcesCenterLines::CalcMinMax(double& AMinValue, double& AMaxValue) {
  if (FItems.empty()) return false;
  const bool allCalculated =
      std::all_of(FItems.begin(), FItems.end(), [](const TStructuralForcesCenterLine* L) { return L->IsCalculated(); });
  if (!allCalculated) {
    if (FIsSegmentWalkInProgress) return false;
    CalculateCenterlines();
  }
  // Starting from the opposite extremes lets the first value replace both. If no segment has a
  // sample point the result is still true, with the minimum above the maximum.
  double least = std::numeric_limits<double>::max();
  double most = -std::numeric_limits<double>::max();
  TQvxTaskController::ExecuteThreaded(
      TranslateText("Calculating structural forces"),
      [&] {
        WalkSegments([&](TStructuralForcesSegment& ASegment) {
          // Reads the current section and does not trigger a computation.
          const TBaseCrossSection* section = ASegment.CurrentCrossSection();
          if (!section) return;
          for (const TCrossSectionSoilElem* polygon : section->CrossSectionSoilElemList())
            for (int i = 0; i < polygon->NrPoints(); ++i) {
              const double v = polygon->GetPoint(i)->GetValue(0);
              least = std::min(least, v);
              most = std::max(most, v);
            }
        });
      },
      tppNormal);
  AMinValue = least;
  AMaxValue = most;
  return true;
}

// --- registration ----------------------------------------------------------------------------------------

void RegisterStructuralForcesCenterLineClasses() {
  TQvxObjectClassRegistry::RegisterClassIfAbsent(&TStructuralForcesCenterLine::StaticClassType());
}

void UnregisterStructuralForcesCenterLineClasses() {
  TQvxObjectClassRegistry::UnregisterClass(&TStructuralForcesCenterLine::StaticClassType());
}

}  // namespace qvx
