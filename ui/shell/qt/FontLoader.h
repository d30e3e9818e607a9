// A font file added to the application's fonts for the loader's lifetime.
#pragma once

#include <string>

namespace qvx {

class TFontLoader {
public:
  // Adds the fonts of the file; a missing or unreadable file adds nothing (no error).
  explicit TFontLoader(std::string AFileName);
  // Removes the fonts again when they were added.
  ~TFontLoader();
  TFontLoader(const TFontLoader&) = delete;
  TFontLoader& operator=(const TFontLoader&) = delete;

  const std::string& FileName() const { return FFileName; }
  bool IsFontLoaded() const { return FIsFontLoaded; }

private:
  std::string FFileName;
  bool FIsFontLoaded = false;
  int FFontId = -1;
};

}  // namespace qvx
