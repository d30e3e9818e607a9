// TPlot: the drawing surface of every plot view, an OpenGL widget that the
// view's renderer draws into (it is the renderer's context host). It draws
// nothing itself and owns nothing: it refers to the view's render data and
// manipulator list, turns the mouse into calls on the active manipulator,
// keeps the camera's drawing size equal to its own size in device pixels,
// repaints at once after a mouse event when the visualization asks for it,
// and leaves the drawing to its OnPaint handler (the view's DrawPlot).
//
// Without a renderer (before SetRenderData, or after the renderer announced
// its destruction) every event and paint is ignored. The right button is not
// routed; the middle button is routed and not handed on to the OnMouse
// handlers. The shift state is read from the keyboard when the event is
// handled: {ssShift, ssAlt, ssCtrl} only.
#pragma once

#include <QOpenGLWidget>

#include <cstdint>
#include <functional>
#include <memory>

#include "core/ClassesTypes.h"
#include "core/MulticastEvent.h"
#include "platform/gl/GLContextHost.h"
#include "visualization/core/Manipulators.h"
#include "visualization/core/RenderOutput.h"

namespace qvx {

class TColorManager;
class TPlotData;
class TPlotOutputSettings;
class TPlotWorld;
class TRenderer_Abstract;
class TSelectionManager;
class TVisualizationBase;

// The keys held now, as manipulators take them.
TShiftState KeyboardShiftState();
// Where the keys are read (the keyboard through Qt by default; tests hold keys of their own). Returns the
// previous query; an empty one restores the keyboard.
using TKeyboardModifiersQuery = std::function<Qt::KeyboardModifiers()>;
TKeyboardModifiersQuery SetKeyboardModifiersQuery(TKeyboardModifiersQuery AQuery);

class TPlot : public QOpenGLWidget, public IGLContextHost {
public:
  using TPlotEvent = std::function<void(TPlot& ASender)>;
  using TPlotMouseEvent =
      std::function<void(TPlot& ASender, TManMouseButton AButton, TShiftState AShift, std::int32_t X, std::int32_t Y)>;

  TPlot(QWidget* AOwner, TSelectionManager* ASelectionManager, TColorManager* AColorManager,
        TVisualizationBase* AVisualization);
  ~TPlot() override;

  // The view's render data; the camera takes the plot's size at once.
  void SetRenderData(TRenderer_Abstract* ARenderer, TPlotData* APlotData, TPlotWorld* APlotWorld,
                     TPlotOutputSettings* APlotOutputSettings);
  void SetManipulatorList(TManipulatorList* AManipulatorList);
  bool HasRenderer() const { return FRenderer != nullptr; }
  TRenderer_Abstract* Renderer() const { return FRenderer; }
  TManipulatorUserIO* ActiveManipulator() const { return FActiveManipulator; }
  // The wheel, forwarded by the view when the mouse is over the plot (the delta as the view passes it).
  void ZoomMouseWheel(std::int32_t AWheelDelta);
  // Repaints at once when the visualization asks for it.
  void RepaintIfInvalidated();
  // The drawing size in device pixels.
  std::int32_t DrawingWidth() const;
  std::int32_t DrawingHeight() const;

  // The project's active view when asked (the focus rule of a left click); empty: none.
  std::function<const void*()> ActiveProjectView;

  TPlotEvent OnPaint;
  TPlotMouseEvent OnMouseDown;
  TPlotMouseEvent OnMouseMove;
  TPlotMouseEvent OnMouseUp;
  TPlotMouseEvent OnDblClick;

  // --- the renderer's context host --------------------------------------------------------------
  void MakeCurrent() override { makeCurrent(); }
  void Release() override { doneCurrent(); }
  bool IsCurrent() const override;
  std::uint32_t DefaultFramebuffer() const override { return defaultFramebufferObject(); }
  std::int32_t Width() const override { return DrawingWidth(); }
  std::int32_t Height() const override { return DrawingHeight(); }
  void Present() override {}
  TGLProc GetProcAddress(const char* AName) const override;

protected:
  void paintGL() override;
  void resizeEvent(QResizeEvent* AEvent) override;
  void hideEvent(QHideEvent* AEvent) override;
  void showEvent(QShowEvent* AEvent) override;
  void mousePressEvent(QMouseEvent* AEvent) override;
  void mouseReleaseEvent(QMouseEvent* AEvent) override;
  void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
  void mouseMoveEvent(QMouseEvent* AEvent) override;

private:
  void AdoptDrawingSize() const;
  // Forgets the renderer; one that drew here gives up this widget as its output first.
  void DetachRenderer();
  void RefreshActiveManipulator();
  // The event's position in device pixels.
  TManPoint DevicePosition(const QMouseEvent& AEvent) const;

  TSelectionManager* FSelectionManager = nullptr;
  TColorManager* FColorManager = nullptr;
  TPlotData* FPlotData = nullptr;
  TPlotWorld* FPlotWorld = nullptr;
  TPlotOutputSettings* FPlotOutputSettings = nullptr;
  TRenderer_Abstract* FRenderer = nullptr;
  TMulticastEventNoArgs::TAnonymousHandlerProc FRendererGone;
  bool FRendererDrawsHere = false;
  TVisualizationBase* FVisualization = nullptr;
  TManipulatorList* FManipulatorList = nullptr;
  TManipulatorUserIO* FActiveManipulator = nullptr;
  std::unique_ptr<TRenderWindow> FRenderWindow;
  // Hidden since it was last shown: its frame buffer is renewed once it shows again.
  bool FShownAgain = false;
};

}  // namespace qvx
