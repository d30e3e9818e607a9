// A stand-in for the maker's logging library with the same C functions: each
// call is written to a log the test reads back (FakeLoggingCalls), texts
// decoded from UTF-16; FakeLoggingFailNext makes the next call report a
// failure with that message. Built once more without "LogTrace" to show a
// missing symbol.
#include <cstdint>
#include <string>

namespace {

// Gathers one line for each logged call until FakeLoggingReset clears it.
std::string Calls;
// Empty means that nothing is armed, so arming with an empty message makes no call fail.
std::string FailMessage;
std::string LastError;
bool ErrorOccurred = false;
bool ProviderActive = false;
std::u16string OutputFile;

std::string Text(const char16_t* AText) {
  std::string text;
  for (; AText && *AText; ++AText) text += *AText < 0x80 ? static_cast<char>(*AText) : '?';
  return text;
}

// An armed failure lasts for exactly one logged call: the message moves to LastError here, and the
// next call through this function clears ErrorOccurred again.
void Called(const std::string& ACall) {
  Calls += ACall + "\n";
  ErrorOccurred = !FailMessage.empty();
  if (ErrorOccurred) LastError = FailMessage;
  FailMessage.clear();
}

}  // namespace

extern "C" {

// The pointer goes into Calls itself, so copy the text before the next logged call or reset
// changes it.
__attribute__((visibility("default"))) const char* FakeLoggingCalls() { return Calls.c_str(); }
__attribute__((visibility("default"))) void FakeLoggingReset() {
  Calls.clear();
  FailMessage.clear();
  ErrorOccurred = false;
  ProviderActive = false;
  OutputFile.clear();
}
// The message must not be null, because it is assigned to a std::string.
__attribute__((visibility("default"))) void FakeLoggingFailNext(const char* AMessage) { FailMessage = AMessage; }

// The two error queries do not go through Called, so asking for an error neither clears it nor
// adds a line to the log.
__attribute__((visibility("default"))) bool HasErrorOccured() { return ErrorOccurred; }
__attribute__((visibility("default"))) void GetLastErrorMessage(const char** AMessage) {
  *AMessage = ErrorOccurred ? LastError.c_str() : nullptr;
}
__attribute__((visibility("default"))) void ActivateProvider(std::uint16_t AProvider) {
  // The state changes even when this call is armed to fail; only the error report differs.
  ProviderActive = true;
  Called("ActivateProvider " + std::to_string(AProvider));
}
__attribute__((visibility("default"))) void DeactivateProvider() {
  ProviderActive = false;
  Called("DeactivateProvider");
}
__attribute__((visibility("default"))) bool IsProviderActive() {
  // This query is logged too, so it uses up an armed failure.
  Called("IsProviderActive");
  return ProviderActive;
}
__attribute__((visibility("default"))) void SetLoggingOption(const char16_t* AName, const char16_t* AValue) {
  // Kept in UTF-16, so that GetLoggingOption returns the value without the '?' replacements of the
  // log.
  if (Text(AName) == "OUTPUT_FILE") OutputFile = AValue;
  Called("SetLoggingOption " + Text(AName) + "=" + Text(AValue));
}
__attribute__((visibility("default"))) void GetLoggingOption(const char16_t* AName, char16_t* ABuffer,
                                                             std::int32_t ASize) {
  const std::u16string value = Text(AName) == "OUTPUT_FILE" ? OutputFile : u"";
  std::int32_t i = 0;
  for (; i < static_cast<std::int32_t>(value.size()) && i < ASize; ++i) ABuffer[i] = value[static_cast<std::size_t>(i)];
  // The end mark is written only if room is left: a value of three units fills a buffer of 3
  // without one, while a buffer of 4 gets it.
  if (i < ASize) ABuffer[i] = u'\0';
  Called("GetLoggingOption " + Text(AName) + " " + std::to_string(ASize));
}
__attribute__((visibility("default"))) void SetServerity(const char16_t* AChannel, std::uint8_t ASeverity) {
  Called("SetServerity " + Text(AChannel) + " " + std::to_string(ASeverity));
}
__attribute__((visibility("default"))) void SetMaximumMessageSize(std::uint32_t ASize) {
  Called("SetMaximumMessageSize " + std::to_string(ASize));
}
__attribute__((visibility("default"))) void LogMessage(const char16_t* AChannel, std::uint8_t ASeverity,
                                                       const char16_t* AMessage) {
  Called("LogMessage " + Text(AChannel) + " " + std::to_string(ASeverity) + " " + Text(AMessage));
}

// The name serves both as exported symbol and, made a string, as the start of the log line:
// LogError with "A" and "b" logs "LogError A b".
#define QVX_FAKE_LOG(Name)                                                                               \
  __attribute__((visibility("default"))) void Name(const char16_t* AChannel, const char16_t* AMessage) { \
    Called(#Name " " + Text(AChannel) + " " + Text(AMessage));                                           \
  }
QVX_FAKE_LOG(LogFatal)
QVX_FAKE_LOG(LogError)
QVX_FAKE_LOG(LogWarning)
QVX_FAKE_LOG(LogInformation)
QVX_FAKE_LOG(LogDebug)
#ifndef FAKE_LOGGING_WITHOUT_TRACE
QVX_FAKE_LOG(LogTrace)
#endif
#undef QVX_FAKE_LOG
}
