// The process-wide mouse settings of the navigation manipulators: whether a
// plain drag pans (Ctrl+drag rotating) or rotates, and whether the middle
// button always does what the left one does with Ctrl. Kept in the registry
// under the manipulator settings key; made at start-up by the registry
// settings initializer, read by the manipulators at every event.
#pragma once

namespace qvx {

class TManipulatorSettings {
public:
  static constexpr const char* kPanDefault = "PanDefault";
  static constexpr const char* kMiddleMouseInvertMan = "MiddleMouseInvertMan";

  // The defaults (pan, no inversion), then what the registry holds.
  TManipulatorSettings();

  bool PanDefault() const { return FPanDefault; }
  void SetPanDefault(bool AValue) { FPanDefault = AValue; }
  bool MiddleMouseInvertMan() const { return FMiddleMouseInvertMan; }
  void SetMiddleMouseInvertMan(bool AValue) { FMiddleMouseInvertMan = AValue; }

  // False when the key is missing (the values stay) or a value could not be
  // read (those read before it are kept); a missing value keeps its value.
  bool ReadFromRegistry();
  // Both values, the key made when needed; nothing when it cannot be opened.
  void WriteToRegistry() const;

private:
  bool FPanDefault = true;
  bool FMiddleMouseInvertMan = false;
};

// The settings made at start-up; null before and after (the manipulators then use the defaults).
TManipulatorSettings* ManipulatorSettings();

}  // namespace qvx
