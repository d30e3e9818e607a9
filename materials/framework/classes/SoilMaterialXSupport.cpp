/*
 * Answers questions about one soil by reading its parameters through the material tools and
 * computing from them on the spot, with no state kept per material. Two things outlive a call: the
 * POP/OCR model set shared by the whole process, built at the framework's start or on first use,
 * and a small per-thread store of cap iteration answers that RunHSCapIter goes through.
 */
#include "materials/framework/classes/SoilMaterialXSupport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "core/HiddenSettings.h"
#include "materials/classic/HSModelCheck.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/core/QvxMaterialX.h"

namespace qvx {

namespace soil_material_x_support {

using SS = TSoilMaterialXSupport;
using SST = TMaterialXTools;

constexpr double kSupportZero = 1e-12;

std::optional<SS::TModelSet>& popOcrSet() {
  static std::optional<SS::TModelSet> set;
  return set;
}

// The cap iteration simulates a triaxial and an oedometer test, and a soil's
// providers ask for its three results one at a time. Its answer depends on its
// inputs alone, so the last few answers are kept by their inputs' bits: any
// changed parameter asks the check again.
struct TCapIterAnswer {
  std::array<double, 9> Inputs{};
  bool Computed = false;
  double M = 0.0, KFac = 0.0, Gi0Ref = 0.0;
};

// The reference points into this thread's store and a later miss may overwrite the slot, so a
// caller must copy what it needs at once. Failed checks are kept too, with Computed false.
const TCapIterAnswer& capIterAnswerFor(const std::array<double, 9>& AInputs) {
  constexpr std::size_t kKept = 4;
  thread_local std::array<TCapIterAnswer, kKept> kept;
  thread_local std::size_t filled = 0, next = 0;
  // Bits are compared, not values: 0.0 and -0.0 count as different and merely cost another check,
  // while a NaN matches the same NaN, which == would not do.
  for (std::size_t i = 0; i < filled; ++i)
    if (std::memcmp(kept[i].Inputs.data(), AInputs.data(), sizeof(double) * AInputs.size()) == 0) return kept[i];
  TCapIterAnswer answer;
  answer.Inputs = AInputs;
  THSCheckResult result;
  answer.Computed = CheckHSModelParameters(AInputs[0], AInputs[1], AInputs[2], AInputs[3], AInputs[4], AInputs[5],
                                           AInputs[6], AInputs[7], AInputs[8], result);
  if (answer.Computed) {
    answer.M = result.M;
    answer.KFac = result.KFac;
    answer.Gi0Ref = result.Gi0Ref;
  }
  TCapIterAnswer& slot = kept[next];
  slot = answer;
  // Slots are refilled in turn, oldest entry first: the fifth distinct set of inputs goes into
  // slot 0 while filled stays at 4. A hit does not renew an entry.
  next = (next + 1) % kKept;
  filled = std::min(filled + 1, kKept);
  return slot;
}

SS::TModelSet buildPopOcrSet() {
  SS::TModelSet set{mxsmmHardeningSoil,   mxsmmHardeningSoilSmall, mxsmmSoftSoil, mxsmmSoftSoilCreep,
                    mxsmmModifiedCamClay, mxsmmSOInviscid,         mxsmmSOViscid};
  if (GetHiddenSetting("ENABLE_ENHANCED_POP"))
    set |= SS::TModelSet{mxsmmLinearElastic, mxsmmMohrCoulomb, mxsmmUBC3DQLM,   mxsmmJointedRock,
                         mxsmmHoekBrown,     mxsmmConcrete,    mxsmmUserDefined};
  return set;
}

double shown(TQvxObject* AObject, const char* AName) { return SST::GetUserPropertyValueFrom(AObject, AName); }

// 3 (1 − 2ν) (p_ref / κ*) / 2 / (1 + ν) of the soft-soil models; 0 for κ* zero.
double grefOfModifiedKappa(TQvxObject* AObject, const char* ANuName) {
  double pRef = 0, nu = 0, kappa = 0;
  SST::GetUserPropertyValuesFrom(AObject, {{"SSSOPRef", &pRef}, {ANuName, &nu}, {"kappaModified", &kappa}});
  // A zero kappaModified gives 0 here, not an error. With SSSOPRef 100, ν 0.2 and κ* 0.01 the
  // result is 3 · 0.6 · 10000 / 2 / 1.2 = 7500.
  if (std::fabs(kappa) <= kSupportZero) return 0.0;
  RaiseIfZeroDivisor(1.0 + nu, kSupportZero);
  return 3.0 * (1.0 - 2.0 * nu) * (pRef / kappa) / 2.0 / (1.0 + nu);
}

}  // namespace soil_material_x_support

using namespace soil_material_x_support;

SS::TCsCcOrigin SS::DetermineCsCcOrigin(TQvxObject* AIPDouble, const std::string& ASelectorPropName) {
  const auto selector = SST::GetInternalEnumValueFrom<TMXSoil_IntrinsicsRelatedMethod>(AIPDouble, ASelectorPropName);
  if (selector == mxsirmStandard) return ccoFromCalculation;
  // A manual intrinsic method is tested before the alternatives and so wins over them; swapping
  // the two tests would send such soils to the typed indices.
  if (SST::GetInternalEnumValueFrom<TMXSoil_AutoOrManualMethod>(AIPDouble, "IntrinsicCSCCMethod") == mxsamManual)
    return ccoFromSoilIntrinsics;
  if (selector == mxsirmAlternatives) return ccoFromDirect;
  return ccoFromCalculation;
}

bool SS::UseCsCcRelatedValuesFromDirect(TQvxObject* AIPDouble, const std::string& ASelectorPropName) {
  return DetermineCsCcOrigin(AIPDouble, ASelectorPropName) == ccoFromCalculation;
}

double SS::GrefForHSGetter(TQvxObject* AIPDouble) {
  double eur = 0, nu = 0;
  SST::GetUserPropertyValuesFrom(AIPDouble, {{"EURRef", &eur}, {"HSNuUr", &nu}});
  RaiseIfZeroDivisor(1.0 + nu, kSupportZero);
  return eur / 2.0 / (1.0 + nu);
}

double SS::GrefForJRGetter(TQvxObject* AIPDouble) { return shown(AIPDouble, "GT"); }

double SS::GrefForMCCGetter(TQvxObject* AIPDouble) {
  double nu = 0, kappa = 0, e = 0;
  SST::GetUserPropertyValuesFrom(AIPDouble, {{"MCCNuUr", &nu}, {"kappa", &kappa}, {"eInit", &e}});
  RaiseIfZeroDivisor(1.0 + e, kSupportZero);
  // Unlike in the soft-soil models, a kappa of zero raises here, since it makes d zero. With ν
  // 0.2, kappa 0.05 and e 1, d is 2 · 1.2 · 0.05 / 2 = 0.06 and the result 300000 · 0.6 / 0.06 =
  // 3000000.
  const double d = 2.0 * (1.0 + nu) * kappa / (1.0 + e);
  RaiseIfZeroDivisor(d, kSupportZero);
  // Three times the reference pressure of 100 kPa.
  return 300000.0 * (1.0 - 2.0 * nu) / d;
}

double SS::GrefForNGIGetter(TQvxObject* AIPDouble) { return shown(AIPDouble, "NGIGref"); }

double SS::GrefForSOGetter(TQvxObject* AIPDouble) { return grefOfModifiedKappa(AIPDouble, "SONuUr"); }

double SS::GrefForSSGetter(TQvxObject* AIPDouble) { return grefOfModifiedKappa(AIPDouble, "SSNuUr"); }

double SS::GrefForUBCGetter(TQvxObject* AIPDouble) {
  return shown(AIPDouble, "UBCPRef") * shown(AIPDouble, "KGeModified");
}

double SS::NuForHB_LE_MCGetter(TQvxObject* AIPDouble) { return shown(AIPDouble, "nu"); }

double SS::NuForJRGetter(TQvxObject* AIPDouble) { return shown(AIPDouble, "nuNT"); }

double SS::NuForNGIGetter(TQvxObject* AIPDouble) { return shown(AIPDouble, "nuU"); }

double SS::NuForUBCGetter(TQvxObject* AIPDouble) {
  const double k = shown(AIPDouble, "KBeModified");
  const double g = shown(AIPDouble, "KGeModified");
  const double d = 2.0 * (3.0 * k + g);
  // K 1000 with G 1000 gives 1000 / 8000 = 0.125. K 100 with G 1000 turns negative and is raised
  // to 0; K 1000 with G 10 gives about 0.495 and is cut to 0.45.
  const double nu = std::fabs(d) <= kSupportZero ? 0.0 : (3.0 * k - 2.0 * g) / d;
  return std::clamp(nu, 0.0, 0.45);
}

void SS::RunHSCapIter(TQvxMaterialX* AMaterialX, double& AMcsl, double& AKsKc, double& AGi0Ref) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  double eur = 0, e50 = 0, eoed = 0, nu = 0, k0nc = 0, pRef = 0, m = 0, rf = 0, phi = 0;
  SST::GetUserPropertyValuesFrom(AMaterialX, {{"EURRef", &eur},
                                              {"E50Ref", &e50},
                                              {"EOedRef", &eoed},
                                              {"HSNuUr", &nu},
                                              {"HSK0nc", &k0nc},
                                              {"HSPRef", &pRef},
                                              {"PowerM", &m},
                                              {"RF", &rf},
                                              {"phi", &phi}});
  // Set before the early returns below, so that they leave undefined results and not the caller's
  // old values.
  AMcsl = AKsKc = AGi0Ref = nan;
  if (std::isnan(eur * e50 * eoed * nu * k0nc * pRef * rf * phi)) return;
  // The order is the one capIterAnswerFor passes on to CheckHSModelParameters, so a swap would
  // change the meaning of the inputs without any type error. The last entry is a ratio: EOedRef
  // 24000 over E50Ref 30000 goes in as 0.8.
  const TCapIterAnswer& answer = capIterAnswerFor({e50, eur, nu, phi, pRef, rf, m, k0nc, eoed / e50});
  // Outside the model's domain the check computes nothing: the results stay undefined.
  if (!answer.Computed) return;
  AMcsl = answer.M;
  AKsKc = answer.KFac;
  AGi0Ref = answer.Gi0Ref;
}

const SS::TModelSet& SS::POP_OCRModelSet() {
  if (!popOcrSet()) popOcrSet() = buildPopOcrSet();
  return *popOcrSet();
}

void SS::InitializePOP_OCRModelSet() { popOcrSet() = buildPopOcrSet(); }

// A reference obtained from POP_OCRModelSet ends here. A later query builds the set again and
// reads the toggle as it is then.
void SS::FinalizePOP_OCRModelSet() { popOcrSet().reset(); }

bool SS::SupportsPOP_OCR(TQvxMaterialX* AMaterialX) {
  return POP_OCRModelSet().Contains(SST::GetInternalEnumValueFrom<TMXSoil_MaterialModel>(AMaterialX, "SoilModel"));
}

bool SS::ShouldCalculateK0FromPOP(TQvxMaterialX* AMaterialX) {
  // The model test comes first, so POP is not looked up for a model outside the set. Its magnitude
  // counts, so a negative POP passes as well.
  return SupportsPOP_OCR(AMaterialX) && std::fabs(shown(AMaterialX, "POP")) > kSupportZero &&
         SST::GetInternalEnumValueFrom<TMXSoil_AutoOrManualMethod>(AMaterialX, "K0Determination") != mxsamManual;
}

}  // namespace qvx
