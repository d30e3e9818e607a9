// The dialog shown before a plot, chart or table is printed, copied or
// exported: whether the titled frame is drawn, the project description in it,
// whether the project folder is written, the company logo, which plot elements
// are included (title, legend, rulers), which windows are printed, and the text
// scale. Each purpose (print, copy, export) remembers its own defaults per user
// in "<purpose>.settings.xml" of the application's user folder, saved when
// "Set as default" is checked on confirming. The logo shown is also what the
// plot frames draw: it is copied into the common images' company logo.
//
//   TPrintCopyDialog dialog(parent, true, true, true, TPrintCopyMode::pcCopy, false, "Quelto3D");
//   dialog.LoadSettings(project->PrintSettingsList()->Items(TPrintSettingsGroup::psgPlot));
//   if (dialog.exec() == QDialog::Accepted) { dialog.PrintFrame(); dialog.TextScale(); ... }
#pragma once

#include <QDialog>
#include <QPixmap>
#include <QRect>

#include <functional>
#include <memory>
#include <string>

namespace Ui {
class TPrintCopyDialog;
}

namespace qvx {

class TFormDefaultsManager;
class TPrintSettings;

enum class TPrintCopyMode { pcPrint, pcCopy, pcExport };
enum class TPrintRange { prActiveWindow, prAllWindows };

class TPrintCopyDialog : public QDialog {
  Q_OBJECT

public:
  // Raises Exception "TPrintCopyDialog unknown print and copy mode" for a mode
  // other than the three.
  TPrintCopyDialog(QWidget* AOwner, bool AShowLayout, bool AShowPrintRange, bool AShowTextScale, TPrintCopyMode AMode,
                   bool AGraphsOrWindows, const std::string& AApplicationIdentifier);
  ~TPrintCopyDialog() override;

  // The settings name of the remembered controls ("DrawFrame", "WriteDirectory",
  // "Logo", "Title", "Legend", "Rulers", "Factor"); empty for all others.
  static std::string SettingNameOf(QObject* AComponent);
  // The settings set of a purpose: "Print", "Copy" or "Export".
  static std::string SettingsIdentifierOf(TPrintCopyMode AMode);
  // At least one printer is known to the system.
  static bool IsPrinterAvailable();
  // Asks for a logo file (the file dialog by default; tests put their own):
  // the chosen file, or empty when cancelled. The one before is answered.
  using TLogoFileChooser = std::function<std::string(QWidget* AParent)>;
  static TLogoFileChooser SetLogoFileChooser(TLogoFileChooser AChooser);

  // The range from the settings; the check boxes too when they differ from the shared defaults.
  void LoadSettings(const TPrintSettings* APrintSettings);
  void SaveSettings(TPrintSettings* APrintSettings) const;
  void EnableFrameOptionsControls(bool APrintFrameEnabled, bool APrintProjectDirectoryEnabled,
                                  bool ADescriptionEnabled);
  void EnableLayoutControls(bool APrintTitleEnabled, bool APrintLegendEnabled, bool APrintRulersEnabled);
  void EnablePrintRangeControls(bool APrintActiveWindowEnabled, bool APrintAllWindowsEnabled);
  void CheckFrameOptionsControls(bool APrintFrameChecked, bool APrintProjectDirectoryChecked);
  void CheckLayoutControls(bool APrintTitleChecked, bool APrintLegendChecked, bool APrintRulersChecked);
  void ShowDefaultCheckBox(bool AValue);

  bool ShowPlotLayout() const;
  bool ShowPrintRange() const;
  bool ShowTextScaling() const;
  std::string ProjectDescription() const;
  void SetProjectDescription(const std::string& AValue);
  // The factor in percent, rounded to an integer (halves to even).
  int TextScale() const;
  void SetTextScale(double AValue);
  // "Draw frame" checked, enabled or not.
  bool PrintFrame() const;
  void SetPrintFrame(bool AValue);
  TPrintRange PrintRange() const;
  void SetPrintRange(TPrintRange AValue);
  // Checked and enabled.
  bool PrintProjectDirectory() const;
  bool PrintTitle() const;
  bool PrintLegend() const;
  bool PrintRulers() const;
  // A logo is shown and "Draw frame" is checked and enabled.
  bool PrintCompanyLogo() const;
  // A copy becomes the user's company logo; nothing for a null picture.
  void SetCompanyLogo(const QPixmap* AGraphic);
  // The logo shown (null when none).
  QPixmap ShownLogo() const;

  // What "&Open..." and a click on the logo do: asks for a file and shows it;
  // a file that is no picture is ignored.
  void ChooseLogo();
  // Shows the picture of the file; false (the logo kept) when it is none.
  bool LoadLogoFromFile(const std::string& AFileName);
  // What "&Default" does: the product's logo again.
  void ShowDefaultLogo();
  // What "&Setup..." does.
  void SetupPrinter();
  const std::string& CompanyLogoFileName() const { return FCompanyLogoFileName; }

  Ui::TPrintCopyDialog& Form() const { return *FUi; }

protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
  void showEvent(QShowEvent* AEvent) override;

private:
  void ApplyFrameOptionDependencies();
  void UpdateLogoGroup();
  void UpdateLogoSize();
  void ArrangeGroups();
  void ShowLogo(const QPixmap& APixmap);
  void CopyLogoToCommonImages();
  void Confirm();
  void PaintLogo();
  void PaintNoLogoBox();

  std::unique_ptr<Ui::TPrintCopyDialog> FUi;
  std::unique_ptr<TFormDefaultsManager> FDefaultsManager;
  std::string FCompanyLogoFileName;
  int FTextScaleBoxWidth = 0;
  int FTextScaleBoxHeight = 0;
  QPixmap FUserCompanyLogoBitmap;
};

}  // namespace qvx
