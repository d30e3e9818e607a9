// The cross section of a straight 3D line through the soil mesh, finite
// between its start and end point or infinite. The build follows the line
// through every soil element it passes and keeps one three-point chain per
// element (entry, middle, exit, with local coordinates for the evaluators),
// ordered along the line; a line along a shared face or edge keeps one chain
// per stretch. After every build the chains are checked for consistency (and,
// on request, dumped to "crosssections.dump"); a failed check raises one
// EAssertionFailed that lists every failed check, after the list is built.
//
// The element search runs in blocks on the task controller (one thread with
// TASKS_FORCE_SINGLE_THREAD); the blocks' crossings are joined in element
// order before the sort along the line, so the result does not depend on
// thread timing. The filter's candidate elements, when it names them, are the
// only ones visited.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Optional.h"
#include "core/QvxPoint.h"
#include "features/sections/MeshCrossSection.h"

namespace qvx {

class TResultFilter;

// Makes the evaluator of one soil element of a line section (the caller's).
using TEvaluatorFactory = std::function<std::unique_ptr<TCrossSectionEvaluator>(
    TDataModel* ADataModel, const TResultFilter* AResultFilter, TSoilElem* ASoilElem, bool AUseSmoothing)>;

// A point where the line meets an element's surface: in model coordinates, and
// in the element's local coordinates once known.
struct TIntersection {
  TQvxPointRec GlobalCoords;
  TOptional<TQvxPointRec> LocalCoords;
};

// Where the line enters (first) and leaves (second) one element.
struct TIntersectionSegment {
  TIntersection Entry;
  TIntersection Exit;
};

// The hidden toggles of the line section's checks, read by ReadLineCrossSectionToggles.
struct TLineCrossSectionToggles {
  bool DumpCrossSections = false;      // DUMP_CROSSSECTIONS
  bool NoExceptions = false;           // NO_LINECROSSSECTION_EXCEPTIONS
  bool ReferenceCheck = false;         // LINECROSS_SECTION_REFERENCE_CHECK
  bool NonCurvedOptimization = false;  // USE_CROSSSECTION_NONCURVED_OPTIMIZATION
};
// Reads the four toggles (the start of the cross sections does, once); later
// changes of the toggles have no effect until it runs again.
void ReadLineCrossSectionToggles();
const TLineCrossSectionToggles& LineCrossSectionToggles();

class TCrossSectionLine : public TBaseCrossSection {
public:
  // Nothing is built yet; no evaluator factory, all segments kept.
  TCrossSectionLine(TDataModel* ADataModel, std::uint8_t ACrossSectionNumber, const TQvxPointRec& AStartPoint,
                    const TQvxPointRec& AEndPoint, bool AIsInfinite, const TSoilElemFilter* AFilter);
  std::string ClassName() const override { return "TCrossSectionLine"; }

  // Unit vector from the start to the end point.
  const TQvxPointRec& Direction() const { return FDirection; }
  // The start of the search ray: the start point moved back along the
  // direction by twice the mesh diagonal, before every element, so that
  // distances from it grow along the line over the whole mesh.
  const TQvxPointRec& OffSetPoint() const { return FOffSetPoint; }

  // When set, makes the evaluator of each soil element (else the base's).
  const TEvaluatorFactory& EvaluatorFactory() const { return FEvaluatorFactory; }
  void SetEvaluatorFactory(TEvaluatorFactory AValue) { FEvaluatorFactory = std::move(AValue); }
  // Keep only the first run of segments that follow each other without a gap
  // larger than 0.001 in any coordinate (of the model's size below a metre).
  bool UseOnlyTheClosestBorderPoint() const { return FUseOnlyTheClosestBorderPoint; }
  void SetUseOnlyTheClosestBorderPoint(bool AValue) { FUseOnlyTheClosestBorderPoint = AValue; }

  // Frees the segments only (the base's EmptyCrossSectionLists also frees
  // the structure cuts and the phreatic line).
  void EmptyCrossSectionLists() { CrossSectionSoilElemList().Clear(); }

  // Writes the dump while DUMP_CROSSSECTIONS is on, then (unless
  // NO_LINECROSSSECTION_EXCEPTIONS is on) runs every check on the current
  // segments and raises one EAssertionFailed naming the line and, one line
  // each, the failed checks. Every build ends with it.
  void CheckConsistency() const;

  // The line passes into and out of the element (a side triangle seen
  // entered and one seen left).
  bool IsCrossedByLine(const TSoilElem& AElement) const;

  // The crossings of the ray from AOrigin along ADirection with the side
  // triangles of the element: the nearest as entry and the farthest as exit
  // (the same point for a single crossing); empty when the ray misses it. The
  // element is seen at AScale (its size, for elements below a metre), so that
  // the crossing's tolerances hold for tiny elements too.
  static TOptional<TIntersectionSegment> FindIntersections(const TQvxPointRec& AOrigin, const TQvxPointRec& ADirection,
                                                           const TSoilElem& AElement, double AScale = 1.0);

  void CalculateNormal() override;
  TCrossSectionPoints GetCSPoints() const override;
  TCrossSectionType CrossSectionType() const override { return TCrossSectionType::cst3DLine; }
  std::unique_ptr<TCrossSectionEvaluator> CreateCrossSectionEvaluator(TSoilElem* ASoilElem,
                                                                      bool AUseSmoothing) const override;
  // Direction 2 along the line from its start to its end, direction 1 across it
  // (d2 × n), in the plane of the line and its normal.
  TLocalAxes LocalAxes() const override;

protected:
  void DoBuildCrossSectionList(double ATolerance) override;
  std::unique_ptr<TBaseCrossSection> DoClone() const override;

private:
  void UpdateRay();
  void BuildCrossSectionListByElementSearch();
  TOptional<TIntersectionSegment> ClipIntersectionSegment(const TIntersectionSegment& ASegment) const;
  std::unique_ptr<TCrossSectionSoilElem> CreateSegmentSoilElem(TSoilElem* AElement,
                                                               const TIntersectionSegment& ASegment) const;
  void RemoveContainedSegments();
  void RemoveSmallSegments();
  void CleanupDuplicateSegments();
  void KeepClosestRun();

  void WriteDump() const;
  bool CheckDuplicateSoilElements() const;
  bool CheckDistanceOrdering(std::string& AText) const;
  bool CheckEntryExit() const;
  bool CheckCurvature() const;
  bool CheckSmallSegments() const;
  bool CheckAgainstReference() const;
  bool IsExpectedByReference(const TSoilElem& AElement) const;

  TQvxPointRec FDirection;
  TQvxPointRec FOffSetPoint;
  TEvaluatorFactory FEvaluatorFactory;
  bool FUseOnlyTheClosestBorderPoint = false;
};

}  // namespace qvx
