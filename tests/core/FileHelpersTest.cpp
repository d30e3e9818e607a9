/*
 * Tests helpers for paths, file dialogs, colours, the clipboard, windows, files, folders and
 * memory figures. Text and colour helpers are checked against fixed results, and file helpers work
 * on real files in a temporary folder. Clipboard and window calls go to fakes, which scoped guards
 * install as the process-wide service and replace by the former one at the end of the block. The
 * flashing toggle is read only by InitializeToggle, so that call has to follow a change of the
 * setting.
 */
#include "core/FileHelpers.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/SystemColors.h"
#include "platform/os/Clipboard.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"

using namespace qvx;
using qvx::test::ScopedTempFolder;

namespace file_helpers_test {

// A clipboard that is busy for its first `busyTries` uses.
class TBusyClipboard : public IClipboard {
public:
  // A negative number means busy for good. With 6, uses 1 to 6 raise and use 7 succeeds.
  explicit TBusyClipboard(int busyTries) : FBusy(busyTries) {}
  bool IsAvailable() const override { return true; }
  std::string GetText() override {
    use();
    return FText;
  }
  void SetText(const std::string& text) override {
    // Comes before the assignment, so a failed try leaves the old text in place.
    use();
    FText = text;
  }
  void AssignGraphic(const TObject&) override { use(); }
  int Tries = 0;

private:
  // Counts the use before it may raise, so Tries includes the failed ones.
  void use() {
    ++Tries;
    if (FBusy < 0 || Tries <= FBusy) throw EClipboardException("Cannot open clipboard: Access is denied");
  }
  int FBusy;
  std::string FText = "clip";
};

// Installs a clipboard for one block. The destructor puts the former service back even when the
// test leaves early.
struct ScopedClipboard {
  explicit ScopedClipboard(std::shared_ptr<IClipboard> clipboard) : FOld(SetClipboardService(std::move(clipboard))) {}
  ~ScopedClipboard() { SetClipboardService(FOld); }
  std::shared_ptr<IClipboard> FOld;
};

// Records the window calls it gets; finds only windows of the class "Known.UnicodeClass".
class TRecordingWindows : public IWindowSystem {
public:
  bool IsAvailable() const override { return true; }
  bool FlashWindow(TWindowHandle window, std::uint32_t flags, std::uint32_t count, std::uint32_t interval) override {
    Calls.push_back("flash " + std::to_string(window) + " " + std::to_string(flags) + " " + std::to_string(count) +
                    " " + std::to_string(interval));
    return false;
  }
  void BringWindowToFront(TWindowHandle window) override { Calls.push_back("front " + std::to_string(window)); }
  // Logs each search before answering, so failed searches are visible too. Zero means not found.
  TWindowHandle FindTopLevelWindow(const std::string& className, const std::string& title) override {
    Calls.push_back("find [" + className + "] [" + title + "]");
    return className == "Known.UnicodeClass" ? 77 : 0;
  }
  std::vector<std::string> Calls;
};

struct ScopedWindows {
  explicit ScopedWindows(std::shared_ptr<IWindowSystem> windows) : FOld(SetWindowSystem(std::move(windows))) {}
  ~ScopedWindows() {
    SetWindowSystem(FOld);
    // Reads the flashing toggle again, so that a value cached during the test does not reach later
    // tests. Guards for settings must be declared after this one: they are then destroyed first,
    // and this call runs after them.
    TWindowFlasher::InitializeToggle();
  }
  std::shared_ptr<IWindowSystem> FOld;
};

}  // namespace file_helpers_test

using namespace file_helpers_test;

