// The response spectra's options file (PSA_OPT.txt in the toggle folder, any
// bytes, of which the first MiB is read): read before a calculation, its two
// settings are taken when both are positive and finite numbers and left as they
// were otherwise, never a crash.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/HiddenSettings.h"
#include "features/curves/ResponseSpectra.h"
#include "fuzz/support/FuzzSupport.h"

QVX_FUZZ_TARGET(PsaOptions, AData, ASize) {
  using namespace qvx;
  fuzz::InitializeOnce([] { SetToggleFolder(fuzz::TemporaryFolder() + "toggles"); });
  // The loader reads no more than the first kMaxPSAOptionsFileBytes: the same bytes are parsed here.
  const std::string_view text(reinterpret_cast<const char*>(AData), std::min(ASize, kMaxPSAOptionsFileBytes));
  const TPSAOptions defaults;
  TPSAOptions parsed = defaults;
  std::string reason;
  const bool taken = ParsePSAOptions(text, parsed, reason);
  if (taken && (!std::isfinite(parsed.IntegrationStep) || !(parsed.IntegrationStep > 0) ||
                !std::isfinite(parsed.PeriodStep) || !(parsed.PeriodStep > 0)))
    __builtin_trap();
  if (!taken && (reason.empty() || parsed.IntegrationStep != defaults.IntegrationStep ||
                 parsed.PeriodStep != defaults.PeriodStep))
    __builtin_trap();

  // The file read from the toggle folder gives the same answer.
  fuzz::WriteTemporaryFile("toggles/PSA_OPT.txt", AData, ASize);
  SetPSAOptions(defaults);
  LoadPSAOptions();
  const TPSAOptions loaded = GetPSAOptions();
  if (loaded.IntegrationStep != parsed.IntegrationStep || loaded.PeriodStep != parsed.PeriodStep) __builtin_trap();
  return 0;
}
