/*
 * Checks how a request to open a project becomes a file name, step and call type, or is turned
 * down. The first tests cover the parsers: call-type names, copy-data messages and recent-entry
 * texts. The later ones run the controller's three roads (recent entry, copy-data request, dropped
 * file), which first ask CanGetProjectFile and then let the project's status change the step and
 * call type, ask the user or refuse. The fixture replaces the controller's hooks with scripted
 * answers and records what was asked. Message boxes are captured too, so an answer has to be
 * queued before the call that will ask for it.
 */
#include "ui/views/OpenProjectController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "tests/support/MessageOf.h"
#include "tests/support/ProjectPackages.h"
#include "tests/support/ScopedPrompts.h"

namespace qvx {
namespace {

using test::ScopedPrompts;

// An unknown name is no error, it gives cltUndefined. Case is ignored but blanks are not trimmed,
// so "Preview " with its trailing space is unknown.
TEST(CallTypeNameTest, NamesAreReadIgnoringCaseAndTheLastMatchWins) {
  const std::vector<std::pair<std::string, TCallType>> cases = {
      {"Preview", TCallType::cltPreview},
      {"preview", TCallType::cltPreview},
      {"CALCULATIONRESULTS", TCallType::cltCalculationResults},
      {"CurveResults", TCallType::cltCurveResults},
      {"PreviewIntermediateResults", TCallType::cltPreviewIntermediateResults},
      {"NoSuchCallType", TCallType::cltUndefined},
      {"Preview ", TCallType::cltUndefined},
      // The last of the two nameless entries.
      {"", TCallType::cltProjectFile},
  };
  for (const auto& [name, callType] : cases) EXPECT_EQ(CallTypeFromName(name), callType) << '"' << name << '"';
}

TEST(CallTypeNameTest, TheOpenRoutineTakesOneToSixAndNineToEleven) {
  // The loop runs one past each end of the two accepted ranges, so 0, 7, 8 and 12 are the refused
  // values.
  for (int value = 0; value <= 12; ++value) {
    const bool accepted = (value >= 1 && value <= 6) || (value >= 9 && value <= 11);
    EXPECT_EQ(IsAcceptedCallType(static_cast<TCallType>(value)), accepted) << value;
  }
}

// There are three outcomes to tell apart: an exception carrying the number, false after one
// message box, and true without a sound. A caller therefore has to handle both the exception and
// the false result.
TEST(OpenCallTypeTest, SevenAndEightRaiseAndSixIsRefusedWithAMessage) {
  ScopedPrompts prompts;
  EXPECT_EQ(test::MessageOf([] { TOpenProjectController::AcceptOpenCallType(TCallType::cltSurface); }),
            "Unexpected CallType: 7");
  EXPECT_EQ(test::MessageOf([] { TOpenProjectController::AcceptOpenCallType(TCallType::cltGeneratedMeshZIR2D); }),
            "Unexpected CallType: 8");
  EXPECT_EQ(test::MessageOf([] { TOpenProjectController::AcceptOpenCallType(TCallType::cltUndefined); }),
            "Unexpected CallType: 0");
  // Checked before the cltCurveResults call, because that call adds a box of its own. Up to here
  // the raising calls must have shown none.
  EXPECT_TRUE(prompts.Service().Requests().empty());
  EXPECT_FALSE(TOpenProjectController::AcceptOpenCallType(TCallType::cltCurveResults));
  ASSERT_EQ(prompts.Service().Requests().size(), 1u);
  EXPECT_EQ(prompts.Service().Requests()[0].Text, CurveResultsRefusal);
  EXPECT_TRUE(TOpenProjectController::AcceptOpenCallType(TCallType::cltProjectFile));
}

// --- The input program's request ---------------------------------------------------------------

TEST(CopyDataRequestTest, CodesGiveCallTypesAndTheMeshRoadsDropTheStep) {
  struct TCase {
    std::uint32_t Code;
    TCallType CallType;
    std::int32_t Step;
  };
  // The message always carries step 12, so an expected 0 means the decoder dropped it. Codes 6 and
  // 7 do that, while 8, 9, 11 and 13 keep the 12. The unknown codes 5 and 0xFFFFFFFF still decode,
  // with cltUndefined and step 0, so that the caller can report them.
  const std::vector<TCase> cases = {
      {6, TCallType::cltMeshPointSelection, 0}, {7, TCallType::cltGeneratedMesh, 0},
      {8, TCallType::cltPreview, 12},           {9, TCallType::cltWaterPreview, 12},
      {11, TCallType::cltProjectFile, 12},      {13, TCallType::cltPreviewIntermediateResults, 12},
      {5, TCallType::cltUndefined, 0},          {0xFFFFFFFFu, TCallType::cltUndefined, 0},
  };
  for (const TCase& c : cases) {
    const std::vector<std::uint8_t> message = EncodeCopyDataMessage(c.Code, 12, "/p/box.q3d");
    const std::optional<TCopyDataRequest> request = DecodeCopyDataMessage(message);
    // An ASSERT, since the lines below dereference the optional.
    ASSERT_TRUE(request) << c.Code;
    EXPECT_EQ(request->Code, c.Code);
    EXPECT_EQ(request->CallType, c.CallType) << c.Code;
    EXPECT_EQ(request->Step, c.Step) << c.Code;
    EXPECT_EQ(request->FileName, "/p/box.q3d");
  }
}

TEST(CopyDataRequestTest, ANameOf255BytesIsReadWholeAndTrailingBytesAreIgnored) {
  // One byte holds the name's length, so 255 is the longest name: the slash and 254 letters.
  const std::string name = "/" + std::string(254, 'x');
  std::vector<std::uint8_t> message = EncodeCopyDataMessage(13, -7, name);
  // No terminating zero, then bytes that belong to nothing.
  message.push_back('y');
  message.push_back('z');
  const std::optional<TCopyDataRequest> request = DecodeCopyDataMessage(message);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->FileName, name);
  EXPECT_EQ(request->Step, -7);
  // The size is worked out from the length byte and not from the block: 4 bytes of code, 4 of
  // step, 1 of length and 255 of name make 264, although the vector now holds 266.
  EXPECT_EQ(CopyDataMessageSize(message), std::optional<std::size_t>(9 + 255));
  // A name of 256 bytes no longer fits the length byte, and the encoder raises instead of cutting
  // it.
  EXPECT_THROW(EncodeCopyDataMessage(13, 0, std::string(256, 'x')), EArgumentException);
}

TEST(CopyDataRequestTest, ABlockShorterThanItsNameAnnouncesIsRefused) {
  std::vector<std::uint8_t> message = EncodeCopyDataMessage(7, 0, "abc");
  // The whole message is 9 + 3 = 12 bytes. Sizes 0 to 8 cut the header and 9 to 11 cut the name,
  // and each must be refused without reading past the span.
  for (std::size_t size = 0; size < message.size(); ++size)
    EXPECT_FALSE(DecodeCopyDataMessage(std::span(message.data(), size))) << size;
  EXPECT_TRUE(DecodeCopyDataMessage(message));
  // Non-UTF-8 bytes are kept as they are (the name is then simply no project).
  const std::vector<std::uint8_t> latin = {7, 0, 0, 0, 0, 0, 0, 0, 2, 0xE9, 0xFF};
  ASSERT_TRUE(DecodeCopyDataMessage(latin));
  EXPECT_EQ(DecodeCopyDataMessage(latin)->FileName, std::string("\xE9\xFF"));
}

// --- Recent entries ----------------------------------------------------------------------------

TEST(RecentEntryTest, EntriesSplitAtTheLastBracket) {
  std::string file, step;
  // The "(old)" in the folder name is why the split has to look for the last bracket and not the
  // first.
  ASSERT_TRUE(SplitRecentEntry("/p/dam (old)/dam.q3d (step 12)", file, step));
  EXPECT_EQ(file, "/p/dam (old)/dam.q3d");
  EXPECT_EQ(step, "12");
  // The word before the number is dropped whatever it is, so an entry written in another language
  // still gives its step, as text.
  ASSERT_TRUE(SplitRecentEntry("/p/a.q2dx (Schritt 3)", file, step));
  EXPECT_EQ(file, "/p/a.q2dx");
  EXPECT_EQ(step, "3");
  EXPECT_FALSE(SplitRecentEntry("/p/a.q2dx", file, step));
}

TEST(RecentEntryTest, TheProductTypeComesFromTheFileName) {
  // The step suffix has to come off before the extension can be read. For data.qvx the extension
  // does not settle the type, the folder does: one ending in .q2dxdat gives pt2DX, while .q3dat or
  // no folder at all gives pt3D.
  const std::vector<std::pair<std::string, VersionCompatibility::TProductType>> cases = {
      {"/p/a.q2dx (step 1)", pt2DX},
      {"/p/a.Q2DX (step 1)", pt2DX},
      {"/p/a.q3d (step 1)", pt3D},
      {"/p/a.q2dxdat/data.qvx (step 1)", pt2DX},
      {"/p/a.Q2DXDAT/data.QVX (step 1)", pt2DX},
      {"/p/a.q3dat/data.qvx (step 1)", pt3D},
      {"data.qvx (step 1)", pt3D},
      {"/p/a.txt (step 1)", ptUnsupported},
  };
  for (const auto& [entry, type] : cases) EXPECT_EQ(ProductTypeOfRecentEntry(entry), type) << entry;
  // The first argument is the wanted type and the entry's own type is held against it. Under
  // ptUnsupported even the .txt entry passes.
  EXPECT_TRUE(RecentEntryPasses(ptUnsupported, "/p/a.txt (step 1)"));
  EXPECT_TRUE(RecentEntryPasses(pt3D, "/p/a.q3d (step 1)"));
  EXPECT_FALSE(RecentEntryPasses(pt3D, "/p/a.q2dx (step 1)"));
  EXPECT_FALSE(RecentEntryPasses(pt2DX, "/p/a.q3d (step 1)"));
}

// --- The status check and the roads --------------------------------------------------------------

// A project directory whose answers are scripted: the files that are projects
// (name -> the normalised name, step and call type) and the status of each.
class OpenProjectControllerTest : public ::testing::Test {
protected:
  // The key in Projects is the name the controller asks for, FileName is the normalised name it
  // gets back, and the two may differ. The default status 6 opens the project without a question.
  struct TProject {
    std::string FileName;
    std::int32_t Step = -1;
    TCallType CallType = TCallType::cltUndefined;
    std::uint8_t Status = 6;
  };
  void SetUp() override {
    // On a hit all three arguments are overwritten, on a miss they stay as they came. The name is
    // recorded first, so Asked holds the misses as well, in the form they were asked.
    FController.CanGetProjectFile = [this](std::string& AFile, std::int32_t& AStep, TCallType& ACallType) {
      Asked.push_back(AFile);
      const auto found = Projects.find(AFile);
      if (found == Projects.end()) return false;
      AFile = found->second.FileName;
      AStep = found->second.Step;
      ACallType = found->second.CallType;
      return true;
    };
    // Searches by FileName and not by key, because the controller passes on the normalised name
    // here. A project stored under "/p/box.q3d|3" is found as "/p/box.q3d". An unknown file has
    // status 0.
    FController.CheckProjectStatus = [this](const std::string& AFile, std::int32_t, TCallType) -> std::uint8_t {
      for (const auto& [name, project] : Projects)
        if (project.FileName == AFile) return project.Status;
      return 0;
    };
    // Stands in for the call-type dialog. Leaving Choice at cltUndefined plays the user cancelling
    // it.
    FController.ChooseCallType = [this](const std::string& AFile) {
      Chosen.push_back(AFile);
      return Choice;
    };
  }
  std::vector<TPromptRequest> Prompts() const { return FPrompts.Service().Requests(); }

