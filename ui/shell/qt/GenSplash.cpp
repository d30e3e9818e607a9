#include "ui/shell/qt/GenSplash.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

#include "platform/os/ProcessInfo.h"
#include "ui/shell/ProductWindows.h"

namespace qvx {

QPixmap ShellPicture(const QString& AResource, QSize ASize) {
  QSvgRenderer renderer(AResource);
  if (!renderer.isValid()) return {};
  if (ASize.isEmpty()) ASize = renderer.defaultSize();
  QPixmap pixmap(ASize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  renderer.render(&painter);
  return pixmap;
}

namespace gen_splash_detail {

QLabel* makeLabel(QWidget* parent, int top, int height, int pixelSize) {
  auto* label = new QLabel(parent);
  label->setGeometry(23, top, 704, height);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setAttribute(Qt::WA_TranslucentBackground);
  QFont font(QStringLiteral("Roboto"));
  font.setPixelSize(pixelSize);
  label->setFont(font);
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, Qt::white);
  label->setPalette(p);
  return label;
}

}  // namespace gen_splash_detail

TFrmSplash::TFrmSplash(int AProductType, const TCopyright& ACopyright, const std::string& AVersionText)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::SplashScreen) {
  FPictureIndex = SplashPictureIndex(AProductType);  // raises before anything is made
  const std::string fonts = GetExecutableFolder() + "fonts/";
  for (const char* file : {"Roboto-Regular.ttf", "Roboto-Bold.ttf"})
    FFontLoaders.push_back(std::make_unique<TFontLoader>(fonts + file));

  setObjectName(QStringLiteral("frmSplash"));
  setFixedSize(kClientWidth, kClientHeight);
  setWindowTitle(QStringLiteral("Quelto"));
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(13);
  setFont(font);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, p.color(QPalette::Base));
  setPalette(p);

  imgSplash = new QLabel(this);
  imgSplash->setGeometry(0, 0, kClientWidth, kClientHeight);
  imgSplash->setScaledContents(true);
  imgSplash->setPixmap(ShellPicture(FPictureIndex == 0 ? QStringLiteral(":/qvx/shell/images/splash-2dx.svg")
                                                       : QStringLiteral(":/qvx/shell/images/splash-3d.svg"),
                                    QSize(kClientWidth, kClientHeight)));

  using gen_splash_detail::makeLabel;
  lbUserInfo = makeLabel(this, 308, 15, 12);
  lbUserInfo->hide();
  lbVersion = makeLabel(this, 385, 20, 18);
  lbQueltoCopyright = makeLabel(this, 405, 20, 12);
  lbCorvaneCopyright = makeLabel(this, 425, 20, 12);
  lbQueltoCopyright->setText(QString::fromStdString(FormatCopyrightLine(ACopyright)));
  lbCorvaneCopyright->setText(QString::fromStdString(MakerCopyrightNotice()));
  lbVersion->setText(QString::fromStdString(SplashVersionText(AVersionText)));
}

TFrmSplash::~TFrmSplash() {
  // The labels go before the fonts they use are removed.
  qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
  FFontLoaders.clear();
}

void TFrmSplash::UpdateUserInfo(const std::string& AUserInfo) {
  lbUserInfo->setText(QString::fromStdString(AUserInfo));
  lbUserInfo->show();
}

void TFrmSplash::PlaceNear(const QRect& ARect) {
  QScreen* screen = ARect.isValid() ? QGuiApplication::screenAt(ARect.center()) : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  move(area.center() - QPoint(kClientWidth / 2, kClientHeight / 2));
}

}  // namespace qvx
