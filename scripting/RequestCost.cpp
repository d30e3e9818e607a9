#include "scripting/RequestCost.h"

#include <algorithm>

namespace qvx {

namespace request_cost_detail {

// A counted text grows by doubling, from this size on.
constexpr std::size_t kLeastCapacity = 4096;

}  // namespace request_cost_detail

using namespace request_cost_detail;

// ---------------------------------------------------------------------------
// TServerBudget

TServerBudget::TServerBudget(std::size_t ATotal, std::size_t AKept, std::size_t ALight)
    : FTotal(ATotal), FKept(std::min(AKept, ATotal)), FLight(ALight) {}

std::size_t TServerBudget::Used() const {
  std::lock_guard guard(FLock);
  return FLightHeld + FHeavyHeld;
}

std::size_t TServerBudget::FreeForHeavy() const {
  std::lock_guard guard(FLock);
  const std::size_t counted = FHeavyHeld + std::max(FLightHeld, FKept);
  return counted >= FTotal ? 0 : FTotal - counted;
}

bool TServerBudget::Take(std::size_t& AHeld, std::size_t ABytes, bool AForce) {
  std::lock_guard guard(FLock);
  const std::size_t after = AHeld + ABytes;
  if (after <= FLight) {
    // A light holder may take from the whole budget, the kept part among it.
    if (!AForce && FLightHeld + FHeavyHeld + ABytes > FTotal) return false;
    FLightHeld += ABytes;
    AHeld = after;
    return true;
  }
  // A heavy holder takes only from what the kept part leaves: the light
  // holdings count against the rest only as far as they pass the kept part.
  const std::size_t moved = AHeld <= FLight ? AHeld : 0;
  const std::size_t heavy = FHeavyHeld + moved + ABytes;
  const std::size_t light = FLightHeld - moved;
  if (!AForce && heavy + std::max(light, FKept) > FTotal) return false;
  FHeavyHeld = heavy;
  FLightHeld = light;
  AHeld = after;
  return true;
}

void TServerBudget::Give(std::size_t& AHeld, std::size_t ABytes) {
  std::lock_guard guard(FLock);
  ABytes = std::min(ABytes, AHeld);
  const std::size_t after = AHeld - ABytes;
  if (AHeld <= FLight) {
    FLightHeld -= std::min(FLightHeld, ABytes);
  } else if (after <= FLight) {
    // Light again: what it still holds counts among the light holdings.
    FHeavyHeld -= std::min(FHeavyHeld, AHeld);
    FLightHeld += after;
  } else {
    FHeavyHeld -= std::min(FHeavyHeld, ABytes);
  }
  AHeld = after;
}

// ---------------------------------------------------------------------------
// TRequestCost

TRequestCost::TRequestCost(std::shared_ptr<TServerBudget> ABudget) : FBudget(std::move(ABudget)) {}

TRequestCost::~TRequestCost() { SetHeld(0); }

bool TRequestCost::Take(std::size_t ABytes) {
  std::lock_guard guard(FLock);
  if (!FBudget) {
    FHeld += ABytes;
    return true;
  }
  if (FBudget->Take(FHeld, ABytes, false)) return true;
  FTooMuch = FHeld + ABytes > FBudget->MostForOne();
  return false;
}

void TRequestCost::Give(std::size_t ABytes) {
  std::lock_guard guard(FLock);
  if (!FBudget) {
    FHeld -= std::min(FHeld, ABytes);
    return;
  }
  FBudget->Give(FHeld, ABytes);
}

void TRequestCost::Force(std::size_t ABytes) {
  std::lock_guard guard(FLock);
  if (!FBudget) FHeld += ABytes;
  else FBudget->Take(FHeld, ABytes, true);
}

void TRequestCost::SetHeld(std::size_t ABytes) {
  std::lock_guard guard(FLock);
  if (!FBudget) {
    FHeld = ABytes;
    return;
  }
  if (ABytes < FHeld) FBudget->Give(FHeld, FHeld - ABytes);
  else if (ABytes > FHeld) FBudget->Take(FHeld, ABytes - FHeld, true);
}

std::size_t TRequestCost::Held() const {
  std::lock_guard guard(FLock);
  return FHeld;
}

bool TRequestCost::Heavy() const {
  std::lock_guard guard(FLock);
  return FBudget && FHeld > FBudget->Light();
}

TRequestRefusal TRequestCost::Refusal() const {
  std::lock_guard guard(FLock);
  if (FTooMuch) return {413, kRequestTooCostly};
  return {503, kServerBusy};
}

// ---------------------------------------------------------------------------
// TCountedText

TCountedText::~TCountedText() { Clear(); }

bool TCountedText::Reserve(std::size_t ABytes) {
  const std::size_t need = FText.size() + ABytes;
  if (need <= FText.capacity()) return true;
  const std::size_t capacity = std::max(need, std::min(std::max(2 * FText.capacity(), kLeastCapacity), FMost));
  if (FCost && !FCost->Take(capacity)) return false;
  // A new text of exactly that capacity: the library's own growth could
  // double what it holds beyond what was taken.
  std::string grown;
  grown.reserve(capacity);
  grown.append(FText);
  FText.swap(grown);
  const std::size_t before = FTaken;
  FTaken = FText.capacity();
  grown = std::string();
  if (FCost) {
    // The old text is gone; the library may have rounded the new one up.
    FCost->Give(before);
    if (FTaken > capacity) FCost->Force(FTaken - capacity);
    else FCost->Give(capacity - FTaken);
  }
  return true;
}

bool TCountedText::Append(std::string_view AText) {
  if (!Reserve(AText.size())) return false;
  FText.append(AText);
  return true;
}

std::string TCountedText::Take() {
  std::string text = std::move(FText);
  FText = std::string();
  FTaken = 0;
  return text;
}

void TCountedText::Clear() {
  FText = std::string();
  if (FCost && FTaken) FCost->Give(FTaken);
  FTaken = 0;
}

}  // namespace qvx
