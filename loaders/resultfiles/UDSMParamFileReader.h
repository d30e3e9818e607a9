// TUDSMParamFileReader: reads the parameter file of user-defined soil models
// (the material file's name with the extension ".udsmoutput") into the data
// model's state-parameter declarations, so that the state parameters those
// models write can be listed and shown by name.
//
// The file is text, one declaration per line, the line's zero-based position
// its parameter index: the name, optionally a tab and the quantity type text
// (everything after the first tab, further tabs included). Empty lines count.
// The bytes are decoded by their byte-order mark, else as UTF-8, else in the
// ANSI code page; lines end at LF or CR LF.
#pragma once

#include <string>
#include <string_view>

namespace qvx {

class TDataModel;

class TUDSMParamFileReader {
public:
  // Nothing when no file of that name exists (the declarations stay);
  // EFOpenError when it exists but cannot be read.
  void Execute(const std::string& AFileName, TDataModel& ADataModel);
  // The same over the text's bytes.
  static void ReadDeclarations(std::string_view ABytes, TDataModel& ADataModel);
};

}  // namespace qvx
