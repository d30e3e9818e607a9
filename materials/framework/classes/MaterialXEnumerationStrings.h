// The form shared by the material enumerations: one X-macro list per type whose
// rows carry the value, its enumeration string (the text shown and typed in
// commands) and, for a few types, a display caption:
//
//   #define QVX_MXSOIL_POPOCR_METHOD(X) X(mxspomPOP, "POP") X(mxspomOCR, "OCR")
//   QVX_MX_ENUM(TMXSoil_POPOCRMethod, QVX_MXSOIL_POPOCR_METHOD)
//
// gives the one-byte enumeration (stored by ordinal, so the order of a list is
// binding), MXEnumerationStrings(TMXSoil_POPOCRMethod{}) and
// MXEnumerationCaptions(TMXSoil_POPOCRMethod{}) (the strings again where the
// list gives no captions), each one entry per ordinal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Enum.h"

#define QVX_MX_ENUM_STRING(value, text, ...) std::string(text),
#define QVX_MX_ENUM_CAPTION(value, text, caption) std::string(caption),

#define QVX_MX_ENUM(Name, LIST)                                              \
  QVX_ENUM(Name, std::uint8_t, LIST)                                         \
  inline const std::vector<std::string>& MXEnumerationStrings(Name) {        \
    static const std::vector<std::string> strings{LIST(QVX_MX_ENUM_STRING)}; \
    return strings;                                                          \
  }                                                                          \
  inline const std::vector<std::string>& MXEnumerationCaptions(Name) { return MXEnumerationStrings(Name{}); }

#define QVX_MX_ENUM_WITH_CAPTIONS(Name, LIST)                                  \
  QVX_ENUM(Name, std::uint8_t, LIST)                                           \
  inline const std::vector<std::string>& MXEnumerationStrings(Name) {          \
    static const std::vector<std::string> strings{LIST(QVX_MX_ENUM_STRING)};   \
    return strings;                                                            \
  }                                                                            \
  inline const std::vector<std::string>& MXEnumerationCaptions(Name) {         \
    static const std::vector<std::string> captions{LIST(QVX_MX_ENUM_CAPTION)}; \
    return captions;                                                           \
  }
