// The clipboard, as a service the user interface installs. Without a window
// system (tests, headless runs) the installed default has no clipboard: it says
// so through IsAvailable(), reads an empty text and ignores what is put on it.
#pragma once

#include <memory>
#include <string>

#include "runtime/Exceptions.h"

namespace qvx {

class TObject;

// The clipboard could not be used (typically: another program holds it open).
QVX_DECLARE_EXCEPTION(EClipboardException, Exception);

class IClipboard {
public:
  virtual ~IClipboard() = default;

  // False when there is no clipboard (the headless default).
  virtual bool IsAvailable() const = 0;
  // Each of these may raise EClipboardException when the clipboard is busy.
  virtual std::string GetText() = 0;
  virtual void SetText(const std::string& text) = 0;
  // Puts a picture on the clipboard; `graphic` is a picture object of the user
  // interface (an implementation ignores kinds it does not know).
  virtual void AssignGraphic(const TObject& graphic) = 0;
};

// The installed clipboard (never null: the headless default when none is installed).
std::shared_ptr<IClipboard> GetClipboardService();
// Installs a clipboard; nullptr restores the headless default. Returns the previous one.
std::shared_ptr<IClipboard> SetClipboardService(std::shared_ptr<IClipboard> clipboard);

}  // namespace qvx
