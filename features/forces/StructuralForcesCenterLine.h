// Structural forces along a centre line through a volume-modelled pile, wall or
// plate. A segment cuts the mesh along itself (the primary cross section) and,
// at every cut point of that cut (its sample points), across itself (one
// secondary cross section per sample point); its sample evaluator integrates
// each secondary cut into a force or moment, stored as value 0 of the sample
// point. A structural-forces centre line owns the segments made from one
// drawn or detected centre line; TStructuralForcesCenterLines is the list of
// such lines a view or table holds.
//
// A segment is uncut (both flags set), cut (evaluation invalid) or calculated.
// Compute runs the missing steps in one task: the primary cut, then a loop over
// several threads that cuts each secondary cross section, evaluates it and
// frees it. What a sample point keeps of a plane cut is the list of the
// elements it cut, so that a step change or another contour type cuts only
// those elements again; line cuts (a few segments each) are kept whole and
// evaluated again. A mesh whose nodes move with the step (an updated mesh) is
// cut anew as a whole at every evaluation.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/ArrayTools.h"
#include "core/MulticastEvent.h"
#include "core/Optional.h"
#include "core/QvxPoint.h"
#include "core/QvxVectorTypes.h"
#include "core/UniqueID.h"
#include "features/forces/SampleEvaluator.h"
#include "features/forces/SegmentUtilities.h"
#include "features/sections/CrossSectionPoints.h"
#include "features/sections/MeshCrossSection.h"
#include "model/datamodel/MshGeometry.h"
#include "objects/QvxObservableObjectList.h"
#include "runtime/Enum.h"
#include "visualization/core/CenterLineVisualizationData.h"

namespace pugi {
class xml_node;
}

namespace qvx {

class TCenterLine;
class TClassTypeInfo;
class TStructuralForcesCenterLine;
class TVisualizationProject_Abstract;

#define QVX_SF_SEGMENT_INVALIDATION_TYPE(X) X(sfsitIntersect) X(sfsitSampleSourceDataAndEvaluate) X(sfsitEvaluate)
QVX_ENUM(TStructuralForcesSegmentInvalidationType, std::uint8_t, QVX_SF_SEGMENT_INVALIDATION_TYPE)
#undef QVX_SF_SEGMENT_INVALIDATION_TYPE

#define QVX_OFFSET_DIRECTION(X) X(odNoOffset) X(odPositive) X(odNegative)
QVX_ENUM(TOffsetDirection, std::uint8_t, QVX_OFFSET_DIRECTION)
#undef QVX_OFFSET_DIRECTION

// The extra sample points between consecutive cut points, of primary and of
// secondary cross sections (2D only); set by the options of the structural
// forces, which then invalidate every segment. Both 0 at start.
int PrimarySubdivisionCount();
void SetPrimarySubdivisionCount(int AValue);
int SecondarySubdivisionCount();
void SetSecondarySubdivisionCount(int AValue);

// The half width of a secondary line cut at radius ARadius: none for +∞, else
// at least 1e-10.
TOptional<double> RadiusToHalfWidth(double ARadius);

class TStructuralForcesSegment : public TObject {
public:
  ~TStructuralForcesSegment() override;
  TStructuralForcesSegment(const TStructuralForcesSegment&) = delete;
  TStructuralForcesSegment& operator=(const TStructuralForcesSegment&) = delete;
  std::string ClassName() const override { return "TStructuralForcesSegment"; }

  // Brings the cuts and the sample values up to date in one task "Calculating
  // structural forces"; nothing when both are current. A failure is raised
  // here; the flag of the failed step stays set.
  void Compute();
  // Exception "Fatal error: unknown invalidation type: %d" for a kind outside
  // the three (the evaluation is marked invalid, no event).
  void Invalidate(TStructuralForcesSegmentInvalidationType AInvalidationType);
  void Invalidate(int AInvalidationType);

  // AIndex 0 (start) or 1 (end); the setters invalidate the cuts, even for an equal value.
  TQvxPointRec GetPoint(int AIndex) const { return FPoints[index(AIndex)]; }
  void SetPoint(int AIndex, const TQvxPointRec& AValue);
  // +∞ asks for the radius to be measured; a measured radius replaces it.
  double GetRadius(int AIndex) const { return FRadii[index(AIndex)]; }
  void SetRadius(int AIndex, double AValue);
  const TLocalAxes& LocalAxes() const { return FLocalAxes; }

