// The reference file of a project filer's working folder ("__reference_project__",
// lines in any of the encodings read): read, its marked names rewritten, and a
// filer started on the folder (restoring what the file describes).
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "fuzz/support/FuzzSupport.h"
#include "project/ProjEnvInit.h"
#include "project/ProjectFiler.h"

QVX_FUZZ_TARGET(ProjectFilerReference, AData, ASize) {
  using namespace qvx;
  fuzz::InitializeOnce([] {
    initializeProjEnv();
    TSpecialFile::SetRetryPolicy(1, 0);
  });
  const std::string folder = fuzz::TemporaryFolder() + "work/";
  const std::string file =
      fuzz::WriteTemporaryFile("work/" + std::string(TProjectFiler::ReferenceFileName), AData, ASize);
  try {
    {
      TSpecialFile reference(file);
      reference.GetFileVersion();
      reference.GetReferenceProject();
      const std::vector<std::string> names = reference.GetMarkedDeleted();
      reference.SetMarkedDeleted(names);
      if (reference.GetMarkedDeleted() != names) __builtin_trap();  // the names survive a rewrite
    }
    std::string project;
    TProjectFiler::FindRestorableProject(folder, std::string(TProjectFiler::ReferenceFileName), ".q2dxdat", project);
    TProjectFiler filer(".q2dxdat", ".q2dx", folder, ShouldRestoreYes);
    filer.GetProjectName();
    filer.GetFileRead(".s", 1);
    std::vector<std::string> files;
    filer.GetFilesReadEndingWithExtension(files, ".ph", 2);
  } catch (const Exception&) {}
  return 0;
}