TEST(FileHelpers, PathTexts) {
  // Only a path with a drive gets the prefix. Network paths, paths that have the prefix already
  // and relative paths stay as they are.
  EXPECT_EQ(AddLongPathPrefix("C:\\x"), "\\\\?\\C:\\x");
  EXPECT_EQ(AddLongPathPrefix("\\\\server\\share\\x"), "\\\\server\\share\\x");
  EXPECT_EQ(AddLongPathPrefix("\\\\?\\C:\\x"), "\\\\?\\C:\\x");
  EXPECT_EQ(AddLongPathPrefix("x"), "x");
  // The leading pair marks a network path and is kept, while later runs shrink to one backslash,
  // also a run of three.
  EXPECT_EQ(CollapseDoubleBackslashes("\\\\server\\\\a\\\\b"), "\\\\server\\a\\b");
  EXPECT_EQ(CollapseDoubleBackslashes("C:\\\\\\a"), "C:\\a");
  EXPECT_EQ(ReplaceInvalidFileNameChars("a:b?c"), "a b c");
  // Each invalid character becomes its own space: nine of them give nine spaces, with no merging
  // or trimming.
  EXPECT_EQ(ReplaceInvalidFileNameChars("\"*/:<>?\\|ok"), "         ok");
}

TEST(FileHelpers, FileDialogFilters) {
  // Extensions may come as "txt", ".csv" or "*.sf4" and all end up as "*.ext"; an empty one
  // becomes "*". The last argument decides whether the masks are also shown in the caption.
  EXPECT_EQ(AddFileDialogFilter("", "Text files", {"txt", ".csv"}, true), "Text files (*.txt;*.csv)|*.txt;*.csv");
  EXPECT_EQ(AddFileDialogFilter(" All|*  ", "Models", {"*.sf4", ""}, false), "All|*|Models|*.sf4;*");
  // The existing filter already ends in a bar, and no second one is added.
  EXPECT_EQ(AddFileDialogFilter("A|*.a|", "B", {"b"}, false), "A|*.a|B|*.b");
}

TEST(FileHelpers, ShorteningPathsForDisplay) {
  // Each entry is the expected result of shortening the one before it. The first step replaces the
  // drive by dots, later ones drop one folder each, and a bare file name behind the dots finally
  // gives an empty text.
  const std::vector<std::string> windows = {"C:\\a\\b\\c.txt", "...\\a\\b\\c.txt", "...\\b\\c.txt", "...\\c.txt", ""};
  std::string path = windows.front();
  for (std::size_t i = 1; i < windows.size(); ++i) {
    // Changes the path in place, so every step starts from the result of the last one.
    ShortenPathOneLevel(path);
    EXPECT_EQ(path, windows[i]);
  }
  // Here the leading slash survives until the last step, so "/" comes between the file name and
  // the empty text.
  const std::vector<std::string> linux = {"/home/a/c.txt", "/.../a/c.txt", "/.../c.txt", "/", ""};
  path = linux.front();
  for (std::size_t i = 1; i < linux.size(); ++i) {
    ShortenPathOneLevel(path);
    EXPECT_EQ(path, linux[i]);
  }
  // A lone separator must become empty as well, or a caller that shortens until the text fits
  // could loop for ever.
  path = "\\";
  ShortenPathOneLevel(path);
  EXPECT_EQ(path, "");
}

