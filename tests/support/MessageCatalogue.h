// Writes a GNU message catalogue (.mo) with the given translations, for tests
// that switch the user-interface language.
//
//   WriteMessageCatalogue(folder / "ja" / "LC_MESSAGES" / "default.mo", {{"Hello", "Konnichiwa"}});
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace qvx::test {

inline void WriteMessageCatalogue(const std::filesystem::path& file, std::map<std::string, std::string> messages) {
  messages[""] = "Content-Type: text/plain; charset=UTF-8\n";  // the header entry
  const auto n = static_cast<std::uint32_t>(messages.size());  // std::map keeps msgids sorted
  std::string strings;
  std::vector<std::uint32_t> originals, translations;
  const std::uint32_t stringsStart = 28 + 16 * n;
  for (const auto& [id, text] : messages) {
    originals.push_back(static_cast<std::uint32_t>(id.size()));
    originals.push_back(stringsStart + static_cast<std::uint32_t>(strings.size()));
    strings += id + '\0';
  }
  for (const auto& [id, text] : messages) {
    translations.push_back(static_cast<std::uint32_t>(text.size()));
    translations.push_back(stringsStart + static_cast<std::uint32_t>(strings.size()));
    strings += text + '\0';
  }
  std::vector<std::uint32_t> header{0x950412de, 0, n, 28, 28 + 8 * n, 0, 28 + 16 * n};
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  auto put = [&](const std::vector<std::uint32_t>& words) {
    for (auto w : words) out.write(reinterpret_cast<const char*>(&w), 4);  // the host is little-endian
  };
  put(header);
  put(originals);
  put(translations);
  out.write(strings.data(), static_cast<std::streamsize>(strings.size()));
}

}  // namespace qvx::test
