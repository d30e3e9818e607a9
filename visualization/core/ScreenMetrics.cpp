/*
 * Keeps one set of screen metrics for the whole process behind a mutex; reading and installing
 * copy the struct under the lock, so a reader gets the old set or the new one whole.
 */
#include "visualization/core/ScreenMetrics.h"

#include <mutex>

namespace qvx {

namespace screen_metrics {

std::mutex& Guard() {
  static std::mutex guard;
  return guard;
}

TScreenMetrics& Installed() {
  static TScreenMetrics metrics;
  return metrics;
}

}  // namespace screen_metrics

TScreenMetrics GetScreenMetrics() {
  std::lock_guard lock(screen_metrics::Guard());
  return screen_metrics::Installed();
}

TScreenMetrics SetScreenMetrics(const TScreenMetrics& AMetrics) {
  std::lock_guard lock(screen_metrics::Guard());
  const TScreenMetrics previous = screen_metrics::Installed();
  screen_metrics::Installed() = AMetrics;
  return previous;
}

}  // namespace qvx
