#include "scripting/RequestCost.h"

#include <algorithm>
#include <iterator>

namespace qvx {

namespace request_cost_detail {

// A counted text grows by doubling, from this size on.
constexpr std::size_t kLeastCapacity = 4096;

}  // namespace request_cost_detail

using namespace request_cost_detail;

// ---------------------------------------------------------------------------
// TServerBudget

TServerBudget::TServerBudget(std::size_t ATotal, TKept ATiny, TKept ALight)
    : FTotal(ATotal),
      FKept{TKept{std::min(ATiny.Room, ATotal), std::min(ATiny.Hold, ALight.Hold)},
            TKept{std::min(std::max(ALight.Room, ATiny.Room), ATotal), ALight.Hold}} {}

std::size_t TServerBudget::Used() const {
  std::lock_guard guard(FLock);
  return FHeld[0] + FHeld[1] + FHeld[2];
}

std::size_t TServerBudget::FreeForHeavy() const {
  std::lock_guard guard(FLock);
  std::size_t most = FTotal;
  // The most a heavy holder could take: what each kept part leaves.
  for (int level = 1; level <= 2; ++level) {
    std::size_t smaller = 0, counted = 0;
    for (int i = 0; i < 3; ++i) (i < level ? smaller : counted) += FHeld[i];
    counted += std::max(smaller, FKept[level - 1].Room);
    most = std::min(most, counted >= FTotal ? 0 : FTotal - counted);
  }
  return most;
}

int TServerBudget::LevelOf(std::size_t AHeld, bool AGrownInWork) const {
  if (AHeld <= FKept[0].Hold) return 0;
  return AHeld <= FKept[1].Hold && !AGrownInWork ? 1 : 2;
}

bool TServerBudget::FitsLocked(const std::size_t (&AHeld)[3], int ALevel) const {
  if (AHeld[0] + AHeld[1] + AHeld[2] > FTotal) return false;
  // Each part kept for the sizes below the holder's: the smaller's holdings
  // count as far as they pass it, the others' in whole.
  for (int level = 1; level <= ALevel; ++level) {
    std::size_t smaller = 0, larger = 0;
    for (int i = 0; i < 3; ++i) (i < level ? smaller : larger) += AHeld[i];
    if (larger + std::max(smaller, FKept[level - 1].Room) > FTotal) return false;
  }
  return true;
}

bool TServerBudget::Take(std::size_t& AHeld, std::size_t ABytes, bool AForce, bool AGrownInWork) {
  std::lock_guard guard(FLock);
  const std::size_t after = AHeld + ABytes;
  const int before = LevelOf(AHeld, AGrownInWork), level = LevelOf(after, AGrownInWork);
  // The holder's holding moves along to its new size.
  std::size_t held[3] = {FHeld[0], FHeld[1], FHeld[2]};
  held[before] -= std::min(held[before], AHeld);
  held[level] += after;
  if (!AForce && !FitsLocked(held, level)) return false;
  std::copy(std::begin(held), std::end(held), std::begin(FHeld));
  AHeld = after;
  return true;
}

void TServerBudget::Give(std::size_t& AHeld, std::size_t ABytes, bool AGrownInWork) {
  std::lock_guard guard(FLock);
  ABytes = std::min(ABytes, AHeld);
  const std::size_t after = AHeld - ABytes;
  const int before = LevelOf(AHeld, AGrownInWork), level = LevelOf(after, AGrownInWork);
  FHeld[before] -= std::min(FHeld[before], AHeld);
  FHeld[level] += after;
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
  if (FBudget->Take(FHeld, ABytes, false, FGrownInWork)) return true;
  FTooMuch = FHeld + ABytes > FBudget->MostForOne();
  return false;
}

void TRequestCost::Give(std::size_t ABytes) {
  std::lock_guard guard(FLock);
  if (!FBudget) {
    FHeld -= std::min(FHeld, ABytes);
    return;
  }
  FBudget->Give(FHeld, ABytes, FGrownInWork);
}

void TRequestCost::Force(std::size_t ABytes) {
  std::lock_guard guard(FLock);
  if (!FBudget) FHeld += ABytes;
  else FBudget->Take(FHeld, ABytes, true, FGrownInWork);
}

void TRequestCost::SetHeld(std::size_t ABytes) {
  std::lock_guard guard(FLock);
  if (!FBudget) {
    FHeld = ABytes;
    return;
  }
  if (ABytes < FHeld) FBudget->Give(FHeld, FHeld - ABytes, FGrownInWork);
  else if (ABytes > FHeld) FBudget->Take(FHeld, ABytes - FHeld, true, FGrownInWork);
}

std::size_t TRequestCost::Held() const {
  std::lock_guard guard(FLock);
  return FHeld;
}

void TRequestCost::BeginWork() {
  std::lock_guard guard(FLock);
  // A tiny holding counts as tiny either way: its level does not change here.
  if (FBudget && FHeld <= FBudget->Tiny()) FGrownInWork = true;
}

bool TRequestCost::Heavy() const {
  std::lock_guard guard(FLock);
  return FBudget && FBudget->LevelOf(FHeld, FGrownInWork) == 2;
}

bool TRequestCost::Tiny() const {
  std::lock_guard guard(FLock);
  return !FBudget || FHeld <= FBudget->Tiny();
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
  FreeText(grown);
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
  FreeText(FText);
  FTaken = 0;
  return text;
}

void TCountedText::Clear() {
  FreeText(FText);
  if (FCost && FTaken) FCost->Give(FTaken);
  FTaken = 0;
}

}  // namespace qvx
