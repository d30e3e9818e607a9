// Entities of the command-line transcripts: commands that succeeded and failed,
// feedback of every kind, greetings and a short session, for the editors' and
// the command-line panel's tests.
//
//   auto session = SessionOfThreeCommands();
//   for (const auto& entity : session) editor.AddTextFromEntity(*entity);
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/commandline/CommandLineEditors_Virtual.h"

namespace qvx::test {

// One command with its feedback lines.
inline std::unique_ptr<TCommandLineEntity> CommandEntity(
    const std::string& ACommand, std::int32_t ACommandNr, bool ASuccessful, std::int32_t AErrorPos = 0,
    const std::vector<std::pair<std::string, TFeedbackKind>>& AFeedback = {}) {
  auto entity = std::make_unique<TCommandLineEntity>();
  entity->Add<TCLA_Command>(ACommand, ACommandNr, ASuccessful, AErrorPos);
  for (const auto& [text, kind] : AFeedback) entity->Add<TCLA_Feedback>(text, kind);
  return entity;
}

inline std::unique_ptr<TCommandLineEntity> SuccessfulCommand(const std::string& ACommand, std::int32_t ACommandNr,
                                                             const std::string& AResponse = {}) {
  if (AResponse.empty()) return CommandEntity(ACommand, ACommandNr, true);
  return CommandEntity(ACommand, ACommandNr, true, 0, {{AResponse, fkSuccess}});
}

inline std::unique_ptr<TCommandLineEntity> FailedCommand(const std::string& ACommand, std::int32_t AErrorPos,
                                                         const std::string& AMessage) {
  return CommandEntity(ACommand, -1, false, AErrorPos, {{AMessage, fkError}});
}

inline std::unique_ptr<TCommandLineEntity> Greeting(const std::string& AText) {
  auto entity = std::make_unique<TCommandLineEntity>();
  entity->Add<TCLA_Billboard>(AText);
  return entity;
}

// A command answered by a response, an error and a comment.
inline std::unique_ptr<TCommandLineEntity> FeedbackOfEveryKind() {
  return CommandEntity("echo Phase_1", 0, true, 0,
                       {{"Phase_1 (initial phase)", fkSuccess}, {"Deprecated name", fkError}, {"# note", fkComment}});
}

// A greeting, then three commands of which the second fails:
//   line 0  greeting
//   line 1  0001> set Plate_1.Thickness 0.5     line 2  OK
//   line 3  !!!!> set Plate_1.Colour 'red       line 4  Missing quote
//   line 5  0002> echo Phase_1                  line 6  Phase_1
// The interpreter's successful commands are "set Plate_1.Thickness 0.5" (0)
// and "echo Phase_1" (1).
inline std::vector<std::unique_ptr<TCommandLineEntity>> SessionOfThreeCommands() {
  std::vector<std::unique_ptr<TCommandLineEntity>> session;
  session.push_back(Greeting("Command line ready"));
  session.push_back(SuccessfulCommand("set Plate_1.Thickness 0.5", 0, "OK"));
  session.push_back(FailedCommand("set Plate_1.Colour 'red", 20, "Missing quote"));
  session.push_back(SuccessfulCommand("echo Phase_1", 1, "Phase_1"));
  return session;
}

inline std::vector<std::string> SuccessfulCommandsOfSession() { return {"set Plate_1.Thickness 0.5", "echo Phase_1"}; }

}  // namespace qvx::test
