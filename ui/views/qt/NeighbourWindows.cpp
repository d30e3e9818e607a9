/*
 * Keeps one shared set of hooks, constructed on the first call.
 */
#include "ui/views/qt/NeighbourWindows.h"

namespace qvx {

TNeighbourWindows& NeighbourWindows() {
  static TNeighbourWindows windows;
  return windows;
}

}  // namespace qvx
