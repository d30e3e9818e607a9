// The about box (program information, user, copyright and trademark notices, the
// open-source licences) and its copyright frame.
#pragma once

#include <QDialog>
#include <QPixmap>

#include <string>

#include "core/VersionInfo.h"
#include "ui/shell/qt/QvxFrame.h"

class QLabel;
class QPushButton;

namespace qvx {

class TfrCopyright : public TfrQvxFrame {
public:
  explicit TfrCopyright(QWidget* AParent = nullptr);

  QLabel* CopyrightTitle() const { return lbCopyrightTitle; }
  QLabel* CopyrightInfo() const { return lbCopyrightInfo; }
  QLabel* TrademarkNoticeTitle() const { return lbTrademarkNoticeTitle; }
  QLabel* TrademarkNoticeInfo() const { return lbTrademarkNoticeInfo; }

private:
  QLabel* lbCopyrightTitle = nullptr;
  QLabel* lbCopyrightInfo = nullptr;
  QLabel* lbTrademarkNoticeTitle = nullptr;
  QLabel* lbTrademarkNoticeInfo = nullptr;
};

class TFrmAbout : public QDialog {
public:
  static constexpr int kClientWidth = 560;
  static constexpr int kClientHeight = 519;
  // Names are cut to this width.
  static constexpr int kUserInfoWidth = 135;

  TFrmAbout(QWidget* AOwner, const TProgramInfo& AProgramInfo, const QPixmap& AImage, int ARevision);

  // AText cut with ASuffix to AMaxWidth pixels of the box's font.
  std::string EllipsizeText(const std::string& AText, int AMaxWidth, const std::string& ASuffix) const;

  // "Open source licences": opens OpenSourceLicences.txt beside the program with
  // the desktop's program for it; an error box when that fails.
  void OpenSourceLicencesClick();
  // The hidden label's click: a box with "Code: H".
  void MagicInfoClick();

  QLabel* VersionLabel() const { return lbVersion; }
  QLabel* UpdatePackLabel() const { return lbUpdatePack; }
  QLabel* RevisionLabel() const { return lbRevision; }
  QLabel* CopyrightLabel() const { return lbCopyright; }
  QLabel* UserCaption() const { return lbUserCaption; }
  QLabel* UserInfoLabel() const { return lbUserInfo; }
  QLabel* OrganizationInfoLabel() const { return lbOrganizationInfo; }
  QPushButton* SystemInfoButton() const { return btSystemInfo; }
  QPushButton* OKButton() const { return btOK; }
  TfrCopyright* CopyrightFrame() const { return FCopyright; }

protected:
  void showEvent(QShowEvent* AEvent) override;

private:
  QLabel* lbVersion = nullptr;
  QLabel* lbUpdatePack = nullptr;
  QLabel* lbRevision = nullptr;
  QLabel* lbCopyright = nullptr;
  QLabel* lbUserCaption = nullptr;
  QLabel* lbOrganizationCaption = nullptr;
  QLabel* lbUserInfo = nullptr;
  QLabel* lbOrganizationInfo = nullptr;
  QLabel* lbMagicInfo = nullptr;
  QPushButton* btSystemInfo = nullptr;
  QPushButton* btOpenSourceLicences = nullptr;
  QPushButton* btOK = nullptr;
  TfrCopyright* FCopyright = nullptr;
};

// Shows the about box modally and frees it.
void ShowAboutBox(const TProgramInfo& AProgramInfo, const QPixmap& AImage, int ARevision, QWidget* AOwner = nullptr);

}  // namespace qvx
