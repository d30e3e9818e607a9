// The consistency check of the Hardening Soil model's stiffness parameters.
//
// The model has three auxiliary parameters the user never enters: the cap shape
// M, the ratio Kfac of the unloading bulk modulus to the cap bulk modulus and the
// initial shear modulus Gi0ref. CheckHSModelParameters derives them from E50ref,
// Eur,ref, Eoed,ref (as the ratio rE = Eoed,ref / E50ref) and K0nc: it tests six
// simple bounds, then simulates a drained triaxial test and an oedometer test at
// one stress point and adjusts M, Kfac and the initial stiffness until the
// simulated E50, Eoed and K0 meet the given ones. When no such combination
// exists it returns the nearest consistent Eoed and K0nc with a message that
// tells the user what to change.
//
// The check is a pure function: no state survives a call. It reads the hidden
// toggle USE_LEGACY_MATERIALS (the wording of its messages) and translates its
// texts.
#pragma once

#include <cstdint>
#include <string>

namespace qvx {

// Result codes of CheckHSModelParameters.
inline constexpr std::int32_t kHSCheckConsistent = 0;
inline constexpr std::int32_t kHSCheckEurTooLow = -1;         // Eur,ref < 2 E50ref
inline constexpr std::int32_t kHSCheckEurTooHigh = -2;        // Eur,ref > 20 E50ref
inline constexpr std::int32_t kHSCheckEoedTooHigh = -3;       // Eoed,ref > 3 E50ref
inline constexpr std::int32_t kHSCheckEoedTooLow = -4;        // Eoed,ref < 0.1 E50ref
inline constexpr std::int32_t kHSCheckK0ncTooLow = -5;        // K0nc below (1 - sin phi) / (1 + sin phi)
inline constexpr std::int32_t kHSCheckK0ncTooHigh = -6;       // K0nc not below 1
inline constexpr std::int32_t kHSCheckEoedLowForOthers = 1;   // Eoed,ref too low for the other parameters
inline constexpr std::int32_t kHSCheckEoedHighForOthers = 2;  // Eoed,ref too high for the other parameters

// What one check hands back.
struct THSCheckResult {
  double M = 1.0;
  double KFac = 5.0;
  double Gi0Ref = 0.0;
  double K0nc = 0.0;       // the corrected K0nc
  double EoedRatio = 0.0;  // the corrected Eoed,ref / E50ref
  std::string Message;     // empty: the parameters are consistent
  std::int32_t Code = kHSCheckConsistent;
};

// Checks the Hardening Soil parameters E50ref, Eur,ref, the unloading-reloading
// Poisson's ratio, the friction angle (degrees), the reference stress, the
// failure ratio, the power m, K0nc (negative: 1 - sin phi) and rE = Eoed,ref / E50ref.
//
// Returns false, and leaves AResult as it was, when the inputs lie outside the
// model's domain (phi <= 0 or >= 90, E50 <= 0, pref <= 0, nu >= 0.5 or <= -1,
// Rf outside (0, 2), a value that is not finite) or when a simulated test leaves
// it (a non-positive lateral stress, a singular step): callers then keep the
// values that depend on the check as they were. Otherwise true, with the
// findings as message and code in AResult.
bool CheckHSModelParameters(double AE50, double AEurRef, double ANu, double APhi, double APRef, double ARf,
                            double APower, double AK0nc, double AEoedRatio, THSCheckResult& AResult);

// The same check with the results by reference; the message is cleared first.
// Returns false on an arithmetic failure as above, with every result but the
// (cleared) message unchanged.
bool CheckHSModelParameters(double AE50, double AEurRef, double ANu, double APhi, double APRef, double ARf,
                            double APower, double AK0nc, double AEoedRatio, double& AM, double& AKFac, double& AGi0Ref,
                            double& AK0ncOut, double& AEoedRatioOut, std::string& AMessage, std::int32_t& ACode);

// The number text of the check's messages: fixed point with ADecimals decimals
// and "." as separator; with 0 the decimals follow the magnitude (3 below 9, 2
// below 99, 1 below 999, else none), so 8.5 gives "8.500" and 150 "150.0".
std::string FormatHSValue(double AValue, int ADecimals);

}  // namespace qvx
