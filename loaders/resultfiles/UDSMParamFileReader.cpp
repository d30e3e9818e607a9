/*
 * Loads state parameter declarations from a text file into the data model, one record per line
 * with its zero-based index. A missing file leaves the model untouched, while a readable one
 * replaces the earlier records, even if it is empty.
 */
#include "loaders/resultfiles/UDSMParamFileReader.h"

#include <fstream>
#include <iterator>
#include <string_view>

#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "model/datamodel/MshGeometry.h"
#include "project/CaseInsensitiveFiles.h"
#include "project/MemIniFile.h"

namespace qvx {

void TUDSMParamFileReader::Execute(const std::string& AFileName, TDataModel& ADataModel) {
  if (!FileExistsIgnoringCase(AFileName)) return;
  std::ifstream in(ExistingFileIgnoringCase(AFileName), std::ios::binary);
  if (!in) throw EFOpenError(Format("Cannot open file \"%s\"", {AFileName}));
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Thrown before the model is cleared, so a failed read keeps the old records.
  if (in.bad()) throw EFOpenError(Format("Cannot open file \"%s\"", {AFileName}));
  ReadDeclarations(bytes, ADataModel);
}

void TUDSMParamFileReader::ReadDeclarations(std::string_view ABytes, TDataModel& ADataModel) {
  const std::string text = DecodeTextBytes(ABytes);
  ADataModel.ClearStateParameterData();
  // A line break at the very end closes the last line and starts none.
  std::int32_t index = 0;
  // Blank lines inside the text are recorded and counted too, so later indices still match the
  // file.
  for (std::size_t pos = 0; pos < text.size(); ++index) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t tab = line.find('\t');
    // Only the first tab splits: "a\tb\tc" gives "a" and "b\tc".
    if (tab == std::string_view::npos) ADataModel.AddStateParameterData(std::string(line), "", index);
    else ADataModel.AddStateParameterData(std::string(line.substr(0, tab)), std::string(line.substr(tab + 1)), index);
    // Without a final line break this exceeds the text size, which ends the loop.
    pos = end + 1;
  }
}

}  // namespace qvx
