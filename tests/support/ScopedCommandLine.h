// Puts a command-line parser over chosen words in place of the process-wide one
// for the life of the guard, and puts the previous parser back afterwards.
//
//   ScopedCommandLine commandLine({"--step=5", "model.q3d"});
//   TParametersParser::GetParser().GetParamIntValue("step", -1);   // 5
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/ParametersParser.h"

namespace qvx::test {

class ScopedCommandLine {
public:
  explicit ScopedCommandLine(std::vector<std::string> words, std::string exeName = "/opt/viewer/ResultViewer3D")
      : FPrevious(TFixedParser::ExchangeParser(std::make_unique<TFixedParser>(std::move(exeName), std::move(words)))) {}
  ~ScopedCommandLine() { TFixedParser::ExchangeParser(std::move(FPrevious)); }
  ScopedCommandLine(const ScopedCommandLine&) = delete;
  ScopedCommandLine& operator=(const ScopedCommandLine&) = delete;

  // A parser over given words, as other code never makes one.
  class TFixedParser : public TParametersParser {
  public:
    TFixedParser(std::string exeName, std::vector<std::string> words)
        : TParametersParser(std::move(exeName), std::move(words)) {}
    using TParametersParser::ExchangeParser;
  };

private:
  std::unique_ptr<TParametersParser> FPrevious;
};

}  // namespace qvx::test