  // Declared before the controller, so it is set up first and destroyed last.
  ScopedPrompts FPrompts;
  TOpenProjectController FController;
  std::map<std::string, TProject> Projects;
  std::vector<std::string> Asked;
  std::vector<std::string> Chosen;
  TCallType Choice = TCallType::cltUndefined;
};

TEST_F(OpenProjectControllerTest, TheStatusDecidesCallTypeAndStep) {
  struct TCase {
    std::uint8_t Status;
    int Answer;  // to the generated-mesh question (status 3)
    TCallType Choice;
    bool Opens;
    TCallType CallType;
    std::int32_t Step;
    std::size_t Prompts;
  };
  // Every case enters with step 7 and cltCalculationResults. Status 2 turns that into the mesh at
  // step 0, 3 does so only after a Yes, 4 takes the dialog's choice, and 5 and 6 leave it alone. A
  // refusal sets cltUndefined, but the step differs: statuses 0, 1 and a No at 3 give -1, while a
  // refused choice at 4 leaves the 7.
  const std::vector<TCase> cases = {
      {2, IDYES, TCallType::cltUndefined, true, TCallType::cltGeneratedMesh, 0, 0},
      {3, IDYES, TCallType::cltUndefined, true, TCallType::cltGeneratedMesh, 0, 1},
      {3, IDNO, TCallType::cltUndefined, false, TCallType::cltUndefined, -1, 1},
      {4, IDYES, TCallType::cltPreview, true, TCallType::cltPreview, 7, 0},
      {4, IDYES, TCallType::cltGeneratedMesh, true, TCallType::cltGeneratedMesh, 0, 0},
      {4, IDYES, TCallType::cltUndefined, false, TCallType::cltUndefined, 7, 0},
      // The dialog answers only 0, 1 or 4.
      {4, IDYES, TCallType::cltCalculationResults, false, TCallType::cltUndefined, 7, 0},
      {5, IDYES, TCallType::cltUndefined, true, TCallType::cltCalculationResults, 7, 0},
      {6, IDYES, TCallType::cltUndefined, true, TCallType::cltCalculationResults, 7, 0},
      {0, IDYES, TCallType::cltUndefined, false, TCallType::cltUndefined, -1, 1},
      {1, IDYES, TCallType::cltUndefined, false, TCallType::cltUndefined, -1, 1},
  };
  for (const TCase& c : cases) {
    Projects["/p/box.q3d"] = {"/p/box.q3d", 7, TCallType::cltCalculationResults, c.Status};
    Choice = c.Choice;
    FPrompts.Service().ClearRequests();
    // Only status 3 asks a question that needs an answer. The boxes of statuses 0 and 1 merely
    // inform.
    if (c.Status == 3) FPrompts.Service().QueueAnswer(c.Answer);
    // Both are in and out arguments, so they are set afresh for each case. Otherwise one case
    // would start from the result of the one before.
    std::int32_t step = 7;
    TCallType callType = TCallType::cltCalculationResults;
    EXPECT_EQ(FController.CheckStatus("/p/box.q3d", step, callType), c.Opens) << int(c.Status);
    EXPECT_EQ(callType, c.CallType) << int(c.Status);
    EXPECT_EQ(step, c.Step) << int(c.Status);
    EXPECT_EQ(Prompts().size(), c.Prompts) << int(c.Status);
  }
}

TEST_F(OpenProjectControllerTest, TheQuestionsNameTheFile) {
  Projects["/p/box.q3d"] = {"/p/box.q3d", 1, TCallType::cltCalculationResults, 3};
  FPrompts.Service().QueueAnswer(IDNO);
  std::int32_t step = 1;
  TCallType callType = TCallType::cltCalculationResults;
  EXPECT_FALSE(FController.CheckStatus("/p/box.q3d", step, callType));
  ASSERT_EQ(Prompts().size(), 1u);
  EXPECT_EQ(Prompts()[0].Caption, "Error");
  EXPECT_EQ(Prompts()[0].Text,
            "The selected calculation step was not found.\r\nThe file \"/p/box.q3d\" has probably been removed.\r\n"
            "Do you want to view the generated mesh?");
  // step and callType still hold what the refusal above left in them, -1 and cltUndefined. The
  // text depends on the status and the file name.
  Projects["/p/box.q3d"].Status = 0;
  FPrompts.Service().ClearRequests();
  EXPECT_FALSE(FController.CheckStatus("/p/box.q3d", step, callType));
  ASSERT_EQ(Prompts().size(), 1u);
  EXPECT_EQ(Prompts()[0].Text,
            "The selected calculation step was not found.\r\nThe mesh has not been generated for this project.\r\n"
            "The selected project \"/p/box.q3d\" cannot be opened with vistar.");
}

TEST_F(OpenProjectControllerTest, ARecentEntryOpensItsStepOrTheDataProjectBesideIt) {
  // The recent-entry road asks for the name and step joined by a bar, so "/p/box.q3d (step 3)" is
  // looked up as "/p/box.q3d|3".
  Projects["/p/box.q3d|3"] = {"/p/box.q3d", 3, TCallType::cltCalculationResults, 6};
  std::optional<TOpenTarget> target = FController.ResolveRecentEntry("/p/box.q3d (step 3)");
  ASSERT_TRUE(target);
  EXPECT_EQ(target->FileName, "/p/box.q3d");
  EXPECT_EQ(target->Step, 3);
  EXPECT_EQ(target->CallType, TCallType::cltCalculationResults);

  // The entry's project is gone, but "Data" with the same extension lies in its folder.
  Projects.clear();
  Asked.clear();
  Projects["/q/Data.q3d"] = {"/q/Data.q3d", 2, TCallType::cltCalculationResults, 6};
  target = FController.ResolveRecentEntry("/q/old.q3d (step 2)");
  ASSERT_TRUE(target);
  EXPECT_EQ(target->FileName, "/q/Data.q3d");
  // Two questions in this order: the entry with its step, then the fallback without one. The step
  // of the target is therefore the one the found project reports.
  EXPECT_EQ(Asked, (std::vector<std::string>{"/q/old.q3d|2", "/q/Data.q3d"}));

  // A mesh and a preview open at step 0.
  Projects["/q/Data.q3d"].Status = 2;
  target = FController.ResolveRecentEntry("/q/old.q3d (step 2)");
  ASSERT_TRUE(target);
  EXPECT_EQ(target->CallType, TCallType::cltGeneratedMesh);
  EXPECT_EQ(target->Step, 0);
  // Covers the whole test: falling back to the data project happens without telling the user.
  EXPECT_TRUE(Prompts().empty());
}

TEST_F(OpenProjectControllerTest, ARecentEntryThatCannotBeFoundWarns) {
  // Both the entry and the data project beside it are missing, yet there is one warning, not one
  // for each miss.
  EXPECT_FALSE(FController.ResolveRecentEntry("/q/old.q3d (step 2)"));
  ASSERT_EQ(Prompts().size(), 1u);
  EXPECT_EQ(Prompts()[0].Text, "Unable to find project.");
  EXPECT_EQ(Prompts()[0].Caption, "Warning");
  // Found, but the user declines the generated mesh: the same warning after the question.
  Projects["/q/old.q3d|2"] = {"/q/old.q3d", 2, TCallType::cltCalculationResults, 3};
  FPrompts.Service().ClearRequests();
  FPrompts.Service().QueueAnswer(IDNO);
  EXPECT_FALSE(FController.ResolveRecentEntry("/q/old.q3d (step 2)"));
  // Index 0 is the generated-mesh question and index 1 the warning, so a declined question ends
  // like a project that was not found.
  ASSERT_EQ(Prompts().size(), 2u);
  EXPECT_EQ(Prompts()[1].Text, "Unable to find project.");
}

TEST_F(OpenProjectControllerTest, TheInputProgramsRequestKeepsItsStepAndCallType) {
  // The project reports step 5 and calculation results, and neither may show up below. The
  // request's own values win, and only the normalised file name is taken from the project.
  Projects["/p/box.q3d"] = {"/p/box.q3dat/box.q3d", 5, TCallType::cltCalculationResults, 6};
  const std::optional<TOpenTarget> mesh =
      FController.ResolveCopyDataRequest(*DecodeCopyDataMessage(EncodeCopyDataMessage(7, 12, "/p/box.q3d")));
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->FileName, "/p/box.q3dat/box.q3d");
  EXPECT_EQ(mesh->CallType, TCallType::cltGeneratedMesh);
  // Code 7 lost its 12 in decoding, whereas code 13 below keeps it.
  EXPECT_EQ(mesh->Step, 0);
  const std::optional<TOpenTarget> intermediate =
      FController.ResolveCopyDataRequest(*DecodeCopyDataMessage(EncodeCopyDataMessage(13, 12, "/p/box.q3d")));
  ASSERT_TRUE(intermediate);
  EXPECT_EQ(intermediate->CallType, TCallType::cltPreviewIntermediateResults);
  EXPECT_EQ(intermediate->Step, 12);
  EXPECT_TRUE(Prompts().empty());

