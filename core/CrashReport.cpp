#include "core/CrashReport.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <boost/stacktrace.hpp>
#include <charconv>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <iomanip>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "platform/os/ProcessorInfo.h"

namespace qvx {

namespace crash_report_detail {

std::mutex handlersMutex;
std::map<int, TCrashReportHandler>& handlers() {
  static std::map<int, TCrashReportHandler> map;
  return map;
}
int nextHandlerId = 1;

// The frames an exception keeps: the 64 a report shows and those of the capture above them.
constexpr std::size_t kRawFrames = 80;

std::mutex sinkMutex;
TCrashReportSink& sink() {
  static TCrashReportSink s;
  return s;
}

std::string demangle(const char* name) {
  int status = 0;
  char* text = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string result = (status == 0 && text) ? text : name;
  std::free(text);
  return result;
}

void writeToStderr(const TCrashReport& report) {
  const std::string text = report.ReportText() + "\n";
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

void onTerminate() {
  static bool entered = false;
  if (!entered) {
    entered = true;
    if (std::exception_ptr error = std::current_exception()) {
      ReportException(error);
    } else {
      const std::string text = "Program terminated\n" + CurrentCallStack() + "\n";
      std::fwrite(text.data(), 1, text.size(), stderr);
    }
  }
  std::abort();
}

// The file the next fatal signal writes its raw frames into, opened beforehand (-1: none).
int crashDumpDescriptor = -1;

void onFatalSignal(int signal) {
  // Only async-signal-safe calls here.
  const char* name = signal == SIGSEGV  ? "SIGSEGV"
                     : signal == SIGBUS ? "SIGBUS"
                     : signal == SIGFPE ? "SIGFPE"
                     : signal == SIGILL ? "SIGILL"
                                        : "fatal signal";
  const char header[] = "\nFatal signal: ";
  (void)!::write(STDERR_FILENO, header, sizeof header - 1);
  (void)!::write(STDERR_FILENO, name, std::strlen(name));
  (void)!::write(STDERR_FILENO, "\n", 1);
  void* frames[64];
  const int count = ::backtrace(frames, 64);
  ::backtrace_symbols_fd(frames, count, STDERR_FILENO);
  if (crashDumpDescriptor >= 0) boost::stacktrace::safe_dump_to(0, 64, crashDumpDescriptor);
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

}  // namespace crash_report_detail

int TCrashReport::IndexOfSection(std::string_view AName) const {
  for (std::size_t i = 0; i < Sections.size(); ++i)
    if (SameTextAscii(Sections[i].Name, AName)) return static_cast<int>(i);
  return -1;
}

void TCrashReport::InsertSection(int AIndex, TCrashReportSection ASection) {
  if (AIndex < 0) AIndex = 0;
  if (AIndex > SectionCount()) AIndex = SectionCount();
  Sections.insert(Sections.begin() + AIndex, std::move(ASection));
}

std::string TCrashReport::ReportText() const {
  std::string text = "exception class   : " + ExceptionClass + "\r\nexception message : " + ExceptionMessage;
  for (const auto& section : Sections) text += "\r\n\r\n" + section.Name + "\r\n" + section.Contents;
  return text;
}

int RegisterCrashReportHandler(TCrashReportHandler AHandler) {
  std::lock_guard lock(crash_report_detail::handlersMutex);
  const int id = crash_report_detail::nextHandlerId++;
  crash_report_detail::handlers().emplace(id, std::move(AHandler));
  return id;
}

void UnregisterCrashReportHandler(int AId) {
  std::lock_guard lock(crash_report_detail::handlersMutex);
  crash_report_detail::handlers().erase(AId);
}

std::string CurrentCallStack(int ASkipFrames) {
  // Skips this function's own frame.
  const boost::stacktrace::stacktrace trace(static_cast<std::size_t>(ASkipFrames) + 1, 64);
  std::ostringstream out;
  out << trace;
  std::string text = out.str();
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

std::string CallStackForExceptions() {
  // Only the return addresses: reading the names and lines from the binary's debug information costs the first
  // stack shown a good part of a second and a hundred megabytes or more, which an exception that is caught and
  // never shown should not pay. SymbolizeCallStacks names them where a report or a log shows them.
  const boost::stacktrace::stacktrace trace(0, crash_report_detail::kRawFrames);
  std::string text;
  text.reserve(trace.size() * 24);
  char line[40];
  for (std::size_t i = 0; i < trace.size(); ++i) {
    const int length = std::snprintf(line, sizeof line, "%s%2zu# 0x%" PRIxPTR, i ? "\n" : "", i,
                                     reinterpret_cast<std::uintptr_t>(trace[i].address()));
    text.append(line, static_cast<std::size_t>(length));
  }
  return text;
}

namespace crash_report_detail {

// The address of a line CallStackForExceptions wrote (" 3# 0x5581c2a0"), if it is one.
std::optional<std::uintptr_t> RawFrameAddress(std::string_view ALine) {
  std::size_t p = 0;
  while (p < ALine.size() && ALine[p] == ' ') ++p;
  const std::size_t digits = p;
  while (p < ALine.size() && ALine[p] >= '0' && ALine[p] <= '9') ++p;
  if (p == digits || !ALine.substr(p).starts_with("# 0x") || ALine.size() == p + 4) return std::nullopt;
  std::uintptr_t address = 0;
  const auto [end, error] = std::from_chars(ALine.data() + p + 4, ALine.data() + ALine.size(), address, 16);
  if (error != std::errc() || end != ALine.data() + ALine.size()) return std::nullopt;
  return address;
}

// A run of raw frames named, as CurrentCallStack names them: the frames of the capture and of the exception
// constructors above the place that made it are left out (found by name, since inlining decides how many there
// are), then at most 64 frames, numbered from 0.
std::string SymbolizedFrames(const std::vector<std::uintptr_t>& AAddresses) {
  std::vector<boost::stacktrace::frame> frames;
  frames.reserve(AAddresses.size());
  for (const std::uintptr_t address : AAddresses)
    frames.emplace_back(reinterpret_cast<boost::stacktrace::frame::native_frame_ptr_t>(address));
  std::size_t first = 0;
  while (first < frames.size()) {
    const std::string name = frames[first].name();
    const bool machinery = name.find("CallStackForExceptions") != std::string::npos ||
                           name.find("CaptureCallStack") != std::string::npos ||
                           name.find("boost::stacktrace") != std::string::npos ||
                           name.find("::Exception(") != std::string::npos;
    if (!machinery) break;
    ++first;
  }
  std::ostringstream out;
  for (std::size_t i = first; i < frames.size() && i < first + 64; ++i) {
    out << std::setw(2) << (i - first) << "# " << frames[i];
    if (i + 1 < frames.size() && i + 1 < first + 64) out << '\n';
  }
  std::string text = out.str();
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

}  // namespace crash_report_detail

std::string SymbolizeCallStacks(std::string_view AText) {
  using crash_report_detail::RawFrameAddress;
  if (AText.find("# 0x") == std::string_view::npos) return std::string(AText);
  // Line by line (a line's CR stays with it); a run of raw frames becomes the named frames, one a line.
  std::string text;
  text.reserve(AText.size());
  std::vector<std::uintptr_t> run;
  const auto flush = [&] {
    if (run.empty()) return;
    text += crash_report_detail::SymbolizedFrames(run);
    run.clear();
  };
  std::size_t p = 0;
  for (bool firstLine = true;; firstLine = false) {
    const std::size_t end = std::min(AText.find('\n', p), AText.size());
    const std::string_view line = AText.substr(p, end - p);
    const std::optional<std::uintptr_t> address =
        RawFrameAddress(line.ends_with('\r') ? line.substr(0, line.size() - 1) : line);
    if (address) {
      if (run.empty() && !firstLine) text += '\n';
      run.push_back(*address);
    } else {
      flush();
      if (!firstLine) text += '\n';
      text += line;
    }
    if (end == AText.size()) break;
    p = end + 1;
  }
  flush();
  return text;
}

std::string ExceptionClassName(const std::exception_ptr& AError) {
  if (!AError) return {};
  try {
    std::rethrow_exception(AError);
  } catch (const Exception& e) {
    return e.ClassName();
  } catch (const std::exception& e) {
    return crash_report_detail::demangle(typeid(e).name());
  } catch (...) {
    const std::type_info* type = abi::__cxa_current_exception_type();
    return type ? crash_report_detail::demangle(type->name()) : "unknown exception";
  }
}

TCrashReport BuildCrashReport(const std::exception_ptr& AError, const TCrashReportHandler& AOneShot) {
  TCrashReport report;
  report.ExceptionClass = ExceptionClassName(AError);
  // A worker's stack in the message is named here, where the report shows it.
  report.ExceptionMessage = SymbolizeCallStacks(ExceptionMessage(AError));
  const std::uint32_t tid = CurrentThreadId();
  const std::uint32_t mainTid = static_cast<std::uint32_t>(::getpid());
  // Where the exception was made, when its thread recorded that; else here.
  std::string stack = SymbolizeCallStacks(TExceptionCallStacks::Of(AError));
  if (stack.empty()) stack = CurrentCallStack(1);
  if (tid == mainTid) {
    report.Sections.push_back({"main thread ($" + IntToHex(tid, 1) + "):", stack});
  } else {
    report.Sections.push_back({"thread $" + IntToHex(tid, 1) + ":", stack});
    report.Sections.push_back({"main thread ($" + IntToHex(mainTid, 1) + "):", "(call stack not captured)"});
  }

  std::vector<TCrashReportHandler> handlers;
  {
    std::lock_guard lock(crash_report_detail::handlersMutex);
    for (const auto& [id, handler] : crash_report_detail::handlers()) handlers.push_back(handler);
  }
  if (AOneShot) handlers.push_back(AOneShot);
  for (const auto& handler : handlers) {
    try {
      handler(report);
    } catch (...) {
      // A failing handler must not hide the report.
    }
  }
  return report;
}

void ReportException(const std::exception_ptr& AError) noexcept {
  try {
    const TCrashReport report = BuildCrashReport(AError);
    TCrashReportSink sink;
    {
      std::lock_guard lock(crash_report_detail::sinkMutex);
      sink = crash_report_detail::sink();
    }
    if (sink) sink(report);
    else crash_report_detail::writeToStderr(report);
  } catch (...) {
    static const char text[] = "An exception occurred, and its report could not be written.\n";
    (void)!::write(STDERR_FILENO, text, sizeof text - 1);
  }
}

TCrashReportSink SetCrashReportSink(TCrashReportSink ASink) {
  std::lock_guard lock(crash_report_detail::sinkMutex);
  return std::exchange(crash_report_detail::sink(), std::move(ASink));
}

void InstallCrashHandlers() {
  // The first backtrace loads the unwinder library, which allocates: done here, so that the signal handler's
  // backtrace never allocates, not even when the signal interrupts a thread inside malloc (it would wait on
  // that thread's heap lock for ever).
  void* warm[2];
  (void)::backtrace(warm, 2);
  std::set_terminate(crash_report_detail::onTerminate);
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) ::signal(signal, crash_report_detail::onFatalSignal);
}

bool SetCrashDumpFile(const std::string& AFileName) {
  const int descriptor = ::open(AFileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int previous = crash_report_detail::crashDumpDescriptor;
  crash_report_detail::crashDumpDescriptor = descriptor;
  if (previous >= 0) ::close(previous);
  return descriptor >= 0;
}

std::string TakeCrashDump(const std::string& AFileName) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(AFileName, error) || std::filesystem::file_size(AFileName, error) == 0) {
    std::filesystem::remove(AFileName, error);
    return {};
  }
  std::string text;
  {
    std::ifstream in(AFileName, std::ios::binary);
    const boost::stacktrace::stacktrace frames = boost::stacktrace::stacktrace::from_dump(in);
    std::ostringstream out;
    for (std::size_t i = 0; i < frames.size(); ++i) out << std::setw(2) << i << "# " << frames[i] << "\n";
    text = out.str();
  }
  std::filesystem::remove(AFileName, error);
  return text;
}

}  // namespace qvx
