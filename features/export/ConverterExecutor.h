// The run of the suite's converter, which turns a project's result files into
// a project database for the ParaView export. The program is "converter" in
// the database tools folder beside the executable (tools/database/), started
// with its arguments as an argv array (no shell: a folder name with quotes or
// blanks stays one argument) and waited for without a time limit in a
// background task "Creating temporary database". Its exit code becomes a
// result code: 0 success, 1 to 101 SQLite's primary result codes, -2, -4 and
// -5 the converter's own; anything else -1, as is a converter that cannot be
// started.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qvx {

struct TConverterExecutionResultRec {
  std::string DatabaseFile;
  std::string SourceDatabaseFile;  // empty: none
  std::int8_t ResultCode = 0;
};

// Makes ADatabaseFolder (with its parents), runs the converter in a task and
// gives the record; raises what the run raises.
TConverterExecutionResultRec CreateDatabaseFile(const std::string& AProjectDataFolder, const std::string& ATempFolder,
                                                const std::string& ADatabaseFolder,
                                                const std::string& ADatabaseFileName,
                                                const std::string& AExistingDatabaseFolder);

// Runs AConverterFolder + "converter" with -r AProjectDataFolder -d
// ADatabaseFile [-t ATempFolder] [--use-existing-database
// --existing-database-file AExistingDatabaseFile] (folders without a trailing
// delimiter) and waits for it. Exception "Fatal error: could not find converter
// executable" when the program is not there.
std::int8_t RunConverter(const std::string& AConverterFolder, const std::string& AProjectDataFolder,
                         const std::string& ATempFolder, const std::string& ADatabaseFile,
                         const std::string& AExistingDatabaseFile);

// -5 to 101 unchanged, anything else -1.
std::int8_t ToConverterResultCode(std::int32_t AExitCode);
std::string ConverterResultCodeToText(std::int8_t ACode);

// The converter's folder: "<folder of the executable>/tools/database/" unless
// set (tests and fuzz targets install a stand-in); an absent value restores
// the default.
std::string ConverterFolder();
void SetConverterFolder(const std::optional<std::string>& AFolder);

// The converter program looked for (ConverterFolder() + "converter"), and, when it is not there, the one sentence
// that says so to the user of an export: what is missing, where it was looked for and what the user can do; empty
// when the program is there.
std::string ConverterProgram();
std::string MissingConverterText();

}  // namespace qvx
