/*
 * Builds an about dialog at fixed pixel positions and runs it modally. ShowAboutBox chooses the
 * picture and creates TFrmAbout, whose constructor first lays out labels and buttons, then fills
 * in the texts derived from the program information, and last mounts a TfrCopyright in the lower
 * part of the white area. The texts come after the layout because the user and organization names
 * are shortened by measuring them in the font of a finished label.
 */
#include "ui/shell/qt/GenAbout.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>

#include "core/MessageBoxes.h"
#include "core/Translate.h"
#include "platform/os/ProcessInfo.h"
#include "runtime/Format.h"
#include "ui/shell/ProductWindows.h"
#include "ui/shell/qt/ShellQtText.h"
#include "ui/shell/qt/GenSplash.h"
#include "ui/views/qt/ModalDialogs.h"

namespace qvx {

namespace gen_about_detail {

// The parent owns the label and deletes it, so the returned pointer is valid only as long as the
// parent lives.
QLabel* label(QWidget* parent, int x, int y, int w, int h, bool bold = false) {
  auto* l = new QLabel(parent);
  l->setGeometry(x, y, w, h);
  if (bold) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
  }
  return l;
}

// WindowText is the palette role a QLabel draws its text with; the other roles are kept by
// changing a copy of the palette.
void setTextColor(QWidget* w, const QColor& c) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, c);
  w->setPalette(p);
}

// A label that reports its clicks.
class TClickLabel : public QLabel {
public:
  using QLabel::QLabel;
  std::function<void()> OnClick;

protected:
  // QLabel handles the release first; without a callback, or with another button, nothing more
  // happens.
  void mouseReleaseEvent(QMouseEvent* e) override {
    QLabel::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && OnClick) OnClick();
  }
};

}  // namespace gen_about_detail

using namespace gen_about_detail;

TfrCopyright::TfrCopyright(QWidget* AParent) : TfrQvxFrame(AParent) {
  resize(550, 180);
  lbCopyrightTitle = label(this, 18, 8, 514, 16, true);
  lbCopyrightInfo = label(this, 18, 28, 514, 52);
  lbTrademarkNoticeTitle = label(this, 18, 90, 514, 16, true);
  lbTrademarkNoticeInfo = label(this, 18, 110, 514, 51);
  // QLabel centres its text vertically by default, which would leave a gap between a title and a
  // short text under it.
  for (QLabel* l : {lbCopyrightInfo, lbTrademarkNoticeInfo}) {
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }
  lbCopyrightTitle->setText(QStr(MakerCopyrightNotice()));
  lbCopyrightInfo->setText(QStr(MakerConfidentialityNotice()));
  lbTrademarkNoticeTitle->setText(QStr(TranslateText("TRADEMARK NOTICE")));
  lbTrademarkNoticeInfo->setText(QStr(ProductTrademarkNotice()));
}

