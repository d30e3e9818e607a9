#include "ui/shell/CorvaneLoggingWrapper.h"

#include <gtest/gtest.h>

#include <string>

#include "core/ShellTools.h"
#include "platform/os/DynamicLibrary.h"
#include "platform/os/ProcessInfo.h"
#include "runtime/Exceptions.h"

namespace qvx {
namespace corvane_logging_wrapper_test {

// The fake library as the wrapper loaded it (a second reference), with its log and its failure switch.
class FakeLibrary {
public:
  FakeLibrary()
      : FLibrary(TDynamicLibrary::TryLoad(std::string(QVX_TEST_FAKE_LOGGING_FOLDER) + kCorvaneLoggingLibrary, true)) {}
  bool Loaded() const { return FLibrary.Loaded(); }
  std::string Calls() const { return FLibrary.GetProc<const char* (*)()>("FakeLoggingCalls")(); }
  void Reset() const { FLibrary.GetProc<void (*)()>("FakeLoggingReset")(); }
  void FailNext(const char* AMessage) const {
    FLibrary.GetProc<void (*)(const char*)>("FakeLoggingFailNext")(AMessage);
  }

private:
  TDynamicLibrary FLibrary;
};

class CorvaneLoggingWrapperTest : public ::testing::Test {
protected:
  void SetUp() override {
    FFolder = TCorvaneLoggingWrapper::LibraryFolder();
    TCorvaneLoggingWrapper::SetLibraryFolder(QVX_TEST_FAKE_LOGGING_FOLDER);
  }
  void TearDown() override {
    TCorvaneLoggingWrapper::Unload();
    TCorvaneLoggingWrapper::SetLibraryFolder(FFolder);
  }
  // The library loaded by the wrapper's first call, its log emptied.
  FakeLibrary Loaded() {
    (void)TCorvaneLoggingWrapper::HasErrorOccurred();
    FakeLibrary library;
    if (library.Loaded()) library.Reset();
    return library;
  }
  std::string FFolder;
};

TEST_F(CorvaneLoggingWrapperTest, TheLibraryFolderStartsAtTheProgramsAndLoadingFailsWithThePartsMessages) {
  EXPECT_EQ(FFolder, GetExecutableFolder());
  TCorvaneLoggingWrapper::SetLibraryFolder("");
  try {
    TCorvaneLoggingWrapper::LogError("Main", "x");
    FAIL() << "no error";
  } catch (const ECorvaneLoggingWrapperException& AError) {
    EXPECT_STREQ(AError.what(), "Unable to load the library, the library location path is not set!");
  }
  struct TCase {
    std::string Folder;
    const char* Message;
  };
  for (const TCase& c :
       {TCase{"/nonexistent/folder/",
              "Unable to load \"HasErrorOccured\" symbol from the library \"libCorvaneLoggingCWrapper.so\"!"},
        TCase{QVX_TEST_LOGGING_WITHOUT_TRACE_FOLDER,
              "Unable to load \"LogTrace\" symbol from the library \"libCorvaneLoggingCWrapper.so\"!"}}) {
    TCorvaneLoggingWrapper::SetLibraryFolder(c.Folder);
    try {
      TCorvaneLoggingWrapper::LogError("Main", "x");
      ADD_FAILURE() << "no error for " << c.Folder;
    } catch (const ECorvaneLoggingWrapperException& AError) {
      EXPECT_STREQ(AError.what(), c.Message);
    }
    EXPECT_FALSE(TCorvaneLoggingWrapper::IsLoaded());
  }
  // Another folder unloads the loaded library.
  TCorvaneLoggingWrapper::SetLibraryFolder(QVX_TEST_FAKE_LOGGING_FOLDER);
  EXPECT_FALSE(TCorvaneLoggingWrapper::HasErrorOccurred());
  EXPECT_TRUE(TCorvaneLoggingWrapper::IsLoaded());
  TCorvaneLoggingWrapper::SetLibraryFolder(QVX_TEST_LOGGING_WITHOUT_TRACE_FOLDER);
  EXPECT_FALSE(TCorvaneLoggingWrapper::IsLoaded());
}

TEST_F(CorvaneLoggingWrapperTest, CallsReachTheLibraryAndItsFailuresRaiseItsMessage) {
  const FakeLibrary library = Loaded();
  ASSERT_TRUE(library.Loaded());
  TCorvaneLoggingWrapper::ActivateProvider(2);
  EXPECT_TRUE(TCorvaneLoggingWrapper::IsProviderActive());
  TCorvaneLoggingWrapper::SetLoggingOption(TCorvaneLoggingOption::cloOutputFile, "/tmp/a.log");
  EXPECT_EQ(TCorvaneLoggingWrapper::GetLoggingOption(TCorvaneLoggingOption::cloOutputFile), "/tmp/a.log");
  EXPECT_EQ(TCorvaneLoggingWrapper::GetLoggingOption(TCorvaneLoggingOption::cloConfigFile), "");
  TCorvaneLoggingWrapper::SetSeverity("Main", 3);
  TCorvaneLoggingWrapper::SetMaximumMessageSize(512);
  TCorvaneLoggingWrapper::LogMessage("Main", 4, "four");
  TCorvaneLoggingWrapper::LogFatal("Main", "f");
  TCorvaneLoggingWrapper::LogError("Main", "e");
  TCorvaneLoggingWrapper::LogWarning("Main", "w");
  TCorvaneLoggingWrapper::LogInformation("Main", "i");
  TCorvaneLoggingWrapper::LogDebug("Main", "d");
  TCorvaneLoggingWrapper::LogTrace("Main", "t");
  TCorvaneLoggingWrapper::DeactivateProvider();
  EXPECT_EQ(library.Calls(),
            "ActivateProvider 2\nIsProviderActive\nSetLoggingOption OUTPUT_FILE=/tmp/a.log\n"
            "GetLoggingOption OUTPUT_FILE 10000\nGetLoggingOption CONFIG_FILE 10000\nSetServerity Main 3\n"
            "SetMaximumMessageSize 512\nLogMessage Main 4 four\nLogFatal Main f\nLogError Main e\n"
            "LogWarning Main w\nLogInformation Main i\nLogDebug Main d\nLogTrace Main t\nDeactivateProvider\n");
  EXPECT_THROW(TCorvaneLoggingWrapper::SetMaximumMessageSize(-1), ERangeError);
  library.FailNext("disk full");
  try {
    TCorvaneLoggingWrapper::LogWarning("Main", "w");
    FAIL() << "no error";
  } catch (const ECorvaneLoggingWrapperException& AError) {
    EXPECT_STREQ(AError.what(), "disk full");
  }
  EXPECT_TRUE(TCorvaneLoggingWrapper::HasErrorOccurred());
  EXPECT_EQ(TCorvaneLoggingWrapper::GetLastErrorMessage(), "disk full");
  TCorvaneLoggingWrapper::LogWarning("Main", "again");
  EXPECT_EQ(TCorvaneLoggingWrapper::GetLastErrorMessage(), "");
}

TEST_F(CorvaneLoggingWrapperTest, TheLoggerIsASingletonThatSetsUpTheLogOnce) {
  const FakeLibrary library = Loaded();
  ASSERT_TRUE(library.Loaded());
  try {
    TCorvaneLogger_Abstract::LogDebug("Main", "d");
    FAIL() << "no error";
  } catch (const ECorvaneLoggingException& AError) {
    EXPECT_STREQ(AError.what(), "TCorvaneLogger_Abstract is not instantiated yet");
  }
  {
    TCorvaneLogger logger("ResultViewer3D");
    EXPECT_EQ(TCorvaneLogger_Abstract::Instance(), &logger);
    try {
      TCorvaneLogger second("Other");
      FAIL() << "no error";
    } catch (const ECorvaneLoggingException& AError) {
      EXPECT_STREQ(AError.what(), "TCorvaneLogger is a singleton class and is already instantiated before.");
    }
    EXPECT_EQ(TCorvaneLogger_Abstract::Instance(), &logger);
    TCorvaneLogger_Abstract::SetSeverity("Main", 2);
    TCorvaneLogger_Abstract::LogInformation("Main", "hello");
  }
  EXPECT_EQ(TCorvaneLogger_Abstract::Instance(), nullptr);
  EXPECT_EQ(library.Calls(), "SetLoggingOption OUTPUT_FILE=" + GetTempDirectory() +
                                 "ResultViewer3D.log\nActivateProvider 2\nSetServerity Main 2\n"
                                 "LogInformation Main hello\nDeactivateProvider\n");
  // A later logger of the process finds the log set up.
  library.Reset();
  { TCorvaneLogger again("ResultViewer3D"); }
  EXPECT_EQ(library.Calls(), "DeactivateProvider\n");
}

}  // namespace corvane_logging_wrapper_test
}  // namespace qvx
