// The frame around printed and exported plots and tables: the company, the
// project, its folder, the program's subtitle and product, the program version
// and the step shown. This object only keeps what it is given; the drawing of
// the frame belongs to the printing side of the program.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/Object.h"

namespace qvx {

class TQvxPlotFrame : public TObject {
public:
  TQvxPlotFrame(std::string ACompany, std::string AProjectFileName, std::string AProjectDirectory,
                std::string ATitleText, std::string AProductName, std::uint16_t AMajor, std::uint16_t AMinor,
                std::uint16_t ARelease, std::uint16_t ABuild, std::int32_t AStepNr)
      : FCompany(std::move(ACompany)),
        FProjectFileName(std::move(AProjectFileName)),
        FProjectDirectory(std::move(AProjectDirectory)),
        FTitleText(std::move(ATitleText)),
        FProductName(std::move(AProductName)),
        FMajor(AMajor),
        FMinor(AMinor),
        FRelease(ARelease),
        FBuild(ABuild),
        FStepNr(AStepNr) {}
  std::string ClassName() const override { return "TQvxPlotFrame"; }

  const std::string& Company() const { return FCompany; }
  const std::string& ProjectFileName() const { return FProjectFileName; }
  const std::string& ProjectDirectory() const { return FProjectDirectory; }
  const std::string& TitleText() const { return FTitleText; }
  const std::string& ProductName() const { return FProductName; }
  std::uint16_t Major() const { return FMajor; }
  std::uint16_t Minor() const { return FMinor; }
  std::uint16_t Release() const { return FRelease; }
  std::uint16_t Build() const { return FBuild; }
  std::int32_t StepNr() const { return FStepNr; }

private:
  std::string FCompany;
  std::string FProjectFileName;
  std::string FProjectDirectory;
  std::string FTitleText;
  std::string FProductName;
  std::uint16_t FMajor = 0;
  std::uint16_t FMinor = 0;
  std::uint16_t FRelease = 0;
  std::uint16_t FBuild = 0;
  std::int32_t FStepNr = 0;
};

}  // namespace qvx
