/*
 * Fixed lookup tables for names and numeric codes: group name keys to integer tags, an
 * intersection status or an object type code to its text, and a set of selected statuses. Each
 * table is a function-local static, built on the first call and kept until the program exits, so
 * the returned references and pointers stay valid between calls. The two name lookups treat an
 * unlisted code differently: the status lookup throws, while the class name lookup falls back to a
 * default.
 */
#include "geombridge/TextKeys.h"

#include <array>
#include <stdexcept>

namespace qvx {

const std::map<std::string, int>& GroupNameTags() {
  // The map sorts by key text, so a loop over it meets _surface (0), _volume (2), _vsurface (1),
  // not the tags in rising order.
  static const std::map<std::string, int> tags = {{"_surface", 0}, {"_vsurface", 1}, {"_volume", 2}};
  return tags;
}

const std::wstring& getIntersectionStatusName(IntersectionStatus status) {
  // A name stands at the numeric value of its status, so value 2 reads LostParent. The order here
  // must follow the enumeration; a status inserted there alone would shift the later names without
  // an error.
  static const std::array<std::wstring, 17> names = {L"Init",
                                                     L"Done",
                                                     L"LostParent",
                                                     L"EmbeddingVerticesFail",
                                                     L"TriangulationFail",
                                                     L"UndefinedResults",
                                                     L"InvalidIntersectionResults",
                                                     L"InvalidInput",
                                                     L"SelfIntersectingInput",
                                                     L"InputwithC0Faces",
                                                     L"UnExpectedSpaceType",
                                                     L"SmallVolumes",
                                                     L"SmallFaces",
                                                     L"InvalidIntersectedWire",
                                                     L"FailsRemovingHoles",
                                                     L"InvalidIntersectedSurface",
                                                     L"BoundingBoxesDoNotMatch"};
  const int code = static_cast<int>(status);
  // Seventeen names cover codes 0 to 16. A cast value such as -1 or 17 has to stop here, because
  // operator[] does not check its index.
  if (code < 0 || code >= static_cast<int>(names.size())) throw std::out_of_range("Missing status string");
  return names[static_cast<std::size_t>(code)];
}

const std::set<IntersectionStatus>& IntersectionRetryStatuses() {
  static const std::set<IntersectionStatus> statuses = {IntersectionStatus::LostParent,
                                                        IntersectionStatus::UnExpectedSpaceType,
                                                        IntersectionStatus::BoundingBoxesDoNotMatch};
  return statuses;
}

const char* getObjectClassName(int objectType) {
  static const std::map<int, const char*> names = {{0, "WBaseShape"},
                                                   {1, "WAPoint"},
                                                   {2, "WLine"},
                                                   {3, "WCircle"},
                                                   {5, "WGenericCurve"},
                                                   {6, "WPolyCurve"},
                                                   {7, "WBox"},
                                                   {8, "WCylinder"},
                                                   {9, "WSphere"},
                                                   {15, "WPolygon"},
                                                   {16, "WPolyCurveSurface"},
                                                   {17, "WGenericShape"},
                                                   {19, "WEdge"},
                                                   {21, "WLoop"},
                                                   {22, "WFace"},
                                                   {24, "WCone"}};
  // Codes in the gaps, such as 4 or 18, are not found and give "WObject", so the result is never
  // null.
  const auto found = names.find(objectType);
  return found != names.end() ? found->second : "WObject";
}

}  // namespace qvx