  // A file that is no project: nothing, and no message.
  EXPECT_FALSE(FController.ResolveCopyDataRequest(*DecodeCopyDataMessage(EncodeCopyDataMessage(7, 0, "/x.txt"))));
  EXPECT_TRUE(Prompts().empty());
  // An unsupported code: the error box naming file and code.
  EXPECT_FALSE(FController.ResolveCopyDataRequest(*DecodeCopyDataMessage(EncodeCopyDataMessage(5, 0, "/p/box.q3d"))));
  ASSERT_EQ(Prompts().size(), 1u);
  // The box gives the raw code, since the call type is just cltUndefined by now, and the name as
  // it was sent, not the normalised one.
  EXPECT_EQ(Prompts()[0].Text,
            "This application does not support opening the\r\nspecified project /p/box.q3d with call type 5");
  EXPECT_EQ(Prompts()[0].Caption, "Error");
}

TEST_F(OpenProjectControllerTest, ADroppedFileOpensWhenItIsAProjectThatPassesTheCheck) {
  Projects["/p/box.q3d"] = {"/p/box.q3d", 4, TCallType::cltCalculationResults, 6};
  const std::optional<TOpenTarget> target = FController.ResolveProjectFile("/p/box.q3d");
  ASSERT_TRUE(target);
  // A dropped file brings no step, so the project's own is used.
  EXPECT_EQ(target->Step, 4);
  EXPECT_FALSE(FController.ResolveProjectFile("/p/notes.txt"));
  Projects["/p/box.q3d"].Status = 4;  // the call-type dialog is cancelled
  EXPECT_FALSE(FController.ResolveProjectFile("/p/box.q3d"));
  // One entry only: the first drop, with status 6, never reached the dialog, and the .txt file was
  // turned down before it.
  EXPECT_EQ(Chosen, std::vector<std::string>{"/p/box.q3d"});
}

