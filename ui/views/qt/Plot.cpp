#include "ui/views/qt/Plot.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPointer>
#include <QResizeEvent>
#include <QHideEvent>
#include <QShowEvent>
#include <QTimer>
#include <QSurfaceFormat>

#include <QtGlobal>

#include <cmath>
#include <exception>

#include "runtime/Exceptions.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/RendererAbstract.h"
#include "visualization/core/VisualizationBase.h"
#include "visualization/rendering/FBORenderingHelper.h"

namespace qvx {

namespace plot {

TKeyboardModifiersQuery& Query() {
  static TKeyboardModifiersQuery query;
  return query;
}

}  // namespace plot

TKeyboardModifiersQuery SetKeyboardModifiersQuery(TKeyboardModifiersQuery AQuery) {
  std::swap(plot::Query(), AQuery);
  return AQuery;
}

TShiftState KeyboardShiftState() {
  const Qt::KeyboardModifiers keys = plot::Query() ? plot::Query()() : QGuiApplication::queryKeyboardModifiers();
  TShiftState shift;
  if (keys.testFlag(Qt::ShiftModifier)) shift.Include(TShiftStateItem::ssShift);
  if (keys.testFlag(Qt::AltModifier)) shift.Include(TShiftStateItem::ssAlt);
  if (keys.testFlag(Qt::ControlModifier)) shift.Include(TShiftStateItem::ssCtrl);
  return shift;
}

TPlot::TPlot(QWidget* AOwner, TSelectionManager* ASelectionManager, TColorManager* AColorManager,
             TVisualizationBase* AVisualization)
    : QOpenGLWidget(AOwner),
      FSelectionManager(ASelectionManager),
      FColorManager(AColorManager),
      FVisualization(AVisualization),
      FRenderWindow(std::make_unique<TRenderWindow>(*this)) {
  // Every move reaches the manipulator, with or without a button held; the renderer draws every pixel.
  setMouseTracking(true);
  // The focus comes from the left-click rule below, never from Qt's own click focus.
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
}

TPlot::~TPlot() {
  DetachRenderer();
  FColorManager = nullptr;
  FSelectionManager = nullptr;
}

bool TPlot::IsCurrent() const { return context() && QOpenGLContext::currentContext() == context(); }

TGLProc TPlot::GetProcAddress(const char* AName) const {
  QOpenGLContext* current = context();
  return current ? reinterpret_cast<TGLProc>(current->getProcAddress(AName)) : nullptr;
}

std::int32_t TPlot::DrawingWidth() const {
  return static_cast<std::int32_t>(std::lround(width() * devicePixelRatioF()));
}

std::int32_t TPlot::DrawingHeight() const {
  return static_cast<std::int32_t>(std::lround(height() * devicePixelRatioF()));
}

void TPlot::AdoptDrawingSize() const {
  if (!FPlotWorld) return;
  FPlotWorld->SetDrawingWidth(DrawingWidth());
  FPlotWorld->SetDrawingHeight(DrawingHeight());
}

void TPlot::DetachRenderer() {
  if (!FRenderer) return;
  // A renderer drawing here lets go of this widget while its context still
  // exists: its frame buffers and GL objects live there.
  if (FRendererDrawsHere) {
    try {
      FRenderer->SetOutputObject(nullptr);
    } catch (const std::exception& error) {
      qWarning("The plot's renderer could not let go of it: %s", error.what());
    }
  }
  FRendererDrawsHere = false;
  if (FRendererGone) FRenderer->OnDestroyed().RemoveHandler(FRendererGone);
  FRendererGone = nullptr;
  FRenderer = nullptr;
}

void TPlot::SetRenderData(TRenderer_Abstract* ARenderer, TPlotData* APlotData, TPlotWorld* APlotWorld,
                          TPlotOutputSettings* APlotOutputSettings) {
  if (ARenderer != FRenderer) DetachRenderer();
  else if (FRenderer && FRendererGone) FRenderer->OnDestroyed().RemoveHandler(FRendererGone);
  FRenderer = ARenderer;
  FPlotData = APlotData;
  FPlotWorld = APlotWorld;
  FPlotOutputSettings = APlotOutputSettings;
  FRendererGone = nullptr;
  if (FRenderer) {
    QPointer<TPlot> self(this);
    FRendererGone = TMulticastEventNoArgs::MakeAnonymousHandler([self] {
      if (!self) return;
      self->FRenderer = nullptr;
      self->FRendererDrawsHere = false;
    });
    FRenderer->OnDestroyed().AddHandler(FRendererGone);
    // The widget's context is made when it is first shown: the fixed-function
    // profile the renderer draws with, multisampled as its settings ask.
    if (!context()) {
      QSurfaceFormat surface = format();
      surface.setRenderableType(QSurfaceFormat::OpenGL);
      surface.setProfile(QSurfaceFormat::CompatibilityProfile);
      surface.setDepthBufferSize(24);
      if (const TOpenGLRenderSettings* settings = FRenderer->RenderSettings())
        surface.setSamples(TFBORenderingHelper::Samples(settings->AAMode()));
      setFormat(surface);
    }
  }
  if (FPlotWorld) {
    AdoptDrawingSize();
    FPlotWorld->SetChanged(true);
  }
}

void TPlot::SetManipulatorList(TManipulatorList* AManipulatorList) {
  FManipulatorList = AManipulatorList;
  if (FManipulatorList) {
    // The list may outlive the plot: the handler holds the plot weakly.
    QPointer<TPlot> self(this);
    FManipulatorList->AddNotifyChangeHandler(this, [self](TObject*) {
      if (self) self->RefreshActiveManipulator();
    });
  }
  RefreshActiveManipulator();
}

void TPlot::RefreshActiveManipulator() {
  FActiveManipulator = nullptr;
  if (!FManipulatorList || !FManipulatorList->ActiveManipulator()) return;
  FActiveManipulator = dynamic_cast<TManipulatorUserIO*>(FManipulatorList->ActiveManipulator());
  if (!FActiveManipulator) throw EInvalidCast("Invalid class typecast");
}

void TPlot::ZoomMouseWheel(std::int32_t AWheelDelta) {
  if (!HasRenderer()) return;
  if (FActiveManipulator) FActiveManipulator->MouseWheel(AWheelDelta);
  RepaintIfInvalidated();
}

void TPlot::RepaintIfInvalidated() {
  if (!FVisualization || !FVisualization->Invalidated()) return;
  repaint();
  // Qt may put the paint off (the window's last frame still being composed on a busy display): the frame is then
  // drawn into the widget's frame buffer now and reaches the screen with the next composition.
  if (FVisualization->Invalidated() && isVisible() && isValid()) {
    makeCurrent();
    paintGL();
    doneCurrent();
    update();
  }
}

TManPoint TPlot::DevicePosition(const QMouseEvent& AEvent) const {
  const QPointF p = AEvent.position() * devicePixelRatioF();
  return {static_cast<std::int32_t>(std::floor(p.x())), static_cast<std::int32_t>(std::floor(p.y()))};
}

void TPlot::paintGL() {
  if (!HasRenderer()) return;
  AdoptDrawingSize();
  // A failed frame leaves the plot as it is; nothing may leave Qt's paint event.
  try {
    FRenderer->SetOutputObject(FRenderWindow.get());
    FRendererDrawsHere = true;
    if (OnPaint) OnPaint(*this);
  } catch (const std::exception& error) {
    qWarning("The plot could not be drawn: %s", error.what());
  }
}

void TPlot::resizeEvent(QResizeEvent* AEvent) {
  // The widget's own frame buffer follows its size always; the camera only with render data.
  QOpenGLWidget::resizeEvent(AEvent);
  if (!HasRenderer()) return;
  if (FPlotOutputSettings) AdoptDrawingSize();
  if (FPlotWorld) FPlotWorld->SetChanged(true);
  update();
}

void TPlot::hideEvent(QHideEvent* AEvent) {
  QOpenGLWidget::hideEvent(AEvent);
  FShownAgain = true;
}

void TPlot::showEvent(QShowEvent* AEvent) {
  QOpenGLWidget::showEvent(AEvent);
  if (!FShownAgain) return;
  FShownAgain = false;
  // A plot hidden and shown again (a tab behind another made the active one, maximised on the way) may have
  // had its frame buffer made anew at the size it had before: the window then keeps showing the old buffer, as
  // black, though the plot draws into the new one. A buffer made at another size and then at its own size is
  // the one the window shows.
  QPointer<TPlot> self(this);
  QTimer::singleShot(0, this, [self] {
    if (!self || !self->isVisible() || self->size().isEmpty()) return;
    const QSize own = self->size();
    self->resize(own.width() + 1, own.height());
    self->resize(own);
    self->update();
  });
}

void TPlot::mouseMoveEvent(QMouseEvent* AEvent) {
  if (!HasRenderer()) return;
  const TManPoint p = DevicePosition(*AEvent);
  if (FActiveManipulator) FActiveManipulator->MouseMove(p.X, p.Y);
  if (OnMouseMove) OnMouseMove(*this, TManMouseButton::mmbNone, KeyboardShiftState(), p.X, p.Y);
  RepaintIfInvalidated();
}

void TPlot::mousePressEvent(QMouseEvent* AEvent) {
  if (!HasRenderer()) return;
  const TManPoint p = DevicePosition(*AEvent);
  if (AEvent->button() == Qt::LeftButton) {
    const void* activeView = ActiveProjectView ? ActiveProjectView() : nullptr;
    const TShiftState shift = KeyboardShiftState();
    if (FActiveManipulator) FActiveManipulator->MouseDown(TManMouseButton::mmbLeft, shift, p.X, p.Y);
    if (OnMouseDown) OnMouseDown(*this, TManMouseButton::mmbLeft, shift, p.X, p.Y);
    RepaintIfInvalidated();
    // A click that made another view active leaves the focus there.
    if ((ActiveProjectView ? ActiveProjectView() : nullptr) == activeView) setFocus(Qt::MouseFocusReason);
  } else if (AEvent->button() == Qt::MiddleButton) {
    if (FActiveManipulator) FActiveManipulator->MouseDown(TManMouseButton::mmbMiddle, KeyboardShiftState(), p.X, p.Y);
    RepaintIfInvalidated();
  } else {
    QOpenGLWidget::mousePressEvent(AEvent);
  }
}

void TPlot::mouseReleaseEvent(QMouseEvent* AEvent) {
  if (!HasRenderer()) return;
  const TManPoint p = DevicePosition(*AEvent);
  if (AEvent->button() == Qt::LeftButton) {
    if (FActiveManipulator) FActiveManipulator->MouseUp(p.X, p.Y);
    if (OnMouseUp) OnMouseUp(*this, TManMouseButton::mmbLeft, KeyboardShiftState(), p.X, p.Y);
    RepaintIfInvalidated();
  } else if (AEvent->button() == Qt::MiddleButton) {
    if (FActiveManipulator) FActiveManipulator->MouseUp(p.X, p.Y);
    RepaintIfInvalidated();
  } else {
    QOpenGLWidget::mouseReleaseEvent(AEvent);
  }
}

void TPlot::mouseDoubleClickEvent(QMouseEvent* AEvent) {
  if (!HasRenderer()) return;
  const TManPoint p = DevicePosition(*AEvent);
  if (AEvent->button() == Qt::LeftButton) {
    const TShiftState shift = KeyboardShiftState();
    if (OnDblClick) OnDblClick(*this, TManMouseButton::mmbLeft, shift, p.X, p.Y);
    if (FActiveManipulator) FActiveManipulator->MouseDoubleClick(TManMouseButton::mmbLeft, shift, p.X, p.Y);
    RepaintIfInvalidated();
  } else if (AEvent->button() == Qt::MiddleButton) {
    if (FActiveManipulator)
      FActiveManipulator->MouseDoubleClick(TManMouseButton::mmbMiddle, KeyboardShiftState(), p.X, p.Y);
    RepaintIfInvalidated();
  } else {
    QOpenGLWidget::mouseDoubleClickEvent(AEvent);
  }
}

}  // namespace qvx
