#include "visualization/core/SharedVertices.h"

#include <algorithm>
#include <atomic>

#include "core/QvxTasks.h"

namespace qvx::shared_vertices {

namespace {

// Below this many vertices one thread enters them all.
constexpr int kThreadedFrom = 1 << 15;

}  // namespace

TPlaceTable::TPlaceTable(const float* AVertices, std::int32_t ACount, bool AThreaded) : FVertices(AVertices) {
  std::size_t slots = 16;
  // At most about two in three slots taken.
  const auto count = static_cast<std::size_t>(std::max(ACount, 0));
  while (slots < count + count / 2) slots *= 2;
  FSlots.assign(slots, kNone);
  if (!AThreaded || ACount < kThreadedFrom) {
    // In ascending order the first vertex met at a place is its least.
    for (std::int32_t v = 0; v < ACount; ++v) {
      const float* point = FVertices + static_cast<std::size_t>(v) * 3;
      std::size_t at = Hash(point);
      while (FSlots[at] != kNone && !Same(FSlots[at], point)) at = (at + 1) & (FSlots.size() - 1);
      if (FSlots[at] == kNone) FSlots[at] = static_cast<std::uint32_t>(v);
    }
    return;
  }
  const auto enter = [this](int AFirst, int ALast) {
    for (int v = AFirst; v <= ALast; ++v) Enter(static_cast<std::uint32_t>(v));
  };
  TQvxTaskController::ExecuteThreadedLoopNoProgress("Vertex places", enter, ACount, kThreadedFrom / 8, tppNormal);
}

void TPlaceTable::Enter(std::uint32_t AVertex) {
  const float* point = FVertices + static_cast<std::size_t>(AVertex) * 3;
  std::size_t at = Hash(point);
  // A slot, once taken, only ever holds vertices of one place, the least of
  // them in the end whichever thread enters which first.
  while (true) {
    std::atomic_ref<std::uint32_t> slot(FSlots[at]);
    std::uint32_t held = slot.load(std::memory_order_acquire);
    if (held == kNone) {
      if (slot.compare_exchange_strong(held, AVertex, std::memory_order_acq_rel)) return;
    }
    if (held != kNone && Same(held, point)) {
      while (AVertex < held && !slot.compare_exchange_weak(held, AVertex, std::memory_order_acq_rel)) {}
      return;
    }
    if (held != kNone) at = (at + 1) & (FSlots.size() - 1);
  }
}

}  // namespace qvx::shared_vertices
