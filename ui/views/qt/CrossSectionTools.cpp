/*
 * Keeps one shared tool set, built on the first call.
 */
#include "ui/views/qt/CrossSectionTools.h"

namespace qvx {

TCrossSectionTools& CrossSectionTools() {
  static TCrossSectionTools tools;
  return tools;
}

}  // namespace qvx
