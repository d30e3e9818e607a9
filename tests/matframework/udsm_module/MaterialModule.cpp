// Stand-ins of user-defined soil-model libraries for the material framework's
// tests, one per build variant:
//   MXUDSM_THREE      models "Hypo" (three parameters: "E_oed" in "kN/m2", "n"
//                     in "-", "phi_c" in "deg") and "Clay" (one parameter "lambda"
//                     in "F/L^2")
//   MXUDSM_FIFTY_ONE  one model "Wide" with 51 parameters "p1" .. "p51" in "f/l2"
//   MXUDSM_FIFTY      one model "Fifty" with 50 parameters "p1" .. "p50" in "f/l2"
#include <cstdint>
#include <cstring>
#include <string>

#define MXUDSM_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// A text as a length byte and its characters.
void Put(unsigned char* ABuffer, std::int32_t AMaxLength, const std::string& AText) {
  std::size_t length = AText.size();
  if (length > static_cast<std::size_t>(AMaxLength)) length = static_cast<std::size_t>(AMaxLength);
  ABuffer[0] = static_cast<unsigned char>(length);
  std::memcpy(ABuffer + 1, AText.data(), length);
}

}  // namespace

MXUDSM_EXPORT void User_Mod() {}

#if defined(MXUDSM_THREE)

MXUDSM_EXPORT void GetModelCount(std::int32_t* ACount) { *ACount = 2; }
MXUDSM_EXPORT void GetModelName(std::int32_t* AModel, unsigned char* ABuffer, std::int32_t AMaxLength) {
  Put(ABuffer, AMaxLength, *AModel == 1 ? "Hypo" : "Clay");
}
MXUDSM_EXPORT void GetParamCount(std::int32_t* AModel, std::int32_t* ACount) { *ACount = *AModel == 1 ? 3 : 1; }
MXUDSM_EXPORT void GetParamName(std::int32_t* AModel, std::int32_t* AParam, unsigned char* ABuffer,
                                std::int32_t AMaxLength) {
  static const char* const names[] = {"E_oed", "n", "phi_c"};
  Put(ABuffer, AMaxLength, *AModel == 1 ? names[*AParam - 1] : "lambda");
}
MXUDSM_EXPORT void GetParamUnit(std::int32_t* AModel, std::int32_t* AParam, unsigned char* ABuffer,
                                std::int32_t AMaxLength) {
  static const char* const units[] = {"kN/m2", "-", "deg"};
  Put(ABuffer, AMaxLength, *AModel == 1 ? units[*AParam - 1] : "F/L^2");
}

#elif defined(MXUDSM_FIFTY_ONE) || defined(MXUDSM_FIFTY)

#if defined(MXUDSM_FIFTY)
constexpr std::int32_t kParameters = 50;
const char* const kModel = "Fifty";
#else
constexpr std::int32_t kParameters = 51;
const char* const kModel = "Wide";
#endif

MXUDSM_EXPORT void GetModelCount(std::int32_t* ACount) { *ACount = 1; }
MXUDSM_EXPORT void GetModelName(std::int32_t*, unsigned char* ABuffer, std::int32_t AMaxLength) {
  Put(ABuffer, AMaxLength, kModel);
}
MXUDSM_EXPORT void GetParamCount(std::int32_t*, std::int32_t* ACount) { *ACount = kParameters; }
MXUDSM_EXPORT void GetParamName(std::int32_t*, std::int32_t* AParam, unsigned char* ABuffer, std::int32_t AMaxLength) {
  Put(ABuffer, AMaxLength, "p" + std::to_string(*AParam));
}
MXUDSM_EXPORT void GetParamUnit(std::int32_t*, std::int32_t*, unsigned char* ABuffer, std::int32_t AMaxLength) {
  Put(ABuffer, AMaxLength, "f/l2");
}

#endif
