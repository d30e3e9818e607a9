/*
 * Gathers the stored render settings, the system facts, Qt's screens and the OpenGL capabilities
 * into one input, builds the report text from it and puts that on the clipboard. The menu command
 * takes the same path, drops the returned text and then tells the user.
 */
#include "ui/views/qt/GraphicsCardReportQt.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScreen>

#include "ui/views/GraphicsCardReport.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/OpenGLSupport.h"
#include "visualization/core/qt/ApplicationTitle.h"
#include "ui/views/qt/ModalDialogs.h"

namespace qvx {

std::string CopyGraphicsCardReport() {
  // A fresh settings object reads the stored settings.
  const TOpenGLRenderSettings settings;
  const TOpenGLSupport& support = GetOpenGLSupport();
  TSystemFacts facts;
  ReadSystemFacts(facts);
  // The size is in device-independent pixels, so the ratio goes with it: 1920 by 1080 at ratio 2
  // means about 3840 by 2160 physical pixels.
  for (const QScreen* screen : QGuiApplication::screens())
    facts.Screens.push_back({screen->name().toStdString(), screen->size().width(), screen->size().height(),
                             screen->depth(), screen->devicePixelRatio()});
  // Screens and OpenGL facts must be in place before SystemReportLines reads the facts below.
  facts.GL = support.Facts();
  TGraphicsReportInput input;
  input.AAModeName = AAModeName(settings.AAMode());
  input.HardwareMode = settings.HardwareMode();
  input.SupportList = support.GetOpenGlSupportList();
  input.SystemReport = SystemReportLines(facts);
  const std::string report = BuildGraphicsCardReport(input);
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(QString::fromStdString(report));
  return report;
}

void RunGraphicsCardInformation(QWidget* AOwner, const std::function<void(const std::string&)>& AShowMessage) {
  CopyGraphicsCardReport();
  const std::string message = GraphicsReportCopiedMessage();
  if (AShowMessage) AShowMessage(message);
  else ModalMessage(TModalMessageKind::Information, AOwner, ApplicationTitle(), QString::fromStdString(message));
}

}  // namespace qvx