  // The primary cross section, computed first.
  TBaseCrossSection* CrossSection();
  // The primary cross section as it is (null until cut).
  TBaseCrossSection* CurrentCrossSection() const { return FCrossSection.get(); }
  // The number of secondary cross sections (one per sample point), computed first.
  std::size_t SecondaryCrossSectionCount();
  // Each sample point with its secondary cross section, in the order of the
  // primary cut's points, computed first: the kept cut, or one cut anew as its
  // evaluation cuts it (without values) and freed after the visit.
  using TSecondaryCrossSectionVisitor = std::function<void(const TCrossSectionSoilElemPoint&, TBaseCrossSection&)>;
  void ForEachSecondaryCrossSection(const TSecondaryCrossSectionVisitor& AVisit);
  // A new cut of a sample point's secondary cross section as its evaluation
  // cuts it (without values; the caller's); null for another point.
  std::unique_ptr<TBaseCrossSection> CutSecondaryCrossSectionOf(const TCrossSectionSoilElemPoint* APoint) const;
  // The first and last cut point of the primary cut, or the end points when it
  // cuts nothing; valid once the primary cut exists.
  TQvxPointRec SegmentStartPoint() const { return GetStartPointOf(FCrossSection.get()); }
  TQvxPointRec SegmentEndPoint() const { return GetEndPointOf(FCrossSection.get()); }
  // Made on first use: a segment that is only read and written costs no evaluator.
  TSampleEvaluator& SampleEvaluator() const;
  bool IsCalculated() const { return FCrossSection && !FIsIntersectionInvalid && !FIsEvaluationInvalid; }
  bool IsIntersectionInvalid() const { return FIsIntersectionInvalid; }
  bool IsEvaluationInvalid() const { return FIsEvaluationInvalid; }
  // Made on first use; whoever subscribes also hears of the project's step changes.
  TMulticastEventNoArgs& OnInvalidated();
  TVisualizationProject_Abstract* Project() const { return FProject; }
  const TSoilElemFilter* PrimaryFilter() const { return FPrimaryFilter.get(); }
  const TSoilElemFilter* SecondaryFilter() const { return FSecondaryFilter.get(); }

  virtual TCrossSectionPoints GetPrimaryCrossSectionPoints() const = 0;
  virtual TCrossSectionPoints GetSecondaryCrossSectionPoints(const TQvxPointRec& APoint, const TLocalAxes& ALocalAxes,
                                                             double ARadius) const = 0;
  // A new secondary cross section through the point, cut through the
  // secondary filter (the caller's).
  std::unique_ptr<TBaseCrossSection> ComputeSecondaryCrossSection(const TQvxPointRec& APoint,
                                                                  TOffsetDirection AOffsetDirection,
                                                                  double ARadius) const {
    return CutSecondaryCrossSection(APoint, AOffsetDirection, ARadius, FSecondaryFilter.get());
  }
  // Inserts ACount points between consecutive cut points (2D only).
  virtual void SubdivideCrossSection(TBaseCrossSection& ACrossSection, int ACount) const;
  // A new segment of the same kind with the same project, smoothing, filters,
  // points, axes and radii, a new evaluator and no cuts.
  virtual std::unique_ptr<TStructuralForcesSegment> Clone() const = 0;
  // The direction in which values of the contour type are drawn at the segment.
  virtual TQvxPointRec GetVisualizationNormal(TContourType AContourType);

  // One element "CenterLineSegment" under AParent: "Point0", "Point1", the
  // attributes "Radius0" and "Radius1" ("INF" while not measured), "Axis1" to "Axis3".
  void SaveToXML(pugi::xml_node& AParent) const;
  // Reads the element written so (missing parts read as 0) and must be cut
  // anew; EConvertError for a number that is none.
  void LoadFromXML(const pugi::xml_node& AElement);

