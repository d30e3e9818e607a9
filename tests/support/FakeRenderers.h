// Stand-ins of the drawing layer for the paint-cycle tests: a renderer that
// records what the visualization core asks of it (and answers picks as told),
// record renderers that log their calls, and a factory that hands them out.
//
//   auto log = std::make_shared<test::TRendererLog>();
//   test::TFakePlotRecRendererFactory factory(log);
//   TPlotRecRendererPtr renderer = factory.GetRenderer(record);
//   renderer.reset();   // log: "GetRenderer TPlotRecLine", "Clear TPlotRecLine", "ClearSelection TPlotRecLine", "Free
//   TPlotRecLine"
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotRec.h"
#include "visualization/core/PlotRecRenderer.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/RenderOutput.h"
#include "visualization/core/RendererAbstract.h"

namespace qvx::test {

// Calls in the order they came, as "<operation> <detail>".
using TRendererLog = std::vector<std::string>;

// Logs every call with its kind (the class of the record it was made for);
// takes further records of the same class when AAcceptsSameClass.
class TLoggingPlotRecRenderer : public TBasePlotRecRenderer {
public:
  TLoggingPlotRecRenderer(std::string AKind, std::shared_ptr<TRendererLog> ALog, bool AAcceptsSameClass,
                          bool AZoomDependent)
      : FKind(std::move(AKind)),
        FLog(std::move(ALog)),
        FAcceptsSameClass(AAcceptsSameClass),
        FZoomDependent(AZoomDependent) {}
  std::string ClassName() const override { return "TLoggingPlotRecRenderer"; }

  void RenderQuick() override { Note("RenderQuick"); }
  void RenderNormal() override { Note("RenderNormal"); }
  void RenderExport() override { Note("RenderExport"); }
  void RenderSelect(bool FirstTime) override { Note(FirstTime ? "RenderSelect first" : "RenderSelect"); }
  void Clear() override { Note("Clear"); }
  void ClearSelection() override { Note("ClearSelection"); }
  bool IsZoomDepenant() const override { return FZoomDependent; }
  bool AcceptPlotRec(const TPlotRec* PlotRec) const override {
    return FAcceptsSameClass && PlotRec != nullptr && PlotRec->ClassName() == FKind;
  }
  const std::string& Kind() const { return FKind; }

protected:
  ~TLoggingPlotRecRenderer() override { Note("Free"); }

private:
  void Note(const std::string& AOperation) const { FLog->push_back(AOperation + " " + FKind); }

  std::string FKind;
  std::shared_ptr<TRendererLog> FLog;
  bool FAcceptsSameClass = true;
  bool FZoomDependent = false;
};

// Hands out a logging renderer per record, named after the record's class.
class TFakePlotRecRendererFactory : public TPlotRecRendererFactoryAbs {
public:
  explicit TFakePlotRecRendererFactory(std::shared_ptr<TRendererLog> ALog, bool AAcceptsSameClass = true,
                                       bool AZoomDependent = false)
      : FLog(std::move(ALog)), FAcceptsSameClass(AAcceptsSameClass), FZoomDependent(AZoomDependent) {}
  TPlotRecRendererPtr GetRenderer(const TPlotRec* PlotRec) override {
    const std::string kind = PlotRec == nullptr ? "nil" : PlotRec->ClassName();
    FLog->push_back("GetRenderer " + kind);
    ++FMade;
    return TPlotRecRendererPtr(new TLoggingPlotRecRenderer(kind, FLog, FAcceptsSameClass, FZoomDependent));
  }
  const TRendererLog& Log() const { return *FLog; }
  // How many renderers the factory has handed out.
  int Made() const { return FMade; }

private:
  std::shared_ptr<TRendererLog> FLog;
  bool FAcceptsSameClass = true;
  bool FZoomDependent = false;
  int FMade = 0;
};

// What the recording renderers drew into pictures (bitmap outputs), and the
// picture they paint: every pixel PaintColor, or what Painter draws.
struct TPictureRenderings {
  struct TRendering {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    TRenderQuality Quality = TRenderQuality::rqNormal;
    std::int32_t FontResolution = 0;
    double FontScale = 0;
    int BackgroundColorIndex = 0;
    std::int32_t DrawingWidth = 0;
    std::int32_t DrawingHeight = 0;
    const TPlotData* PlotData = nullptr;
    const TPlotWorld* PlotWorld = nullptr;
  };
  std::vector<TRendering> Renderings;
  TColor PaintColor = 0x0000FF;
  std::function<void(TRenderBitmap&)> Painter;
};

// A renderer that records the calls of the paint cycle and picking, and
// answers PlotRecsAt and ClientToWorld with what the test set. Rendered into a
// bitmap with picture renderings given, it paints the bitmap and notes what it drew with.
class TRecordingRenderer : public TRenderer_Abstract {
public:
  explicit TRecordingRenderer(TObject* AOwner = nullptr, bool AIs3D = true,
                              std::shared_ptr<TPictureRenderings> APictures = nullptr)
      : TRenderer_Abstract(AOwner), FIs3D(AIs3D), FPictures(std::move(APictures)) {}
  std::string ClassName() const override { return "TRecordingRenderer"; }

