#include "ui/shell/qt/GenDisclaimer.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/ChooseLanguage.h"
#include "core/FileHelpers.h"
#include "core/Translate.h"
#include "ui/shell/ProductWindows.h"
#include "ui/shell/qt/ShellQtText.h"
#include "ui/shell/qt/QvxLinkLabel.h"
#include "ui/views/qt/QtFormPlacement.h"
#include "ui/views/qt/ModalDialogs.h"

namespace qvx {

TFrmDisclaimer::TFrmDisclaimer(QWidget* AOwner, bool AShowTaskbarButton)
    : QDialog(AOwner, AShowTaskbarButton ? Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                                         : Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      FShowTaskbarButton(AShowTaskbarButton) {
  setObjectName("frmDisclaimer");
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(11);
  setFont(font);
  resize(kClientWidth, kClientHeight);
  setMaximumHeight(1000);
  setWindowTitle(QStr(TranslateText("Quelto disclaimer")));

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  auto* white = new QWidget(this);
  white->setAutoFillBackground(true);
  QPalette wp = white->palette();
  wp.setColor(QPalette::Window, Qt::white);
  wp.setColor(QPalette::Base, Qt::white);
  white->setPalette(wp);
  auto* whiteLayout = new QVBoxLayout(white);
  whiteLayout->setContentsMargins(10, 6, 4, 4);
  auto* links = new QHBoxLayout;
  links->addStretch(1);
  const QColor linkColor(0, 174, 239);
  auto makeLink = [&](const char* caption, const char* textName) {
    auto* link = new TQvxLinkLabel(QStr(TranslateText(caption)), white);
    link->SetAutoColors(false);
    link->SetColorVisited(linkColor);
    link->SetColorUnvisited(linkColor);
    const std::string name = textName;
    link->OnClick = [this, name] { LoadText(name); };
    links->addWidget(link);
    links->addSpacing(12);
    return link;
  };
  lbResponsibility = makeLink("Responsibility", kDisclaimerText);
  lbPrivacy = makeLink("Bug reports and your privacy", kPrivacyBugReportsText);
  lbRemoteScripting = makeLink("Remote scripting API", kRemoteScriptingApiText);
  whiteLayout->addLayout(links);
  mmDisclaimer = new QPlainTextEdit(white);
  mmDisclaimer->setReadOnly(true);
  mmDisclaimer->setFrameShape(QFrame::NoFrame);
  mmDisclaimer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mmDisclaimer->setPalette(wp);
  whiteLayout->addWidget(mmDisclaimer, 1);
  outer->addWidget(white, 1);

  // As high as its buttons ask (a style or font may draw them taller than the designed strip), at least that.
  auto* bottom = new QWidget(this);
  bottom->setMinimumHeight(41);
  bottom->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* bottomLayout = new QHBoxLayout(bottom);
  bottomLayout->setContentsMargins(10, 8, 10, 8);
  cbDoNotShowAgain = new QCheckBox(QStr(TranslateText("Do not show this message again")), bottom);
  QFont bold = cbDoNotShowAgain->font();
  bold.setBold(true);
  cbDoNotShowAgain->setFont(bold);
  cbDoNotShowAgain->hide();
  btCopy = new QPushButton(QStr(TranslateText("Co&py")), bottom);
  btCancel = new QPushButton(QStr(TranslateText("&Cancel")), bottom);
  btOK = new QPushButton(QStr(TranslateText("&OK")), bottom);
  btCancel->hide();
  btOK->setDefault(true);
  bottomLayout->addWidget(cbDoNotShowAgain);
  bottomLayout->addStretch(1);
  bottomLayout->addWidget(btCopy);
  bottomLayout->addWidget(btCancel);
  bottomLayout->addWidget(btOK);
  outer->addWidget(bottom);

  auto* copy = new QAction(this);
  copy->setShortcut(QKeySequence::Copy);
  copy->setShortcutContext(Qt::WindowShortcut);
  addAction(copy);
  QObject::connect(copy, &QAction::triggered, this, [this] { CopyText(); });
  QObject::connect(btCopy, &QPushButton::clicked, this, [this] { CopyText(); });
  QObject::connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
  QObject::connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

  LoadText(kDisclaimerText);
  // The designed size, grown to what the content asks, within the screen's available area and wholly on it.
  PlaceTopLevelWindow(this);
}

QString TFrmDisclaimer::TextResource(const std::string& AName) {
  return QStringLiteral(":/qvx/shell/data/") + QStr(AName);
}

bool TFrmDisclaimer::LoadText(const std::string& ABaseName) {
  const std::string language = TFrmChooseLanguage::GetLanguage(false, false);
  const std::string name =
      DisclaimerTextName(language, ABaseName, [](const std::string& n) { return QFile::exists(TextResource(n)); });
  mmDisclaimer->clear();
  FLoadedTextName.clear();
  if (name.empty()) return false;
  QFile file(TextResource(name));
  if (!file.open(QIODevice::ReadOnly)) return false;
  mmDisclaimer->setPlainText(QString::fromUtf8(file.readAll()));
  FLoadedTextName = name;
  return true;
}

void TFrmDisclaimer::MakeAcceptanceQuestion() {
  btOK->setText(QStr(TranslateText("&I agree")));
  btCancel->show();
  cbDoNotShowAgain->show();
}

void TFrmDisclaimer::CopyText() { SetClipboardText(mmDisclaimer->toPlainText().toStdString()); }

void TFrmDisclaimer::showEvent(QShowEvent* AEvent) {
  QDialog::showEvent(AEvent);
  btOK->setFocus();
  // Only the height can change, down to the designed height or what the content needs where that is more.
  setMinimumSize(width(), std::max(kClientHeight, minimumSizeHint().height()));
  setMaximumWidth(width());
}

void ShowDisclaimerBox(QWidget* AOwner) {
  TFrmDisclaimer disclaimer(AOwner, false);
  ExecModal(disclaimer);
}

TDisclaimerAnswer RunDisclaimerAcceptanceWindow() {
  TFrmDisclaimer disclaimer(nullptr, true);
  disclaimer.MakeAcceptanceQuestion();
  TDisclaimerAnswer answer;
  answer.Accepted = ExecModal(disclaimer) == QDialog::Accepted;
  answer.DoNotShowAgain = disclaimer.DoNotShowAgain()->isChecked();
  return answer;
}

}  // namespace qvx
