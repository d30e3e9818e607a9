/*
 * Locates the external converter program, runs it as a child process and turns its exit status
 * into a small signed code with a readable text. CreateDatabaseFile is the full route: it reads
 * the converter folder, prepares the target folder and calls RunConverter within a threaded task.
 * RunConverter builds the argument list, SpawnAndWait runs the program and ToConverterResultCode
 * narrows the status. A missing program is reported by an exception, a failed start by the code
 * -1. The folder override is shared by the whole process and is read and written under one mutex.
 */
#include "features/export/ConverterExecutor.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <vector>

#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "core/QvxTasks.h"
#include "core/Translate.h"
#include "platform/os/ProcessInfo.h"

extern char** environ;

namespace qvx {

namespace converter_executor {

std::mutex FolderLock;
// Without a value, ConverterFolder falls back to the folder beside the executable.
std::optional<std::string> FolderOverride;

// Strips repeated delimiters but keeps the last character, so "/data/run//" becomes "/data/run"
// while "/" stays the root.
std::string WithoutTrailingDelimiter(std::string APath) {
  while (APath.size() > 1 && (APath.back() == '/' || APath.back() == '\\')) APath.pop_back();
  return APath;
}

std::string WithTrailingDelimiter(std::string APath) {
  // An empty path stays empty; adding the delimiter would turn it into the root folder.
  if (!APath.empty() && APath.back() != '/') APath += '/';
  return APath;
}

// Starts the program with the arguments and waits for it: its exit status read
// as the signed byte a program's exit code is on this system (exit(-3) gives
// 253, read back as -3); -1 when it cannot be started or ends by a signal.
std::int32_t SpawnAndWait(const std::string& AProgram, const std::vector<std::string>& AArguments) {
  // argv holds bare pointers into program and arguments. Both are local copies, because
  // posix_spawn takes non-const char pointers, and neither may change or go out of scope before
  // the call.
  std::vector<char*> argv;
  std::string program = AProgram;
  argv.push_back(program.data());
  std::vector<std::string> arguments = AArguments;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  // posix_spawn finds the end of the list by this null pointer.
  argv.push_back(nullptr);
  pid_t pid = 0;
  // The path is used as given, without a search through PATH. No shell is involved, so spaces in
  // folder names need no quoting.
  if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  // A signal can interrupt the wait while the child still runs; giving up then would lose its exit
  // status and leave it unreaped.
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  if (!WIFEXITED(status)) return -1;
  const int code = WEXITSTATUS(status);
  return code >= 128 ? code - 256 : code;
}

}  // namespace converter_executor

using namespace converter_executor;

std::string ConverterFolder() {
  // Held until the returned string is built, so SetConverterFolder cannot change the override
  // while it is being copied.
  const std::lock_guard<std::mutex> lock(FolderLock);
  return FolderOverride ? WithTrailingDelimiter(*FolderOverride) : GetExecutableFolder() + "tools/database/";
}

void SetConverterFolder(const std::optional<std::string>& AFolder) {
  const std::lock_guard<std::mutex> lock(FolderLock);
  FolderOverride = AFolder;
}

std::string ConverterProgram() { return ConverterFolder() + "converter"; }

// An empty result means that the converter is in place.
std::string MissingConverterText() {
  const std::string program = ConverterProgram();
  // With an error code the check does not throw: a folder that cannot be read counts as no
  // converter.
  std::error_code error;
  if (std::filesystem::is_regular_file(program, error)) return {};
  return Format(TranslateText("The project has no project database to export from, and no database converter is "
                              "installed (%s): export the project after a calculation that writes its database, or "
                              "install the converter there."),
                {program});
}

std::int8_t ToConverterResultCode(std::int32_t AExitCode) {
  // The range fits into eight bits, so the cast loses nothing: 101 stays 101, while 102 and -6
  // both become -1.
  return AExitCode >= -5 && AExitCode <= 101 ? static_cast<std::int8_t>(AExitCode) : std::int8_t{-1};
}

// Codes 1 to 28, 100 and 101 follow SQLite's result codes; the negative ones are the converter's
// own. -1 and -3 have no text here and end in the default, as "Unknown error (-1) occurred!" for a
// program that could not be started.
std::string ConverterResultCodeToText(std::int8_t ACode) {
  switch (ACode) {
    case 0: return "Database created successfully!";
    case 1: return "Generic error";
    case 2: return "Internal logic error in SQLite";
    case 3: return "Access permission denied";
    case 4: return "Callback routine requested an abort";
    case 5: return "The database file is locked";
    case 6: return "A table in the database is locked";
    case 7: return "A malloc() failed";
    case 8: return "Attempt to write a readonly database";
    case 9: return "Operation terminated by sqlite3_interrupt";
    case 10: return "Some kind of disk I/O error occurred";
    case 11: return "The database disk image is malformed";
    case 12: return "Unknown opcode in sqlite3_file_control()";
    case 13: return "Insertion failed because database is full";
    case 14: return "Unable to open the database file";
    case 15: return "Database lock protocol error";
    case 16: return "Internal use only";
    case 17: return "The database schema changed";
    case 18: return "String or BLOB exceeds size limit";
    case 19: return "Abort due to constraint violation";
    case 20: return "Data type mismatch";
    case 21: return "Library used incorrectly";
    case 22: return "Uses OS features not supported on host";
    case 23: return "Authorization denied";
    case 24: return "Not used";
    case 25: return "2nd parameter to sqlite3_bind out of range";
    case 26: return "File opened that is not a database file";
    case 27: return "Notifications from sqlite3_log()";
    case 28: return "Warnings from sqlite3_log()";
    case 100: return "sqlite3_step() has another row ready";
    case 101: return "sqlite3_step() has finished executing";
    case -2: return "Invalid arguments!";
    case -4: return "The results file folder does not exist!";
    case -5: return "Cannot create database file!";
    default: return Format("Unknown error (%d) occurred!", {static_cast<std::int32_t>(ACode)});
  }
}

std::int8_t RunConverter(const std::string& AConverterFolder, const std::string& AProjectDataFolder,
                         const std::string& ATempFolder, const std::string& ADatabaseFile,
                         const std::string& AExistingDatabaseFile) {
  const std::string program = WithTrailingDelimiter(AConverterFolder) + "converter";
  std::error_code error;
  // Checked before the start, since SpawnAndWait would report a missing program as a plain -1,
  // like other failures.
  if (!std::filesystem::is_regular_file(program, error))
    throw Exception("Fatal error: could not find converter executable");
  std::vector<std::string> arguments = {"-r", WithoutTrailingDelimiter(AProjectDataFolder), "-d", ADatabaseFile};
  // The option is left out together with its value; an empty argument would still reach the
  // converter as a folder name.
  if (!ATempFolder.empty()) arguments.insert(arguments.end(), {"-t", WithoutTrailingDelimiter(ATempFolder)});
  if (!AExistingDatabaseFile.empty())
    arguments.insert(arguments.end(), {"--use-existing-database", "--existing-database-file",
                                       WithoutTrailingDelimiter(AExistingDatabaseFile)});
  return ToConverterResultCode(SpawnAndWait(program, arguments));
}

TConverterExecutionResultRec CreateDatabaseFile(const std::string& AProjectDataFolder, const std::string& ATempFolder,
                                                const std::string& ADatabaseFolder,
                                                const std::string& ADatabaseFileName,
                                                const std::string& AExistingDatabaseFolder) {
  // Read once before the task starts, so changing the override during the run does not affect it.
  const std::string converterFolder = ConverterFolder();
  std::error_code error;
  std::filesystem::create_directories(ADatabaseFolder, error);  // a failure shows in the converter's result
  TConverterExecutionResultRec result;
  result.DatabaseFile = WithTrailingDelimiter(ADatabaseFolder) + ADatabaseFileName;
  // Otherwise the name stays empty, which RunConverter takes as no existing database to use. Both
  // databases share one file name and differ by folder.
  if (!AExistingDatabaseFolder.empty())
    result.SourceDatabaseFile = WithTrailingDelimiter(AExistingDatabaseFolder) + ADatabaseFileName;
  // The lambda writes to result and reads the parameters by reference, so this relies on
  // ExecuteThreaded returning only after the lambda has finished.
  TQvxTaskController::ExecuteThreaded(
      TranslateText("Creating temporary database"),
      [&] {
        result.ResultCode = RunConverter(converterFolder, AProjectDataFolder, ATempFolder, result.DatabaseFile,
                                         result.SourceDatabaseFile);
      },
      tppNormal);
  return result;
}

}  // namespace qvx
