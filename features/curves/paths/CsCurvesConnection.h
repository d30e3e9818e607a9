// The curves of a result along cross sections: the XML form of the loose
// segments a source view delivers per step, the factory that computes them in a
// background task, and the arrangement that turns the loose segments of each
// step into ordered, consistently oriented paths without loops, with an angle
// and a cumulative distance at every point.
#pragma once

#include <vector>

#include "visualization/core/CrossSectionCurves.h"

namespace pugi {
class xml_node;
}

namespace qvx {

// Writes the point's "Angle", "Distance", "Value" and "Position" ("X", "Y", "Z")
// into AParentNode.
void SaveCrossSectionCurvePointToXML(const TCrossSectionCurvePoint& APoint, pugi::xml_node& AParentNode);
// Reads them back: a missing "Angle", "Distance" or "Value" reads as 0, a missing
// "Position" leaves the position, a missing coordinate of it reads as 0.
void LoadCrossSectionCurvePointFromXML(TCrossSectionCurvePoint& APoint, const pugi::xml_node& AParentNode);

// Writes the group's "Plane" ("X", "Y", "Z", "W") and its "CrossSectionSegments"
// (one "CrossSectionSegment" per segment, one "CrossSectionPoint" per point).
void SaveCrossSectionCurveSegmentGroupToXML(const TCrossSectionCurveSegmentGroup& AGroup, pugi::xml_node& AParentNode);
// Reads the plane (components missing read as 0) and appends the segments read
// to those the group has.
void LoadCrossSectionCurveSegmentGroupFromXML(TCrossSectionCurveSegmentGroup& AGroup,
                                              const pugi::xml_node& AParentNode);
TCrossSectionCurveSegmentGroup CrossSectionCurveSegmentGroupFromXML(const pugi::xml_node& AParentNode);

// A factory that runs AFactory inside the background task "Creating cross
// section curves" at normal priority while the caller waits, and returns its
// result; an exception of AFactory is raised again in the caller.
TCrossSectionCurveDataFactory MakeTaskRunningCrossSectionCurveDataFactory(TCrossSectionCurveDataFactory AFactory);
// A new connection whose factory is AData's run in a background task, with AData's result menus and unit.
TCsCurvesConnectionData CloneCsCurvesConnectionData(const TCsCurvesConnectionData& AData);

// Arranges the groups of every step in place: the groups sorted by their mean
// position (Z, then Y, then X, within 1e-5), every plane normal oriented
// (towards -X, +Y and -Z turned round), the segments of each group joined into
// paths in the plane (closed and degenerate segments dropped, branchings
// followed by the sharpest clockwise turn, loops cut at the point of smallest
// angle about their mean position), then the distances accumulated.
void ArrangeCrossSectionCurvePaths(TCrossSectionCurveData& ASteps);

// The cumulative distances of one step's points: the first group starts at 0,
// the distance grows over every point and over the gaps between the segments of
// a group, and each later group starts where the previous one ended. Groups
// without points are skipped.
void ComputePathDistances(std::vector<TCrossSectionCurveSegmentGroup>& AGroups);

// The plane with its normal turned round when it points towards -X, +Y or -Z by
// more than a third; W is kept.
TVector4d OrientPlaneNormal(const TVector4d& APlane);

}  // namespace qvx
