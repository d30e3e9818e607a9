// Masks all floating-point exceptions for a scope and puts the caller's
// floating-point environment (mask, flags, rounding) back on every way out.
// Drivers and drawing code run under it, so that a caller that has enabled
// traps is never interrupted by what the driver computes.
#pragma once

#include <cfenv>

namespace qvx {

class TFloatingPointMask {
public:
  TFloatingPointMask() { std::feholdexcept(&FSaved); }
  ~TFloatingPointMask() { std::fesetenv(&FSaved); }
  TFloatingPointMask(const TFloatingPointMask&) = delete;
  TFloatingPointMask& operator=(const TFloatingPointMask&) = delete;

private:
  std::fenv_t FSaved;
};

}  // namespace qvx
