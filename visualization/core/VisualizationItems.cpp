/*
 * Keeps the drawable records of view items up to date, maps pick colours back to those records and
 * reports the progress of long work. An item is rebuilt lazily: Invalidate marks it and notifies
 * listeners, and the next VisualizeData calls BuildPlotRecs. The pick list gives consecutive
 * colours to sub-items, so a colour's distance from the first is its index. Progress is held back
 * until a job has run longer than a set delay.
 */
#include "visualization/core/VisualizationItems.h"

#include <utility>

#include "model/datamodel/ElementSides.h"

namespace qvx {

TVisualizationItem::TVisualizationItem(TDisplayManager* ADisplayManager, TColorManager* AColorManager)
    : FDisplayManager(ADisplayManager), FColorManager(AColorManager) {
  TMulticastEventManager::Register(this);
  FOnInvalidated = std::make_unique<TMulticastEventNoArgs>(this);
  // The event must exist by now, because Invalidate notifies through it.
  Invalidate();
}

TVisualizationItem::~TVisualizationItem() { TMulticastEventManager::Unregister(this); }

void TVisualizationItem::Invalidate() {
  FIsChanged = true;
  FOnInvalidated->Notify();
}

void TVisualizationItem::VisualizeData() {
  if (!FIsChanged) return;
  BuildPlotRecs();
  // Cleared after building, so an item whose BuildPlotRecs throws stays marked and is built again
  // next time.
  FIsChanged = false;
}

T3DElemSide* TVisualizationItem::GetElementSide(const void* AKey) {
  auto& link = FElementSides[AKey];
  if (!link) link = T3DElemSide::CreateGenericLink(AKey);
  return link.get();
}

void TColorPlotRecRefList::Add(TPlotRec* APlotRec) {
  const int n = APlotRec->GetNrSubItems();
  for (int i = 0; i < n; ++i)
    FPlotRecs.Add(std::make_unique<TColorPlotRecRef>(APlotRec, FirstPickColor + FPlotRecs.Count(), i));
  // The record's first colour: with 10 entries present, 3 sub-items take offsets 10 to 12, and 13
  // - 3 gives offset 10.
  FCurrentColor = FirstPickColor + FPlotRecs.Count() - n;
}

TPlotRec* TColorPlotRecRefList::FindByColor(TColor AColor) {
  // Widened first: a colour far below the first one must not wrap into range.
  const long long index = static_cast<long long>(AColor) - FirstPickColor;
  if (index < 0 || index >= FPlotRecs.Count()) return nullptr;
  const TColorPlotRecRef& ref = *FPlotRecs[static_cast<int>(index)];
  // A record with a single sub-item is returned itself, not its part.
  if (ref.PlotRec()->GetNrSubItems() < 2) return ref.PlotRec();
  return ref.PlotRec()->GetSubItem(ref.Offset());
}

void TColorPlotRecRefList::Clear() {
  FPlotRecs.Clear();
  FCurrentColor = FirstPickColor;
}

TProgressFuncs::TProgressFuncs(TStartProgressFunc AStart, TUpdateProgressFunc AUpdate, TEndProgressFunc AEnd,
                               TCursorFunc ACursor, TClock AClock)
    : FOnStartProgress(std::move(AStart)),
      FOnUpdateProgress(std::move(AUpdate)),
      FOnEndProgress(std::move(AEnd)),
      FCursor(std::move(ACursor)),
      FClock(AClock ? std::move(AClock) : TClock([] { return std::chrono::steady_clock::now(); })) {}

void TProgressFuncs::tellStart() {
  if (FOnStartProgress) FOnStartProgress(FMaxProgress, FDescription);
}

void TProgressFuncs::checkDelayedStart() {
  if (!FDelayStart || FProgressStarted) return;
  // No timer runs: the delay is tested when a progress method is called, so a short job shows
  // nothing.
  if (FClock() - FStartTime <= StartDelay) return;
  tellStart();
  if (FCursor) FBackupCursor = FCursor(TCursorShape::HourGlass);
  FProgressStarted = true;
}

void TProgressFuncs::StartProgress(int AMax, const std::string& ADescription) {
  FMaxProgress = AMax;
  FDescription = ADescription;
  checkDelayedStart();
  if (!FProgressStarted) {
    FDelayStart = true;
    FStartTime = FClock();
  } else {
    tellStart();
  }
}

void TProgressFuncs::SetMax(int AMax) {
  FMaxProgress = AMax;
  checkDelayedStart();
  if (FProgressStarted) tellStart();
}

void TProgressFuncs::SetDescription(const std::string& ADescription) {
  FDescription = ADescription;
  checkDelayedStart();
  if (FProgressStarted) tellStart();
}

void TProgressFuncs::UpdateProgress(int AProgress) {
  checkDelayedStart();
  if (FProgressStarted && FOnUpdateProgress) FOnUpdateProgress(AProgress);
}

void TProgressFuncs::EndProgress() {
  if (FProgressStarted) {
    if (FOnEndProgress) FOnEndProgress();
    // Both flags are still needed here; they are cleared below for the next job.
    if (FCursor) FCursor(FBackupCursor);
  }
  FDelayStart = false;
  FProgressStarted = false;
}

}  // namespace qvx
