// Which kinds of stress points a result view draws as plastic points, as the
// check boxes of its plastic-points dialog show them and as the geometry flags
// the view draws by. Each plastic kind has an accurate and an inaccurate flag;
// "Show only inaccurate points" drops the accurate ones.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "visualization/core/FlagManager.h"

namespace qvx {

namespace plastic_point_flags {
inline constexpr int kElastic = 85;
inline constexpr int kFailure = 40, kTensionCutoff = 41, kCap = 42, kCapHardening = 43, kHardening = 44;
inline constexpr int kLiquefaction = 92;
inline constexpr int kInaccurateFailure = 76, kInaccurateTensionCutoff = 77, kInaccurateCap = 78,
                     kInaccurateCapHardening = 79, kInaccurateHardening = 80;
inline constexpr int kInaccurateLiquefaction = 93;
inline constexpr int kDirection1 = 88, kDirection2 = 89, kDirectionBoth = 90;
}  // namespace plastic_point_flags

// The plastic kinds of the general dialog, in the order of its boxes.
enum class TPlasticKind : std::uint8_t { Failure, TensionCutoff, Cap, CapHardening, Hardening, Liquefaction };
inline constexpr std::size_t kPlasticKindCount = 6;

struct TPlasticKindInfo {
  TPlasticKind Kind;
  std::string_view Caption;
  int AccurateFlag;
  int InaccurateFlag;
};
const std::array<TPlasticKindInfo, kPlasticKindCount>& PlasticKinds();

// The boxes of the general dialog.
struct TPlasticPointsChoice {
  bool Elastic = false;
  std::array<bool, kPlasticKindCount> Kinds{};
  bool OnlyInaccurate = false;
  bool& Kind(TPlasticKind AKind) { return Kinds[static_cast<std::size_t>(AKind)]; }
  bool Kind(TPlasticKind AKind) const { return Kinds[static_cast<std::size_t>(AKind)]; }
  bool operator==(const TPlasticPointsChoice&) const = default;
};
// The flags drawn for the boxes.
TGeometryFlagSet PlasticPointsFlagsOf(const TPlasticPointsChoice& AChoice);
// The boxes for a flag set: a kind is checked when either of its flags is in
// the set; "only inaccurate" when no accurate flag is and an inaccurate one is.
TPlasticPointsChoice PlasticPointsChoiceOf(const TGeometryFlagSet& AFlags);

// The options byte of a view: bit 0 cap, bit 1 cap and hardening, bit 2
// hardening, bit 3 liquefaction points can occur. Failure and tension cut-off
// points can always occur.
bool IsPlasticKindAvailable(std::uint8_t AOptions, TPlasticKind AKind);

// The boxes of the plate dialog.
struct TPlatePlasticPointsChoice {
  bool Elastic = false;
  bool Direction1 = false;
  bool Direction2 = false;
  bool DirectionBoth = false;
  bool operator==(const TPlatePlasticPointsChoice&) const = default;
};
TGeometryFlagSet PlatePlasticPointsFlagsOf(const TPlatePlasticPointsChoice& AChoice);
TPlatePlasticPointsChoice PlatePlasticPointsChoiceOf(const TGeometryFlagSet& AFlags);

}  // namespace qvx
