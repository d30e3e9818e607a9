// Soil sets of every soil model filled from an array of doubles as
// a material file holds them (any values: NaN, infinities, zeros, extremes),
// then derived, changed once, validated and written back. Whatever the values,
// no operation may crash or loop; a finding is a report, never an exception.
//
// Input: byte 0 picks the model; byte 1 the kind changed after loading (low
// five bits) and which of validation, the design check and saving run (the
// three high bits, so that an input pays only for what it explores); the rest
// are the doubles of the array (positions 0 to 193, the rest zero).
#include <cstring>
#include <vector>

#include "fuzz/support/FuzzSupport.h"
#include "materials/classic/ClassicMaterialsInit.h"
#include "materials/classic/SoilStrategies.h"

QVX_FUZZ_TARGET(SoilSetValues, AData, ASize) {
  using namespace qvx;
  fuzz::InitializeOnce([] { initializeClassicMaterials(); });
  static constexpr int kModels[] = {1, 2, 3, 4, 5, 6, 8, 11, 12, 7, 9, 10, 13, 14, 15, 100};
  static constexpr TMatPropKind kChanged[] = {
      ppInitialize,     ppE50Ref,    ppEOedRef, ppEUrRef, ppPhi,  ppNu,  ppCc,     ppCs,          ppEinit,
      ppERef,           ppEOed,      ppVs,      ppVp,     ppGRef, ppM,   ppK0Nc,   ppLambda,      ppKappa,
      ppSuDSS,          ppGammafDSS, ppGurSu,   ppTau0,   ppSuP,  ppGSI, ppSigPsi, ppKBeModified, ppFc1Fc28,
      ppNumberOfPlanes, ppTauETauC,  ppKw,      ppEpsCpp, ppCRef};
  static constexpr std::size_t kArrayLength = 194;
  if (ASize < 2) return 0;
  const int model = kModels[AData[0] % std::size(kModels)];
  const TMatPropKind changed = kChanged[(AData[1] & 0x1F) % std::size(kChanged)];
  std::vector<double> values(kArrayLength);
  const std::size_t count = std::min((ASize - 2) / sizeof(double), kArrayLength);
  std::memcpy(values.data(), AData + 2, count * sizeof(double));

  QvxPtr<TMatSoil> soil = MetaClassAccess::Downcast<TMatSoil>(TMatSoil::StaticClassType().Create(nullptr));
  soil->SetStrategyClass(SoilStrategyClassFor(SoilModelValue(model)));
  if (!soil->Strategy()) __builtin_trap();
  soil->LoadFromArrayOfDoubles(values, nullptr);
  if (changed != ppInitialize) soil->SetParameterValue(changed, values[count > 0 ? count - 1 : 0]);
  if (AData[1] & 0x20)
    soil->Validate(
        [](TValidateEventType, const std::string&, TMatPropKind, std::int32_t, const std::string&) { return true; });
  if (AData[1] & 0x40) soil->CheckDesignValues(false);
  if (AData[1] & 0x80) {
    std::vector<double> written(kArrayLength);
    soil->SaveToArrayOfDoubles(written, nullptr);
  }
  return 0;
}
