/*
 * Splits a caption into readable action text and, where that differs from the caption, the
 * original markup kept in dynamic properties, from which the caption is read back.
 */
#include "visualization/core/qt/MenuItemCaption.h"

#include <QAction>
#include <QVariant>

#include "visualization/core/StringDrawingUtil.h"

namespace qvx {

void SetMenuItemCaption(QAction& AAction, const std::string& ACaption) {
  const std::string readable = FormattedTextToReadableText(ACaption);
  AAction.setText(QString::fromStdString(readable));
  const bool markup = readable != ACaption;
  // An invalid QVariant removes the property, so no markup from an earlier caption survives a
  // plain one.
  AAction.setProperty(kMenuMarkupCaptionProperty, markup ? QVariant(QString::fromStdString(ACaption)) : QVariant());
  AAction.setProperty(kMenuFormattedTextProperty, markup ? QVariant(true) : QVariant());
}

QString MenuItemCaption(const QAction& AAction) {
  const QVariant caption = AAction.property(kMenuMarkupCaptionProperty);
  return caption.isValid() ? caption.toString() : AAction.text();
}

}  // namespace qvx
