/*
 * Wraps system services in small functions, most of which stand alone and keep nothing between
 * calls. The shared state is a flag that turns taskbar flashing off and a counter that keeps
 * temporary file names apart. InitializeFileHelpers sets the flag, so it has to run before the
 * first flash for the toggle to count. The larger operations build on the smaller ones: moving a
 * file falls back on copying and deleting, recreating a folder on deleting it, and changing a
 * colour's lightness on the conversions to HSL and back.
 */
#include "core/FileHelpers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>

#include "core/HiddenSettings.h"
#include "core/SystemColors.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"
#include "runtime/Utf.h"
#include "platform/os/Clipboard.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/KnownFolders.h"
#include "platform/os/MemoryStatus.h"

namespace qvx {

namespace file_helpers {

namespace fs = std::filesystem;

// Ten runs have nine pauses between them, so a clipboard that stays busy holds the calling thread
// for at least 720 ms before the error passes on.
constexpr int kClipboardTries = 10;
constexpr auto kClipboardPause = std::chrono::milliseconds(80);

// Written by InitializeToggle and read before each flash; atomic, so the two may happen on
// different threads. Until it is set, flashing is allowed.
std::atomic<bool> noTaskbarFlashing{false};

// Follows links, so a link to a folder counts as a folder; a path that cannot be examined counts
// as none.
bool isDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Under the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int roundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

void flash(TWindowHandle window, std::uint32_t flags, std::uint32_t count, std::uint32_t interval) {
  if (noTaskbarFlashing.load()) return;
  GetWindowSystem()->FlashWindow(window, flags, count, interval);
}

}  // namespace file_helpers

// --- Clipboard -------------------------------------------------------------------

void RetryClipboardAction(const std::function<void()>& AAction) {
  // The loop has no end condition of its own: it is left by the return after a successful run or
  // by the rethrow in the last one.
  for (int run = 1;; ++run) {
    try {
      AAction();
      return;
    } catch (const EClipboardException&) {
      if (run >= file_helpers::kClipboardTries) throw;
    }
    std::this_thread::sleep_for(file_helpers::kClipboardPause);
  }
}

std::string GetClipboardText() {
  std::string text;
  RetryClipboardAction([&text] { text = GetClipboardService()->GetText(); });
  return text;
}

void SetClipboardText(const std::string& AText) {
  RetryClipboardAction([&AText] { GetClipboardService()->SetText(AText); });
}

void SetClipboardWithAssign(const TObject& AGraphic) {
  RetryClipboardAction([&AGraphic] { GetClipboardService()->AssignGraphic(AGraphic); });
}

// --- Memory status -----------------------------------------------------------------

int TQvxMemoryStatus::MemoryLoad() { return QuerySystemMemoryStatus().MemoryLoad; }
// Every figure comes from its own query, so a total and an available amount read one after the
// other may describe different moments.
std::int64_t TQvxMemoryStatus::TotalPhysical() { return QuerySystemMemoryStatus().TotalPhysical; }
std::int64_t TQvxMemoryStatus::AvailablePhysical() { return QuerySystemMemoryStatus().AvailablePhysical; }
std::int64_t TQvxMemoryStatus::TotalPageFile() { return QuerySystemMemoryStatus().TotalPageFile; }
std::int64_t TQvxMemoryStatus::AvailablePageFile() { return QuerySystemMemoryStatus().AvailablePageFile; }
std::int64_t TQvxMemoryStatus::TotalVirtual() { return QuerySystemMemoryStatus().TotalVirtual; }
std::int64_t TQvxMemoryStatus::AvailableVirtual() { return QuerySystemMemoryStatus().AvailableVirtual; }

// --- Files and folders -------------------------------------------------------------

std::string AddLongPathPrefix(const std::string& APath) {
  // This test also makes a second call harmless: C:\a becomes \\?\C:\a, which begins with two
  // backslashes and then stays as it is.
  if (APath.size() < 2 || APath.compare(0, 2, "\\\\") == 0) return APath;
  return "\\\\?\\" + APath;
}

bool FileExistsLongPath(const std::string& AFileName) {
  struct stat st {};
  // Anything that is not a folder counts, devices included; a link whose target is gone does not.
  return !AFileName.empty() && ::stat(AFileName.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool WinDeleteFile(const std::string& AFileName) {
  struct stat st {};
  // lstat looks at the link itself, so a link is removed even when it is broken or points to a
  // folder, and its target stays. Real folders are refused.
  if (AFileName.empty() || ::lstat(AFileName.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  return ::unlink(AFileName.c_str()) == 0;
}

bool WinCopyFile(const std::string& ASource, const std::string& ADestination, bool AFailIfExists) {
  std::error_code ec;
  // Only regular files, or links to them, are copied; a folder, pipe or device ends here.
  if (ASource.empty() || ADestination.empty() || !file_helpers::fs::is_regular_file(ASource, ec)) return false;
  const auto options =
      AFailIfExists ? file_helpers::fs::copy_options::none : file_helpers::fs::copy_options::overwrite_existing;
  return file_helpers::fs::copy_file(ASource, ADestination, options, ec) && !ec;
}

namespace file_helpers_replace {
// Together with the process id it gives each call its own temporary name, also when several
// threads replace the same file.
std::atomic<unsigned> TempCounter{0};
}

bool ReplaceFileContent(const std::string& AFileName, std::string_view ABytes) {
  if (AFileName.empty()) return false;
  const std::filesystem::path path(AFileName);
  // The temporary file must lie in the target's own folder, because rename replaces a file in one
  // step only within one file system. For a.txt the first name is .a.txt.tmp-<pid>-1.
  const std::filesystem::path temp =
      path.parent_path() / ("." + path.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                            std::to_string(++file_helpers_replace::TempCounter));
  // O_EXCL makes the call fail when the name is already taken, rather than write into a file that
  // belongs to something else.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = true;
  // write may take only part of the bytes, so the loop goes on from where it stopped. An
  // interrupted call is repeated; a result of zero counts as failure, which keeps the loop from
  // running forever. Empty content skips the loop and leaves an empty file.
  for (std::size_t done = 0; ok && done < ABytes.size();) {
    const ssize_t n = ::write(fd, ABytes.data() + done, ABytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  // close stands first so that it runs even after a failed write; its own error counts too, since
  // some file systems report a write error only then.
  ok = ::close(fd) == 0 && ok;
  // The target is touched only by the rename, which is tried only when everything was written. On
  // failure the temporary file is removed.
  if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

bool WinMoveFile(const std::string& ASource, const std::string& ADestination) {
  if (ASource.empty() || ADestination.empty()) return false;
  // Like the system's move, an existing destination makes it fail.
  struct stat st {};
  // Needed because rename would silently replace an existing file. With lstat, even a broken link
  // at the destination counts as existing.
  if (::lstat(ADestination.c_str(), &st) == 0) return false;
  if (::rename(ASource.c_str(), ADestination.c_str()) == 0) return true;
  // errno must be tested first, while it still belongs to the rename; the stat inside
  // FileExistsLongPath may overwrite it. Folders are not moved across file systems.
  if (errno != EXDEV || !FileExistsLongPath(ASource)) return false;
  // Another file system: copy, then delete the source.
  if (!WinCopyFile(ASource, ADestination, true)) return false;
  // When the source cannot be deleted, the copy is taken back, so that a failed move does not
  // leave the file in both places.
  if (WinDeleteFile(ASource)) return true;
  WinDeleteFile(ADestination);
  return false;
}

std::string WinGetFullPathName(const std::string& AFileName) {
  if (AFileName.empty()) return {};
  std::error_code ec;
  // A relative name is completed with the current folder, so the result depends on when the call
  // is made. Normalising works on the text alone: /a/./b/../c gives /a/c even if b is a link.
  const auto absolute = file_helpers::fs::absolute(AFileName, ec);
  if (ec) return {};
  std::string result = absolute.lexically_normal().string();
  if (Utf16Length(result) > 4096) return {};
  return result;
}

std::string GetShortPathNameText(const std::string& APath) {
  struct stat st {};
  if (APath.empty() || ::stat(APath.c_str(), &st) != 0) return {};
  return APath;
}

bool MakeFileWritable(const std::string& AFileName) {
  struct stat st {};
  if (AFileName.empty() || ::stat(AFileName.c_str(), &st) != 0) return true;
  // The mask keeps the other permission bits and only the owner's write bit is added: 0444 becomes
  // 0644.
  if ((st.st_mode & S_IWUSR) == 0 && ::chmod(AFileName.c_str(), (st.st_mode & 07777) | S_IWUSR) != 0) return false;
  return ::stat(AFileName.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) != 0;
}

std::string CollapseDoubleBackslashes(const std::string& APath) {
  const bool unc = APath.compare(0, 2, "\\\\") == 0;
  std::string result;
  result.reserve(APath.size());
  for (std::size_t i = 0; i < APath.size(); ++i) {
    // Compares with the last character written, so a run of any length shrinks to one: a\\\b gives
    // a\b. The exception at index 1 keeps the leading pair of a network path, while a third
    // backslash there is dropped.
    if (APath[i] == '\\' && !result.empty() && result.back() == '\\' && !(unc && i == 1)) continue;
    result += APath[i];
  }
  return result;
}

bool CreateEmptyFileIfMissing(const std::string& APath) {
  const std::string path = CollapseDoubleBackslashes(APath);
  if (path.empty()) return false;
  if (FileExistsLongPath(path)) return true;
  // Without O_TRUNC, a file that appears after the check above keeps its content. A folder of that
  // name makes the call fail.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool ShellDeleteDirectory(const std::string& AFolder) {
  std::error_code ec;
  // symlink_status does not follow links, so a broken link is still found and removed. A plain
  // file at this path is deleted as well.
  if (AFolder.empty() || !file_helpers::fs::exists(file_helpers::fs::symlink_status(AFolder, ec))) return false;
  file_helpers::fs::remove_all(AFolder, ec);
  return !ec;
}

bool RecreateDirectory(const std::string& AFolder) {
  if (AFolder.empty()) return false;
  std::error_code ec;
  // A failed deletion ends the call before anything is created, so success means the folder starts
  // out empty.
  if (file_helpers::fs::exists(file_helpers::fs::symlink_status(AFolder, ec)) && !ShellDeleteDirectory(AFolder))
    return false;
  file_helpers::fs::create_directories(AFolder, ec);
  return !ec && file_helpers::isDirectory(AFolder);
}

std::string GetSpecialFolderPath(int ACSIDL) {
  switch (ACSIDL) {
    case CSIDL_APPDATA: return GetUserConfigFolder();
    case CSIDL_LOCAL_APPDATA: return GetUserDataFolder();
    case CSIDL_COMMON_APPDATA: return GetCommonDataFolder();
    case CSIDL_PROFILE: return GetHomeFolder();
    case CSIDL_PERSONAL: {
      const std::string home = GetHomeFolder();
      // Relies on the home folder ending with a delimiter. Without a Documents folder the home
      // folder itself is the answer; the desktop path below is returned without such a check.
      if (!home.empty() && file_helpers::isDirectory(home + "Documents")) return home + "Documents/";
      return home;
    }
    case CSIDL_DESKTOPDIRECTORY: {
      const std::string home = GetHomeFolder();
      return home.empty() ? home : home + "Desktop/";
    }
    default: return {};
  }
}

std::string GetCommonAppDataFolder() { return GetSpecialFolderPath(CSIDL_COMMON_APPDATA); }

std::string GetUserAppDataFolder() { return GetSpecialFolderPath(CSIDL_APPDATA); }

std::string GetEnvironmentVariableText(const std::string& AName) {
  // A variable that is set but empty gives the same result as one that is not set.
  const char* value = AName.empty() ? nullptr : std::getenv(AName.c_str());
  return value ? std::string(value) : std::string();
}

std::string AddFileDialogFilter(const std::string& AFilter, const std::string& ADescription,
                                std::span<const std::string> AExtensions, bool AShowExtensions) {
  std::string filter = std::string(Trim(AFilter));
  // Separates the new pair from the existing ones: "All|*.*" extended by "Text" and "txt", with
  // extensions shown, gives "All|*.*|Text (*.txt)|*.txt".
  if (!filter.empty() && filter.back() != '|') filter += '|';
  std::string patterns;
  for (const std::string& extension : AExtensions) {
    if (!patterns.empty()) patterns += ';';
    // An entry that already holds a pattern is taken as it is; "txt" and ".txt" both become
    // "*.txt", and an empty entry becomes "*".
    if (extension.find("*.") != std::string::npos) {
      patterns += extension;
    } else {
      std::string pattern = extension;
      if (!pattern.empty() && pattern[0] != '.') pattern.insert(0, ".");
      patterns += "*" + pattern;
    }
  }
  const std::string description = AShowExtensions ? Format("%s (%s)", {ADescription, patterns}) : ADescription;
  return filter + description + "|" + patterns;
}

std::string AddFileDialogFilter(const std::string& AFilter, const std::string& ADescription,
                                std::initializer_list<std::string> AExtensions, bool AShowExtensions) {
  return AddFileDialogFilter(AFilter, ADescription,
                             std::span<const std::string>(AExtensions.begin(), AExtensions.size()), AShowExtensions);
}

std::string ReplaceInvalidFileNameChars(const std::string& AName) {
  std::string result = AName;
  // Each character is replaced singly, so the length stays the same: a/b:c becomes "a b c".
  for (char& c : result)
    if (std::string_view("\"*/:<>?\\|").find(c) != std::string_view::npos) c = ' ';
  return result;
}

void ShortenPathOneLevel(std::string& APath) {
  const char delimiter = APath.find('/') != std::string::npos ? '/' : '\\';
  // Last step for a path with a leading delimiter: /home/u/f goes to /.../u/f, /.../f, then "/",
  // and here to the empty text.
  if (APath.size() == 1 && APath[0] == delimiter) {
    APath.clear();
    return;
  }
  // The leading delimiter is set aside so that the search below finds the end of the first
  // component, and is put back at the end.
  const bool leadingDelimiter = !APath.empty() && APath[0] == delimiter;
  if (leadingDelimiter) APath.erase(0, 1);
  // The "...<delimiter>" of an earlier call.
  if (!APath.empty() && APath[0] == '.') APath.erase(0, std::min<std::size_t>(4, APath.size()));
  const auto pos = APath.find(delimiter);
  if (pos != std::string::npos) APath = std::string("...") + delimiter + APath.substr(pos + 1);
  else APath.clear();
  if (leadingDelimiter) APath.insert(0, 1, delimiter);
}

// --- Windows and diagnostics -------------------------------------------------------

void BringWindowToFront(TWindowHandle AWindow) { GetWindowSystem()->BringWindowToFront(AWindow); }

TWindowHandle FindWindowByClassAndTitle(const std::string& AClassName, const std::string& ATitle) {
  const std::string className = std::string(Trim(AClassName));
  const std::string title = std::string(Trim(ATitle));
  const auto windows = GetWindowSystem();
  TWindowHandle found = windows->FindTopLevelWindow(className, title);
  if (found == 0 && !className.empty()) found = windows->FindTopLevelWindow(className + ".UnicodeClass", title);
  return found;
}

void SendDebugText(const std::string& AText) { WriteDebugOutput(AText); }

void SendDebugTextFmt(std::string_view AFormat, std::span<const TVarRec> AArgs) {
  SendDebugText(Format(AFormat, AArgs));
}

void SendDebugTextFmt(std::string_view AFormat, std::initializer_list<TVarRec> AArgs) {
  SendDebugText(Format(AFormat, AArgs));
}

void TWindowFlasher::FlashTaskbarButton(TWindowHandle AWindow, std::uint32_t ACount, std::uint32_t AIntervalMs) {
  file_helpers::flash(AWindow, FLASHW_TRAY, ACount, AIntervalMs);
}

void TWindowFlasher::FlashTaskbarButtonForever(TWindowHandle AWindow) {
  // With the timer flag the count is not used: the button flashes until StopFlashing is called.
  file_helpers::flash(AWindow, FLASHW_TRAY | FLASHW_TIMER, 0, 0);
}

void TWindowFlasher::FlashTaskbarButtonUntilOnForeground(TWindowHandle AWindow) {
  // This variant ends by itself once the window comes to the foreground.
  file_helpers::flash(AWindow, FLASHW_TRAY | FLASHW_TIMERNOFG, 0, 0);
}

void TWindowFlasher::StopFlashing(TWindowHandle AWindow) { file_helpers::flash(AWindow, FLASHW_STOP, 0, 0); }

void TWindowFlasher::InitializeToggle() {
  file_helpers::noTaskbarFlashing.store(GetHiddenSetting("NO_TASKBAR_FLASHING"));
}

bool TWindowFlasher::FlashingDisabled() { return file_helpers::noTaskbarFlashing.load(); }

// --- Colours -----------------------------------------------------------------------

void ColorToRGBComponents(TColor AColor, std::uint8_t& R, std::uint8_t& G, std::uint8_t& B) {
  // The bytes lie as 0x00BBGGRR, so 0xFF8000 gives R 0, G 128 and B 255.
  const auto rgb = static_cast<std::uint32_t>(ColorToRGB(AColor));
  R = static_cast<std::uint8_t>(rgb & 0xFF);
  G = static_cast<std::uint8_t>((rgb >> 8) & 0xFF);
  B = static_cast<std::uint8_t>((rgb >> 16) & 0xFF);
}

// Example: 255, 128, 0 has maximum 1 and minimum 0, so l is 0.5, s is 1 and h about 0.502, giving
// H 30, S 100, L 50.
void RGBToHSL(int R, int G, int B, int& H, int& S, int& L) {
  const double r = R / 255.0, g = G / 255.0, b = B / 255.0;
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
  const double l = (mx + mn) / 2;
  double h = 0, s = 0;
  // Greys skip this block, which would divide by zero for them; they keep hue and saturation 0.
  if (mx != mn) {
    const double d = mx - mn;
    s = l <= 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
    if (r == mx) h = (g - b) / d;
    else if (g == mx) h = (b - r) / d + 2;
    else h = (r - g) / d + 4;
  }
  H = file_helpers::roundHalfEven(60 * h);
  // When red is the largest and blue exceeds green, the hue comes out negative: 255, 0, 128 gives
  // -30, which becomes 330.
  if (H < 0) H += 360;
  H %= 360;
  S = std::min(file_helpers::roundHalfEven(100 * s), 100);
  L = std::min(file_helpers::roundHalfEven(100 * l), 100);
}

// Example: 30, 100, 40 gives q 0.8 and p 0. Red lies on the plateau at q, green halfway up the
// slope at 0.4 and blue at p, so the result is 204, 102, 0.
void HSLToRGB(int H, int S, int L, int& R, int& G, int& B) {
  const double l = L / 100.0;
  double channels[3] = {l, l, l};
  if (S != 0) {
    const double s = S / 100.0;
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    const double p = 2 * l - q;
    const double h = H / 360.0;
    const double offsets[3] = {1.0 / 3, 0, -1.0 / 3};
    for (int i = 0; i < 3; ++i) {
      // Red, green and blue read the same curve a third of a turn apart; the two lines below bring
      // the position back into 0 to 1.
      double t = h + offsets[i];
      if (t < 0) t += 1;
      if (t > 1) t -= 1;
      if (6 * t < 1) channels[i] = p + (q - p) * 6 * t;
      else if (2 * t < 1) channels[i] = q;
      else if (3 * t < 2) channels[i] = p + (q - p) * (2.0 / 3 - t) * 6;
      else channels[i] = p;
    }
  }
  R = std::min(file_helpers::roundHalfEven(255 * channels[0]), 255);
  G = std::min(file_helpers::roundHalfEven(255 * channels[1]), 255);
  B = std::min(file_helpers::roundHalfEven(255 * channels[2]), 255);
}

void AdjustColorLevel(TColor& AColor, int ALevel) {
  std::uint8_t r = 0, g = 0, b = 0;
  ColorToRGBComponents(AColor, r, g, b);
  int h = 0, s = 0, l = 0;
  RGBToHSL(r, g, b, h, s, l);
  const int level = std::clamp(ALevel, 0, 4);
  // Level 0 adds 20 and level 4 takes 20 away. Orange 255, 128, 0 at level 3 goes from lightness
  // 50 to 40 and becomes 204, 102, 0. The limits keep the result off pure black and white: black
  // at level 4 gets lightness 5, which is 13, 13, 13.
  l = std::clamp(l - (10 * level - 20), 5, 95);
  int R = 0, G = 0, B = 0;
  HSLToRGB(h, s, l, R, G, B);
  AColor = static_cast<TColor>(R + 256 * G + 65536 * B);
}

int ScaleByFontPPI(int AValue) { return AValue; }

int ScaleByFontPPI(int AValue, int AFontPixelsPerInch) {
  // Computed in floating point so that the fraction survives until the rounding: 7 at 120 pixels
  // per inch is 8.75 and gives 9.
  return static_cast<int>(std::ceil(static_cast<double>(AValue) * AFontPixelsPerInch / 96.0));
}

void InitializeFileHelpers() { TWindowFlasher::InitializeToggle(); }

}  // namespace qvx
