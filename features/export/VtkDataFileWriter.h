// One ParaView data collection: a .pvd file beside a folder of .vtu files (of
// .pvtu files beside their pieces, when the writer writes data sets in pieces).
// Each AddItem writes one .vtu at once and records its entry (time step, part
// number within the time step, path relative to the .pvd); WritePvdFile
// writes the collection of the entries recorded. AddItemWrittenLater records an
// entry whose .vtu the caller writes (on another thread, say). The folder is emptied by the
// first AddItem only, so a folder left by an earlier export goes and the files
// of this writer stay.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "runtime/Dictionary.h"
#include "features/export/DorvelPiece.h"

namespace qvx {

class TVtkDataFileWriter {
public:
  // The characters \ / : * ? " < > | of APrefix become blanks; APostfix and
  // the file identifiers are used as they are.
  TVtkDataFileWriter(const std::string& ATargetDirectory, const std::string& APrefix, const std::string& APostfix,
                     TVtkByteOrder AByteOrder);
  TVtkDataFileWriter(const TVtkDataFileWriter&) = delete;
  TVtkDataFileWriter& operator=(const TVtkDataFileWriter&) = delete;

  // Exception "Error creating folder for vtu files" when the folder cannot be
  // made; EListError "Duplicates not allowed" for an identifier added before
  // (its .vtu has been written again then).
  void AddItem(std::span<const TVtkManagedObjectRef> AFieldData, const TVtkPiece& APiece,
               const std::string& AFileIdentifier, float ATimeStep);
  // The entry of a .vtu that the caller writes (the folder made, the entry recorded as AddItem records it): its
  // path. EListError "Duplicates not allowed" for an identifier added before.
  std::string AddItemWrittenLater(const std::string& AFileIdentifier, float ATimeStep);
  bool HasAnyItem() const { return FItems.Count() != 0; }
  // Exception "Error creating ParaView Data file without any item" without entries.
  void WritePvdFile();

  TVtkByteOrder ByteOrder() const { return FByteOrder; }
  const std::string& PvdFilePath() const { return FPvdFilePath; }
  const std::string& VtuFolderPath() const { return FVtuFolderPath; }

private:
  void PrepareVtuFolder();
  std::string WithIdentifier(std::string AFormat, const std::string& AFileIdentifier) const;
  void RecordItem(const std::string& AFileIdentifier, float ATimeStep);

  std::string FPvdFilePath;
  std::string FPostfix;
  std::string FVtuFolderPath;
  std::string FVtuFilePathFormatStr;
  std::string FVtuFileRelativePathFormatStr;
  TVtkByteOrder FByteOrder = vtkboLittleEndian;
  TDictionary<std::string, std::shared_ptr<TPvdItem>> FItems;
  TDictionary<float, std::int32_t> FLastUsedPartNumbers;
};

}  // namespace qvx
