/*
 * Turns result values and vectors into the lengths at which they are drawn, with separate settings
 * for each scale group. A group has a scaling type, automatic and manual factors in a linear and a
 * logarithmic form, and the base of its logarithm. The automatic factors rest on the mesh
 * diagonal, so SetMeshDiagonal comes before SetAutoScaleFactor; a new diagonal or length unit
 * resets the groups. The scaling methods look at the group's type, take its factor and apply it
 * linearly or to a logarithm. SaveToXML and LoadFromXML carry the types, manual factors and bases,
 * but not the automatic factors, which have to be set again from the results.
 */
#include "visualization/core/ScaleFactorManager.h"

#include <cmath>
#include <optional>
#include <pugixml.hpp>

#include "model/MPMMode.h"
#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/ViewSettingsXml.h"

namespace qvx {

namespace scale_factor_manager {

// The leading digits a rounded factor may have, which gives the series 1, 2, 5, 10, 20, 50 and so
// on. RoundScaleFactor starts from the first entry and compares the others with it.
constexpr std::array<double, 3> kRoundCandidates{1, 2, 5};

// Contours with an undefined quantity or none count as lengths too, so they do not rule out true
// scaling in IsTrueScalingPossible.
bool IsLengthQuantity(TContourType AContourType) {
  switch (ContourTypeQuantityKinds()[AContourType]) {
    case TQuantityType_DataModel::qtdmUndefined:
    case TQuantityType_DataModel::qtdmNone:
    case TQuantityType_DataModel::qtdmDistance:
    case TQuantityType_DataModel::qtdmDeformation: return true;
    default: return false;
  }
}

// ScaleValue takes the logarithm of the magnitude and puts the sign back with this.
double Sign(double AValue) { return AValue > 0 ? 1.0 : (AValue < 0 ? -1.0 : 0.0); }

// What the file says of one group, read before anything is changed.
struct TGroupSettings {
  // False when the file has no element for the group; the other fields then keep their defaults
  // and LoadFromXML does not use them.
  bool Found = false;
  double OlderManualFactor = 0;
  // True when the attribute "Manual" is present, whatever its value.
  bool OlderManual = false;
  // Empty means that the file does not give the value, which a plain number could not tell apart
  // from a stored 0.
  std::optional<std::int32_t> Type;
  std::optional<double> ManualScaleFactor;
  std::optional<double> LogManualScaleFactor;
  std::optional<double> ScalePower;
};

TGroupSettings ReadGroup(const pugi::xml_node& AScaling, std::string_view AName) {
  TGroupSettings settings;
  const pugi::xml_node element = FindXmlElement(AScaling, AName);
  if (!element) return settings;
  settings.Found = true;
  // The older form keeps the manual factor as the element's own text.
  if (!Trim(std::string_view(element.text().get())).empty()) settings.OlderManualFactor = XmlElementAsDouble(element);
  settings.OlderManual = static_cast<bool>(element.attribute("Manual"));
  settings.Type = ReadXmlInteger(element, "Type");
  // The number is later cast to TScalingType, so it must name an existing enumerator: from 0 up
  // to, but not including, the enumerator count. Throwing here comes before LoadFromXML has
  // changed a member.
  if (settings.Type && (*settings.Type < 0 || *settings.Type >= static_cast<std::int32_t>(EnumCount<TScalingType>())))
    throw EConvertError(Format("'%d' is not a valid scaling type (element %s)", {*settings.Type, std::string(AName)}));
  settings.ManualScaleFactor = ReadXmlDouble(element, "ManualScaleFactor");
  settings.LogManualScaleFactor = ReadXmlDouble(element, "LogManualScaleFactor");
  settings.ScalePower = ReadXmlDouble(element, "ScalePower");
  return settings;
}

}  // namespace scale_factor_manager

using namespace scale_factor_manager;

TScaleFactorManager::TScaleFactorManager(double AMeshDiagonalInStorageUnits,
                                         double APresentationLengthUnitCoefficient) {
  // A new manager starts from the reset state even when the diagonal and the unit
  // equal the zero-filled fields (which would otherwise leave every factor 0).
  Reset();
  // Reset has just stored 1.0. Left there, a real diagonal of 1 could pass for unchanged in
  // SetMeshDiagonal, which would return before it derives the connectivity factor. A diagonal
  // cannot be -1, so the test sees a change.
  FMeshDiagonalInPresentationUnits = -1;
  SetMeshDiagonal(AMeshDiagonalInStorageUnits, APresentationLengthUnitCoefficient);
}

// Turns a group into an array index. The check catches a value cast from a number outside the
// enumeration before an array is read or written with it.
std::size_t TScaleFactorManager::Index(TScaleGroup AGroup) {
  const auto index = static_cast<std::size_t>(AGroup);
  if (index >= kGroupCount) throw ERangeError("Range check error");
  return index;
}

void TScaleFactorManager::SetMeshDiagonal(double AMeshDiagonalInStorageUnits,
                                          double APresentationLengthUnitCoefficient) {
  // The coefficient converts storage lengths to presentation lengths. With a diagonal of 20 and a
  // coefficient of 1000 the stored diagonal is 20000.
  const double diagonal = AMeshDiagonalInStorageUnits * APresentationLengthUnitCoefficient;
  if (diagonal == FMeshDiagonalInPresentationUnits &&
      APresentationLengthUnitCoefficient == FPresentationLengthUnitCoefficient)
    return;
  // A change discards the manual factors, scaling types and bases as well, so settings to be kept
  // must be applied after this call. Reset also puts the diagonal back to 1.0, so it has to run
  // before the new one is stored.
  Reset();
  // A mesh with no real extent is treated as having a diagonal of 1, which keeps factors derived
  // from it from collapsing to zero.
  FMeshDiagonalInPresentationUnits = diagonal < kMinimumMeshDiagonal ? 1.0 : diagonal;
  FPresentationLengthUnitCoefficient = APresentationLengthUnitCoefficient;
  // Both fields above must be set by now, because ConnectivityFactor reads them. The connectivity
  // plot ignores the 0 passed here; for the local axes it counts as negligible and gives a factor
  // of 1.
  SetAutoScaleFactor(TScaleGroup::sgConnectivityPlot, 0);
  SetAutoScaleFactor(TScaleGroup::sgLocalAxes, 0);
}

// Leaves the length unit coefficient as it is. The connectivity factor is 1.0 afterwards, until
// SetAutoScaleFactor derives it again from the diagonal.
void TScaleFactorManager::Reset() {
  FMeshDiagonalInPresentationUnits = 1.0;
  for (std::size_t g = 0; g < kGroupCount; ++g) {
    FScalingType[g] = TScalingType::stAutoScaling;
    FAutoScaleFactor[g] = 1.0;
    FManualScaleFactor[g] = 1.0;
    FLogAutoScaleFactor[g] = 1.0;
    FLogManualScaleFactor[g] = 1.0;
    FManualScaleFactorAssigned[g] = false;
    FLogManualScaleFactorAssigned[g] = false;
    FScalePower[g] = kDefaultScalePower;
  }
  // Must follow the loop, which has just given the deformation group automatic scaling like the
  // others.
  if (IsMPMMode()) FScalingType[Index(TScaleGroup::sgDeformation)] = TScalingType::stTrueScaling;
  Changed();
}

void TScaleFactorManager::Assign(const TScaleFactorManager& ASource) {
  // Assigning a manager to itself copies nothing, but Changed still runs.
  if (&ASource != this) {
    FMeshDiagonalInPresentationUnits = ASource.FMeshDiagonalInPresentationUnits;
    FScalingType = ASource.FScalingType;
    FAutoScaleFactor = ASource.FAutoScaleFactor;
    FManualScaleFactor = ASource.FManualScaleFactor;
    FManualScaleFactorAssigned = ASource.FManualScaleFactorAssigned;
    FLogAutoScaleFactor = ASource.FLogAutoScaleFactor;
    FLogManualScaleFactor = ASource.FLogManualScaleFactor;
    FLogManualScaleFactorAssigned = ASource.FLogManualScaleFactorAssigned;
    FScalePower = ASource.FScalePower;
  }
  Changed();
}

double TScaleFactorManager::RoundScaleFactor(double AValue) {
  // Zero has no logarithm. Written as a negated comparison, the test also catches a value that is
  // not a number, and both give 1.
  if (!(std::fabs(AValue) >= 1e-30)) return 1.0;
  const double logarithm = std::log10(std::fabs(AValue));
  const double exponent = std::floor(logarithm);
  // The mantissa lies from 0 up to 1, also for values below 1, because floor rounds down. For 37
  // the logarithm is 1.568, so the exponent is 1 and the mantissa 0.568. The distances to the
  // logarithms of 1, 2 and 5 are 0.568, 0.267 and 0.131, so 5 wins and the result is 50. The sign
  // of the value is dropped.
  const double mantissa = logarithm - exponent;
  double best = kRoundCandidates[0];
  double bestDistance = std::fabs(mantissa - std::log10(best));
  for (std::size_t i = 1; i < kRoundCandidates.size(); ++i) {
    const double distance = std::fabs(mantissa - std::log10(kRoundCandidates[i]));
    if (distance < bestDistance) {
      best = kRoundCandidates[i];
      bestDistance = distance;
    }
  }
  return best * std::pow(10.0, exponent);
}

// Finds the rounded factor that draws AValue at about kAutoScaleShare of the mesh diagonal. If
// that share is a length of 10 and the value is 4, the quotient 2.5 is rounded to 2 and the value
// is drawn at 8.
double TScaleFactorManager::AutoFactor(double AValue) const {
  // A negligible value would give a huge factor that magnifies numerical noise; it gets 1 instead,
  // and so does a value that is not a number.
  if (!(std::fabs(AValue) > kNegligibleValue)) return 1.0;
  const double factor = RoundScaleFactor(FMeshDiagonalInPresentationUnits * kAutoScaleShare / AValue);
  return factor > kMaximumAutoScaleFactor ? kMaximumAutoScaleFactor : factor;
}

double TScaleFactorManager::ConnectivityFactor() const {
  // A unit coefficient of 0 would make the factor infinite: the diagonal is then taken as is.
  const double coefficient = FPresentationLengthUnitCoefficient != 0 ? FPresentationLengthUnitCoefficient : 1.0;
  // Dividing by the coefficient takes the diagonal back to storage units, so this factor is a
  // share of the mesh size in storage lengths, unlike the factors from AutoFactor.
  return kConnectivityShare * FMeshDiagonalInPresentationUnits / coefficient;
}

// AValue is the magnitude that the group's drawing is fitted to. The connectivity plot does not
// use it, since its size depends on the mesh alone.
void TScaleFactorManager::SetAutoScaleFactor(TScaleGroup AGroup, double AValue) {
  const std::size_t g = Index(AGroup);
  if (AGroup == TScaleGroup::sgConnectivityPlot) {
    FAutoScaleFactor[g] = ConnectivityFactor();
    FLogAutoScaleFactor[g] = FAutoScaleFactor[g];
  } else {
    FAutoScaleFactor[g] = AutoFactor(AValue);
    // Fitted to the logarithm of the value instead of the value: 999 is treated as 3. Adding 1
    // keeps the logarithm from going below zero and maps 0 to 0.
    FLogAutoScaleFactor[g] = AutoFactor(std::log10(std::fabs(AValue) + 1));
  }
  Changed();
}

TScalingType TScaleFactorManager::GetScalingType(TScaleGroup AGroup) const { return FScalingType[Index(AGroup)]; }

void TScaleFactorManager::SetScalingType(TScaleGroup AGroup, TScalingType AValue) {
  FScalingType[Index(AGroup)] = AValue;
  Changed();
}

double TScaleFactorManager::GetScalePower(TScaleGroup AGroup) const { return FScalePower[Index(AGroup)]; }

void TScaleFactorManager::SetScalePower(TScaleGroup AGroup, double AValue) {
  FScalePower[Index(AGroup)] = AValue;
  Changed();
}

double TScaleFactorManager::GetScaleFactorOfType(TScaleGroup AGroup, TScalingType AType) const {
  const std::size_t g = Index(AGroup);
  switch (AType) {
    case TScalingType::stAutoScaling: return FAutoScaleFactor[g];
    case TScalingType::stManualScaling:
      // Until a manual factor has been assigned, manual scaling follows the automatic factor, so
      // switching the type alone does not change the size of the drawing. The logarithmic pair
      // works the same way.
      return FManualScaleFactorAssigned[g] ? FManualScaleFactor[g] : FAutoScaleFactor[g];
    case TScalingType::stLogAutoScaling: return FLogAutoScaleFactor[g];
    case TScalingType::stLogManualScaling:
      return FLogManualScaleFactorAssigned[g] ? FLogManualScaleFactor[g] : FLogAutoScaleFactor[g];
    case TScalingType::stTrueScaling: break;
  }
  return 1.0;
}

// Stores a factor without switching the group to that type; SetScalingType does that. The assigned
// flag set with a manual factor ends the fallback in GetScaleFactorOfType. True scaling has a
// fixed factor of 1, so a value given for it is dropped.
void TScaleFactorManager::SetScaleFactorOfType(TScaleGroup AGroup, TScalingType AType, double AValue) {
  const std::size_t g = Index(AGroup);
  switch (AType) {
    case TScalingType::stAutoScaling: FAutoScaleFactor[g] = AValue; break;
    case TScalingType::stManualScaling:
      FManualScaleFactor[g] = AValue;
      FManualScaleFactorAssigned[g] = true;
      break;
    case TScalingType::stLogAutoScaling: FLogAutoScaleFactor[g] = AValue; break;
    case TScalingType::stLogManualScaling:
      FLogManualScaleFactor[g] = AValue;
      FLogManualScaleFactorAssigned[g] = true;
      break;
    case TScalingType::stTrueScaling: break;
  }
  Changed();
}

double TScaleFactorManager::GetMaximumManualScaleFactor(TScaleGroup AGroup) const {
  double factor = FAutoScaleFactor[Index(AGroup)];
  // The factor is worked out for this answer but not stored.
  if (factor == 0 && AGroup == TScaleGroup::sgConnectivityPlot) factor = ConnectivityFactor();
  // The limit is 100 times the automatic factor, but at least 1: a factor of 2 allows up to 200,
  // while 0.005 would allow 0.5 and is raised to 1.
  const double maximum = 100 * factor;
  return maximum < 1 ? 1.0 : maximum;
}

bool TScaleFactorManager::IsLogarithmic(TScaleGroup AGroup) const {
  const TScalingType type = GetScalingType(AGroup);
  return type == TScalingType::stLogAutoScaling || type == TScalingType::stLogManualScaling;
}

double TScaleFactorManager::ScaleValue(TScaleGroup AGroup, double AValue) const {
  if (GetScalingType(AGroup) == TScalingType::stTrueScaling) return AValue;
  const double factor = GetScaleFactor(AGroup);
  if (!IsLogarithmic(AGroup)) return AValue * factor;
  // The logarithm to the base of the scale power, with 1 added so that 0 stays 0. With a factor of
  // 2 and a power of 10, a value of -99 gives -2 times the logarithm of 100, which is -4. The
  // power must be positive and other than 1 to serve as a base.
  return Sign(AValue) * factor * std::log(std::fabs(AValue) + 1) / std::log(GetScalePower(AGroup));
}

TQvxPointRec TScaleFactorManager::ScaleVector(TScaleGroup AGroup, const TQvxPointRec& AVector) const {
  if (GetScalingType(AGroup) == TScalingType::stTrueScaling) return AVector;
  const double factor = GetScaleFactor(AGroup);
  if (!IsLogarithmic(AGroup)) return factor * AVector;
  const double length = std::sqrt(AVector.X * AVector.X + AVector.Y * AVector.Y + AVector.Z * AVector.Z);
  if (length == 0) return AVector;  // the zero vector has no direction: it stays zero
  // The logarithm is applied to the length, and the vector is then stretched to it, which keeps
  // its direction; scaling the coordinates one by one would turn it. With a factor of 2 and a
  // power of 10, a length of 99 becomes 4.
  const double scaled = factor * std::log(length + 1) / std::log(GetScalePower(AGroup));
  return (scaled / length) * AVector;
}

double TScaleFactorManager::ScaleUsingStorageMeshDistance(TScaleGroup AGroup, double AValue) const {
  // ScaleValue works in presentation lengths, and the division brings the result back to the
  // storage units of the mesh coordinates. With a coefficient of 1000, a scaled length of 500
  // becomes 0.5.
  return ScaleValue(AGroup, AValue) / FPresentationLengthUnitCoefficient;
}

TQvxPointRec TScaleFactorManager::ScaleUsingStorageMeshDistance(TScaleGroup AGroup, const TQvxPointRec& AVector) const {
  return (1.0 / FPresentationLengthUnitCoefficient) * ScaleVector(AGroup, AVector);
}

double TScaleFactorManager::InvertScaleValue(TScaleGroup AGroup, double AValue) const {
  if (GetScalingType(AGroup) == TScalingType::stTrueScaling) return AValue;
  const double factor = GetScaleFactor(AGroup);
  if (!IsLogarithmic(AGroup)) return AValue / factor;
  // Undoes the logarithmic branch of ScaleValue for values from zero up: with a factor of 2 and a
  // power of 10, 4 becomes 10 squared minus 1, which is 99.
  return std::pow(GetScalePower(AGroup), AValue / factor) - 1;
}

// Drawing at true size needs quantities that are lengths on the mesh's own scale; a stress, for
// instance, has no true length.
bool TScaleFactorManager::IsTrueScalingPossible(const TReportInformation& ADisplayType) const {
  if (!ADisplayType.IsImage() || ADisplayType.GetLeadingContourType() == TContourType::ctCUx) return false;
  // When there are vectors, they alone decide and the scalar contours are not looked at. Without
  // them the scalars decide, and an image that has neither passes.
  if (ADisplayType.HasVector()) {
    for (TContourType contourType : ADisplayType.VectorContour())
      if (!IsLengthQuantity(contourType)) return false;
    return true;
  }
  for (std::int32_t i = 0; i < ADisplayType.ScalarCount(); ++i)
    if (!IsLengthQuantity(ADisplayType.GetScalarContour(i))) return false;
  return true;
}

void TScaleFactorManager::SaveToXML(pugi::xml_node& ARoot) const {
  pugi::xml_node scaling = AddXmlElement(ARoot, "Scaling");
  for (std::size_t g = 0; g < kGroupCount; ++g) {
    pugi::xml_node group = AddXmlElement(scaling, ScaleGroupIdentifiers()[g]);
    // The type is stored as its position in the enumeration, so reordering the enumerators would
    // change the meaning of saved files.
    WriteXmlInteger(group, "Type", static_cast<std::int64_t>(FScalingType[g]));
    WriteXmlDouble(group, "ManualScaleFactor", FManualScaleFactor[g]);
    WriteXmlDouble(group, "LogManualScaleFactor", FLogManualScaleFactor[g]);
    WriteXmlDouble(group, "ScalePower", FScalePower[g]);
  }
}

void TScaleFactorManager::LoadFromXML(const pugi::xml_node& ARoot) {
  const pugi::xml_node scaling = FindXmlElement(ARoot, "Scaling");
  // Without the element the current settings stay as they are and Changed is not called.
  if (!scaling) return;
  TPerGroup<TGroupSettings> settings;
  // All groups are read before a member is written, so an invalid type in a later group raises its
  // error while the manager still has its earlier settings.
  for (std::size_t g = 0; g < kGroupCount; ++g) settings[g] = ReadGroup(scaling, ScaleGroupIdentifiers()[g]);

  for (std::size_t g = 0; g < kGroupCount; ++g) {
    // A group that the file does not mention goes back to automatic scaling but keeps its factors
    // and its base.
    FScalingType[g] = TScalingType::stAutoScaling;
    const TGroupSettings& group = settings[g];
    if (!group.Found) continue;
    // The older form is applied first and the newer values then replace what they give. An element
    // with the text 25 and a "Manual" attribute ends as manual scaling with a factor of 25;
    // without the attribute and without a "Type" it ends as true scaling.
    FManualScaleFactor[g] = group.OlderManualFactor;
    FManualScaleFactorAssigned[g] = true;
    FScalingType[g] = group.OlderManual ? TScalingType::stManualScaling : TScalingType::stTrueScaling;
    if (group.Type) FScalingType[g] = static_cast<TScalingType>(*group.Type);
    if (group.ManualScaleFactor) FManualScaleFactor[g] = *group.ManualScaleFactor;
    if (group.LogManualScaleFactor) {
      FLogManualScaleFactor[g] = *group.LogManualScaleFactor;
      FLogManualScaleFactorAssigned[g] = true;
    }
    if (group.ScalePower) FScalePower[g] = *group.ScalePower;
  }
  Changed();
}

}  // namespace qvx
