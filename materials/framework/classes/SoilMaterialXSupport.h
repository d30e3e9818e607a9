// Small pieces of soil logic that parameter groups, derived getters and data
// providers share: where a soil's compression and swelling indices come from,
// the reference shear modulus and Poisson's ratio each soil model implies, the
// cap parameters of the Hardening Soil model, and whether initial stresses may
// follow from a pre-overburden pressure.
//
// Every function reads the material of the object it is given through the
// material tools ("shown" values are derived properties, "stored" ones
// persistent). A denominator within 1e-12 of zero raises
// EMaterialXDivisionByZero; a missing parameter raises the tools' error.
//
// The POP/OCR model set is fixed when the framework starts: the models with a
// pre-overburden pressure, and with "ENABLE_ENHANCED_POP" on at that moment
// also the elastic, Mohr-Coulomb, UBC3D-QLM, rock, concrete and user-defined
// models. Switching the toggle later needs a restart.
#pragma once

#include <cstdint>
#include <string>

#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "runtime/Enum.h"

namespace qvx {

class TQvxObject;
class TQvxMaterialX;

class TSoilMaterialXSupport {
public:
  enum class TCsCcOrigin : std::uint8_t { ccoFromCalculation, ccoFromDirect, ccoFromSoilIntrinsics };
  using enum TCsCcOrigin;
  using TModelSet = EnumSet<TMXSoil_MaterialModel>;

  // By the stored selector ASelectorPropName ("ModulusMethod", "IndexMethod"):
  // standard input computes the indices; otherwise a manual stored
  // "IntrinsicCSCCMethod" takes them from the soil intrinsics, alternatives
  // take them as typed, and the remaining case computes them.
  static TCsCcOrigin DetermineCsCcOrigin(TQvxObject* AIPDouble, const std::string& ASelectorPropName);
  // True exactly when the indices are computed (the modified indices are typed).
  static bool UseCsCcRelatedValuesFromDirect(TQvxObject* AIPDouble, const std::string& ASelectorPropName);

  // ---- reference shear modulus per model
  static double GrefForHSGetter(TQvxObject* AIPDouble);
  static double GrefForJRGetter(TQvxObject* AIPDouble);
  static double GrefForMCCGetter(TQvxObject* AIPDouble);
  static double GrefForNGIGetter(TQvxObject* AIPDouble);
  static double GrefForSOGetter(TQvxObject* AIPDouble);
  static double GrefForSSGetter(TQvxObject* AIPDouble);
  static double GrefForUBCGetter(TQvxObject* AIPDouble);

  // ---- Poisson's ratio per model
  static double NuForHB_LE_MCGetter(TQvxObject* AIPDouble);
  static double NuForJRGetter(TQvxObject* AIPDouble);
  static double NuForNGIGetter(TQvxObject* AIPDouble);
  // (3K − 2G) / (2 (3K + G)) of "KBeModified" and "KGeModified", within 0 to 0.45.
  static double NuForUBCGetter(TQvxObject* AIPDouble);

  // The Hardening Soil cap parameters of the classic check (cap slope M, the
  // Ks/Kc ratio and the initial reference shear modulus); all NaN when an input
  // is undefined or the check finds the inputs outside the model's domain.
  static void RunHSCapIter(TQvxMaterialX* AMaterialX, double& AMcsl, double& AKsKc, double& AGi0Ref);

  // The stored "SoilModel" is in the POP/OCR model set.
  static bool SupportsPOP_OCR(TQvxMaterialX* AMaterialX);
  // SupportsPOP_OCR, a shown "POP" other than zero and an automatic stored "K0Determination".
  static bool ShouldCalculateK0FromPOP(TQvxMaterialX* AMaterialX);

  // The POP/OCR model set; built on first use when the start did not build it.
  static const TModelSet& POP_OCRModelSet();
  // Builds the set anew, reading "ENABLE_ENHANCED_POP" (the framework's start).
  static void InitializePOP_OCRModelSet();
  // Forgets the set (the framework's end).
  static void FinalizePOP_OCRModelSet();
};

}  // namespace qvx
