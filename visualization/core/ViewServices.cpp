/*
 * Keeps one form placement for the whole process in a function-local static, read and exchanged
 * under one mutex.
 */
#include "visualization/core/ViewServices.h"

#include <mutex>

namespace qvx {

namespace view_services {

std::mutex& Guard() {
  static std::mutex guard;
  return guard;
}

std::unique_ptr<TFormPlacement_Abstract>& Placement() {
  static std::unique_ptr<TFormPlacement_Abstract> placement;
  return placement;
}

}  // namespace view_services

TFormPlacement_Abstract* GetFormPlacement() {
  std::lock_guard lock(view_services::Guard());
  return view_services::Placement().get();
}

std::unique_ptr<TFormPlacement_Abstract> SetFormPlacement(std::unique_ptr<TFormPlacement_Abstract> APlacement) {
  std::lock_guard lock(view_services::Guard());
  // After the swap the parameter holds the previous placement, whose ownership passes to the
  // caller.
  std::swap(view_services::Placement(), APlacement);
  return APlacement;
}

}  // namespace qvx
