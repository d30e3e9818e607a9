// Crash reports: what the program knows about an exception that nobody handled
// (or that a worker thread caught and hands on), as a report of named sections.
//
// A report is built for an exception as seen from the calling thread: the
// exception's class and message, and a section per thread, named
// "thread $<id>:" in hexadecimal for the calling thread (the main thread's is
// named "main thread ($<id>):"), holding the calling thread's call stack; only
// the calling thread's stack can be captured, so another thread's section says
// so. Registered handlers see every report and may change its message and
// sections before it is written out; a handler can also be passed for a single
// report. Reports go to a sink (standard error unless one is set).
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qvx {

struct TCrashReportSection {
  std::string Name;
  std::string Contents;
};

class TCrashReport {
public:
  std::string ExceptionClass;
  std::string ExceptionMessage;
  std::vector<TCrashReportSection> Sections;

  int SectionCount() const { return static_cast<int>(Sections.size()); }
  // The index of the first section of that name (ASCII case-insensitive), -1 when none.
  int IndexOfSection(std::string_view AName) const;
  // Inserts at the index, kept within 0..SectionCount().
  void InsertSection(int AIndex, TCrashReportSection ASection);
  // The whole report: class and message, then each section's name and contents.
  std::string ReportText() const;
};

using TCrashReportHandler = std::function<void(TCrashReport& AReport)>;

// Handlers that see every report; Register returns the id to unregister with.
int RegisterCrashReportHandler(TCrashReportHandler AHandler);
void UnregisterCrashReportHandler(int AId);

// The calling thread's call stack, one frame a line, without the frames of this
// function and `ASkipFrames` more.
std::string CurrentCallStack(int ASkipFrames = 0);
// The call stack of the caller of an exception's constructor: the routine that
// exceptions use to record where they were made (TExceptionCallStacks::SetCapture).
// It keeps the return addresses alone, one a line (" 0# 0x55d0c3a1f2b4"), which
// cost microseconds; SymbolizeCallStacks names them where they are shown.
std::string CallStackForExceptions();
// The text with every run of lines CallStackForExceptions wrote replaced by the
// frames named as CurrentCallStack names them (without the frames of the capture
// and of the exception's constructors); other lines stay as they are. Naming
// reads the binary's debug information: the first call costs much more than the
// next ones. The addresses are those of this process.
std::string SymbolizeCallStacks(std::string_view AText);

// The class name of an exception (the program's own class names for its
// exceptions, the demangled type otherwise).
std::string ExceptionClassName(const std::exception_ptr& AError);

// Builds the report of `AError` from the calling thread, runs the registered
// handlers on it and then `AOneShot` when given. A handler that raises is skipped.
TCrashReport BuildCrashReport(const std::exception_ptr& AError, const TCrashReportHandler& AOneShot = {});
// Builds the report and hands it to the sink. Never raises.
void ReportException(const std::exception_ptr& AError) noexcept;

using TCrashReportSink = std::function<void(const TCrashReport& AReport)>;
// Installs the sink (nullptr: standard error) and returns the previous one.
TCrashReportSink SetCrashReportSink(TCrashReportSink ASink);

// For the program's main(): reports an exception that ends the program
// (std::terminate) and fatal signals with the call stack before the process ends.
void InstallCrashHandlers();

// The call stack of a fatal signal, kept for the next start: SetCrashDumpFile
// opens (and empties) the file now, so that the signal handler only writes the
// raw frames into it, which is all a signal handler may safely do. At the next
// start TakeCrashDump reads a dump left there, turns it into text (one frame a
// line, with names) and removes the file; empty when the last run ended well.
// Returns false when the file cannot be opened (no dump is written then).
bool SetCrashDumpFile(const std::string& AFileName);
std::string TakeCrashDump(const std::string& AFileName);

}  // namespace qvx