  // "Prepare" and the set's bits as a number (vcmAllChanged 1 … vcmZoomChanged 32).
  void Prepare(TVisChangeModesSet AChanges) override { FCalls.push_back("Prepare " + std::to_string(AChanges.Raw())); }
  void Render() override {
    FCalls.push_back("Render");
    auto* bitmap = dynamic_cast<TRenderBitmap*>(FOutput);
    if (!bitmap || !FPictures) return;
    TPictureRenderings::TRendering rendering;
    rendering.Width = bitmap->Width();
    rendering.Height = bitmap->Height();
    if (const TOpenGLRenderSettings* settings = RenderSettings()) {
      rendering.Quality = settings->Quality();
      rendering.FontResolution = settings->FontResolution();
      rendering.FontScale = settings->FontScale();
    }
    if (PlotOutputSettings()) rendering.BackgroundColorIndex = PlotOutputSettings()->BackgroundColorIndex();
    if (PlotWorld()) {
      rendering.DrawingWidth = PlotWorld()->DrawingWidth();
      rendering.DrawingHeight = PlotWorld()->DrawingHeight();
    }
    rendering.PlotData = PlotData();
    rendering.PlotWorld = PlotWorld();
    FPictures->Renderings.push_back(rendering);
    if (FPictures->Painter) {
      FPictures->Painter(*bitmap);
      return;
    }
    const TColor c = FPictures->PaintColor;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(bitmap->Width()) * 4);
    for (std::size_t x = 0; x < row.size(); x += 4) {
      row[x] = static_cast<std::uint8_t>(c >> 16);
      row[x + 1] = static_cast<std::uint8_t>(c >> 8);
      row[x + 2] = static_cast<std::uint8_t>(c);
      row[x + 3] = 0xFF;
    }
    for (std::int32_t y = 0; y < bitmap->Height(); ++y) bitmap->WriteBGRARow(y, row.data(), bitmap->Width());
  }
  std::unique_ptr<TPlotRecList> PlotRecsAt(std::int32_t X, std::int32_t Y, std::int32_t PickSize) override {
    FCalls.push_back("PlotRecsAt " + std::to_string(X) + " " + std::to_string(Y) + " " + std::to_string(PickSize));
    auto list = std::make_unique<TPlotRecList>();
    for (TPlotRec* record : FPicked) list->Add(record);
    return list;
  }
  TQvxPointRec ClientToWorld(std::int32_t X, std::int32_t Y) override {
    FCalls.push_back("ClientToWorld " + std::to_string(X) + " " + std::to_string(Y));
    return FWorldPoint;
  }
  void FreeRenderer(TVisualizationItem*) override { FCalls.push_back("FreeRenderer"); }
  void SetOutputObject(TRenderOutput* AOutput) override {
    FCalls.push_back(AOutput == nullptr ? "SetOutputObject nil" : "SetOutputObject");
    FOutput = AOutput;
  }
  // "SetMPMParameters <result index> <kind> <tensor mode> <colours> <scale factor>".
  void SetMPMParameters(std::int32_t AResultIndex, std::int32_t APlotKind, std::int32_t ATensorMode,
                        const TColorMap& AColorMap, double, double, double AScaleFactor) override {
    FCalls.push_back("SetMPMParameters " + std::to_string(AResultIndex) + " " + std::to_string(APlotKind) + " " +
                     std::to_string(ATensorMode) + " " + std::to_string(AColorMap.size()) + " " +
                     std::to_string(AScaleFactor));
  }
  // "SetVisibleClusters" and the cluster IDs.
  void SetVisibleClustersForMPMRenderer(const std::vector<std::int32_t>& AClusters) override {
    std::string text = "SetVisibleClusters";
    for (std::int32_t cluster : AClusters) text += " " + std::to_string(cluster);
    FCalls.push_back(text);
  }

  bool Is3D() const { return FIs3D; }
  const std::vector<std::string>& Calls() const { return FCalls; }
  void ClearCalls() { FCalls.clear(); }
  // What the picks answer.
  void SetPicked(std::vector<TPlotRec*> ARecords) { FPicked = std::move(ARecords); }
  void SetWorldPoint(const TQvxPointRec& APoint) { FWorldPoint = APoint; }

private:
  bool FIs3D = true;
  std::shared_ptr<TPictureRenderings> FPictures;
  TRenderOutput* FOutput = nullptr;
  std::vector<std::string> FCalls;
  std::vector<TPlotRec*> FPicked;
  TQvxPointRec FWorldPoint;
};

// Registers the recording renderer under a class name for the guard's life;
// the renderers it makes paint pictures and note them in Pictures().
class ScopedRecordingRendererClass {
public:
  explicit ScopedRecordingRendererClass(std::string AName = "TOpenGLRenderer") : FName(std::move(AName)) {
    RegisterRendererClass(FName,
                          [pictures = FPictures](TObject* AOwner, bool AIs3D, TColorManager*, TVisualizationItems*) {
                            return std::make_unique<TRecordingRenderer>(AOwner, AIs3D, pictures);
                          });
  }
  TPictureRenderings& Pictures() const { return *FPictures; }
  ~ScopedRecordingRendererClass() { UnregisterRendererClass(FName); }
  ScopedRecordingRendererClass(const ScopedRecordingRendererClass&) = delete;
  ScopedRecordingRendererClass& operator=(const ScopedRecordingRendererClass&) = delete;

private:
  std::shared_ptr<TPictureRenderings> FPictures = std::make_shared<TPictureRenderings>();
  std::string FName;
};

}  // namespace qvx::test