TEST_F(OpenProjectControllerTest, ADroppedPackageIsUnpackedAndItsProjectChecked) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path folder = fs::temp_directory_path() / ("qvx-dropped-package-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  auto entries = test::DemoProjectEntries();
  test::WritePackage(folder / "demo.qvxzip", entries);
  const std::string project = (folder / "demo.qvx").string();
  // Registered under the unpacked name only. The target can be found only if the controller swaps
  // the package's name for the project's before it asks.
  Projects[project] = {project, 2, TCallType::cltCalculationResults, 6};
  const std::optional<TOpenTarget> target = FController.ResolveProjectFile((folder / "demo.qvxzip").string());
  ASSERT_TRUE(target);
  EXPECT_EQ(target->FileName, project);
  EXPECT_TRUE(fs::exists(project));
  EXPECT_TRUE(Prompts().empty());

  // A package that is refused: the error box, and the package's own name goes on to the check.
  entries.push_back({"../escaped.txt", "x"});
  test::WritePackage(folder / "bad.QVXZIP", entries);
  Asked.clear();
  EXPECT_FALSE(FController.ResolveProjectFile((folder / "bad.QVXZIP").string()));
  ASSERT_EQ(Prompts().size(), 1u);
  EXPECT_EQ(Prompts()[0].Caption, "Error");
  // rfind with position 0 tests for a beginning, so the reason that follows the path is left open.
  EXPECT_EQ(Prompts()[0].Text.rfind("Error unpacking: " + (folder / "bad.QVXZIP").string(), 0), 0u);
  EXPECT_EQ(Asked, std::vector<std::string>{(folder / "bad.QVXZIP").string()});
  EXPECT_FALSE(fs::exists(folder.parent_path() / "escaped.txt"));
  fs::remove_all(folder);
}

}  // namespace
}  // namespace qvx
