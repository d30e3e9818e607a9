// Chart preview files (".gpv", any bytes) read for three charts on disk: each
// size is checked against the bytes left before anything is taken, so a preview
// is never longer than the input; what was read is written again as the same
// bytes up to the point reading stopped.
#include <algorithm>
#include <vector>

#include "features/curves/Graph.h"
#include "fuzz/support/FuzzSupport.h"
#include "platform/os/Prompts.h"

QVX_FUZZ_TARGET(ChartPreviews, AData, ASize) {
  using namespace qvx;
  fuzz::InitializeOnce([] { SetPromptService(std::make_shared<THeadlessPromptService>(false)); });
  TGraphList list(nullptr, TProjectType::ptQuelto3DComplete);
  for (int i = 0; i < 3; ++i) list.AddNewGraph().Save();
  const std::vector<std::uint8_t> bytes(AData, AData + ASize);
  const bool ok = list.ReadPreviews(bytes);
  std::size_t total = 0;
  for (std::int32_t i = 0; i < 3; ++i) total += list.Graph(i).Preview().size();
  if (total > ASize) __builtin_trap();
  const std::vector<std::uint8_t> written = list.PreviewBytes();
  if (ok && (written.size() > ASize || !std::equal(written.begin(), written.end(), bytes.begin()))) __builtin_trap();
  return 0;
}
