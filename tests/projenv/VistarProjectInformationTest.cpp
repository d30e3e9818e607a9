#include <string>

#include <gtest/gtest.h>

#include "core/VersionInfo.h"
#include "project/MemIniFile.h"
#include "project/VistarProjectInformation.h"
#include "tests/support/ScopedTempFolder.h"

using namespace qvx;

namespace vistar_project_information_test {

class ProjectInformation : public ::testing::Test {
protected:
  std::string Write(const std::string& AText) { return FDir.WriteFile("project.vpi", AText); }
  TMemIniFile ReadBack(const std::string& AFile) {
    TMemIniFile ini;
    ini.LoadFromFile(AFile);
    return ini;
  }
  test::ScopedTempFolder FDir;
};

TEST_F(ProjectInformation, RoundTripKeepsEveryValue) {
  TVistarProjectInformation info;
  auto& p = info.ProjectInformation();
  p.SetTitle("Tünnel");
  p.SetCompany("Corvane");
  p.SetVersion(7);
  p.SetGravityDirection(1);
  p.SetComment("note");
  p.SetAssociatedProjectID("{GUID}");
  p.SetDatabaseFileName("db.sqlite");
  p.SetPreviewFile("preview.png");
  p.SetUnitLength("mm");
  p.SetUnitSystemVersion(3);
  info.PhaseList().AddPhase(0, -1, "Initial", 7, 201, vpipptPhreaticLine, 1, 0, 4, "Log é");
  info.PhaseList().AddPhase(3, 0, "Excavation", 303, 202, vpipptGWFlowTransient, 2, -5, 9, "");
  const std::string file = FDir.Path("project.vpi");
  info.Save(file);
  EXPECT_EQ(FDir.ReadFile("project.vpi").substr(0, 3), "\xEF\xBB\xBF");

  TVistarProjectInformation loaded;
  ASSERT_TRUE(loaded.Load(file));
  const auto& q = loaded.ProjectInformation();
  EXPECT_EQ(q.Title(), "Tünnel");
  EXPECT_EQ(q.Company(), "Corvane");
  EXPECT_EQ(q.Version(), 7);
  EXPECT_EQ(q.GravityDirection(), 1);
  EXPECT_EQ(q.AssociatedProjectID(), "{GUID}");
  EXPECT_EQ(q.DatabaseFileName(), "db.sqlite");
  EXPECT_EQ(q.PreviewFile(), "preview.png");
  EXPECT_EQ(q.UnitLength(), "mm");
  EXPECT_EQ(q.UnitForce(), "kN");
  EXPECT_EQ(q.UnitSystemVersion(), 3);
  ASSERT_EQ(loaded.PhaseList().Count(), 2);
  const auto& second = loaded.PhaseList().GetPhase(1);
  EXPECT_EQ(second.PhaseNr(), 3);
  EXPECT_EQ(second.PreviousPhaseNr(), 0);
  EXPECT_EQ(second.Description(), "Excavation");
  EXPECT_EQ(second.CalcType(), 303);
  EXPECT_EQ(second.LoadInput(), 202);
  EXPECT_EQ(second.PorePressureType(), vpipptGWFlowTransient);
  EXPECT_EQ(second.CalcStatus(), 2);
  EXPECT_EQ(second.StartStepNr(), -1);  // below 0 is stored as -1
  EXPECT_EQ(second.EndStepNr(), 9);
  // The log is kept as ANSI bytes, written as upper-case hexadecimal.
  EXPECT_EQ(loaded.PhaseList().GetPhase(0).LogInfoText(), "Log é");
  EXPECT_EQ(ReadBack(file).ReadString("Phase0", "LogInfo", ""), "4C6F6720E9");
  EXPECT_THROW(loaded.PhaseList().GetPhase(2), EListError);
}

TEST_F(ProjectInformation, KeysAreWrittenInTheirOrder) {
  TVistarProjectInformation info;
  info.PhaseList().AddPhase(0, -1, "A", 0, 0, vpipptPhreaticLine, 0, 0, 0, "");
  const std::string file = FDir.Path("project.vpi");
  info.Save(file);
  const auto ini = ReadBack(file);
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Project", "Phase0"}));
  EXPECT_EQ(ini.ReadSection("Project"),
            (std::vector<std::string>{"Description", "Company", "Version", "GravityDirection", "Comment",
                                      "AssociatedProjectID", "DatabaseFileName", "PreviewFile", "UnitLength",
                                      "UnitForce", "UnitTime", "UnitMass", "UnitTemperature", "UnitEnergy", "UnitPower",
                                      "UnitSystemVersion"}));
  EXPECT_EQ(ini.ReadSection("Phase0"),
            (std::vector<std::string>{"ID", "PreviousPhase", "Description", "PreviewFile", "CalcType", "LoadInput",
                                      "PorePressureType", "CalcStatus", "StartStep", "EndStep", "LogInfo"}));
}

TEST_F(ProjectInformation, MissingKeysTakeTheirDefaults) {
  const std::string file = Write(
      "[Project]\r\nConnectedProjectID = {C}\r\n\r\n"
      "[Phase0]\r\nID=4\r\n[PHASE1]\r\nCalcType=12\r\nLogInfo=41ZZ42\r\n[Phase3]\r\nID=9\r\n");
  TVistarProjectInformation info;
  ASSERT_TRUE(info.Load(file));
  const auto& p = info.ProjectInformation();
  EXPECT_EQ(p.Title(), "");
  EXPECT_EQ(p.Company(), GetOSUserName());
  EXPECT_EQ(p.GravityDirection(), 2);
  EXPECT_EQ(p.UnitLength() + p.UnitForce() + p.UnitTime() + p.UnitMass() + p.UnitTemperature() + p.UnitEnergy() +
                p.UnitPower(),
            "mkNskgKJW");
  EXPECT_EQ(p.DatabaseFileName(), "data.db");
  EXPECT_EQ(p.UnitSystemVersion(), -1);
  EXPECT_EQ(p.AssociatedProjectID(), "{C}");

  // Sections are read up to the first missing one.
  ASSERT_EQ(info.PhaseList().Count(), 2);
  const auto& first = info.PhaseList().GetPhase(0);
  EXPECT_EQ(first.Description(), "Phase 4");
  EXPECT_EQ(first.PreviousPhaseNr(), -1);
  EXPECT_EQ(first.CalcType(), 65535);
  EXPECT_EQ(static_cast<int>(first.PorePressureType()), 255);
  EXPECT_EQ(first.CalcStatus(), 255);
  EXPECT_EQ(first.StartStepNr(), -1);
  const auto& second = info.PhaseList().GetPhase(1);
  EXPECT_EQ(second.PhaseNr(), 1);
  EXPECT_EQ(second.Description(), "Phase 1");
  EXPECT_EQ(second.CalcType(), 12);
  EXPECT_EQ(second.LogInfoBytes(), "A");  // up to the first pair that is no number

  info.Save(file);
  const auto ini = ReadBack(file);
  EXPECT_EQ(ini.ReadString("Project", "AssociatedProjectID", ""), "{C}");
  EXPECT_FALSE(ini.ValueExists("Project", "ConnectedProjectID"));
  EXPECT_EQ(ini.ReadString("Phase0", "CalcType", ""), "65535");
  EXPECT_EQ(ini.ReadString("Phase0", "PorePressureType", ""), "255");
  EXPECT_EQ(ini.ReadString("Phase0", "StartStep", ""), "-1");
}

TEST_F(ProjectInformation, LoadOfAMissingFileKeepsTheContent) {
  TVistarProjectInformation info;
  info.ProjectInformation().SetTitle("kept");
  info.PhaseList().AddPhase(0, -1, "A", 0, 0, vpipptPhreaticLine, 0, 0, 0, "");
  EXPECT_FALSE(info.Load(FDir.Path("none.vpi")));
  EXPECT_EQ(info.ProjectInformation().Title(), "kept");
  EXPECT_EQ(info.PhaseList().Count(), 1);

  info.Clear();
  EXPECT_EQ(info.ProjectInformation().Title(), "");
  EXPECT_EQ(info.ProjectInformation().UnitTime(), "s");
  EXPECT_EQ(info.PhaseList().Count(), 0);
}

// Files of other programs: UTF-16 with a byte-order mark, or ANSI text without one;
// the name is found whatever its letter case.
TEST_F(ProjectInformation, ReadsTheEncodingsOfOtherWriters) {
  std::string utf16 = "\xFF\xFE";
  for (const char16_t c : std::u16string(u"[Project]\r\nDescription=\u00E9")) {
    utf16 += static_cast<char>(c & 0xFF);
    utf16 += static_cast<char>(c >> 8);
  }
  FDir.WriteFile("wide.VPI", utf16);
  TVistarProjectInformation info;
  ASSERT_TRUE(info.Load(FDir.Path("wide.vpi")));
  EXPECT_EQ(info.ProjectInformation().Title(), "é");

  FDir.WriteFile("ansi.vpi", "[Project]\r\nDescription=Caf\xE9\r\n");
  ASSERT_TRUE(info.Load(FDir.Path("ansi.vpi")));
  EXPECT_EQ(info.ProjectInformation().Title(), "Café");
}

// A value never spills into keys or sections of its own.
TEST_F(ProjectInformation, LineBreaksInValuesCannotAddKeys) {
  TVistarProjectInformation info;
  info.ProjectInformation().SetTitle("a\r\n[Phase0]\r\nID=5");
  const std::string file = FDir.Path("project.vpi");
  info.Save(file);
  TVistarProjectInformation loaded;
  ASSERT_TRUE(loaded.Load(file));
  EXPECT_EQ(loaded.PhaseList().Count(), 0);
  EXPECT_EQ(loaded.ProjectInformation().Title(), "a  [Phase0]  ID=5");
}

TEST(MemIniFile, NamesIgnoreCaseAndIntegersAcceptHex) {
  TMemIniFile ini;
  ini.SetText("; comment\n[Sec]\n  Key  =  value  \nHex=$1F\nHex2=0x10\nBad=1.5\n[sec]\nOther=1\n");
  EXPECT_EQ(ini.ReadString("SEC", "key", ""), "value");
  EXPECT_EQ(ini.ReadInteger("sec", "hex", 0), 31);
  EXPECT_EQ(ini.ReadInteger("sec", "hex2", 0), 16);
  EXPECT_EQ(ini.ReadInteger("sec", "bad", -7), -7);
  EXPECT_EQ(ini.ReadString("sec", "other", "none"), "1");  // a repeated section joins the first
  ini.WriteString("SEC", "KEY", "new");
  EXPECT_EQ(ini.GetText(), "[Sec]\r\nKey=new\r\nHex=$1F\r\nHex2=0x10\r\nBad=1.5\r\nOther=1\r\n\r\n");
}

}  // namespace vistar_project_information_test

