/*
 * Collects .vtu files under one .pvd file. The constructor fixes all paths and two name formats,
 * one for writing the file and one relative to the .pvd for its entry. Both ways of adding an item
 * first prepare the folder and then record an entry under its identifier, and WritePvdFile turns
 * the recorded entries into the collection.
 */
#include "features/export/VtkDataFileWriter.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "runtime/Format.h"
#include "platform/os/KnownFolders.h"
#include "core/FileHelpers.h"
#include "features/export/DorvelWriter.h"
#include "features/export/VtkXmlWriter.h"
#include "runtime/Exceptions.h"

namespace qvx {

TVtkDataFileWriter::TVtkDataFileWriter(const std::string& ATargetDirectory, const std::string& APrefix,
                                       const std::string& APostfix, TVtkByteOrder AByteOrder)
    : FPostfix(APostfix), FByteOrder(AByteOrder) {
  const std::string prefix = ReplaceInvalidFileNameChars(APrefix);
  const std::string directory = IncludeTrailingPathDelimiter(ATargetDirectory);
  std::string folder;
  std::string nameFormat;
  // In pieces for parallel readers the entries are the partitioned files, each beside its pieces.
  const std::string extension = vtk_xml_writer::PieceCount() > 1 ? ".pvtu" : ".vtu";
  // With directory "/out", prefix "box" and postfix "A" the collection is /out/box_A.pvd, its
  // folder box_data_A and the file names data_A_%s.vtu; without a postfix they are box.pvd,
  // box_data and data_%s.vtu.
  if (!APostfix.empty()) {
    FPvdFilePath = Format("%s%s_%s%s", {directory, prefix, APostfix, ".pvd"});
    folder = Format("%s_%s_%s", {prefix, "data", APostfix});
    // The doubled percent sign comes out of Format as a plain "%s", which WithIdentifier fills in
    // later.
    nameFormat = Format("%s_%s_%%s%s", {"data", APostfix, extension});
  } else {
    FPvdFilePath = Format("%s%s%s", {directory, prefix, ".pvd"});
    folder = Format("%s_%s", {prefix, "data"});
    nameFormat = Format("%s_%%s%s", {"data", extension});
  }
  FVtuFolderPath = Format("%s%s", {directory, folder});
  FVtuFilePathFormatStr = IncludeTrailingPathDelimiter(FVtuFolderPath) + nameFormat;
  FVtuFileRelativePathFormatStr = IncludeTrailingPathDelimiter(folder) + nameFormat;
}

void TVtkDataFileWriter::PrepareVtuFolder() {
  std::error_code error;
  if (std::filesystem::is_directory(FVtuFolderPath, error)) {
    // Only while nothing is recorded; afterwards the folder holds files that entries refer to.
    if (!HasAnyItem()) (void)RecreateDirectory(FVtuFolderPath);
    return;
  }
  std::filesystem::create_directories(FVtuFolderPath, error);
  // Asks for the directory itself as well, not just for the absence of an error.
  if (error || !std::filesystem::is_directory(FVtuFolderPath, error))
    throw Exception("Error creating folder for vtu files");
}

// The identifier takes the place of the format's placeholder, the last "%s" (the prefix and postfix before it are
// used as they are, "%" included).
std::string TVtkDataFileWriter::WithIdentifier(std::string AFormat, const std::string& AFileIdentifier) const {
  // Both formats come from the constructor and hold a placeholder; without one, replace would
  // throw std::out_of_range.
  const std::size_t at = AFormat.rfind("%s");
  return AFormat.replace(at, 2, AFileIdentifier);
}

void TVtkDataFileWriter::RecordItem(const std::string& AFileIdentifier, float ATimeStep) {
  std::int32_t part = 0;
  // Parts count from 0 within a time step: three items at one step get 0, 1 and 2.
  if (FLastUsedPartNumbers.TryGetValue(ATimeStep, part)) ++part;
  else part = 0;
  FLastUsedPartNumbers.AddOrSetValue(ATimeStep, part);
  FItems.Add(AFileIdentifier, std::make_shared<TPvdItem>(
                                  ATimeStep, part, WithIdentifier(FVtuFileRelativePathFormatStr, AFileIdentifier)));
}

void TVtkDataFileWriter::AddItem(std::span<const TVtkManagedObjectRef> AFieldData, const TVtkPiece& APiece,
                                 const std::string& AFileIdentifier, float ATimeStep) {
  PrepareVtuFolder();
  const TVtkPiece* pieces[] = {&APiece};
  // Written before the entry is recorded, so an exception here leaves no entry for the file.
  WriteVtu(AFieldData, pieces, FByteOrder, WithIdentifier(FVtuFilePathFormatStr, AFileIdentifier));
  RecordItem(AFileIdentifier, ATimeStep);
}

// The entry exists before its file does, so the caller has to write the file to exactly the
// returned path.
std::string TVtkDataFileWriter::AddItemWrittenLater(const std::string& AFileIdentifier, float ATimeStep) {
  PrepareVtuFolder();
  RecordItem(AFileIdentifier, ATimeStep);
  return WithIdentifier(FVtuFilePathFormatStr, AFileIdentifier);
}

void TVtkDataFileWriter::WritePvdFile() {
  if (!HasAnyItem()) throw Exception("Error creating ParaView Data file without any item");
  std::vector<const TPvdItem*> items;
  // Borrowed pointers: FItems keeps the items alive during the call and still holds them
  // afterwards, so a later call writes them again with any added since.
  for (const auto& entry : FItems) items.push_back(entry.Value.get());
  WritePvd(items, FByteOrder, FPvdFilePath);
}

}  // namespace qvx
