/*
 * Checks how a starting program notices another running instance. A marker name is made from the
 * executable's file name and a normalised temp folder name; TJustOne holds that marker for its
 * lifetime and reports whether somebody held it before. The tests follow the marker through
 * overlapping lifetimes, compare the names that must or must not collide, and provoke a marker
 * that cannot be created. StartScope sets up each start, so it has to exist before the first
 * holder.
 */
#include "ui/shell/PreviousInstance.h"

#include <gtest/gtest.h>

#include "core/HiddenSettings.h"
#include "project/ProjectFiler.h"
#include "project/StartupFlags.h"
#include "runtime/Exceptions.h"
#include "tests/shell/StartScope.h"

namespace qvx {
namespace {

using test::StartScope;

TEST(PreviousInstance, TheSecondHolderSeesTheFirstUntilItGoes) {
  StartScope scope;
  // The four holders differ in folder but share the file name ResultViewer3D, so they compete for
  // one marker.
  auto first = std::make_unique<TJustOne>("/opt/a/ResultViewer3D", "tmpqueltotemp-1000");
  EXPECT_FALSE(first->AlreadyActive());
  {
    const TJustOne second("/opt/b/ResultViewer3D", "tmpqueltotemp-1000");
    EXPECT_TRUE(second.AlreadyActive());
    EXPECT_TRUE(second.Held());  // an instance that is let run holds the marker too
    // The first holder goes while the second lives, so the marker must outlast the instance that
    // made it.
    first.reset();
    const TJustOne third("/opt/c/ResultViewer3D", "tmpqueltotemp-1000");
    EXPECT_TRUE(third.AlreadyActive());  // the second still runs
  }
  // Second and third ended with the block, so nobody holds the marker now.
  const TJustOne fourth("/opt/d/ResultViewer3D", "tmpqueltotemp-1000");
  EXPECT_FALSE(fourth.AlreadyActive());
}

TEST(PreviousInstance, NamesIgnoreCaseAndSlashesButNotTheExecutable) {
  EXPECT_EQ(JustOneExtraIdentifier("/tmp/QueltoTemp-1000/"), JustOneExtraIdentifier("\\TMP\\queltotemp-1000"));
  // Outer blanks and the slashes are dropped, which turns " /tmp/x " into "tmpx".
  EXPECT_EQ(JustOneExtraIdentifier(" /tmp/x "), "tmpx");
  EXPECT_NE(JustOneExtraIdentifier("/tmp/a/"), JustOneExtraIdentifier("/tmp/b/"));
  EXPECT_EQ(JustOneMarkerName("/opt/viewer/ResultViewer3D", "tmpx"), "ResultViewer3Dtmpx");
  EXPECT_NE(JustOneMarkerName("/opt/viewer/ResultViewer3D", "tmpx"), JustOneMarkerName("/opt/viewer/Renamed", "tmpx"));

  StartScope scope;
  // Same folder and same identifier, so only the executable name keeps these two apart.
  const TJustOne first("/opt/viewer/ResultViewer3D", "tmpx");
  const TJustOne renamed("/opt/viewer/Renamed", "tmpx");
  EXPECT_FALSE(renamed.AlreadyActive());
}

TEST(PreviousInstance, TwoTempFoldersOfMultipleInstancesDoNotSeeEachOther) {
  std::string firstName, secondName;
  {
    StartScope scope({"--tempdir=/tmp/first"});
    SetHiddenSetting("ALLOW_MULTIPLE_INSTANCES", true);
    // The hidden setting must be written before this call, which reads it.
    ReadAllowMultipleInstancesToggle();
    firstName = JustOneExtraIdentifier(TProjectFiler::GetTempProjectDirName());
  }
  {
    StartScope scope({"--tempdir=/tmp/second"});
    SetHiddenSetting("ALLOW_MULTIPLE_INSTANCES", true);
    ReadAllowMultipleInstancesToggle();
    secondName = JustOneExtraIdentifier(TProjectFiler::GetTempProjectDirName());
  }
  // Turned off by hand so that the later tests start with single instances again.
  SetAllowMultipleInstances(false);
  EXPECT_NE(firstName.find("first"), std::string::npos);
  EXPECT_NE(firstName, secondName);
  StartScope scope;
  const TJustOne first("/opt/viewer/ResultViewer3D", firstName);
  const TJustOne second("/opt/viewer/ResultViewer3D", secondName);
  EXPECT_FALSE(second.AlreadyActive());
}

TEST(PreviousInstance, AMarkerThatCannotBeHadRaisesWithItsName) {
  StartScope scope;
  // A file where the marker folder should be.
  SetNamedMarkerFolder(scope.Folder().WriteFile("not-a-folder", "x"));
  try {
    // The guard takes the finished marker name, and the same name has to appear in the message.
    TPreviousInstance guard("ResultViewer3Dtmpx");
    FAIL() << "no exception";
  } catch (const Exception& E) {
    EXPECT_STREQ(E.what(), "Cannot create mutex with name \"ResultViewer3Dtmpx\"!");
  }
}

}  // namespace
}  // namespace qvx
