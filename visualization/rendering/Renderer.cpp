#include "visualization/rendering/Renderer.h"

#include <algorithm>

#include "core/MulticastEvent.h"
#include "runtime/FloatingPointMask.h"
#include "runtime/Format.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/VisualizationItems.h"
#include "visualization/rendering/OpenGLRenderer.h"
#include "visualization/rendering/OpenGLRenderer2D.h"

namespace qvx {

namespace renderer {

constexpr int kLookBack = 3;  // renderers at the end of a list a record is offered to

TPlotRecLayer LayerAt(int AOrdinal) { return static_cast<TPlotRecLayer>(AOrdinal); }
constexpr int kLayerCount = Ord(TPlotRecLayer::layerTopMost) + 1;

// The layer each partial change bit rebuilds, in the order they are handled.
struct TPartialChange {
  TVisChangeModes Mode;
  TPlotRecLayer Layer;
};
constexpr TPartialChange kPartialChanges[] = {
    {TVisChangeModes::vcmCrossSectionChanged, TPlotRecLayer::layerCrossSection},
    {TVisChangeModes::vcmSelectionChanged, TPlotRecLayer::layerSelection},
    {TVisChangeModes::vcmInteractionChanged, TPlotRecLayer::layerInteraction},
};

}  // namespace renderer

std::unique_ptr<TRenderer> TRenderer::CreateInstance(TObject* AOwner, bool AIs3D, TColorManager* AColorManager,
                                                     TVisualizationItems* AVisualizationItems) {
  if (!AIs3D) return std::make_unique<TOpenGLRenderer2D>(AOwner, AColorManager, AVisualizationItems);
  return std::make_unique<TOpenGLRenderer>(AOwner, AColorManager, AVisualizationItems);
}

TRenderer::TRenderer(TObject* AOwner, std::unique_ptr<TOpenGLRenderSettings> ARenderSettings,
                     TColorManager* AColorManager, TVisualizationItems* AVisualizationItems)
    : TRenderer_Abstract(AOwner), FVisualizationItems(AVisualizationItems), FColorManager(AColorManager) {
  if (ARenderSettings) SetRenderSettings(std::move(ARenderSettings));
  TMulticastEventManager::Register(this);
}

TRenderer::~TRenderer() {
  NotifyDestroyedOnce();
  FreeRecordRenderers();
  SetRenderSettings(static_cast<TOpenGLRenderSettings*>(nullptr));
  SetPlotOutputSettings(static_cast<TPlotOutputSettings*>(nullptr));
  SetPlotWorld(static_cast<TPlotWorld*>(nullptr));
  // Unregistering also retires OnDestroyed, so the base does not tell it twice.
  try {
    TMulticastEventManager::Unregister(this);
  } catch (...) {}
}

void TRenderer::NotifyDestroyedOnce() noexcept {
  if (FDestroyedNotified) return;
  FDestroyedNotified = true;
  try {
    OnDestroyed().Notify();
  } catch (...) {}
}

void TRenderer::FreeRecordRenderers() noexcept {
  FVisualizationItemRenderers.clear();
  // Last to first, as a list frees its items.
  while (!FPlotRecRendererList.empty()) FPlotRecRendererList.pop_back();
}

const TRenderer::TRendererList* TRenderer::ItemRenderers(const TVisualizationItem* AItem) const {
  const auto found = FVisualizationItemRenderers.find(AItem);
  return found == FVisualizationItemRenderers.end() ? nullptr : &found->second;
}

void TRenderer::RemoveLayerRenderers(TPlotRecLayer ALayer) {
  ClearLayerSelection(ALayer);
  ClearLayerRenderers(ALayer);
  // The renderers of the layer go, freed from the last to the first; the others keep their order.
  TRendererList gone;
  for (auto it = FPlotRecRendererList.rbegin(); it != FPlotRecRendererList.rend(); ++it)
    if ((*it)->Layer() == ALayer) gone.push_back(std::move(*it));
  if (gone.empty()) return;
  std::erase_if(FPlotRecRendererList, [](const TPlotRecRendererPtr& r) { return !r; });
  for (TPlotRecRendererPtr& renderer : gone) renderer.reset();
}

void TRenderer::Prepare(TVisChangeModesSet VisChangeModesSet) {
  const TFloatingPointMask masked;
  FVisChangeModesSet = VisChangeModesSet;
  bool rebuild = false;
  const auto dropLayer = [this](TPlotRecLayer ALayer) {
    RemoveLayerRenderers(ALayer);
    if (PlotData() != nullptr) PlotData()->GetPlotElementList(ALayer).Clear();
  };
  if (VisChangeModesSet.Contains(TVisChangeModes::vcmAllChanged)) {
    for (int layer = 0; layer < renderer::kLayerCount; ++layer) dropLayer(renderer::LayerAt(layer));
    rebuild = true;
  } else {
    for (const auto& change : renderer::kPartialChanges)
      if (VisChangeModesSet.Contains(change.Mode)) {
        dropLayer(change.Layer);
        rebuild = true;
      }
  }
  if (VisChangeModesSet.Contains(TVisChangeModes::vcmZoomChanged)) ClearZoomDependentRenderers();
  if (FVisualizationItems != nullptr)
    for (TVisualizationItem* item : FVisualizationItems->List())
      if (item->IsChanged()) {
        FreeRenderer(item);
        item->ClearPlotRecs();
        rebuild = true;
      }
  if (rebuild) {
    for (int layer = 0; layer < renderer::kLayerCount; ++layer) ClearLayerSelection(renderer::LayerAt(layer));
    if (FVisualizationItems != nullptr)
      for (TVisualizationItem* item : FVisualizationItems->List()) ClearItemSelection(item);
  }
}

template <class Records>
void TRenderer::AssignPlotRecs(const Records& ARecords, TRendererList& AList, TPlotRecLayer ALayer) {
  const std::unique_ptr<TPlotRecRendererFactoryAbs> factory = CreateRendererFactory();
  // A failure leaves the list as it was, so that the next Render, which the
  // change bits still ask for, does not file the records a second time.
  const std::size_t before = AList.size();
  const std::size_t firstOffered = before > renderer::kLookBack ? before - renderer::kLookBack : 0;
  std::vector<int> counts;
  for (std::size_t i = firstOffered; i < before; ++i) counts.push_back(AList[i]->PlotRecList().Count());
  try {
    AssignWith(factory.get(), ARecords, AList, ALayer);
  } catch (...) {
    while (AList.size() > before) AList.pop_back();
    for (std::size_t i = firstOffered; i < before; ++i) AList[i]->TruncatePlotRecs(counts[i - firstOffered]);
    throw;
  }
}

template <class Records>
void TRenderer::AssignWith(TPlotRecRendererFactoryAbs* factory, const Records& ARecords, TRendererList& AList,
                           TPlotRecLayer ALayer) {
  for (TPlotRec* record : ARecords) {
    TBasePlotRecRenderer* taker = nullptr;
    const std::size_t first = AList.size() > renderer::kLookBack ? AList.size() - renderer::kLookBack : 0;
    for (std::size_t i = first; i < AList.size(); ++i)
      if (AList[i]->Layer() == ALayer && AList[i]->AcceptPlotRec(record)) {
        taker = AList[i].get();
        break;
      }
    if (taker == nullptr) {
      if (!factory) return;  // nothing can draw the records
      TPlotRecRendererPtr made = factory->GetRenderer(record);
      if (!made) continue;
      made->SetLayer(ALayer);
      taker = made.get();
      AList.push_back(std::move(made));
    }
    taker->AddPlotRec(record);
  }
}

void TRenderer::RebuildRenderers() {
  const bool all = FVisChangeModesSet.Contains(TVisChangeModes::vcmAllChanged);
  if (FVisualizationItems != nullptr)
    for (TVisualizationItem* item : FVisualizationItems->List()) {
      auto found = FVisualizationItemRenderers.find(item);
      if (found != FVisualizationItemRenderers.end()) {
        if (!all) continue;
        FVisualizationItemRenderers.erase(found);
      }
      TRendererList& list = FVisualizationItemRenderers[item];
      try {
        AssignPlotRecs(item->PlotRecs().List(), list, TPlotRecLayer::layerMain);
      } catch (...) {
        FVisualizationItemRenderers.erase(item);  // built again by the next Render
        throw;
      }
    }
  const bool anyLayer = all || FVisChangeModesSet.Contains(TVisChangeModes::vcmCrossSectionChanged) ||
                        FVisChangeModesSet.Contains(TVisChangeModes::vcmSelectionChanged) ||
                        FVisChangeModesSet.Contains(TVisChangeModes::vcmInteractionChanged);
  if (!anyLayer && !FPlotRecRendererList.empty()) return;
  if (PlotData() == nullptr) return;
  if (all || FPlotRecRendererList.empty()) {
    for (int layer = 0; layer < renderer::kLayerCount; ++layer) {
      const TPlotRecLayer plotLayer = renderer::LayerAt(layer);
      AssignPlotRecs(PlotData()->GetPlotElementList(plotLayer).List(), FPlotRecRendererList, plotLayer);
    }
    return;
  }
  for (const auto& change : renderer::kPartialChanges)
    if (FVisChangeModesSet.Contains(change.Mode))
      AssignPlotRecs(PlotData()->GetPlotElementList(change.Layer).List(), FPlotRecRendererList, change.Layer);
}

void TRenderer::Render() {
  const TFloatingPointMask masked;
  RebuildRenderers();
  DrawRenderers();
  if (PlotWorld() != nullptr) PlotWorld()->SetChanged(false);
  FVisChangeModesSet = TVisChangeModesSet();
}

void TRenderer::DrawRendererList(const TRendererList& AList, bool AFirstSelectionPass) {
  const TRenderQuality quality = RenderSettings() != nullptr ? RenderSettings()->Quality() : TRenderQuality::rqNormal;
  for (const TPlotRecRendererPtr& renderer : AList) switch (quality) {
      case TRenderQuality::rqPicking: renderer->RenderSelect(AFirstSelectionPass); break;
      case TRenderQuality::rqLower: renderer->RenderQuick(); break;
      case TRenderQuality::rqNormal: renderer->RenderNormal(); break;
      case TRenderQuality::rqBetter: renderer->RenderExport(); break;
      default: break;
    }
  switch (quality) {
    case TRenderQuality::rqPicking: DrawAfterRenderers(true); break;
    case TRenderQuality::rqNormal:
    case TRenderQuality::rqBetter: DrawAfterRenderers(false); break;
    case TRenderQuality::rqLower: break;
    default: throw Exception(Format("Unknown RenderQuality encountered: %d", {static_cast<int>(Ord(quality))}));
  }
}

void TRenderer::DrawRenderers() {
  const bool firstSelectionPass = IsFirstSelectionPass();
  DrawRendererList(FPlotRecRendererList, firstSelectionPass);
  if (FVisualizationItems == nullptr) return;
  for (TVisualizationItem* item : FVisualizationItems->List()) {
    if (!item->IsVisible()) continue;
    if (const TRendererList* list = ItemRenderers(item)) DrawRendererList(*list, firstSelectionPass);
  }
}

std::unique_ptr<TPlotRecList> TRenderer::PlotRecsAt(std::int32_t X, std::int32_t Y, std::int32_t PickSize) {
  const TFloatingPointMask masked;
  auto list = std::make_unique<TPlotRecList>();
  PickPlotRecs(X, Y, PickSize, *list);
  return list;
}

void TRenderer::FreeRenderer(TVisualizationItem* AVisualizationItem) {
  ClearItemSelection(AVisualizationItem);
  ClearItemRenderers(AVisualizationItem);
  FVisualizationItemRenderers.erase(AVisualizationItem);
}

void TRenderer::ClearLayerSelection(TPlotRecLayer ALayer) {
  for (auto it = FPlotRecRendererList.rbegin(); it != FPlotRecRendererList.rend(); ++it)
    if ((*it)->Layer() == ALayer) (*it)->ClearSelection();
}

void TRenderer::ClearItemSelection(TVisualizationItem* AVisualizationItem) {
  if (const TRendererList* list = ItemRenderers(AVisualizationItem))
    for (const TPlotRecRendererPtr& renderer : *list) renderer->ClearSelection();
}

void TRenderer::ClearLayerRenderers(TPlotRecLayer ALayer) {
  for (auto it = FPlotRecRendererList.rbegin(); it != FPlotRecRendererList.rend(); ++it)
    if ((*it)->Layer() == ALayer) (*it)->Clear();
}

void TRenderer::ClearItemRenderers(TVisualizationItem* AVisualizationItem) {
  if (const TRendererList* list = ItemRenderers(AVisualizationItem))
    for (const TPlotRecRendererPtr& renderer : *list) renderer->Clear();
}

void TRenderer::ClearZoomDependentRenderers() {
  for (const TPlotRecRendererPtr& renderer : FPlotRecRendererList)
    if (renderer->IsZoomDepenant()) renderer->Clear();
  if (FVisualizationItems == nullptr) return;
  for (TVisualizationItem* item : FVisualizationItems->List())
    if (const TRendererList* list = ItemRenderers(item))
      for (const TPlotRecRendererPtr& renderer : *list)
        if (renderer->IsZoomDepenant()) renderer->Clear();
}

std::int32_t TRenderer::GetPlotRecCount() const {
  std::int32_t count = 0;
  if (PlotData() != nullptr)
    for (int layer = 0; layer < renderer::kLayerCount; ++layer)
      count += PlotData()->GetPlotElementList(renderer::LayerAt(layer)).Count();
  if (FVisualizationItems != nullptr)
    for (TVisualizationItem* item : FVisualizationItems->List()) count += item->PlotRecCount();
  return count;
}

std::unique_ptr<TFlattener> TRenderer::CreatePlotRecsEnumerable() const {
  auto flattener = std::make_unique<TFlattener>();
  if (PlotData() != nullptr)
    for (int layer = 0; layer < renderer::kLayerCount; ++layer)
      flattener->AddEnumerable(&PlotData()->GetPlotElementList(renderer::LayerAt(layer)));
  return flattener;
}

}  // namespace qvx