namespace vistar_project_information_test {

TEST(MemIniFile, ManySectionsAndKeysKeepTheirOrderAndAreFound) {
  // Enough sections and keys to be indexed, a key repeated in other spellings
  // (the first is found, as before), and a section erased from the middle.
  constexpr int kCount = 3000;
  std::string text;
  for (int i = 0; i < kCount; ++i) text += "[S" + std::to_string(i) + "]\nk=" + std::to_string(i) + "\n";
  text += "[Big]\n";
  for (int i = 0; i < kCount; ++i) text += "Key" + std::to_string(i) + "=" + std::to_string(i) + "\n";
  text += "KEY7=again\n";
  TMemIniFile ini;
  ini.SetText(text);
  const auto sections = ini.ReadSections();
  ASSERT_EQ(sections.size(), static_cast<std::size_t>(kCount + 1));
  EXPECT_EQ(sections[1234], "S1234");
  EXPECT_EQ(ini.ReadString("s2999", "K", ""), "2999");
  EXPECT_EQ(ini.ReadString("BIG", "key7", ""), "7");
  EXPECT_EQ(ini.ReadSection("big").size(), static_cast<std::size_t>(kCount + 1));
  EXPECT_TRUE(ini.ValueExists("big", "KEY2999"));
  EXPECT_FALSE(ini.ValueExists("big", "Key3000"));
  ini.EraseSection("S10");
  EXPECT_FALSE(ini.SectionExists("s10"));
  EXPECT_EQ(ini.ReadString("S11", "k", ""), "11");
  EXPECT_EQ(ini.ReadSections()[10], "S11");
  ini.WriteString("big", "key2999", "changed");
  ini.WriteString("s0", "new", "x");
  EXPECT_EQ(ini.ReadSection("big").back(), "KEY7");
  EXPECT_EQ(ini.ReadString("big", "KEY2999", ""), "changed");
  EXPECT_TRUE(ini.GetText().starts_with("[S0]\r\nk=0\r\nnew=x\r\n\r\n[S1]\r\n"));
}

TEST_F(ProjectInformation, ManyPhasesAreReadInTheirOrder) {
  TVistarProjectInformation info;
  constexpr int kPhases = 3000;
  for (int i = 0; i < kPhases; ++i)
    info.PhaseList().AddPhase(100 + i, 99 + i, "Phase " + std::to_string(i), 1, 2, vpipptPhreaticLine, 3, i, i + 1, "");
  const std::string file = FDir.Path("many.vpi");
  info.Save(file);
  TVistarProjectInformation loaded;
  ASSERT_TRUE(loaded.Load(file));
  ASSERT_EQ(loaded.PhaseList().Count(), kPhases);
  for (int i : {0, 1, kPhases / 2, kPhases - 1}) {
    EXPECT_EQ(loaded.PhaseList().GetPhase(i).PhaseNr(), 100 + i);
    EXPECT_EQ(loaded.PhaseList().GetPhase(i).Description(), "Phase " + std::to_string(i));
    EXPECT_EQ(loaded.PhaseList().GetPhase(i).EndStepNr(), i + 1);
  }
}

}  // namespace vistar_project_information_test
