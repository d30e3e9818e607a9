// Where windows come back: each form keeps its normal rectangle and whether it
// was maximised under the registry key FormPos\<class>[#suffix] of the
// program's settings; restoring puts it on a monitor that shows enough of it,
// or centres it over the main form (else the work area) when none does.
//
// These are the rules and the registry access; the windows' side (reading a
// widget's geometry and setting it) is ui/views/qt/QtFormPlacement.h.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace qvx {

struct TPlacementRect {
  std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  std::int32_t Width() const { return Right - Left; }
  std::int32_t Height() const { return Bottom - Top; }
  bool operator==(const TPlacementRect&) const = default;
};

struct TFormPlacementRecord {
  TPlacementRect Rect;
  bool Maximized = false;
  bool operator==(const TFormPlacementRecord&) const = default;
};

// The registry key of a form: the form-position key, the class name and, with a suffix, "#" and the suffix.
std::string FormPlacementKey(const std::string& AClassName, const std::string& ASuffix);
// The stored placement; none when the key does not exist or a value cannot be read.
std::optional<TFormPlacementRecord> ReadFormPlacement(const std::string& AClassName, const std::string& ASuffix);
// Writes the five values, creating the key; false when the key cannot be opened or written.
bool WriteFormPlacement(const std::string& AClassName, const std::string& ASuffix, const TFormPlacementRecord& ARecord);

// A monitor shows enough of the rectangle: at least 150 pixels of it lie inside
// the work area horizontally, its top is at least 150 pixels above the work
// area's bottom, and its top is not above the work area's top.
bool IsPlacementAcceptable(const TPlacementRect& ARect, const TPlacementRect& AWorkArea);
// The rectangle of the same size centred on the bounds (integer halves).
TPlacementRect CentreRect(const TPlacementRect& ARect, const TPlacementRect& ABounds);

struct TPlacementScreen {
  // The work areas of the attached monitors.
  std::span<const TPlacementRect> WorkAreas;
  // The main form's bounds, when the form is another form and a main form exists.
  std::optional<TPlacementRect> MainFormBounds;
  // The work area of the primary monitor (for centring when there is no main form).
  TPlacementRect PrimaryWorkArea;
};

// The placement to apply for a stored record. AKeepSize (dialogs and tool
// windows) keeps the form's own width and height at the stored position.
// When no monitor accepts the rectangle it is centred over the main form, else
// over the primary work area, and is not maximised.
TFormPlacementRecord DecideRestoredPlacement(const TFormPlacementRecord& AStored, bool AKeepSize,
                                             std::int32_t ACurrentWidth, std::int32_t ACurrentHeight,
                                             const TPlacementScreen& AScreen);

}  // namespace qvx
