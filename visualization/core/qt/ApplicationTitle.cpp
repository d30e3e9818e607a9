/*
 * Keeps the title as a dynamic property of the application object, so it lives and ends with that
 * object.
 */
#include "visualization/core/qt/ApplicationTitle.h"

#include <QCoreApplication>
#include <QVariant>

namespace qvx {

namespace application_title {

constexpr const char* kTitleProperty = "qvxApplicationTitle";

}  // namespace application_title

void SetApplicationTitle(const QString& ATitle) {
  if (QCoreApplication* application = QCoreApplication::instance())
    application->setProperty(application_title::kTitleProperty, ATitle);
}

QString ApplicationTitle() {
  const QCoreApplication* application = QCoreApplication::instance();
  const QString title = application ? application->property(application_title::kTitleProperty).toString() : QString();
  // An unset property reads as an empty string, so an empty title also falls back to the name.
  return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

}  // namespace qvx
