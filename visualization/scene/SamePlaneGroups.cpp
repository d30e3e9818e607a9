/*
 * Builds every candidate plane from the lines' end nodes and local axes, lists the lines lying in
 * each, then repeatedly takes the fullest plane and strikes its lines from the rest. Members keep
 * input order throughout, because they are appended in that order and only ever erased.
 */
#include "visualization/scene/SamePlaneGroups.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/VectorGeometryDouble.h"
#include "model/datamodel/Structure.h"
#include "project/StructureCoordSystem.h"

namespace qvx {

namespace same_plane_groups {

TVector3d Vector(const TQvxPointRec& APoint) { return {APoint.X, APoint.Y, APoint.Z}; }

// Written as a negated <= so that a NaN component makes the planes differ. Opposite normals also
// differ: (0, 0, 1, 0) and (0, 0, -1, 0) stay two candidates.
bool SamePlane(const TVector4d& A, const TVector4d& B) {
  for (std::size_t i = 0; i < A.size(); ++i)
    if (!(std::fabs(A[i] - B[i]) <= kSamePlaneTolerance)) return false;
  return true;
}

bool OnPlane(const TQvxPointRec& APoint, const TVector4d& APlane) {
  return std::fabs(SignedDistanceToPlane(Vector(APoint), APlane)) <= kSamePlaneTolerance;
}

struct TCandidate {
  TVector4d Plane;
  std::vector<const TStructure*> Members;
};

// Emptied candidates get the largest ID, so front() is never called on an empty list.
std::int32_t FirstID(const TCandidate& ACandidate) {
  return ACandidate.Members.empty() ? std::numeric_limits<std::int32_t>::max() : ACandidate.Members.front()->GlobalID();
}

}  // namespace same_plane_groups

namespace spg = same_plane_groups;

std::vector<TLinesOnAPlane> CreateSamePlaneGroups(std::span<const TStructure* const> ALines) {
  std::vector<const TStructure*> lines;
  for (const TStructure* line : ALines)
    if (line && line->Nodes().Count() > 0) lines.push_back(line);

  // Candidate planes, each once (keys equal within the tolerance are one).
  std::vector<spg::TCandidate> candidates;
  for (const TStructure* line : lines) {
    const TVector3d first = spg::Vector(line->FirstNode().Coord()), last = spg::Vector(line->LastNode().Coord());
    const TVector3d axis2 = spg::Vector(line->LocalCoords().Axis2), axis3 = spg::Vector(line->LocalCoords().Axis3);
    for (const TVector4d& plane : {PlaneFromNormalAndPoint(first, axis2), PlaneFromNormalAndPoint(first, axis3),
                                   PlaneFromNormalAndPoint(last, axis2), PlaneFromNormalAndPoint(last, axis3)})
      if (std::none_of(candidates.begin(), candidates.end(),
                       [&](const spg::TCandidate& ACandidate) { return spg::SamePlane(ACandidate.Plane, plane); }))
        candidates.push_back({plane, {}});
  }
  for (spg::TCandidate& candidate : candidates)
    for (const TStructure* line : lines)
      if (spg::OnPlane(line->FirstNode().Coord(), candidate.Plane) &&
          spg::OnPlane(line->LastNode().Coord(), candidate.Plane))
        candidate.Members.push_back(line);

  std::vector<TLinesOnAPlane> groups;
  // Counts shrink each round, hence the new sort. With P = {1, 2, 3} and Q = {3, 4}, P is taken
  // first and Q remains as {4}.
  while (!candidates.empty()) {
    std::stable_sort(candidates.begin(), candidates.end(), [](const spg::TCandidate& A, const spg::TCandidate& B) {
      if (A.Members.size() != B.Members.size()) return A.Members.size() > B.Members.size();
      return spg::FirstID(A) < spg::FirstID(B);
    });
    spg::TCandidate& best = candidates.front();
    // The sort puts larger counts first, so an empty front means all the others are empty too.
    if (best.Members.empty()) break;
    groups.push_back({best.Members, best.Plane});
    // Moved out before the erase, which destroys the candidate that best refers to; the group
    // above already has its own copy.
    const std::vector<const TStructure*> taken = std::move(best.Members);
    candidates.erase(candidates.begin());
    for (spg::TCandidate& other : candidates)
      std::erase_if(other.Members, [&](const TStructure* AMember) {
        return std::find(taken.begin(), taken.end(), AMember) != taken.end();
      });
  }
  return groups;
}

}  // namespace qvx
