// The drawing engine of one plot view, free of any graphics interface.
//
// It holds the view's display list (the ten layers of the plot data and the
// records of the view's visualization items), turns records into record
// renderers through a factory, keeps those renderers from frame to frame and
// rebuilds only what the change bits of a frame name:
//
//   renderer.Prepare({vcmSelectionChanged});  // drops the selection layer's renderers and records
//   ...the scene builder refills the selection layer...
//   renderer.Render();                        // new renderers for the new records, then the draw pass
//
// A run of records of one kind lands in one renderer: a record goes to the
// first of the last three renderers of the list that accepts it, else to a
// new one. The draw pass calls each renderer's pass for the render quality
// (picking, lower, normal, better). The OpenGL work lives in the descendant
// TOpenGLRenderer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "visualization/core/GlobalVisualizationDefinitions.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecRenderer.h"
#include "visualization/core/RendererAbstract.h"

namespace qvx {

class TColorManager;
class TOpenGLRenderSettings;
class TProgressFuncs;
class TVisualizationItem;
class TVisualizationItems;

// The records of several lists, one list after the other, without copying.
class TFlattener {
public:
  TFlattener() = default;
  explicit TFlattener(std::vector<const TPlotRecLayerList*> AEnumerables) : FEnumerables(std::move(AEnumerables)) {}
  void AddEnumerable(const TPlotRecLayerList* AEnumerable) { FEnumerables.push_back(AEnumerable); }

  class Iterator {
  public:
    Iterator(const std::vector<const TPlotRecLayerList*>* AEnumerables, std::size_t AList)
        : FEnumerables(AEnumerables), FList(AList) {
      SkipEmpty();
    }
    TPlotRec* operator*() const { return (*(*FEnumerables)[FList])[FIndex]; }
    Iterator& operator++() {
      ++FIndex;
      SkipEmpty();
      return *this;
    }
    bool operator==(const Iterator& AOther) const { return FList == AOther.FList && FIndex == AOther.FIndex; }

  private:
    void SkipEmpty() {
      while (FList < FEnumerables->size() && FIndex >= (*FEnumerables)[FList]->Count()) {
        ++FList;
        FIndex = 0;
      }
    }
    const std::vector<const TPlotRecLayerList*>* FEnumerables;
    std::size_t FList;
    int FIndex = 0;
  };

  Iterator begin() const { return Iterator(&FEnumerables, 0); }
  Iterator end() const { return Iterator(&FEnumerables, FEnumerables.size()); }

private:
  std::vector<const TPlotRecLayerList*> FEnumerables;  // not owned
};

class TRenderer : public TRenderer_Abstract {
public:
  using TRendererList = std::vector<TPlotRecRendererPtr>;

  // A renderer for a 3D view (TOpenGLRenderer) or a 2D one (TOpenGLRenderer2D).
  static std::unique_ptr<TRenderer> CreateInstance(TObject* AOwner, bool AIs3D, TColorManager* AColorManager,
                                                   TVisualizationItems* AVisualizationItems);

  // ARenderSettings becomes the renderer's own (may be null); the colour
  // manager and the items are referred to, never owned.
  TRenderer(TObject* AOwner, std::unique_ptr<TOpenGLRenderSettings> ARenderSettings, TColorManager* AColorManager,
            TVisualizationItems* AVisualizationItems);
  // Tells OnDestroyed first, then frees the item renderers and the main list.
  ~TRenderer() override;
  std::string ClassName() const override { return "TRenderer"; }

  void Prepare(TVisChangeModesSet VisChangeModesSet) override;
  void Render() override;
  std::unique_ptr<TPlotRecList> PlotRecsAt(std::int32_t X, std::int32_t Y, std::int32_t PickSize) override;
  TQvxPointRec ClientToWorld(std::int32_t X, std::int32_t Y) override { return {}; }
  void FreeRenderer(TVisualizationItem* AVisualizationItem) override;
  void SetOutputObject(TRenderOutput* Value) override { FOutputObject = Value; }