TEST(FileHelpers, Colours) {
  struct Case {
    int r, g, b, h, s, l;
  };
  // Hue is in degrees, saturation and lightness in percent. For 255, 0, 128 the hue is 60 * (0 -
  // 128) / 255, about -30, which wraps round to 330. Greys have no hue or saturation and give 0
  // for both.
  const Case toHsl[] = {{255, 0, 0, 0, 100, 50},    {128, 128, 128, 0, 0, 50}, {0, 0, 255, 240, 100, 50},
                        {255, 255, 255, 0, 0, 100}, {0, 0, 0, 0, 0, 0},        {255, 0, 128, 330, 100, 50}};
  for (const auto& c : toHsl) {
    int h, s, l;
    RGBToHSL(c.r, c.g, c.b, h, s, l);
    EXPECT_EQ((std::vector<int>{h, s, l}), (std::vector<int>{c.h, c.s, c.l})) << c.r << "," << c.g << "," << c.b;
  }
  int r, g, b;
  HSLToRGB(120, 100, 50, r, g, b);
  EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{0, 255, 0}));
  // Without saturation all three parts are equal: 95 percent of 255 is 242.25, rounded to 242.
  HSLToRGB(0, 0, 95, r, g, b);
  EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{242, 242, 242}));

  // A TColor holds red in its lowest byte, so this is red and not blue.
  const TColor red = 0x0000FF;
  TColor c = red;
  AdjustColorLevel(c, 2);  // level 2 keeps the lightness
  EXPECT_EQ(c, red);
  TColor white = 0xFFFFFF;
  AdjustColorLevel(white, 0);
  // 0xF2 is 242, the same grey as lightness 95 gave above.
  EXPECT_EQ(white, 0xF2F2F2);
  TColor dark4 = 0x808080, dark9 = 0x808080;
  AdjustColorLevel(dark4, 4);
  AdjustColorLevel(dark9, 9);
  // For this grey, level 9 gives no other colour than level 4.
  EXPECT_EQ(dark4, dark9);

  std::uint8_t R, G, B;
  ColorToRGBComponents(0x332211, R, G, B);
  EXPECT_EQ((std::vector<int>{R, G, B}), (std::vector<int>{0x11, 0x22, 0x33}));
  ColorToRGBComponents(clBtnFace, R, G, B);  // system colours are resolved first
  EXPECT_EQ((std::vector<int>{R, G, B}), (std::vector<int>{0xF0, 0xF0, 0xF0}));
  // The resolver receives 15 as the index of clBtnFace and answers 0 for others, so the expected
  // colour can only come from a call with that index.
  const auto old = SetSystemColorResolver([](int index) { return index == 15 ? TColor{0x010203} : TColor{0}; });
  EXPECT_EQ(ColorToRGB(clBtnFace), 0x010203);
  // Put back before the next check, which needs the default colours.
  SetSystemColorResolver(old);
  EXPECT_EQ(ColorToRGB(clHighlight), 0xD77800);

  EXPECT_EQ(ScaleByFontPPI(10), 10);
  // The base is 96: 10 * 144 / 96 is 15.
  EXPECT_EQ(ScaleByFontPPI(10, 144), 15);
  EXPECT_EQ(ScaleByFontPPI(10, 120), 13);  // 12.5 rounded up
}

TEST(FileHelpers, ClipboardRetries) {
  {
    // Busy for half a second: the retries get through.
    auto clipboard = std::make_shared<TBusyClipboard>(6);
    ScopedClipboard scoped(clipboard);
    EXPECT_EQ(GetClipboardText(), "clip");
    // Six failed tries and the one that succeeded.
    EXPECT_EQ(clipboard->Tries, 7);
  }
  {
    auto clipboard = std::make_shared<TBusyClipboard>(-1);
    ScopedClipboard scoped(clipboard);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(SetClipboardText("x"), EClipboardException);
    EXPECT_EQ(clipboard->Tries, 10);
    // Ten tries have nine waits between them, of at least 80 ms each, so 720 ms in all. Only a
    // lower bound is tested, since a sleep may last longer.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(9 * 80));
  }
  int runs = 0;
  // Only EClipboardException leads to another try.
  EXPECT_THROW(RetryClipboardAction([&] {
                 ++runs;
                 throw EConvertError("not the clipboard");
               }),
               EConvertError);
  EXPECT_EQ(runs, 1);  // other errors pass at once
}

