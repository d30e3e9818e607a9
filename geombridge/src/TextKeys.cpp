#include "geombridge/TextKeys.h"

#include <array>
#include <stdexcept>

namespace qvx {

const std::map<std::string, int>& GroupNameTags() {
  static const std::map<std::string, int> tags = {{"_surface", 0}, {"_vsurface", 1}, {"_volume", 2}};
  return tags;
}

const std::wstring& getIntersectionStatusName(IntersectionStatus status) {
  static const std::array<std::wstring, 17> names = {
      L"Init",         L"Done",
      L"LostParent",   L"EmbeddingVerticesFail",
      L"TriangulationFail", L"UndefinedResults",
      L"InvalidIntersectionResults", L"InvalidInput",
      L"SelfIntersectingInput", L"InputwithC0Faces",
      L"UnExpectedSpaceType", L"SmallVolumes",
      L"SmallFaces",   L"InvalidIntersectedWire",
      L"FailsRemovingHoles", L"InvalidIntersectedSurface",
      L"BoundingBoxesDoNotMatch"};
  const int code = static_cast<int>(status);
  if (code < 0 || code >= static_cast<int>(names.size())) throw std::out_of_range("Missing status string");
  return names[static_cast<std::size_t>(code)];
}

const std::set<IntersectionStatus>& IntersectionRetryStatuses() {
  static const std::set<IntersectionStatus> statuses = {IntersectionStatus::LostParent,
                                                        IntersectionStatus::UnExpectedSpaceType,
                                                        IntersectionStatus::BoundingBoxesDoNotMatch};
  return statuses;
}

}  // namespace qvx
