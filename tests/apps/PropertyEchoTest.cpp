// The property values a script reads of an opened sample project: "echo" of
// each kind of property its scripting objects hold (names, integers, numbers,
// Booleans, texts, enumerations, object references, lists), on the file route
// and on the database route, through the project's own interpreter.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "apps/headless/HeadlessProject.h"
#include "commands/QvxInterpreter.h"
#include "core/NumberFormat.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxObjectManager.h"
#include "objects/QvxObservableObject.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/SampleProjects.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedRegistry.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace property_echo_test {

using namespace qvx::test;
using enum TProjectRoute;

struct TOpenedSample {
  ScopedToggles Toggles;
  ScopedPrompts Prompts;
  ScopedRegistry Registry;
  ScopedTempFolder Folder;
  THeadlessOpenResult Opened;
  explicit TOpenedSample(TProjectRoute ARoute, std::int32_t AMaterials = 0) {
    TSampleProjectSpec spec;
    spec.Box = {1, 1, 1};
    // Many materials take a box of as many elements at the least (six a cell).
    if (AMaterials > 0) spec.Box = {4, 4, 4};
    spec.Materials = AMaterials;
    Opened = OpenProjectHeadless(WriteSampleProject(Folder.Folder(), "box", spec), ARoute);
  }
  // The line's output, or its error after "error: ".
  std::string Run(const std::string& ALine) const {
    auto* interpreter = dynamic_cast<TQvxInterpreter*>(Opened.Manager->Interpreter());
    if (!interpreter) return "error: no interpreter";
    std::int32_t position = 0;
    std::string message, comments;
    return interpreter->Interpret(ALine, position, message, comments) ? message : "error: " + message;
  }
  // The name of the object a property of the phase refers to.
  std::string ReferencedName(const std::string& APhase, const std::string& AProperty) const {
    auto* phase =
        dynamic_cast<TQvxObservableObject*>(Opened.Manager->ObjectManager()->ObjectRegistry()->GetObject(APhase));
    auto* reference = phase ? dynamic_cast<TIPQvxObject*>(phase->GetIntrinsicPropertyByName(AProperty)) : nullptr;
    return reference && reference->GetValue() ? reference->GetValue()->GetName() : std::string("<none>");
  }
};

TEST(PropertyEchoTest, EchoShowsTheValueOfEveryKindOfPropertyOnBothRoutes) {
  for (const TProjectRoute route : {prFiles, prDatabase}) {
    SCOPED_TRACE(ProjectRouteName(route));
    const TOpenedSample sample(route);
    ASSERT_TRUE(sample.Opened.Loaded) << sample.Opened.Problems;
    for (const std::int32_t number : {1, 2}) {
      const TSamplePhase& phase = SamplePhases()[static_cast<std::size_t>(number)];
      const std::string name = "Phase_" + std::to_string(number);
      std::string steps;
      for (std::int32_t step = phase.FirstStep; step <= phase.LastStep; ++step)
        steps += (steps.empty() ? "Step_" : " Step_") + std::to_string(step);
      const std::string settings = sample.ReferencedName(name, "InputSettings");
      const std::string reached = sample.ReferencedName(name, "Reached");
      // A property reached through a reference is named after its own owner.
      const struct {
        std::string Path;   // as the line names it, after the phase
        std::string Label;  // as echo names it
        std::string Value;
      } cases[] = {
          {"Name", name + ".Name", "\"" + name + "\""},          // the object's name
          {"Number", name + ".Number", std::to_string(number)},  // an integer
          {"Identification", name + ".Identification", "\"" + std::string(phase.Description) + "\""},  // a text
          {"Steps", name + ".Steps", "(" + steps + ")"},                                               // a list
          {"InputSettings", name + ".InputSettings", settings},                                        // an object
          {"UserFeatures", name + ".UserFeatures", "()"},                                              // an empty list
          {"InputSettings.Is3D", settings + ".Is3D", "True"},                                          // a Boolean
          {"InputSettings.KernelVersion", settings + ".KernelVersion", "\"24.1.0.512\""},              // a text
          {"InputSettings.DeformCalcType", settings + ".DeformCalcType", "\"Plastic calculation\""},   // an enumeration
          // A number: the time reached is the factor of the phase's last step.
          {"Reached.Time", reached + ".Time", FloatToTextDigits(SampleStepFactor(phase.LastStep), 4)},
      };
      for (const auto& c : cases) EXPECT_EQ(sample.Run("echo " + name + "." + c.Path), c.Label + ": " + c.Value);
    }
    // The object's own text shows the values under the short names.
    const std::string echo = sample.Run("echo Phase_1");
    EXPECT_NE(echo.find("\r\n  Number: 1"), std::string::npos) << echo;
    EXPECT_NE(echo.find("\r\n  Steps: (Step_1 Step_2)"), std::string::npos) << echo;
    // Read-only values stay what they are.
    EXPECT_EQ(sample.Run("set Phase_1.Number 5").substr(0, 7), "error: ");
    EXPECT_EQ(sample.Run("multiply Phase_1.Identification 2").substr(0, 7), "error: ");
    EXPECT_EQ(sample.Run("echo Phase_1.Number"), "Phase_1.Number: 1");
  }
}

// A phase's InputSettings and Reached read the step's calculation information alone: the project's materials are
// read once, as it opens, not again for each phase asked about. Reading a material takes some 250 KB of heap; the first
// echo of a phase on a box of twice and four times as many materials (the same mesh, as many clusters as materials)
// allocates a small part of that more for each further one.
TEST(PropertyEchoTest, APhasesPropertiesCostTheSameHoweverManyMaterialsTheProjectHolds) {
  for (const TProjectRoute route : {prFiles, prDatabase}) {
    SCOPED_TRACE(ProjectRouteName(route));
    const auto allocated = [route](std::int32_t AMaterials) {
      TOpenedSample sample(route, AMaterials);
      EXPECT_TRUE(sample.Opened.Loaded) << sample.Opened.Problems;
      if (!sample.Opened.Loaded) return std::size_t{0};
      test::counting_allocator::StartCounting();
      const std::string echo = sample.Run("echo Phase_1");
      const std::size_t bytes = test::counting_allocator::StopCounting();
      EXPECT_NE(echo.find("InputSettings: InputSettings_"), std::string::npos) << echo;
      EXPECT_NE(echo.find("Reached: Reached_"), std::string::npos) << echo;
      return bytes;
    };
    const std::int32_t n = 48;
    const std::size_t atN = allocated(n), at2N = allocated(2 * n), at4N = allocated(4 * n);
    SCOPED_TRACE(testing::Message() << atN << " " << at2N << " " << at4N << " bytes");
    const auto perMaterial = [&](std::size_t AMore, std::int32_t AMaterials) {
      return (static_cast<double>(AMore) - static_cast<double>(atN)) / static_cast<double>(AMaterials - n);
    };
    EXPECT_LT(perMaterial(at2N, 2 * n), 16.0 * 1024);
    EXPECT_LT(perMaterial(at4N, 4 * n), 16.0 * 1024);
  }
}

}  // namespace property_echo_test
}  // namespace qvx