TEST(FileHelpers, WindowsThroughTheWindowSystem) {
  auto windows = std::make_shared<TRecordingWindows>();
  ScopedWindows scoped(windows);
  test::ScopedToggles toggles;
  // Needed after the toggles guard is in place, so that the flasher starts from the settings of
  // this test.
  TWindowFlasher::InitializeToggle();
  TWindowFlasher::FlashTaskbarButton(5, 3, 250);
  TWindowFlasher::FlashTaskbarButtonForever(5);
  TWindowFlasher::FlashTaskbarButtonUntilOnForeground(5);
  TWindowFlasher::StopFlashing(5);
  BringWindowToFront(9);
  // Class and title are trimmed first. The class is searched as given and, when that finds
  // nothing, once more with ".UnicodeClass" added, which the fake knows as window 77.
  EXPECT_EQ(FindWindowByClassAndTitle("  Known ", " Title "), 77u);
  // An empty class is searched once only, without the added suffix.
  EXPECT_EQ(FindWindowByClassAndTitle("", "x"), 0u);
  EXPECT_EQ(windows->Calls,
            (std::vector<std::string>{"flash 5 2 3 250", "flash 5 6 0 0", "flash 5 14 0 0", "flash 5 0 0 0", "front 9",
                                      "find [Known] [Title]", "find [Known.UnicodeClass] [Title]", "find [] [x]"}));

  // With the toggle on, nothing reaches the system, not even a stop.
  SetHiddenSetting("NO_TASKBAR_FLASHING", true);
  // Setting the toggle alone would change nothing, as the flasher keeps the value it read last.
  TWindowFlasher::InitializeToggle();
  windows->Calls.clear();
  TWindowFlasher::FlashTaskbarButton(5, 3, 250);
  TWindowFlasher::StopFlashing(5);
  EXPECT_TRUE(windows->Calls.empty());
}

TEST(FileHelpers, FileOperations) {
  ScopedTempFolder dir;
  const std::string a = dir.WriteFile("a.txt", "A");
  const std::string b = dir.Path("b.txt");
  EXPECT_TRUE(FileExistsLongPath(a));
  EXPECT_FALSE(FileExistsLongPath(dir.Folder()));  // a folder is no file
  // The last argument forbids overwriting. The target does not exist yet, so this copy succeeds
  // and the next one fails.
  EXPECT_TRUE(WinCopyFile(a, b, true));
  EXPECT_FALSE(WinCopyFile(a, b, true));  // exists
  // New content makes the overwriting copy visible in b.txt.
  dir.WriteFile("a.txt", "A2");
  EXPECT_TRUE(WinCopyFile(a, b, false));
  EXPECT_EQ(dir.ReadFile("b.txt"), "A2");
  // A failed move leaves the source in place, which the next move relies on.
  EXPECT_FALSE(WinMoveFile(a, b));  // the destination exists
  EXPECT_TRUE(WinMoveFile(a, dir.Path("c.txt")));
  EXPECT_FALSE(FileExistsLongPath(a));
  EXPECT_TRUE(WinDeleteFile(b));
  EXPECT_FALSE(WinDeleteFile(b));
  // A folder is refused, so the rest of the test can go on using it.
  EXPECT_FALSE(WinDeleteFile(dir.Folder()));

  const std::string ro = dir.WriteFile("ro.txt", "");
  ::chmod(ro.c_str(), 0444);
  EXPECT_TRUE(MakeFileWritable(ro));
  struct stat st {};
  ::stat(ro.c_str(), &st);
  EXPECT_TRUE(st.st_mode & S_IWUSR);
  // A missing file counts as success, since nothing there prevents writing.
  EXPECT_TRUE(MakeFileWritable(dir.Path("missing")));

  // There is no separate short form here: an existing path comes back unchanged and a missing one
  // gives an empty text.
  EXPECT_EQ(GetShortPathNameText(ro), ro);
  EXPECT_EQ(GetShortPathNameText(dir.Path("missing")), "");

  EXPECT_TRUE(CreateEmptyFileIfMissing(dir.Path("empty.txt")));
  EXPECT_TRUE(FileExistsLongPath(dir.Path("empty.txt")));
  dir.WriteFile("full.txt", "keep");
  EXPECT_TRUE(CreateEmptyFileIfMissing(dir.Path("full.txt")));
  // The existing file was neither emptied nor replaced.
  EXPECT_EQ(dir.ReadFile("full.txt"), "keep");

  dir.WriteFile("tree/sub/x.txt", "x");
  // Removes the old content with its subfolders. A missing folder is created along with its
  // parents, as "new/deep" shows.
  EXPECT_TRUE(RecreateDirectory(dir.Path("tree")));
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path("tree")));
  EXPECT_TRUE(RecreateDirectory(dir.Path("new/deep")));
  EXPECT_TRUE(ShellDeleteDirectory(dir.Path("new")));
  EXPECT_FALSE(ShellDeleteDirectory(dir.Path("new")));

  // "." is dropped and "b/.." cancels out. A relative path is put behind the current folder, while
  // empty and overlong input give an empty text.
  EXPECT_EQ(WinGetFullPathName("/a/./b/../c"), "/a/c");
  EXPECT_EQ(WinGetFullPathName(""), "");
  EXPECT_EQ(WinGetFullPathName("rel"), (std::filesystem::current_path() / "rel").string());
  EXPECT_EQ(WinGetFullPathName("/" + std::string(5000, 'x')), "");
}

