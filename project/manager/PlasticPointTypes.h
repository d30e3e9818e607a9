// The plastic-point type codes of a stress point (0 to 19; codes 7 to 10 have
// no name) and TPlasticPointTypes, the constant object "PlasticPointTypes" of
// the command language: one read-only integer property per named code, whose
// value is the code, so that scripts name codes instead of numbers.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "objects/QvxObservableObject.h"

namespace qvx {

// The names by code; empty where a code has none.
inline constexpr std::array<std::string_view, 20> PlasticPointTypeNames{"StressPoint",
                                                                        "Failure",
                                                                        "TensionCutOff",
                                                                        "Cap",
                                                                        "CapHardening",
                                                                        "Hardening",
                                                                        "Liquefaction",
                                                                        "",
                                                                        "",
                                                                        "",
                                                                        "",
                                                                        "InaccurateFailure",
                                                                        "InaccurateTensionCutOff",
                                                                        "InaccurateCap",
                                                                        "InaccurateCapHardening",
                                                                        "InaccurateHardening",
                                                                        "InaccurateLiquefaction",
                                                                        "FailureDirection1",
                                                                        "FailureDirection2",
                                                                        "FailureDirectionBoth"};

class TPlasticPointTypes : public TQvxObservableObject {
  QVX_METACLASS(TPlasticPointTypes, TQvxObservableObject)

public:
  // After the inherited declarations, one read-only integer per named code, in code order.
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);

protected:
  void _InitializeIntrinsicPropsWithoutRevert() override;
};

}  // namespace qvx
