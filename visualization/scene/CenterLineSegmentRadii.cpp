#include "visualization/scene/CenterLineSegmentRadii.h"

#include "visualization/core/VisualizationBase.h"

namespace qvx {

void TVisualizationItemCenterLineSegmentRadii::SetIsHighlighted(bool AValue) {
  if (AValue == FIsHighlighted) return;
  FIsHighlighted = AValue;
  Invalidate();
}

void RemoveCenterLineSegmentRadiiItems(TVisualizationBase& AScene) {
  TVisualizationItems& items = AScene.VisualizationItems();
  for (int i = items.Count() - 1; i >= 0; --i)
    if (dynamic_cast<TVisualizationItemCenterLineSegmentRadii*>(items[i]) != nullptr)
      AScene.RemoveVisualizationItem(items[i]);
}

TVisualizationItemCenterLineSegmentRadii* AddCenterLineSegmentRadiiItem(
    TVisualizationBase& AScene, std::unique_ptr<TVisualizationItemCenterLineSegmentRadii> AItem) {
  if (!AItem) return nullptr;
  auto* item = static_cast<TVisualizationItemCenterLineSegmentRadii*>(AScene.AddVisualizationItem(std::move(AItem)));
  // The scene owns the item, so the handler never outlives the scene it calls.
  TVisualizationBase* scene = &AScene;
  item->OnInvalidated().AddHandler(TMulticastEventNoArgs::MakeAnonymousHandler([scene] { scene->Invalidate({}); }));
  AScene.Invalidate({});
  return item;
}

void ForEachCenterLineSegmentRadiiItem(TVisualizationBase& AScene,
                                       const std::function<void(TVisualizationItemCenterLineSegmentRadii&)>& AProc) {
  // By index over the live list: a visit that removes items cannot leave the walk on a freed one.
  TVisualizationItems& items = AScene.VisualizationItems();
  for (int i = 0; i < items.Count(); ++i)
    if (auto* item = dynamic_cast<TVisualizationItemCenterLineSegmentRadii*>(items[i])) AProc(*item);
}

}  // namespace qvx