TEST(FileHelpers, SpecialFoldersAndEnvironment) {
  EXPECT_EQ(GetUserAppDataFolder(), GetSpecialFolderPath(CSIDL_APPDATA));
  // The folder texts end in a slash, so a file name can be appended directly.
  EXPECT_EQ(GetUserAppDataFolder().back(), '/');
  EXPECT_EQ(GetCommonAppDataFolder().back(), '/');
  EXPECT_EQ(GetSpecialFolderPath(12345), "");
  ::setenv("QVX_FILE_HELPERS_TEST", "value", 1);
  EXPECT_EQ(GetEnvironmentVariableText("QVX_FILE_HELPERS_TEST"), "value");
  ::unsetenv("QVX_FILE_HELPERS_TEST");
  // An unset variable reads as empty text, not as an error.
  EXPECT_EQ(GetEnvironmentVariableText("QVX_FILE_HELPERS_TEST"), "");
}

TEST(FileHelpers, MemoryStatus) {
  EXPECT_GT(TQvxMemoryStatus::TotalPhysical(), 0);
  EXPECT_LE(TQvxMemoryStatus::AvailablePhysical(), TQvxMemoryStatus::TotalPhysical());
  // The load is a percentage.
  EXPECT_GE(TQvxMemoryStatus::MemoryLoad(), 0);
  EXPECT_LE(TQvxMemoryStatus::MemoryLoad(), 100);
  EXPECT_GT(TQvxMemoryStatus::TotalVirtual(), TQvxMemoryStatus::AvailableVirtual() / 2);
}

namespace file_helpers_test {

TEST(FileHelpersTest, ReplacingAFilesContentLeavesNoTemporaryFileAndFailsWithoutHarm) {
  ScopedTempFolder dir;
  const std::string file = dir.Path("log.ini");
  ASSERT_TRUE(ReplaceFileContent(file, "first"));
  // The second call has to overwrite, as the file exists by then.
  ASSERT_TRUE(ReplaceFileContent(file, "second"));
  EXPECT_EQ(dir.ReadFile("log.ini"), "second");
  // A folder in the way: nothing is written and nothing is left behind.
  ::mkdir(dir.Path("busy").c_str(), 0755);
  EXPECT_FALSE(ReplaceFileContent(dir.Path("busy"), "x"));
  // The parent folder is missing and is not created.
  EXPECT_FALSE(ReplaceFileContent(dir.Path("missing/log.ini"), "x"));
  EXPECT_FALSE(ReplaceFileContent("", "x"));
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Folder())) ++entries;
  // Only log.ini and the folder "busy" may remain; a temporary file left by one of the calls would
  // raise the count.
  EXPECT_EQ(entries, 2u);
}

}  // namespace file_helpers_test
