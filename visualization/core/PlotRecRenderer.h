// What every per-record renderer is to the rest of the program: the renderer
// of a plot draws its records through many small renderers, one kind per record
// class and hardware mode, each holding the records it draws (not owning them:
// the plot data's layers do) and the layer they belong to. A factory hands out
// the renderer for a record. Also the few drawing options a view passes to its
// renderer (the plot output settings).
#pragma once

#include <memory>
#include <string>

#include "core/OwnedObject.h"
#include "runtime/Lists.h"
#include "runtime/QvxPtr.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/GlobalVisualizationDefinitions.h"

namespace qvx {

class TPlotRec;

class TBasePlotRecRenderer : public TObject {
public:
  TBasePlotRecRenderer() = default;
  TBasePlotRecRenderer(const TBasePlotRecRenderer&) = delete;
  TBasePlotRecRenderer& operator=(const TBasePlotRecRenderer&) = delete;
  std::string ClassName() const override { return "TBasePlotRecRenderer"; }

  // Releases the renderer: drops its prepared drawing and picking data through
  // the subclass's Clear and ClearSelection (which a destructor could no longer
  // reach), then frees it. The records stay with their layers. Never raises.
  void Free() noexcept;

  // Drawing at the lower quality, on screen, at the better (export) quality, and for picking.
  virtual void RenderQuick() {}
  virtual void RenderNormal() {}
  virtual void RenderExport() {}
  virtual void RenderSelect(bool FirstTime) {}
  // Drop the prepared drawing data (buffers, lists) so that it is built again.
  virtual void Clear() {}
  // Drop the prepared picking data.
  virtual void ClearSelection() {}
  // The prepared drawing depends on the zoom factor.
  virtual bool IsZoomDepenant() const { return false; }
  // This renderer can draw the record too, so it joins this one instead of a new renderer.
  virtual bool AcceptPlotRec(const TPlotRec* PlotRec) const { return false; }

  void AddPlotRec(TPlotRec* PlotRec) { FPlotRecList.Add(PlotRec); }
  // Keeps only the first ACount records (a failed assignment takes back what it added).
  void TruncatePlotRecs(int ACount) {
    if (ACount >= 0 && ACount < FPlotRecList.Count()) FPlotRecList.DeleteRange(ACount, FPlotRecList.Count() - ACount);
  }
  const TList<TPlotRec*>& PlotRecList() const { return FPlotRecList; }
  TPlotRecLayer Layer() const { return FLayer; }
  void SetLayer(TPlotRecLayer Value) { FLayer = Value; }

protected:
  // Released with Free(), never deleted directly.
  ~TBasePlotRecRenderer() override = default;

private:
  TList<TPlotRec*> FPlotRecList;
  TPlotRecLayer FLayer = TPlotRecLayer::layerMaterial;
};

// The owning holder of a record renderer (releases it with Free()).
using TPlotRecRendererPtr = QvxPtr<TBasePlotRecRenderer>;

// The renderer of records that are not drawn: it draws nothing and takes no
// further records.
class TNullPlotRecRenderer : public TBasePlotRecRenderer {
public:
  std::string ClassName() const override { return "TNullPlotRecRenderer"; }
  bool AcceptPlotRec(const TPlotRec*) const override { return false; }
};

// Hands out a new renderer that can draw a record.
class TPlotRecRendererFactoryAbs : public TObject {
public:
  std::string ClassName() const override { return "TPlotRecRendererFactoryAbs"; }
  virtual TPlotRecRendererPtr GetRenderer(const TPlotRec* PlotRec) = 0;
};

// Drawing options a view hands its renderer.
class TPlotOutputSettings : public TOwnedObject {
public:
  // Background colour entry clPlotBackground (0), text boxes clHintBoxBg (50).
  static constexpr int kDefaultBackgroundColorIndex = clPlotBackground;
  static constexpr int kDefaultTextgroundColorIndex = clHintBoxBg;

  explicit TPlotOutputSettings(TObject* AOwner = nullptr) : TOwnedObject(AOwner) {}
  std::string ClassName() const override { return "TPlotOutputSettings"; }
  // Copies all five values.
  virtual void Assign(const TPlotOutputSettings& Source);

  // The size of the smallest element; times the zoom factor, the size of labels at symbols.
  double SmallestElement() const { return FSmallestElement; }
  void SetSmallestElement(double Value) { FSmallestElement = Value; }
  bool IsCrossSecDisplayed() const { return FIsCrossSecDisplayed; }
  void SetIsCrossSecDisplayed(bool Value) { FIsCrossSecDisplayed = Value; }
  // Colour-manager entries of the background and of text boxes.
  int BackgroundColorIndex() const { return FBackgroundColorIndex; }
  void SetBackgroundColorIndex(int Value) { FBackgroundColorIndex = Value; }
  int TextgroundColorIndex() const { return FTextgroundColorIndex; }
  void SetTextgroundColorIndex(int Value) { FTextgroundColorIndex = Value; }
  bool DrawAxes() const { return FDrawAxes; }
  void SetDrawAxes(bool Value) { FDrawAxes = Value; }

private:
  double FSmallestElement = 0;
  bool FIsCrossSecDisplayed = false;
  int FBackgroundColorIndex = kDefaultBackgroundColorIndex;
  int FTextgroundColorIndex = kDefaultTextgroundColorIndex;
  bool FDrawAxes = false;
};

}  // namespace qvx
