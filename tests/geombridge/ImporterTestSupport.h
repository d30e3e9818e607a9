#pragma once

// What the importer tests read back from an importer after a run, as a host does.

#include "geombridge/Importer.h"
#include "geombridge/WObject.h"

#include <memory>
#include <vector>

namespace qvx::test {

// Takes every object of the last run (they are the caller's).
inline std::vector<std::unique_ptr<WObject_Export>> takeObjects(const WImporter_Export& importer) {
  std::vector<std::unique_ptr<WObject_Export>> taken;
  for (std::size_t i = 0; i < importer.getObjectCount(); ++i) taken.emplace_back(importer.getObject(i));
  return taken;
}

inline std::vector<int> errorsOf(const WImporter_Export& importer) {
  std::vector<int> codes;
  for (std::size_t i = 0; i < importer.getErrorCount(); ++i) codes.push_back(importer.getError(i));
  return codes;
}

inline std::vector<int> warningsOf(const WImporter_Export& importer) {
  std::vector<int> codes;
  for (std::size_t i = 0; i < importer.getWarningCount(); ++i) codes.push_back(importer.getWarning(i));
  return codes;
}

}  // namespace qvx::test
