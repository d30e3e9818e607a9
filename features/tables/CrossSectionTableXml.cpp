/*
 * Writes and reads the points of a table's cross section as one "CSPoints" child element. Both
 * directions take the point names from the same array, so what one writes the other finds. Reading
 * tells apart an absent element, which gives an empty optional, and an unusable one, which throws.
 */
#include "features/tables/CrossSectionTableXml.h"

#include <cmath>

#include "runtime/Enum.h"
#include "runtime/Exceptions.h"
#include "visualization/core/ViewSettingsXml.h"

namespace qvx {

namespace cross_section_table_xml {

constexpr const char* kPointNames[3] = {"Point1", "Point2", "Point3"};

[[noreturn]] void Unreadable() { throw Exception("Unable to read cross section points"); }

}  // namespace cross_section_table_xml

using namespace cross_section_table_xml;

void SaveTableCrossSectionPoints(pugi::xml_node& ARoot, const TCrossSectionPoints& APoints) {
  pugi::xml_node node = AddXmlElement(ARoot, "CSPoints");
  WriteXmlInteger(node, "CSType", static_cast<std::int64_t>(APoints.CSType));
  SavePointToXML(node, APoints.P1, kPointNames[0]);
  SavePointToXML(node, APoints.P2, kPointNames[1]);
  SavePointToXML(node, APoints.P3, kPointNames[2]);
  WriteXmlBoolean(node, "IsInfinite", APoints.IsInfinite);
}

std::optional<TCrossSectionPoints> LoadTableCrossSectionPoints(const pugi::xml_node& ARoot, bool AInfiniteWhenMissing) {
  const pugi::xml_node node = FindXmlElement(ARoot, "CSPoints");
  if (!node) return std::nullopt;
  // Only the five kinds make a cross section: a stored table without one would have nothing to cut.
  const std::optional<std::int32_t> kind = ReadXmlInteger(node, "CSType");
  // Both bounds are exclusive, because cstNone and the enum count are themselves no kinds. The
  // test comes before the cast, so an ordinal out of range never becomes a TCrossSectionType.
  if (!kind || *kind <= static_cast<std::int32_t>(TCrossSectionType::cstNone) ||
      *kind >= static_cast<std::int32_t>(EnumCount<TCrossSectionType>()))
    Unreadable();
  TCrossSectionPoints points;
  points.CSType = static_cast<TCrossSectionType>(*kind);
  TQvxPointRec* targets[3] = {&points.P1, &points.P2, &points.P3};
  for (int i = 0; i < 3; ++i) {
    *targets[i] = LoadPointFromXML(node, kPointNames[i]);
    // One NaN or infinite coordinate rejects the whole element, so no partly filled points reach
    // the caller.
    if (!std::isfinite(targets[i]->X) || !std::isfinite(targets[i]->Y) || !std::isfinite(targets[i]->Z)) Unreadable();
  }
  points.IsInfinite = ReadXmlBoolean(node, "IsInfinite").value_or(AInfiniteWhenMissing);
  return points;
}

}  // namespace qvx