  // The radius measured across the segment at the point: the nearest boundary
  // of the structure farther than MeshDiag · 1e-7; 0 with none.
  double MeasureRadius(const TQvxPointRec& APoint, TOffsetDirection AOffsetDirection) const;
  // The point moved by MeshDiag · 1e-10 along the primary cut (forward for
  // odPositive, backward for odNegative).
  TQvxPointRec OffsetPoint(const TQvxPointRec& APoint, TOffsetDirection AOffsetDirection) const;

protected:
  // AProject (not owned) gives the data model and loads results; the filters
  // (either may be null) are cloned.
  TStructuralForcesSegment(TVisualizationProject_Abstract* AProject, const TSoilElemFilter* APrimaryFilter,
                           const TSoilElemFilter* ASecondaryFilter);
  // The end of every kind's construction: the smoothing of the evaluator and
  // the invalid state (the evaluator, the event and the step-change
  // subscription are made when first needed); then the geometry.
  void Initialize(bool AUseSmoothing);
  void SetGeometry(const TQvxPointRec& AP0, const TQvxPointRec& AP1, const TLocalAxes& ALocalAxes, double AR0,
                   double AR1);
  virtual std::unique_ptr<TSampleEvaluator> CreateSampleEvaluator(bool AUseSmoothing) const = 0;
  // Whether the evaluator smooths, made or not.
  bool UseSmoothing() const { return FUseSmoothing; }

  TDataModel* DataModel() const;
  // The same through AFilter (null: every element the plain filter lets through).
  virtual std::unique_ptr<TBaseCrossSection> CutSecondaryCrossSection(const TQvxPointRec& APoint,
                                                                      TOffsetDirection AOffsetDirection, double ARadius,
                                                                      const TSoilElemFilter* AFilter) const;
  std::unique_ptr<TBaseCrossSection> CreateSecondaryCrossSection(const TQvxPointRec& APoint, double ARadius,
                                                                 const TSoilElemFilter* AFilter) const;
  // The result filter lets stresses of non-porous materials through; then the cut.
  static void PrepareSecondaryCrossSection(TBaseCrossSection& ACrossSection);
  TQvxPointRec GetStartPointOf(const TBaseCrossSection* ACrossSection) const;
  TQvxPointRec GetEndPointOf(const TBaseCrossSection* ACrossSection) const;

private:
  // What a sample point keeps of its secondary cross section: how to cut it
  // and, once cut while the nodes stay, either the elements of its polygons in
  // list order (kinds that cut each element alone) or the cut itself (the
  // other kinds: line cuts of a few segments).
  struct TSecondaryCut {
    TCrossSectionSoilElemPoint* Point = nullptr;
    double Radius = 0;
    std::vector<TSoilElem*> Elements;
    std::unique_ptr<TBaseCrossSection> Section;
    TOffsetDirection Offset = TOffsetDirection::odNoOffset;
    bool ElementsKnown = false;
  };
  // One per sample point in the order of the primary cut's points, with the slot of each point; made by the
  // primary cut, so that an uncut segment holds none.
  struct TSecondaryCuts {
    std::vector<TSecondaryCut> Cuts;
    std::unordered_map<const TCrossSectionSoilElemPoint*, std::size_t> Slots;
  };

  friend class TStructuralForcesCenterLine;

  static std::size_t index(int AIndex);
  // Registers the segment and subscribes it to the project's step changes, once: done when a value is asked for
  // or someone subscribes, since before that a step change has nothing to invalidate and nobody to tell.
  void watchSteps();
  void handleStepChanged(TDataModel* const& AModel, const std::int32_t& APhase, const std::int32_t& AStep);
  void intersect();
  void buildPrimaryCrossSection();
  void computeSecondaryCrossSections();
  // The nodes move with the step: a listed cut would miss what moved into the plane.
  bool nodesMoveWithStep() const;
  // The cut through the listed elements when known and AUseElements, else through the secondary filter.
  std::unique_ptr<TBaseCrossSection> cutSecondary(const TSecondaryCut& ACut, bool AUseElements) const;
  void evaluate();
  std::vector<TQvxPointRec> collectBoundaryPoints(const TBaseCrossSection& ACrossSection) const;

