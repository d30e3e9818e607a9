// Centre-line definition files (any bytes as a ".otnl" file's content): the
// importer answers true exactly when it reports no problem, and raises only
// the range error of an arc's "segments"; every object ends in a separator, so
// points come in runs that each end in one, and every other point lies in
// z = 0; a problem's text starts with its line break.
#include <string_view>

#include "features/forces/CenterlineImporter.h"
#include "fuzz/support/FuzzSupport.h"
#include "runtime/Exceptions.h"

QVX_FUZZ_TARGET(CenterLineDefinition, AData, ASize) {
  using namespace qvx;
  TCenterlineImporter importer;
  bool result = false;
  try {
    result = importer.ImportBytes(std::string_view(reinterpret_cast<const char*>(AData), ASize));
  } catch (const ERangeError&) {
    return 0;
  }
  if (result != importer.ErrorMessage().empty()) __builtin_trap();
  if (!importer.ErrorMessage().empty() && importer.ErrorMessage().rfind("\r\n", 0) != 0) __builtin_trap();
  const auto& points = importer.Points();
  if (!points.empty() && !TCenterlineImporter::IsSeparator(points.back())) __builtin_trap();
  for (const TQvxPointRec& p : points)
    if (!TCenterlineImporter::IsSeparator(p) && p.Z != 0.0) __builtin_trap();
  return 0;
}
