/*
 * Builds the curve data of the cross-section curves window from a set of centre lines.
 * CenterLinesCsCurveData hands GroupsOfStep to the shared step loop, which calls it with the data
 * model of a step; there the segments are evaluated anew and the points of their cut soil elements
 * are copied out. The connection data wraps this in a factory working on clones, which the object
 * and its factory share. Since the evaluation changes the segments it runs on, the clones also
 * keep the view's own lines untouched.
 */
#include "features/forces/CenterLinesCsCurves.h"

#include "features/forces/SampleEvaluator.h"
#include "features/forces/StructuralForcesCenterLine.h"
#include "features/sections/MeshCrossSection.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "runtime/QvxPtr.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

namespace center_lines_cs_curves {

using R = TQvxPointRec;

// The groups of one step, one per centre line with segments.
std::vector<TCrossSectionCurveSegmentGroup> GroupsOfStep(std::span<TStructuralForcesCenterLine* const> ACenterLines,
                                                         TContourType AContourType, double ALengthFactor) {
  std::vector<TCrossSectionCurveSegmentGroup> groups;
  for (TStructuralForcesCenterLine* line : ACenterLines) {
    TStructuralForcesSegmentList& segments = line->Segments();
    // A line without segments has no cross section to anchor its group at.
    if (segments.empty()) continue;
    // The contour type goes to every segment before the first one is computed, because Compute
    // below evaluates with it.
    for (const auto& segment : segments) segment->SampleEvaluator().SetContourType(AContourType);
    // The first segment anchors the whole group; without a cross section there, the plane z = 0
    // with an upward normal stands in.
    TBaseCrossSection* first = segments.front()->CrossSection();
    const R a = first ? first->StartPoint() : R{0, 0, 0};
    const R n = first ? first->Normal() : R{0, 0, 1};
    // Plane as (normal, d) with d = -n·a: a normal (0, 0, 1) and a start point at z = 5 give (0,
    // 0, 1, -5).
    TCrossSectionCurveSegmentGroup& group = groups.emplace_back(TVector4d{n.X, n.Y, n.Z, -R::Dot(n, a)});
    for (const auto& segment : segments) {
      // The same segments serve every step, so samples from the step before must be dropped or
      // Compute could give old values.
      segment->Invalidate(TStructuralForcesSegmentInvalidationType::sfsitSampleSourceDataAndEvaluate);
      segment->Compute();
      TBaseCrossSection* cut = segment->CrossSection();
      if (!cut) continue;
      for (const TCrossSectionSoilElem* element : cut->CrossSectionSoilElemList()) {
        TCrossSectionCurveSegment& points = group.FSegments.emplace_back();
        for (const TCrossSectionSoilElemPoint* point : element->Points()) {
          TCrossSectionCurvePoint& p = points.emplace_back();
          p.FPosition = ALengthFactor * point->Coord();
          // A point without values keeps its place in the curve as NAN, so it cannot be mistaken
          // for a real zero.
          p.FValue = point->ValueCount() > 0 ? point->GetValue(0) : NAN;
        }
      }
    }
  }
  return groups;
}

}  // namespace center_lines_cs_curves

namespace clcc = center_lines_cs_curves;

TCrossSectionCurveData CenterLinesCsCurveData(std::span<TStructuralForcesCenterLine* const> ACenterLines,
                                              TVisualizationProject_Abstract& AProject,
                                              TDisplayManager& ADisplayManager,
                                              const std::vector<std::int32_t>& AStepNumbers,
                                              TContourType AContourType) {
  // The length factor is read from the model passed in for the step, so positions follow that
  // model's presentation unit.
  return CsCurveDataOverSteps(AProject, ADisplayManager, AStepNumbers, AContourType, [&](TDataModel& AModel) {
    return clcc::GroupsOfStep(ACenterLines, AContourType, AModel.GenInfo()->GetDistancePresentationCoefficient());
  });
}

// Owns the clones; the plain pointers handed out by Pointers are borrowed and valid only while
// this object lives.
struct TCenterLinesCsCurvesConnectionData::TClones {
  std::vector<QvxPtr<TStructuralForcesCenterLine>> Lines;
  std::vector<TStructuralForcesCenterLine*> Pointers() const {
    std::vector<TStructuralForcesCenterLine*> pointers;
    for (const auto& line : Lines) pointers.push_back(line.get());
    return pointers;
  }
};

TCenterLinesCsCurvesConnectionData::TCenterLinesCsCurvesConnectionData(
    std::span<TStructuralForcesCenterLine* const> ACenterLines, const std::vector<std::string>& AMenuItems)
    : TCenterLinesCsCurvesConnectionData(
          [&] {
            // Cloned before delegating, so that the factory and the member receive one and the
            // same set.
            auto clones = std::make_shared<TClones>();
            for (TStructuralForcesCenterLine* line : ACenterLines) clones->Lines.push_back(line->Clone());
            return clones;
          }(),
          AMenuItems) {}

TCenterLinesCsCurvesConnectionData::TCenterLinesCsCurvesConnectionData(std::shared_ptr<TClones> AClones,
                                                                       const std::vector<std::string>& AMenuItems)
    : TCsCurvesConnectionData([AClones](TVisualizationProject_Abstract& AProject, TDisplayManager& ADisplayManager,
                                        const std::vector<std::int32_t>& AStepNumbers, TContourType AContourType) {
        // The factory holds its own share of the clones, so a copy of it stays usable after the
        // connection data is destroyed.
        const std::vector<TStructuralForcesCenterLine*> lines = AClones->Pointers();
        return CenterLinesCsCurveData(lines, AProject, ADisplayManager, AStepNumbers, AContourType);
      }),
      FCenterLines(std::move(AClones)) {
  for (const std::string& menu : AMenuItems) {
    TCsCurvesResultMenu entry;
    entry.Caption = menu;
    ResultMenus.push_back(std::move(entry));
  }
}

TCenterLinesCsCurvesConnectionData::~TCenterLinesCsCurvesConnectionData() = default;

std::vector<TStructuralForcesCenterLine*> TCenterLinesCsCurvesConnectionData::CenterLines() const {
  return FCenterLines->Pointers();
}

}  // namespace qvx