  TQvxPointRec FPoints[2];
  TLocalAxes FLocalAxes{};
  double FRadii[2] = {0, 0};
  std::unique_ptr<TBaseCrossSection> FCrossSection;
  std::unique_ptr<TSecondaryCuts> FSecondary;
  mutable std::unique_ptr<TSampleEvaluator> FSampleEvaluator;
  std::unique_ptr<TSoilElemFilter> FPrimaryFilter;
  std::unique_ptr<TSoilElemFilter> FSecondaryFilter;
  TVisualizationProject_Abstract* FProject = nullptr;
  std::unique_ptr<TMulticastEventNoArgs> FOnInvalidated;
  // The line that holds the segment (set by AddSegment): told of each invalidation before the event's handlers.
  TStructuralForcesCenterLine* FOwner = nullptr;
  // Set while the owner is told, to learn whether its handlers freed the segment.
  bool* FDestroyed = nullptr;
  bool FIsIntersectionInvalid = true;
  bool FIsEvaluationInvalid = true;
  bool FUseSmoothing = false;
  bool FSubscribed = false;
};

// A segment of a 2D model: the primary cut is the line through its ends,
// each secondary cut a line across it of the radius's half width.
class TCenterLineSegment2D : public TStructuralForcesSegment {
public:
  TCenterLineSegment2D(TVisualizationProject_Abstract* AProject, bool AUseSmoothing,
                       const TSoilElemFilter* APrimaryFilter, const TSoilElemFilter* ASecondaryFilter);
  TCenterLineSegment2D(TVisualizationProject_Abstract* AProject, bool AUseSmoothing,
                       const TSoilElemFilter* APrimaryFilter, const TSoilElemFilter* ASecondaryFilter,
                       const TQvxPointRec& AP0, const TQvxPointRec& AP1, const TLocalAxes& ALocalAxes, double AR0,
                       double AR1);
  std::string ClassName() const override { return "TCenterLineSegment2D"; }

  TCrossSectionPoints GetPrimaryCrossSectionPoints() const override;
  TCrossSectionPoints GetSecondaryCrossSectionPoints(const TQvxPointRec& APoint, const TLocalAxes& ALocalAxes,
                                                     double ARadius) const override;
  void SubdivideCrossSection(TBaseCrossSection& ACrossSection, int ACount) const override;
  std::unique_ptr<TStructuralForcesSegment> Clone() const override;

protected:
  std::unique_ptr<TSampleEvaluator> CreateSampleEvaluator(bool AUseSmoothing) const override;
};

// A segment of a 3D model: the primary cut is the line through its ends
// (infinite for a single segment); without a plane each secondary cut is the
// infinite plane across it (a pile), with a plane (a, b, c, d) a line across
// it inside that plane (a wall), whose stresses are taken in the plane's axes.
class TCenterLineSegment3D : public TStructuralForcesSegment {
public:
  TCenterLineSegment3D(TVisualizationProject_Abstract* AProject, bool AUseSmoothing,
                       const TOptional<TVector4d>& ACrossSectionPlane, const TSoilElemFilter* APrimaryFilter,
                       const TSoilElemFilter* ASecondaryFilter);
  TCenterLineSegment3D(TVisualizationProject_Abstract* AProject, bool AUseSmoothing,
                       const TOptional<TVector4d>& ACrossSectionPlane, const TSoilElemFilter* APrimaryFilter,
                       const TSoilElemFilter* ASecondaryFilter, const TQvxPointRec& AP0, const TQvxPointRec& AP1,
                       bool AInitializeAsInfinite, const TLocalAxes& ALocalAxes, double AR0, double AR1);
  std::string ClassName() const override { return "TCenterLineSegment3D"; }

  const TOptional<TVector4d>& CrossSectionPlane() const;
  bool InitializeAsInfinite() const { return FInitializeAsInfinite; }
  // e1 along the segment, e2 the plane's (a, b, c) as stored, e3 = e1 × e2.
  TLocalAxes PlaneLocalAxes() const;

