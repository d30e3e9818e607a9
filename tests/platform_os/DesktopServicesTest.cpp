#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/os/Clipboard.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/WindowSystem.h"

using namespace qvx;

TEST(DesktopServices, HeadlessDefaultsSayThereIsNothing) {
  const auto clipboard = GetClipboardService();
  EXPECT_FALSE(clipboard->IsAvailable());
  clipboard->SetText("ignored");
  EXPECT_EQ(clipboard->GetText(), "");

  const auto windows = GetWindowSystem();
  EXPECT_FALSE(windows->IsAvailable());
  EXPECT_FALSE(windows->FlashWindow(1, FLASHW_ALL, 3, 100));
  EXPECT_EQ(windows->FindTopLevelWindow("", ""), 0u);
}

TEST(DesktopServices, InstalledServicesAreUsedAndRestored) {
  class TMemoryClipboard : public IClipboard {
  public:
    bool IsAvailable() const override { return true; }
    std::string GetText() override { return FText; }
    void SetText(const std::string& text) override { FText = text; }
    void AssignGraphic(const TObject&) override {}
    std::string FText;
  };
  const auto headless = SetClipboardService(std::make_shared<TMemoryClipboard>());
  GetClipboardService()->SetText("kept");
  EXPECT_EQ(GetClipboardService()->GetText(), "kept");
  SetClipboardService(nullptr);
  EXPECT_FALSE(GetClipboardService()->IsAvailable());
}

TEST(DesktopServices, DebugTextsReachTheInstalledSink) {
  std::vector<std::string> received;
  const auto previous = SetDebugOutputSink([&](std::string_view text) { received.emplace_back(text); });
  WriteDebugOutput("first");
  WriteDebugOutput("second");
  SetDebugOutputSink(previous);
  EXPECT_EQ(received, (std::vector<std::string>{"first", "second"}));
  // Without a debugger attached, the default channel writes nothing (and does not fail).
  WriteDebugOutput("nobody listens");
}
