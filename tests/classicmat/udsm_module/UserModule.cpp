// Stand-ins of user-defined soil-model libraries, one per build variant:
//   UDSM_COMPLETE          two models with every query function; it also writes
//                          to the standard output while it is asked
//   UDSM_NO_MODEL_COUNT    only User_Mod
//   UDSM_NO_USER_MOD       every query function but no User_Mod
//   UDSM_CRASH             crashes in GetModelName
//   UDSM_HANG              never returns from GetModelCount
//   UDSM_TOO_MANY_MODELS   claims 5000 models
//   UDSM_FORTRAN           lower-case names with a trailing "_", one model
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>

#define UDSM_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// A text as a length byte and its characters.
[[maybe_unused]] void Put(unsigned char* ABuffer, std::int32_t AMaxLength, const char* AText) {
  std::size_t length = std::strlen(AText);
  if (length > static_cast<std::size_t>(AMaxLength)) length = static_cast<std::size_t>(AMaxLength);
  ABuffer[0] = static_cast<unsigned char>(length);
  std::memcpy(ABuffer + 1, AText, length);
}

}  // namespace

#if defined(UDSM_FORTRAN)

UDSM_EXPORT void user_mod_() {}
UDSM_EXPORT void getmodelcount_(std::int32_t* ACount) { *ACount = 1; }
UDSM_EXPORT void getmodelname_(std::int32_t*, unsigned char* ABuffer, std::int32_t AMaxLength) {
  Put(ABuffer, AMaxLength, "Fortran model");
}
UDSM_EXPORT void getparamcount_(std::int32_t*, std::int32_t* ACount) { *ACount = 1; }
UDSM_EXPORT void getparamname_(std::int32_t*, std::int32_t*, unsigned char* ABuffer, std::int32_t AMaxLength) {
  Put(ABuffer, AMaxLength, "K");
}

#elif defined(UDSM_NO_MODEL_COUNT)

UDSM_EXPORT void User_Mod() {}

#else

#if !defined(UDSM_NO_USER_MOD)
UDSM_EXPORT void User_Mod() {}
#endif

UDSM_EXPORT void GetModelCount(std::int32_t* ACount) {
#if defined(UDSM_HANG)
  for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
#elif defined(UDSM_TOO_MANY_MODELS)
  *ACount = 5000;
#else
  std::printf("GetModelCount was called\n");
  std::fflush(stdout);
  *ACount = 2;
#endif
}

UDSM_EXPORT void GetModelName(std::int32_t* AModel, unsigned char* ABuffer, std::int32_t AMaxLength) {
#if defined(UDSM_CRASH)
  volatile int* nowhere = nullptr;
  *nowhere = *AModel;
#endif
  Put(ABuffer, AMaxLength, *AModel == 1 ? "Hypoplastic" : "Creep");
}

// The same name in upper case: found as written first.
UDSM_EXPORT void GETPARAMCOUNT(std::int32_t* AModel, std::int32_t* ACount) { *ACount = *AModel == 1 ? 3 : 1; }

UDSM_EXPORT void GetParamName(std::int32_t* AModel, std::int32_t* AParam, unsigned char* ABuffer,
                              std::int32_t AMaxLength) {
  static const char* const names[] = {"phi_c", "hs", ""};
  if (*AModel == 1 && *AParam == 3) return;  // writes nothing: an empty name
  Put(ABuffer, AMaxLength, *AModel == 1 ? names[*AParam - 1] : "lambda");
}

UDSM_EXPORT void getparamunit(std::int32_t* AModel, std::int32_t* AParam, unsigned char* ABuffer,
                              std::int32_t AMaxLength) {
  // "kN/m³" in Windows-1252
  Put(ABuffer, AMaxLength, *AModel == 1 && *AParam == 2 ? "kN/m\xB3" : "-");
}

UDSM_EXPORT void GetStateVarCount(std::int32_t* AModel, std::int32_t* ACount) { *ACount = *AModel == 1 ? 1 : 0; }

UDSM_EXPORT void GetStateVarName(std::int32_t*, std::int32_t*, unsigned char* ABuffer, std::int32_t AMaxLength) {
  Put(ABuffer, AMaxLength, "void ratio");
}

#endif
