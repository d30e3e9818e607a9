/*
 * Registers a font file with Qt on construction and unregisters it on destruction, using an id
 * that stays negative when nothing was added.
 */
#include "ui/shell/qt/FontLoader.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace qvx {

TFontLoader::TFontLoader(std::string AFileName) : FFileName(std::move(AFileName)) {
  FFontId = QFontDatabase::addApplicationFont(QString::fromStdString(FFileName));
  FIsFontLoaded = FFontId >= 0 && !QFontDatabase::applicationFontFamilies(FFontId).isEmpty();
}

TFontLoader::~TFontLoader() {
  if (FFontId >= 0) QFontDatabase::removeApplicationFont(FFontId);
}

}  // namespace qvx