  virtual TQvxPointRec ClientToWorldNoHit(std::int32_t X, std::int32_t Y) { return {}; }
  virtual bool ClientToWorldFromPlotRec(std::int32_t X, std::int32_t Y, TPlotRec* PlotRec, TQvxPointRec& PointRec) {
    return false;
  }
  virtual void WorldToClient(const TQvxPointRec& AWorldPoint, std::int32_t& X, std::int32_t& Y) { X = Y = 0; }
  virtual void Disable() {}
  virtual void Enable() {}
  // World size of one unit of symbol size.
  virtual double GetSymbolDrawFactor() = 0;

  // The records of all layers and items.
  std::int32_t GetPlotRecCount() const;
  // The ten layers of the plot data in layer order (empty without plot data).
  std::unique_ptr<TFlattener> CreatePlotRecsEnumerable() const;
  void SetProgressFuncs(TProgressFuncs* AProgressFuncs) { FProgressFuncs = AProgressFuncs; }

  TRenderOutput* OutputObject() const { return FOutputObject; }
  TColorManager* ColorManager() const { return FColorManager; }
  TVisChangeModesSet VisChangeModesSet() const { return FVisChangeModesSet; }
  const TRendererList& PlotRecRendererList() const { return FPlotRecRendererList; }
  // The renderers of an item; null when it has none.
  const TRendererList* ItemRenderers(const TVisualizationItem* AItem) const;
  TVisualizationItems* VisualizationItems() const { return FVisualizationItems; }
  TProgressFuncs* ProgressFuncs() const { return FProgressFuncs; }

protected:
  // The draw pass: the main list, then the list of every visible item.
  virtual void DrawRenderers();
  // Runs after each drawn list.
  virtual void DrawAfterRenderers(bool AForPicking) {}
  // Appends the records under the client point to AList.
  virtual void PickPlotRecs(std::int32_t X, std::int32_t Y, std::int32_t PickSize, TPlotRecList& AList) = 0;
  virtual void ClearLayerSelection(TPlotRecLayer ALayer);
  virtual void ClearItemSelection(TVisualizationItem* AVisualizationItem);
  virtual void ClearLayerRenderers(TPlotRecLayer ALayer);
  virtual void ClearItemRenderers(TVisualizationItem* AVisualizationItem);
  virtual void ClearZoomDependentRenderers();
  // A new factory of record renderers; null gives no renderers at all.
  virtual std::unique_ptr<TPlotRecRendererFactoryAbs> CreateRendererFactory() { return nullptr; }
  virtual bool IsFirstSelectionPass() { return true; }

  // Draws one list at the quality of the render settings.
  void DrawRendererList(const TRendererList& AList, bool AFirstSelectionPass);
  // Tells OnDestroyed's handlers, once: a descendant that frees things first calls it first.
  void NotifyDestroyedOnce() noexcept;
  // Frees the item renderers, then the main list from its last renderer to its
  // first (a descendant does so while its context is current).
  void FreeRecordRenderers() noexcept;

private:
  template <class Records>
  void AssignPlotRecs(const Records& ARecords, TRendererList& AList, TPlotRecLayer ALayer);
  template <class Records>
  void AssignWith(TPlotRecRendererFactoryAbs* AFactory, const Records& ARecords, TRendererList& AList,
                  TPlotRecLayer ALayer);
  void RemoveLayerRenderers(TPlotRecLayer ALayer);
  void RebuildRenderers();

  TVisualizationItems* FVisualizationItems = nullptr;  // not owned
  std::unordered_map<const TVisualizationItem*, TRendererList> FVisualizationItemRenderers;
  TRenderOutput* FOutputObject = nullptr;    // not owned
  TColorManager* FColorManager = nullptr;    // not owned
  TProgressFuncs* FProgressFuncs = nullptr;  // not owned
  TVisChangeModesSet FVisChangeModesSet;
  TRendererList FPlotRecRendererList;
  bool FDestroyedNotified = false;
};

}  // namespace qvx
