/*
 * Pins down the lookup tables for project types and calculation codes: file extensions, display
 * names, input programs, window classes and captions. The fixture fills the texts once before its
 * first test, and the tests then just read them. Many expectations concern which entries share a
 * value, differ or are empty, because callers can depend on that pattern as much as on the text.
 * Ordinals outside a table must give an empty string.
 */
#include <string>

#include <gtest/gtest.h>

#include "project/ProjectEnvironmentDefinitions.h"

using namespace qvx;

namespace project_environment_definitions_test {

// Converts without a range check. The tests use it to walk through the valid ordinals 0 to 13 and
// also to pass 14 and 200, which belong to no project type.
TProjectType PT(std::size_t AOrdinal) { return static_cast<TProjectType>(AOrdinal); }

class ProjectEnvironment : public ::testing::Test {
protected:
  // Runs once for the whole suite, before its first test, so the texts are in place for each
  // getter called below.
  static void SetUpTestSuite() { InitializeProjectEnvironmentTexts(); }
};

// A new enumerator put in the middle would shift the ones after it and change the meaning of
// values already stored. The count of 14 together with 13 for ptQuelto2DX shows that this type is
// the last one.
TEST_F(ProjectEnvironment, OrdinalsAreStoredValues) {
  EXPECT_EQ(EnumCount<TProjectType>(), 14u);
  EXPECT_EQ(Ord(ptQuelto3DComplete), 7);
  EXPECT_EQ(Ord(ptQuelto2DX), 13);
  EXPECT_EQ(EnumCount<TProjectMode>(), 4u);
  EXPECT_EQ(Ord(pmDevelopment), 3);
  EXPECT_EQ(Ord(smAutomation), 1);
  EXPECT_EQ(Ord(cdExport), 4);
  EXPECT_EQ(Ord(ceProjectModified), 3);
}

// Only QUELTO 3D distinguishes the material-point variant; row 0 carries a word.
TEST_F(ProjectEnvironment, ExtensionsPerTypeAndVariant) {
  EXPECT_EQ(GetProjectFileExtension(ptQuelto3DComplete, false), ".q3d");
  EXPECT_EQ(GetProjectFileExtension(ptQuelto3DComplete, true), ".qm3d");
  EXPECT_EQ(GetProjectDataDirExtension(ptQuelto3DComplete, true), ".qm3dat");
  EXPECT_EQ(GetProjectDataDirExtension(ptUndefined, false), "Undefined");
  EXPECT_EQ(GetProjectFileExtension(ptQuelto2DX, false), ".q2dx");
  EXPECT_EQ(GetProjectDataDirExtension(ptQuelto2DX, false), ".q2dxdat");
  EXPECT_EQ(GetProjectZipExtension(ptQuelto2DFlow), ".QVXZIP");
  EXPECT_EQ(GetProjectZipExtension(ptQuelto2DX), "");
  // Walks through the remaining types to show that the variant flag makes no difference to them. A
  // type added later is covered without a change here.
  for (std::size_t t = 0; t < EnumCount<TProjectType>(); ++t) {
    if (PT(t) == ptQuelto3DComplete) continue;
    EXPECT_EQ(GetProjectFileExtension(PT(t), false), GetProjectFileExtension(PT(t), true)) << t;
    EXPECT_EQ(GetProjectDataDirExtension(PT(t), false), GetProjectDataDirExtension(PT(t), true)) << t;
  }
  // A value read from bad input gives nothing rather than another row.
  EXPECT_EQ(GetProjectFileExtension(PT(14), false), "");
  EXPECT_EQ(GetProjectTypeDisplayName(PT(200)), "");
}

TEST_F(ProjectEnvironment, DisplayNames) {
  EXPECT_EQ(GetProjectTypeDisplayName(ptQuelto2DVanilla), "QUELTO 2D Classic");
  // Two types share one display name, so a name can't be turned back into a type.
  EXPECT_EQ(GetProjectTypeDisplayName(ptQuelto2DVanilla), GetProjectTypeDisplayName(ptQuelto2DKinetra));
  EXPECT_EQ(GetProjectTypeDisplayName(ptQuelto3DCompleteOld), "Temporary");
  EXPECT_EQ(GetProjectTypeDisplayName(ptUndefined), "Undefined");
  // These are valid types without a display name. They give the same empty text as an ordinal out
  // of range, so an empty result alone doesn't prove a bad value.
  for (const auto t : {ptQuelto3DT, ptQuelto3DQSMPM, ptQuelto3DDYNMPM, ptQuelto2D2010OrNewer})
    EXPECT_EQ(GetProjectTypeDisplayName(t), "") << Ord(t);
}

TEST_F(ProjectEnvironment, InputProgramsKeepTheirSharingPattern) {
  EXPECT_EQ(GetProjectTypeInputProgram(ptUndefined), "Undefined");
  EXPECT_EQ(GetProjectTypeInputProgramWindowClass(ptUndefined), "Undefined");
  EXPECT_EQ(GetProjectTypeInputProgram(ptQuelto2DVanilla), GetProjectTypeInputProgram(ptQuelto2DKinetra));
  EXPECT_EQ(GetProjectTypeInputProgram(ptQuelto2DVanilla), GetProjectTypeInputProgram(ptQuelto2D2010OrNewer));
  // These five types each have a program of their own, compared pair by pair below. The types
  // sharing the classic program are represented by ptQuelto2DVanilla; listing another of them
  // would make the comparison fail.
  const TProjectType own[] = {ptQuelto3DCalora, ptQuelto3DFoundation, ptQuelto2DFlow, ptQuelto3DComplete,
                              ptQuelto2DVanilla};
  for (const auto a : own)
    for (const auto b : own) {
      EXPECT_FALSE(GetProjectTypeInputProgram(a).empty());
      if (a != b) {
        EXPECT_NE(GetProjectTypeInputProgram(a), GetProjectTypeInputProgram(b));
      }
    }
  for (const auto t :
       {ptQuelto3DT, ptQuelto3DTOVAN, ptQuelto3DQSMPM, ptQuelto3DDYNMPM, ptQuelto3DCompleteOld, ptQuelto2DX})
    EXPECT_EQ(GetProjectTypeInputProgram(t), "") << Ord(t);
  for (const auto t : {ptQuelto3DT, ptQuelto3DComplete, ptQuelto2DX})
    EXPECT_EQ(GetProjectTypeInputProgramWindowClass(t), "TfrmMain");
  // These types give a fixed filler text for the window class, whereas their program name is
  // empty.
  for (const auto t : {ptQuelto3DTOVAN, ptQuelto3DQSMPM, ptQuelto3DDYNMPM, ptQuelto3DCompleteOld})
    EXPECT_EQ(GetProjectTypeInputProgramWindowClass(t), "XXX");
  const auto classic = GetProjectTypeInputProgramWindowClass(ptQuelto2DVanilla);
  for (const auto t : {ptQuelto2DKinetra, ptQuelto2DFlow, ptQuelto2D2010OrNewer})
    EXPECT_EQ(GetProjectTypeInputProgramWindowClass(t), classic);
  EXPECT_NE(GetProjectTypeInputProgramWindowClass(ptQuelto3DCalora),
            GetProjectTypeInputProgramWindowClass(ptQuelto3DFoundation));
}

// A code has a caption for display and a separate identifier, and neither can be derived from the
// other. Codes 105 and 12 share a caption but have different identifiers, while 2 and 302 share
// both. Code 200 has the caption "N/A" and still has an identifier, so an unknown code such as 17
// is recognised by its empty identifier.
TEST_F(ProjectEnvironment, CalcTypeCodes) {
  struct TCase {
    TCalcTypeCode Code;
    const char* Caption;
    const char* Identifier;
  };
  const TCase cases[] = {
      {0, "Groundwater", "Groundwater"},
      {2, "Consolidation", "Consolidation"},
      {105, "Transient groundwater flow", "Transient"},
      {12, "Transient groundwater flow", "GroundwaterTransient"},
      {200, "N/A", "NoLoading"},
      {302, "Consolidation", "Consolidation"},
      {500, "Static", "MPMStatic"},
      {17, "N/A", ""},
      {499, "N/A", ""},
      {1000, "N/A", ""},
      {65535, "N/A", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CalcTypeCodeToCaption(c.Code), c.Caption) << c.Code;
    EXPECT_EQ(CalcTypeCodeIdentifiers(c.Code), c.Identifier) << c.Code;
  }
  // Tries each code from 0 to 1000, so a further code treated as dynamic in that range would be
  // noticed, not just the loss of 4 or 10.
  for (int code = 0; code <= 1000; ++code)
    EXPECT_EQ(IsDynamicCalcTypeCode(static_cast<TCalcTypeCode>(code)), code == 4 || code == 10) << code;
}

}  // namespace project_environment_definitions_test
