// Thin helpers, each doing one job in one way: the clipboard with retries, the
// memory status, file and folder operations, special folders, file-dialog
// filters, paths for display, colours between RGB and HSL, taskbar flashing,
// bringing a window to the front and texts for an attached debugger.
//
// The file routines report failure through their Boolean or empty results and
// never raise. On this system paths need no long-path prefix and have no short
// (8.3) form: AddLongPathPrefix still builds the prefixed text for code that
// stores or compares such texts, while the routines that open files use the
// path as given.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/CanvasRestorer.h"
#include "runtime/VarRec.h"
#include "platform/os/WindowSystem.h"

namespace qvx {

class TObject;

// --- Clipboard -------------------------------------------------------------------

// Runs the action; when it fails with EClipboardException (the clipboard is held
// by someone else) it waits 80 ms and runs it again, at most 10 runs in all. The
// error of the 10th run passes on; any other error passes on at once.
void RetryClipboardAction(const std::function<void()>& AAction);
std::string GetClipboardText();
void SetClipboardText(const std::string& AText);
// Puts a picture (a picture object of the user interface) on the clipboard.
void SetClipboardWithAssign(const TObject& AGraphic);

// --- Memory status -----------------------------------------------------------------

// Each function queries the system afresh. Byte counts are signed 64-bit.
class TQvxMemoryStatus {
public:
  static int MemoryLoad();  // percentage of physical memory in use, 0 to 100
  static std::int64_t TotalPhysical();
  static std::int64_t AvailablePhysical();
  // Committable memory (see platform/os/MemoryStatus.h).
  static std::int64_t TotalPageFile();
  static std::int64_t AvailablePageFile();
  // The process's user-mode address space.
  static std::int64_t TotalVirtual();
  static std::int64_t AvailableVirtual();
};

// --- Files and folders -------------------------------------------------------------

// "\\?\" followed by the path; the path unchanged when it has fewer than 2
// characters or begins with two backslashes.
std::string AddLongPathPrefix(const std::string& APath);
// Whether a file (not a folder) exists; links are followed.
bool FileExistsLongPath(const std::string& AFileName);
bool WinDeleteFile(const std::string& AFileName);
// Copies a file; with AFailIfExists an existing destination makes it fail.
bool WinCopyFile(const std::string& ASource, const std::string& ADestination, bool AFailIfExists);
// Moves (renames) a file or folder, also to another file system for a file.
bool WinMoveFile(const std::string& ASource, const std::string& ADestination);
// Replaces the file's content at once: the bytes go to a temporary file beside
// it, which then takes the file's place, so that a reader sees the old or the
// new content, never a part. False (the file untouched) when that fails.
bool ReplaceFileContent(const std::string& AFileName, std::string_view ABytes);
// The absolute form of the name ("." and ".." resolved as text, nothing looked
// up); empty for an empty name or a result longer than 4,096 characters.
std::string WinGetFullPathName(const std::string& AFileName);
// The path itself when it exists (this system has no short names); empty otherwise.
std::string GetShortPathNameText(const std::string& APath);
// When the file exists, makes it writable for its owner; true when it is
// writable afterwards. True when the file does not exist.
bool MakeFileWritable(const std::string& AFileName);
// Every double backslash replaced by one; a path that began with two backslashes keeps both.
std::string CollapseDoubleBackslashes(const std::string& APath);
// After CollapseDoubleBackslashes, creates an empty file when none exists; true
// when the file exists afterwards.
bool CreateEmptyFileIfMissing(const std::string& APath);
// Deletes the folder with everything in it (links are removed, never followed);
// true on success, false also when the folder does not exist.
bool ShellDeleteDirectory(const std::string& AFolder);
// Deletes the folder when it exists, then creates it with all missing parents;
// true when all steps succeeded.
bool RecreateDirectory(const std::string& AFolder);

// Shell folder identifiers that GetSpecialFolderPath knows.
inline constexpr int CSIDL_DESKTOPDIRECTORY = 0x10;
inline constexpr int CSIDL_PERSONAL = 0x05;
inline constexpr int CSIDL_APPDATA = 0x1A;
inline constexpr int CSIDL_LOCAL_APPDATA = 0x1C;
inline constexpr int CSIDL_COMMON_APPDATA = 0x23;
inline constexpr int CSIDL_PROFILE = 0x28;

// The folder's path with a trailing delimiter; empty for an unknown identifier.
// Roaming application data is the user's configuration folder, local application
// data the user's data folder, all-users data the common data folder (see
// platform/os/KnownFolders.h).
std::string GetSpecialFolderPath(int ACSIDL);
std::string GetCommonAppDataFolder();
std::string GetUserAppDataFolder();
// The variable's value; empty when it is not set.
std::string GetEnvironmentVariableText(const std::string& AName);

// The filter extended by one pair of description and patterns:
// AddFileDialogFilter("", "Text files", {"txt", ".csv"}, true) gives
// "Text files (*.txt;*.csv)|*.txt;*.csv".
std::string AddFileDialogFilter(const std::string& AFilter, const std::string& ADescription,
                                std::span<const std::string> AExtensions, bool AShowExtensions);
std::string AddFileDialogFilter(const std::string& AFilter, const std::string& ADescription,
                                std::initializer_list<std::string> AExtensions, bool AShowExtensions);
// The name with each of " * / : < > ? \ | replaced by a blank.
std::string ReplaceInvalidFileNameChars(const std::string& AName);
// Replaces the path's first component by "..." (see the definition); repeated
// calls shorten C:\a\b\c.txt to ...\a\b\c.txt, ...\b\c.txt, ...\c.txt and finally
// the empty text. Paths with "/" are shortened at "/", others at "\". The path
// must not be empty.
void ShortenPathOneLevel(std::string& APath);

// --- Windows and diagnostics -------------------------------------------------------

// Shows the window and puts it in front of all others (through the installed window system).
void BringWindowToFront(TWindowHandle AWindow);
// Trims both texts (empty: any); tries the class name followed by ".UnicodeClass"
// when nothing is found and the class name is not empty; 0 when both fail.
TWindowHandle FindWindowByClassAndTitle(const std::string& AClassName, const std::string& ATitle);
// Sends the text to an attached debugger (platform/os/DebugOutput.h).
void SendDebugText(const std::string& AText);
void SendDebugTextFmt(std::string_view AFormat, std::span<const TVarRec> AArgs);
void SendDebugTextFmt(std::string_view AFormat, std::initializer_list<TVarRec> AArgs);

// Taskbar flashing through the installed window system. While the hidden toggle
// NO_TASKBAR_FLASHING is on (read once, when the unit is initialised) all four
// operations do nothing.
class TWindowFlasher {
public:
  static void FlashTaskbarButton(TWindowHandle AWindow, std::uint32_t ACount, std::uint32_t AIntervalMs);
  static void FlashTaskbarButtonForever(TWindowHandle AWindow);
  static void FlashTaskbarButtonUntilOnForeground(TWindowHandle AWindow);
  static void StopFlashing(TWindowHandle AWindow);

  // Reads NO_TASKBAR_FLASHING (unit start; tests call it again after changing the toggle).
  static void InitializeToggle();
  static bool FlashingDisabled();
};

// --- Colours -----------------------------------------------------------------------

// R, G and B (R the lowest byte) of a colour, system colours resolved first.
void ColorToRGBComponents(TColor AColor, std::uint8_t& R, std::uint8_t& G, std::uint8_t& B);
// H in degrees 0 to 359, S and L in percent 0 to 100 (rounding half to even).
void RGBToHSL(int R, int G, int B, int& H, int& S, int& L);
void HSLToRGB(int H, int S, int L, int& R, int& G, int& B);
// Lightens or darkens: the level (clamped to 0 to 4) changes the lightness by
// +20, +10, 0, -10 or -20, kept within 5 to 95.
void AdjustColorLevel(TColor& AColor, int ALevel);
// The value itself without a font; with a font of `fontPixelsPerInch`, the value
// times that divided by 96, rounded up.
int ScaleByFontPPI(int AValue);
int ScaleByFontPPI(int AValue, int AFontPixelsPerInch);

// Unit start: reads the toggles the unit keeps for the run.
void InitializeFileHelpers();

}  // namespace qvx
