/*
 * Finds picture files beside a project's files and decodes them. One function turns a single file
 * into a graphic of the requested class, with null for anything missing, damaged or empty; the
 * other feeds it candidate paths and returns the first graphic that comes back.
 */
#include "project/manager/ProjectPreviews.h"

#include <vector>

#include "runtime/Exceptions.h"
#include "runtime/Streams.h"
#include "project/CaseInsensitiveFiles.h"
#include "loaders/resultfiles/ProjectDir.h"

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

std::unique_ptr<TGraphic> LoadProjectPicture(const TProjectDir& AProjectDir, const std::string& ASuffix) {
  std::vector<std::string> projects{AProjectDir.Project()};
  // The file the user chose ("box.q3d") lies beside the data folder ("box.q3dat/"); its pictures count when the
  // data folder has none.
  const std::string user = AProjectDir.UserProjectFileName();
  if (!user.empty() && user != AProjectDir.FileName()) {
    // Trailing slashes must go, or the folder part would be the data folder itself:
    // "/p/box.q3dat/" becomes "/p/box.q3dat", whose folder part "/p/" plus "box.q3d" names the
    // user's file.
    std::string folder = AProjectDir.Dir();
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    projects.push_back(ExtractFolderPart(folder) + user);
  }
  // Place outranks format: a metafile in the data folder wins over a PNG beside the user's file.
  for (const std::string& project : projects) {
    if (project.empty()) continue;
    if (auto png = LoadPictureFile(ChangeFileExtPart(project, ASuffix + ".png"), TPngImage::StaticClassType()))
      return png;
    if (auto metafile = LoadPictureFile(ChangeFileExtPart(project, ASuffix + ".emf"), TMetafile::StaticClassType()))
      return metafile;
  }
  return nullptr;
}

}  // namespace qvx
