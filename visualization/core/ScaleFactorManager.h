// How large drawn quantities are drawn in the model: the length of displacement
// arrows, how far the deformed mesh moves, how far a distribution of forces
// stands out from its structure, how large a load symbol is. Each scale group
// has its own scaling type (automatic, manual, true scale, and logarithmic
// automatic or manual) and factors. Automatic factors come from the mesh
// diagonal and the largest value shown, so that the largest arrow is about 3 %
// of the model's size; they are never saved but rebuilt from the data. Every
// view's display manager owns one, and the view saves it ("Scaling").
#pragma once

#include <array>
#include <cstdint>

#include "core/MulticastEvent.h"
#include "core/QvxPoint.h"
#include "project/GlobalDataModelDefinitions.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"

namespace pugi {
class xml_node;
}

namespace qvx {

class TReportInformation;

// The numbers are saved.
#define QVX_SCALING_TYPE(X) \
  X(stAutoScaling) X(stManualScaling) X(stTrueScaling) X(stLogAutoScaling) X(stLogManualScaling)
QVX_ENUM(TScalingType, std::uint8_t, QVX_SCALING_TYPE)
#undef QVX_SCALING_TYPE

class TScaleFactorManager : public TObject {
public:
  static constexpr std::size_t kGroupCount = EnumCount<TScaleGroup>();
  // A diagonal below this (in presentation units) counts as 1.
  static constexpr double kMinimumMeshDiagonal = 0.001;
  // The largest drawn value is this share of the diagonal.
  static constexpr double kAutoScaleShare = 0.03;
  // The connectivity offset is this share of the diagonal.
  static constexpr double kConnectivityShare = 0.004;
  static constexpr double kMaximumAutoScaleFactor = 1e9;
  // A value whose size is at most this gives the factor 1.
  static constexpr double kNegligibleValue = 1e-50;
  static constexpr double kDefaultScalePower = 10;

  TScaleFactorManager(double AMeshDiagonalInStorageUnits, double APresentationLengthUnitCoefficient);
  ~TScaleFactorManager() override = default;
  TScaleFactorManager(const TScaleFactorManager&) = delete;
  TScaleFactorManager& operator=(const TScaleFactorManager&) = delete;

  std::string ClassName() const override { return "TScaleFactorManager"; }

  // A new diagonal or unit resets every group and rebuilds the connectivity and
  // local-axes factors; the same diagonal and unit change nothing.
  void SetMeshDiagonal(double AMeshDiagonalInStorageUnits, double APresentationLengthUnitCoefficient);
  // Every group automatic with factors 1 and scale power 10 (the deformation true
  // scale in material-point mode); the diagonal 1.
  void Reset();
  // Copies the diagonal and every group's settings, not the unit coefficient.
  virtual void Assign(const TScaleFactorManager& ASource);

  // The group's automatic factors from the largest value shown.
  void SetAutoScaleFactor(TScaleGroup AGroup, double AValue);

  TScalingType GetScalingType(TScaleGroup AGroup) const;
  void SetScalingType(TScaleGroup AGroup, TScalingType AValue);
  double GetScalePower(TScaleGroup AGroup) const;
  void SetScalePower(TScaleGroup AGroup, double AValue);
  double GetScaleFactorOfType(TScaleGroup AGroup, TScalingType AType) const;
  void SetScaleFactorOfType(TScaleGroup AGroup, TScalingType AType, double AValue);
  // The factor of the group's own scaling type.
  double GetScaleFactor(TScaleGroup AGroup) const { return GetScaleFactorOfType(AGroup, GetScalingType(AGroup)); }
  // What the scale dialog offers at most: 100 times the automatic factor, at least 1.
  double GetMaximumManualScaleFactor(TScaleGroup AGroup) const;

  double ScaleValue(TScaleGroup AGroup, double AValue) const;
  TQvxPointRec ScaleVector(TScaleGroup AGroup, const TQvxPointRec& AVector) const;
  // Scaled, then brought from presentation to storage length.
  double ScaleUsingStorageMeshDistance(TScaleGroup AGroup, double AValue) const;
  TQvxPointRec ScaleUsingStorageMeshDistance(TScaleGroup AGroup, const TQvxPointRec& AVector) const;
  // The value whose scaled length is AValue (for non-negative lengths read back from a drawing).
  double InvertScaleValue(TScaleGroup AGroup, double AValue) const;

  // Whether the display type's values are lengths that can be drawn at true scale.
  bool IsTrueScalingPossible(const TReportInformation& ADisplayType) const;

  // Appends "Scaling" with one element per group.
  void SaveToXML(pugi::xml_node& ARoot) const;
  // From "Scaling" anywhere below ARoot; nothing without it. Raises
  // EConvertError, naming the element, for a malformed value, changing nothing.
  void LoadFromXML(const pugi::xml_node& ARoot);

  // x rounded to 1, 2 or 5 times a power of ten.
  static double RoundScaleFactor(double AValue);

  double MeshDiagonalInPresentationUnits() const { return FMeshDiagonalInPresentationUnits; }
  double PresentationLengthUnitCoefficient() const { return FPresentationLengthUnitCoefficient; }
  bool ManualScaleFactorAssigned(TScaleGroup AGroup) const { return FManualScaleFactorAssigned[Index(AGroup)]; }
  bool LogManualScaleFactorAssigned(TScaleGroup AGroup) const { return FLogManualScaleFactorAssigned[Index(AGroup)]; }
  TMulticastEventNoArgs& OnScaleFactorChanged() { return FOnScaleFactorChanged; }

private:
  template <class T>
  using TPerGroup = std::array<T, kGroupCount>;

  // Raises ERangeError for a group outside the enumeration.
  static std::size_t Index(TScaleGroup AGroup);
  double AutoFactor(double AValue) const;
  double ConnectivityFactor() const;
  bool IsLogarithmic(TScaleGroup AGroup) const;
  void Changed() { FOnScaleFactorChanged.Notify(); }

  double FMeshDiagonalInPresentationUnits = 1.0;
  TPerGroup<TScalingType> FScalingType{};
  TPerGroup<double> FAutoScaleFactor{};
  TPerGroup<double> FManualScaleFactor{};
  TPerGroup<bool> FManualScaleFactorAssigned{};
  TPerGroup<double> FLogAutoScaleFactor{};
  TPerGroup<double> FLogManualScaleFactor{};
  TPerGroup<bool> FLogManualScaleFactorAssigned{};
  TPerGroup<double> FScalePower{};
  TMulticastEventNoArgs FOnScaleFactorChanged{this};
  double FPresentationLengthUnitCoefficient = 0.0;
};

}  // namespace qvx
