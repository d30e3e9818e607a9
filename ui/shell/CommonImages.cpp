/*
 * Turns a product type, a language or a database file into the short text that the shell shows or
 * uses as a path. The three functions don't call each other and keep no state, but their results
 * follow the current language, the executable's folder and the file system at the time of the
 * call.
 */
#include "ui/shell/CommonImages.h"

#include <sys/stat.h>

#include <ctime>

#include "core/ChooseLanguage.h"
#include "core/Translate.h"
#include "platform/os/ProcessInfo.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

std::string CommonImageName(TMainProductType AProductType) {
  if (AProductType == pt2DQuelto || AProductType == pt2DVistarViewer) return "2DX";
  if (AProductType == pt3DQuelto || AProductType == pt3DVistarViewer) return "3D";
  throw Exception(Format("Unexpected product type: %d", {static_cast<int>(AProductType)}));
}

std::string GetManualsFolder(const std::string& ALanguageName) {
  const std::string language =
      ALanguageName.empty() ? TFrmChooseLanguage::GetExpandedLanguageName(false) : ALanguageName;
  return GetExecutableFolder() + "Manuals/" + language + "/";
}

std::string DescribeDatabaseLocation(const std::string& AHomeFile, const std::string& ATempFile, bool AUseHome) {
  const std::string& file = AUseHome ? AHomeFile : ATempFile;
  std::string time = TranslateText("unknown time");
  struct stat status {};
  std::tm local{};
  // The tests run in this order because localtime_r needs the time that stat fills in; an empty
  // name or a failure at either step keeps the translated fallback.
  if (!file.empty() && ::stat(file.c_str(), &status) == 0 && ::localtime_r(&status.st_mtime, &local)) {
    char text[64];
    if (std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &local) > 0) time = text;
  }
  return Format(AUseHome ? "PROJECT DIR, %s" : "TEMP DIR, %s", {time});
}

}  // namespace qvx
