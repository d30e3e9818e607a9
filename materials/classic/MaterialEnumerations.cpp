/*
 * Turns soil models into numbers and display names, and implements the property kinds whose text
 * comes from a list. The model functions are stateless and share one numbering, while the display
 * order only rearranges names. The list kinds hold bare texts; for user-defined model libraries a
 * publisher suffix is added on the way out to the user and removed on the way back in.
 */
#include "materials/classic/MaterialEnumerations.h"

#include "core/FileHelpers.h"
#include "materials/classic/MaterialClient.h"
#include "materials/classic/UserDLLs.h"
#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

// The case numbers are the ordinals that SoilModelTypeToEnumerationValue returns, so a new model
// needs an entry in both.
std::string GetSoilModelName(std::uint8_t AValue) {
  switch (AValue) {
    case 0: return {};
    case 1: return "Linear elastic";
    case 2: return "Mohr-Coulomb";
    case 3: return "Hardening soil";
    case 4: return "HS small";
    case 5: return "Soft soil";
    case 6: return "Soft soil creep";
    case 7: return "Jointed rock";
    case 8: return "Modified Cam-Clay";
    case 9: return "NGI-ADP";
    case 10: return "Hoek-Brown";
    case 11: return "Sekiguchi-Ohta (Inviscid)";
    case 12: return "Sekiguchi-Ohta (Viscid)";
    case 13: return "Concrete";
    case 14: return "UBC3D-RUZ";
    case 15: return "UDCAM-S";
    case 100: return "User-defined";
    default: return "Unused " + std::to_string(AValue);
  }
}

std::vector<std::string> SoilModelNames(int ACount) {
  std::vector<std::string> names;
  // The cast keeps only the low byte, so from 256 on the names would start over.
  for (int i = 0; i < ACount; ++i) names.push_back(GetSoilModelName(static_cast<std::uint8_t>(i)));
  return names;
}

std::vector<std::string> SoilModelNamesInDisplayOrder(const std::vector<std::string>& ANames) {
  std::vector<std::string> result = ANames;
  // Only the length of ANames matters for these first entries; later ones are kept. Position 5
  // becomes model 14, "UBC3D-RUZ", and "Soft soil" moves to 6, so a position in the result is not
  // a model number: SoilModelDisplayOrder translates it.
  for (std::size_t j = 0; j < SoilModelDisplayOrder.size() && j < result.size(); ++j)
    result[j] = GetSoilModelName(SoilModelDisplayOrder[j]);
  return result;
}

TSoilModelEnumerationValue SoilModelTypeToEnumerationValue(classicmat::TSoilModelType ASoilModelType) {
  switch (ASoilModelType) {
    case smLE: return SoilModelValue(1);
    case smMC: return SoilModelValue(2);
    case smSS: return SoilModelValue(5);
    case smMCC: return SoilModelValue(8);
    case smHS: return SoilModelValue(3);
    case smSSC: return SoilModelValue(6);
    case smNGIADP: return SoilModelValue(9);
    case smHB: return SoilModelValue(10);
    case smJR: return SoilModelValue(7);
    case smHSSmall: return SoilModelValue(4);
    // All ten user-defined types share one value, so the result does not tell which of them was
    // given.
    case smUD1:
    case smUD2:
    case smUD3:
    case smUD4:
    case smUD5:
    case smUD6:
    case smUD7:
    case smUD8:
    case smUD9:
    case smUD10: return SoilModelValue(kSoilModelUserDefined);
    case smSO: return SoilModelValue(11);
    case smSOV: return SoilModelValue(12);
    case smConcrete: return SoilModelValue(13);
    case smUBC3DPLM: return SoilModelValue(14);
    case smUDCAMSimplified: return SoilModelValue(15);
    default: return SoilModelValue(kSoilModelNone);
  }
}

// Asks the client on every call, so the answer follows a change of the world's dimension; without
// a client the value is not derived.
bool TIPUnfrozenWaterContent::GetIsDerived() const {
  const TMaterialClient* client = MaterialClient();
  return client && client->Is3D();
}

std::string TIPTextFromList::GetListItem(std::int32_t i) const {
  // Must precede the cast below, which would turn -1 into a huge index and return an empty text
  // instead of failing.
  if (i < 0) throw ERangeError("Range check error");
  return static_cast<std::size_t>(i) < FStrings.size() ? FStrings[static_cast<std::size_t>(i)] : std::string();
}

// Compares the stored value with the stored items, not with what GetListItemValue returns, so the
// publisher suffix plays no part in the match.
std::int32_t TIPTextFromList::ValueAsIndex() const {
  const std::string value = GetValue();
  for (std::size_t i = 0; i < FStrings.size(); ++i)
    if (SameTextAscii(FStrings[i], value)) return static_cast<std::int32_t>(i);
  return -1;
}

void TIPTextFromList::_Destroy() {
  FStrings.clear();
  inherited::_Destroy();
}

// Removes the suffix wherever it first occurs, not just at the end; a text without it comes back
// unchanged.
std::string TIPUdsmList::RemovePublisherSuffix(const std::string& AText) {
  std::string result = AText;
  if (const std::size_t at = result.find(PublisherSuffix); at != std::string::npos)
    result.erase(at, PublisherSuffix.size());
  return result;
}

std::string TIPUdsmList::AddPublisherSuffix(const std::string& AFileName) {
  try {
    // The short form of a path is the path itself here; it is empty when the
    // library does not exist, which leaves the name as it is.
    const std::string path = GetShortPathNameText(UserDLLFolder() + AFileName);
    // An empty name would leave the path of the folder itself, so it is ruled out before the
    // signature check.
    if (!AFileName.empty() && !path.empty() && IsSignedByPublisher(path, UDSMPublisherName()))
      return AFileName + std::string(PublisherSuffix);
  } catch (const std::exception&) {
    // A name without suffix, whatever went wrong.
  }
  return AFileName;
}

}  // namespace qvx
