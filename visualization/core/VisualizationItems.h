// Three small pieces of the paint cycle:
// - TVisualizationItem: an extra object drawn with a scene besides its plot data
//   (a centre line with its forces, a sample point ...). It builds and owns its
//   own plot records and rebuilds them only after it has been invalidated.
// - TColorPlotRecRefList: maps picking colours to plot records. Each pickable
//   sub-item is drawn in its own flat colour, counting up from 0x800001, so the
//   colour of a pixel leads back to the record.
// - TProgressFuncs: forwards start, update and end of a long drawing operation to
//   the view's callbacks, but only once the operation has lasted more than half a
//   second; meanwhile the cursor shows the hourglass.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/CanvasRestorer.h"
#include "core/MulticastEvent.h"
#include "runtime/Lists.h"
#include "runtime/Object.h"
#include "visualization/core/PlotRec.h"

namespace qvx {

class T3DElemSide;
class TColorManager;
class TDisplayManager;

class TVisualizationItem : public TObject {
public:
  // Registers the item as a publisher and starts invalidated (nothing built yet).
  TVisualizationItem(TDisplayManager* ADisplayManager, TColorManager* AColorManager);
  ~TVisualizationItem() override;
  TVisualizationItem(const TVisualizationItem&) = delete;
  TVisualizationItem& operator=(const TVisualizationItem&) = delete;

  std::string ClassName() const override { return "TVisualizationItem"; }

  bool IsChanged() const { return FIsChanged; }
  virtual bool IsVisible() const { return FIsVisible; }
  void SetIsVisible(bool AValue) { FIsVisible = AValue; }
  TMulticastEventNoArgs& OnInvalidated() { return *FOnInvalidated; }

  // Marks the records stale and tells the subscribers.
  void Invalidate();
  // Rebuilds the records when they are stale; otherwise nothing.
  void VisualizeData();
  void ClearPlotRecs() { FPlotRecs.Clear(); }

  const TObjectList<TPlotRec>& PlotRecs() const { return FPlotRecs; }
  int PlotRecCount() const { return FPlotRecs.Count(); }

  // The element-side link of AKey, created on the first request and kept for the
  // item's life, so records can refer to it.
  T3DElemSide* GetElementSide(const void* AKey);

protected:
  virtual void BuildPlotRecs() = 0;

  TDisplayManager* DisplayManager() const { return FDisplayManager; }
  TColorManager* ColorManager() const { return FColorManager; }
  TObjectList<TPlotRec>& PlotRecList() { return FPlotRecs; }

private:
  bool FIsChanged = false;
  bool FIsVisible = true;
  std::unique_ptr<TMulticastEventNoArgs> FOnInvalidated;
  TDisplayManager* FDisplayManager;
  TColorManager* FColorManager;
  TObjectList<TPlotRec> FPlotRecs;
  std::unordered_map<const void*, std::unique_ptr<T3DElemSide>> FElementSides;
};

// The extra items of a view, owned; the renderer is made with a reference to them.
class TVisualizationItems : public TObjectList<TVisualizationItem> {};

class TColorPlotRecRef : public TObject {
public:
  TColorPlotRecRef(TPlotRec* APlotRec, TColor AColor, int AOffset)
      : FPlotRec(APlotRec), FColor(AColor), FOffset(AOffset) {}
  std::string ClassName() const override { return "TColorPlotRecRef"; }
  TPlotRec* PlotRec() const { return FPlotRec; }
  TColor Color() const { return FColor; }
  int Offset() const { return FOffset; }

private:
  TPlotRec* FPlotRec;  // not owned
  TColor FColor;
  int FOffset;
};

class TColorPlotRecRefList : public TObject {
public:
  // The first picking colour; colours below it are never handed out.
  static constexpr TColor FirstPickColor = 0x800001;

  std::string ClassName() const override { return "TColorPlotRecRefList"; }

  // Files one reference per sub-item of APlotRec; CurrentColor becomes the colour
  // of its first sub-item.
  void Add(TPlotRec* APlotRec);
  // The picking colour of sub-item AIndex of the record added last.
  TColor SetSubItem(int AIndex) const { return FCurrentColor + AIndex; }
  // The record (or sub-item record) drawn in AColor; null for a colour never handed out.
  TPlotRec* FindByColor(TColor AColor);
  void Clear();
  bool IsEmpty() const { return FPlotRecs.Count() == 0; }
  int Count() const { return FPlotRecs.Count(); }
  const TColorPlotRecRef& Item(int AIndex) const { return *FPlotRecs[AIndex]; }

  TColor CurrentColor() const { return FCurrentColor; }
  void SetCurrentColor(TColor AValue) { FCurrentColor = AValue; }

private:
  TObjectList<TColorPlotRecRef> FPlotRecs;
  TColor FCurrentColor = FirstPickColor;
};

// The cursor shapes a drawing operation switches between.
enum class TCursorShape { Default, HourGlass };

class TProgressFuncs : public TObject {
public:
  using TStartProgressFunc = std::function<void(int AMax, const std::string& ADescription)>;
  using TUpdateProgressFunc = std::function<void(int AProgress)>;
  using TEndProgressFunc = std::function<void()>;
  // Shows AShape and answers the shape shown before (installed by the GUI).
  using TCursorFunc = std::function<TCursorShape(TCursorShape AShape)>;
  using TClock = std::function<std::chrono::steady_clock::time_point()>;

  // How long an operation runs before the callbacks hear of it.
  static constexpr std::chrono::milliseconds StartDelay{500};

  // Any callback may be empty; AClock defaults to the steady clock.
  TProgressFuncs(TStartProgressFunc AStart, TUpdateProgressFunc AUpdate, TEndProgressFunc AEnd,
                 TCursorFunc ACursor = {}, TClock AClock = {});

  std::string ClassName() const override { return "TProgressFuncs"; }

  void StartProgress(int AMax, const std::string& ADescription);
  void SetMax(int AMax);
  void SetDescription(const std::string& ADescription);
  void UpdateProgress(int AProgress);
  void EndProgress();

  bool ProgressStarted() const { return FProgressStarted; }

private:
  void checkDelayedStart();
  void tellStart();

  std::string FDescription;
  int FMaxProgress = 0;
  TStartProgressFunc FOnStartProgress;
  TUpdateProgressFunc FOnUpdateProgress;
  TEndProgressFunc FOnEndProgress;
  TCursorFunc FCursor;
  TClock FClock;
  bool FDelayStart = false;
  bool FProgressStarted = false;
  std::chrono::steady_clock::time_point FStartTime{};
  TCursorShape FBackupCursor = TCursorShape::Default;
};

}  // namespace qvx