  TCrossSectionPoints GetPrimaryCrossSectionPoints() const override;
  TCrossSectionPoints GetSecondaryCrossSectionPoints(const TQvxPointRec& APoint, const TLocalAxes& ALocalAxes,
                                                     double ARadius) const override;
  std::unique_ptr<TStructuralForcesSegment> Clone() const override;
  // With a plane: e3 for N11, Q23, Q13, M11, M22, M12, e2 for N22 and Q12;
  // Exception "Fatal error: contour type not supported: %d" for others.
  TQvxPointRec GetVisualizationNormal(TContourType AContourType) override;

protected:
  std::unique_ptr<TSampleEvaluator> CreateSampleEvaluator(bool AUseSmoothing) const override;
  std::unique_ptr<TBaseCrossSection> CutSecondaryCrossSection(const TQvxPointRec& APoint,
                                                              TOffsetDirection AOffsetDirection, double ARadius,
                                                              const TSoilElemFilter* AFilter) const override;

private:
  // Held apart, so that a segment without one (a pile's) is smaller by the plane.
  std::unique_ptr<const TOptional<TVector4d>> FCrossSectionPlane;
  bool FInitializeAsInfinite = false;
};

using TStructuralForcesSegmentList = std::vector<std::unique_ptr<TStructuralForcesSegment>>;

class TStructuralForcesCenterLine : public TQvxObservableObject {
  QVX_METACLASS(TStructuralForcesCenterLine, TQvxObservableObject)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "StructuralForcesCenterLine"; }
  static const TClassTypeInfo& ClassTypeInfo();
  // The inherited declarations, then "Visible".
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  // No segments; made from that centre line.
  static QvxPtr<TStructuralForcesCenterLine> CreateFrom(TQvxObjectManager* AObjectManager,
                                                        const TCenterLine& ACenterLine);
  // The segments of every stretch of the line.
  static QvxPtr<TStructuralForcesCenterLine> CreateFrom(TQvxObjectManager* AObjectManager,
                                                        TVisualizationProject_Abstract* AProject,
                                                        const TCenterLine& ACenterLine, bool AUseSmoothing,
                                                        const TSoilElemFilter* APrimaryFilter,
                                                        const TSoilElemFilter* ASecondaryFilter);

  // Replaces the segments: one per stretch (none for a stretch shorter than
  // 1e-12, each with its stretch's axes), or with AUseEndPointsOnly (unless the
  // toggle AUTOMATIC_CENTERLINE_NO_SINGLE_SEGMENT is on) one along the best
  // straight axis of all points, infinite in 3D. Radii +∞.
  void GenerateSegments(const TCenterLine& ACenterLine, TVisualizationProject_Abstract* AProject, bool AUseSmoothing,
                        const TOptional<TVector4d>& ACrossSection, const TSoilElemFilter* APrimaryFilter,
                        const TSoilElemFilter* ASecondaryFilter, bool AUseEndPointsOnly);
  // "CenterLine" with the attribute "CenterLineUID" and the element
  // "CenterLineSegments" holding the segments.
  void SaveToXML(pugi::xml_node& AParent) const;
  // Reads the identity and appends the segments of the element (3D segments
  // when the project's model is 3D), without filters.
  void LoadFromXML(const pugi::xml_node& ANode, TVisualizationProject_Abstract* AProject, bool AUseSmoothing);

  // Takes the segment; its invalidations raise the line's OnInvalidated.
  void AddSegment(std::unique_ptr<TStructuralForcesSegment> ASegment);
  // A new line of the same class in the same manager with clones of the segments; visible.
  QvxPtr<TStructuralForcesCenterLine> Clone();

  // Whoever asks may subscribe: from then on the line's segments hear of the project's step changes, so that
  // the line tells of them.
  TMulticastEventNoArgs& OnInvalidated();
  const TUniqueID& CenterLineUniqueID() const { return FCenterLineUniqueID; }
  void SetCenterLineUniqueID(const TUniqueID& AValue) { FCenterLineUniqueID = AValue; }
  bool IsVisible() const { return FIsVisible; }
  // OnInvalidated when the value changes.
  void SetIsVisible(bool AValue);
  TStructuralForcesSegmentList& Segments() { return FSegments; }
  const TStructuralForcesSegmentList& Segments() const { return FSegments; }
  // Every segment calculated (true for none).
  bool IsCalculated() const;

protected:
  // Lines are many (a view's file may hold thousands) and their default names mostly never read.
  bool DefersDefaultName() const override { return true; }
  // The centre line's identity and clones of the segments; not the visibility.
  void DoAssign(TQvxObject* ASource) override;
  void _Destroy() override;

private:
  friend class TStructuralForcesSegment;

  void segmentInvalidated();

  TStructuralForcesSegmentList FSegments;
  std::unique_ptr<TMulticastEventNoArgs> FOnInvalidated;
  bool FIsVisible = true;
  TUniqueID FCenterLineUniqueID;
  bool FRegisteredAsPublisher = false;
  bool FObserved = false;
};

