#include "ui/shell/qt/MainFormRecentFiles.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QTimer>

#include <algorithm>

#include "ui/shell/MRUFileList.h"

namespace qvx {

namespace main_form_recent_files {

class TRecentFiles final : public IMainFormRecentFiles {
public:
  TRecentFiles() {
    FList.SetInsertSeparator(false);
    FList.SetUseSubmenu(false);
    FList.SetCaptionMeasure([](std::string_view AText) {
      return static_cast<std::int32_t>(
          QFontMetrics(QApplication::font("QMenu"))
              .horizontalAdvance(QString::fromUtf8(AText.data(), qsizetype(AText.size()))));
    });
    // The item that was clicked goes with the menu's rebuild: the work waits for the event loop.
    // A list that goes first takes its pending clicks along (they run in its context object).
    FList.SetDeferredCall([this](std::function<void()> AWork) {
      QTimer::singleShot(0, &FContext, [work = std::move(AWork)] { work(); });
    });
    FList.SetAutoSave(false);
  }
  ~TRecentFiles() override {
    if (FAutoSave) FList.Save();
  }
  void SetMaxEntries(std::int32_t ACount) override {
    FList.SetMaximum(static_cast<std::uint8_t>(std::clamp<std::int32_t>(ACount, 0, 255)));
  }
  void SetFilter(std::function<bool(const std::string& AEntry)> AFilter) override {
    FList.SetMRUFilter(std::move(AFilter));
  }
  void Load(const std::string& AKey, const std::string& AEntry) override {
    FList.SetAutoSaveName(AKey);
    FList.SetAutoSaveKey(AEntry);
    FList.Load();
  }
  void SetAutoSave(bool AValue) override { FAutoSave = AValue; }
  std::vector<std::string> Entries() const override { return FList.Items(); }
  void Add(const std::string& AEntry) override {
    FList.RemoveItem(AEntry);
    FList.InsertItem(0, AEntry);
  }
  void SetFileMenu(TMenuEntry* AItem) override { FList.SetFileMenu(AItem); }
  void SetOnOpen(std::function<void(const std::string& AEntry)> AOnOpen) override {
    FList.SetOnMRUItemClick(std::move(AOnOpen));
  }

private:
  TMRUFileList FList;
  // Destroyed before the list: no click runs on a list that is gone.
  QObject FContext;
  bool FAutoSave = false;
};

}  // namespace main_form_recent_files

std::unique_ptr<IMainFormRecentFiles> CreateMainFormRecentFiles() {
  return std::make_unique<main_form_recent_files::TRecentFiles>();
}

}  // namespace qvx
