// Top-level windows as a service the user interface installs: flashing a
// window's taskbar entry, bringing a window to the front and finding a window by
// class and title. Without a window system (tests, headless runs) the installed
// default has no windows: it says so through IsAvailable() and does nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace qvx {

using TWindowHandle = std::uintptr_t;

// Flash flags, with the values of the system the callers were written against.
inline constexpr std::uint32_t FLASHW_STOP = 0x0;
inline constexpr std::uint32_t FLASHW_CAPTION = 0x1;
inline constexpr std::uint32_t FLASHW_TRAY = 0x2;
inline constexpr std::uint32_t FLASHW_ALL = 0x3;
inline constexpr std::uint32_t FLASHW_TIMER = 0x4;
inline constexpr std::uint32_t FLASHW_TIMERNOFG = 0xC;

class IWindowSystem {
public:
  virtual ~IWindowSystem() = default;

  // False when there is no window system (the headless default).
  virtual bool IsAvailable() const = 0;
  // Flashes (or with FLASHW_STOP stops flashing) the window; `count` 0 and
  // `intervalMs` 0 mean the system's defaults. True when the window was flashing before.
  virtual bool FlashWindow(TWindowHandle window, std::uint32_t flags, std::uint32_t count,
                           std::uint32_t intervalMs) = 0;
  // Shows the window and puts it in front of all others, without keeping it on top.
  virtual void BringWindowToFront(TWindowHandle window) = 0;
  // A top-level window with this class and title (empty: any); 0 when none.
  virtual TWindowHandle FindTopLevelWindow(const std::string& className, const std::string& title) = 0;
};

// The installed window system (never null: the headless default when none is installed).
std::shared_ptr<IWindowSystem> GetWindowSystem();
// Installs a window system; nullptr restores the headless default. Returns the previous one.
std::shared_ptr<IWindowSystem> SetWindowSystem(std::shared_ptr<IWindowSystem> windows);

}  // namespace qvx