// The start and end of each segment, in order.
TArray2<TSegment> GetSegments(const TStructuralForcesCenterLine& ACenterLine);

// The structural-forces centre lines of a view or table, owning them or not:
// what a view's centre-line holder makes through the installed factory.
class TStructuralForcesCenterLines : public TStructuralForcesCenterLinesList {
public:
  using TCenterLineEvent = TMulticastEvent<TStructuralForcesCenterLine*>;
  using TSegmentVisitor = std::function<void(TStructuralForcesSegment&)>;

  explicit TStructuralForcesCenterLines(bool AOwnsObjects);
  // Empties the list first (deleted events), then frees the events.
  ~TStructuralForcesCenterLines() override;
  TStructuralForcesCenterLines(const TStructuralForcesCenterLines&) = delete;
  TStructuralForcesCenterLines& operator=(const TStructuralForcesCenterLines&) = delete;
  std::string ClassName() const override { return "TStructuralForcesCenterLines"; }

  int Count() const { return static_cast<int>(FItems.size()); }
  TStructuralForcesCenterLine* Items(int AIndex) const;
  // Added events (this list's and the holder's); an owning list takes the line.
  int Add(TStructuralForcesCenterLine* ALine);
  void AddCenterLine(TStructuralForcesCenterLine* ACenterLine) override { Add(ACenterLine); }
  void SetContourType(TContourType AContourType) override;
  // Deleted event, then an owning list frees the line.
  void Delete(int AIndex);
  void Clear();
  // Out of the list without an event; the caller takes it.
  TStructuralForcesCenterLine* Extract(TStructuralForcesCenterLine* ALine);
  // Clear, then a clone of each line of the source.
  void Assign(const TStructuralForcesCenterLines& ASource);
  // A new owning list of clones.
  std::unique_ptr<TStructuralForcesCenterLines> Clone() const;

  TCenterLineEvent& StructuralForcesCLAdded() { return FOnStructuralForcesCLAdded; }
  TCenterLineEvent& StructuralForcesCLDeleted() { return FOnStructuralForcesCLDeleted; }

  // Every segment of every line in order; the walk flag is reset also on failure.
  void WalkSegments(const TSegmentVisitor& AVisitor);
  bool IsSegmentWalkInProgress() const { return FIsSegmentWalkInProgress; }
  // One element "CenterLines" under AParent with each line.
  void SaveToXML(pugi::xml_node& AParent) const override;
  // The same for a view's holder (lines outside any object manager).
  void LoadFromXML(const pugi::xml_node& AParent, TStructuralForcesCenterLinesList* AProjectCenterLines,
                   TVisualizationProject_Abstract* AProject, bool AUseSmoothing) override;
  // Appends the lines of the first "CenterLines" below AParent (none without
  // one); on an error nothing is appended.
  void LoadFromXML(const pugi::xml_node& AParent, TQvxObjectManager* AObjectManager,
                   TVisualizationProject_Abstract* AProject, bool AUseSmoothing);

  // Computes every segment not yet calculated; with the toggle
  // VISTAR_DEBUG_WRITE_CENTER_LINES each line is dumped to "<name>.debug.txt"
  // in the current folder.
  void CalculateCenterlines();
  // The extremes of the sample values of all segments (calculated first);
  // false, writing nothing, for no lines and inside a walk with lines to calculate.
  bool CalcMinMax(double& AMinValue, double& AMaxValue);

private:
  std::vector<TStructuralForcesCenterLine*> FItems;
  bool FOwnsObjects;
  bool FIsSegmentWalkInProgress = false;
  TCenterLineEvent FOnStructuralForcesCLDeleted{this};
  TCenterLineEvent FOnStructuralForcesCLAdded{this};
};

// The file name of a line's debug dump: its name with every character other
// than a letter, digit, "_", "-" or "." made "_", and ".debug.txt".
std::string CenterLineDebugFileName(const std::string& AName);
// A UTF-8 text (byte-order mark, CR LF) with the line's name and, per sample
// point, its position and the three points of its secondary cross section.
void WriteCenterLineDebugFile(TStructuralForcesCenterLine& ACenterLine, const std::string& AFileName);

// Unit start and end: the centre line's class.
void RegisterStructuralForcesCenterLineClasses();
void UnregisterStructuralForcesCenterLineClasses();

}  // namespace qvx
