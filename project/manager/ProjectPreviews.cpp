#include "project/manager/ProjectPreviews.h"

#include "runtime/Exceptions.h"
#include "runtime/Streams.h"
#include "project/CaseInsensitiveFiles.h"

namespace qvx {

std::unique_ptr<TGraphic> LoadPictureFile(const std::string& AFileName, const TGraphicClass& AGraphicClass) {
  const std::string fileName = ExistingFileIgnoringCase(AFileName);
  if (fileName.empty()) return nullptr;
  try {
    std::unique_ptr<TGraphic> graphic = AGraphicClass.Create();
    TFileStream stream(fileName, fmOpenRead);
    graphic->LoadFromStream(stream);
    if (graphic->Empty()) return nullptr;
    return graphic;
  } catch (const Exception&) {
    // An unreadable or damaged picture shows as none.
    return nullptr;
  }
}

}  // namespace qvx