TFrmAbout::TFrmAbout(QWidget* AOwner, const TProgramInfo& AProgramInfo, const QPixmap& AImage, int ARevision)
    : QDialog(AOwner) {
  setFixedSize(kClientWidth, kClientHeight);
  QFont font(QStringLiteral("Tahoma"));
  // The size is in pixels like the layout below; a point size would grow with the screen's
  // resolution while the label rectangles stayed the same.
  font.setPixelSize(11);
  setFont(font);

  auto* imgAbout = new QLabel(this);
  imgAbout->setPixmap(AImage);
  imgAbout->setGeometry(0, 0, kClientWidth, 146);

  // The white area: program information above the copyright frame.
  auto* pnlWhite = new QWidget(this);
  pnlWhite->setGeometry(0, 146, kClientWidth, 185 + 160);
  // A plain child widget does not paint its background by itself; without this the white set below
  // would not show.
  pnlWhite->setAutoFillBackground(true);
  QPalette white = pnlWhite->palette();
  white.setColor(QPalette::Window, Qt::white);
  pnlWhite->setPalette(white);

  lbVersion = label(pnlWhite, 22, 16, 400, 18, true);
  // Starting from the label's own font keeps it bold while the size changes.
  QFont big = lbVersion->font();
  big.setPixelSize(14);
  lbVersion->setFont(big);
  lbUpdatePack = label(pnlWhite, 22, 38, 400, 15);
  lbRevision = label(pnlWhite, 22, 56, 400, 15);
  lbCopyright = label(pnlWhite, 22, 80, 516, 15);
  lbUserCaption = label(pnlWhite, 22, 116, 90, 15);
  lbOrganizationCaption = label(pnlWhite, 22, 136, 90, 15);
  // Both labels are 20 pixels wider than the limit their texts are shortened to, so a text that
  // just fits is not cut off.
  lbUserInfo = label(pnlWhite, 120, 116, kUserInfoWidth + 20, 15, true);
  lbOrganizationInfo = label(pnlWhite, 120, 136, kUserInfoWidth + 20, 15, true);
  for (QLabel* l : {lbUserInfo, lbOrganizationInfo}) setTextColor(l, QColor(0, 174, 239));

  auto* pnlCopyright = new QWidget(pnlWhite);
  pnlCopyright->setGeometry(0, 185, kClientWidth, 160);

  // The bottom strip.
  auto* magic = new TClickLabel(this);
  magic->setGeometry(8, kClientHeight - 26, 60, 20);
  magic->OnClick = [this] { MagicInfoClick(); };
  lbMagicInfo = magic;
  lbMagicInfo->setText(QStringLiteral("H"));
  // The letter takes the dialog's background colour, so it does not stand out on the strip but
  // still receives clicks.
  setTextColor(lbMagicInfo, palette().color(QPalette::Window));
  btSystemInfo = new QPushButton(QStr(TranslateText("System info...")), this);
  btOpenSourceLicences = new QPushButton(QStr(TranslateText("Open source licences")), this);
  btOK = new QPushButton(QStr(TranslateText("&OK")), this);
  btOK->setDefault(true);
  const int bottom = kClientHeight - 33 + 5;
  // The buttons are placed from the right edge with gaps of 8, each offset adding up the widths to
  // its right: the left edges lie 93, 251 and 359 pixels from the right side. A changed width must
  // be changed in the later offsets too.
  btOK->setGeometry(kClientWidth - 8 - 85, bottom, 85, 24);
  btOpenSourceLicences->setGeometry(kClientWidth - 8 - 85 - 8 - 150, bottom, 150, 24);
  btSystemInfo->setGeometry(kClientWidth - 8 - 85 - 8 - 150 - 8 - 100, bottom, 100, 24);
  QObject::connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
  QObject::connect(btOpenSourceLicences, &QPushButton::clicked, this, [this] { OpenSourceLicencesClick(); });

  // The texts.
  const TAboutTexts texts = AboutTextsOf(AProgramInfo, ARevision);
  setWindowTitle(QStr(texts.Caption));
  lbVersion->setText(QStr(texts.Version));
  lbUpdatePack->setText(QStr(texts.UpdatePack));
  lbRevision->setText(QStr(texts.Revision));
  lbCopyright->setText(QStr(texts.Copyright));
  lbUserCaption->setText(QStr(TranslateText("User")));
  lbOrganizationCaption->setText(QStr(TranslateText("Organization")));
  lbUserInfo->setText(QStr(EllipsizeText(AProgramInfo.UserName(), kUserInfoWidth, "...")));
  lbOrganizationInfo->setText(QStr(EllipsizeText(AProgramInfo.UserOrganization(), kUserInfoWidth, "...")));
  lbUserCaption->setVisible(texts.UserCaptionVisible);

  btSystemInfo->hide();
  FCopyright = new TfrCopyright;
  FCopyright->SetParent(pnlCopyright);
  // The move follows SetParent because Qt puts a widget at (0, 0) when it gets a new parent.
  FCopyright->move(5, 0);
}

// Both names are measured in the bold font of lbUserInfo, which the organization label shares;
// without that label the dialog's font is used. The qvx:: prefix is needed because this member
// hides the free function of the same name.
std::string TFrmAbout::EllipsizeText(const std::string& AText, int AMaxWidth, const std::string& ASuffix) const {
  const QFontMetrics metrics(lbUserInfo ? lbUserInfo->font() : font());
  return qvx::EllipsizeText(AText, AMaxWidth, ASuffix, [&metrics](std::string_view t) {
    return metrics.horizontalAdvance(QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())));
  });
}

void TFrmAbout::OpenSourceLicencesClick() {
  // The file name is appended directly, so the folder has to end with a separator.
  const std::string path = GetExecutableFolder() + "OpenSourceLicences.txt";
  const QString file = QStr(path);
  // The file is checked first, so the desktop is not asked to open one that does not exist; both
  // failures lead to the same message.
  const bool opened = QFileInfo(file).isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(file));
  if (opened) return;
  const std::string caption = TranslateText("Cannot open file");
  ShowErrorMessage(Format("%s: %s", {caption, path}), caption);
}

void TFrmAbout::MagicInfoClick() { ShowAMessage("Code: H", "", MB_OK); }

void TFrmAbout::showEvent(QShowEvent* AEvent) {
  QDialog::showEvent(AEvent);
  // Set on each show, so the space bar presses OK even if another button had the focus before.
  btOK->setFocus();
}

// A null picture is replaced by the built-in one. The dialog is a local object, so it and its
// child widgets are destroyed on return.
void ShowAboutBox(const TProgramInfo& AProgramInfo, const QPixmap& AImage, int ARevision, QWidget* AOwner) {
  TFrmAbout about(AOwner, AProgramInfo,
                  AImage.isNull() ? ShellPicture(QStringLiteral(":/qvx/shell/images/about.svg")) : AImage, ARevision);
  ExecModal(about);
}

}  // namespace qvx
