// The program a benchmark starts as a child, run under peak-memory-child (PeakMemoryChild.cpp beside this
// file), which writes the program's own peak resident memory to a file:
//
//   const std::vector<std::string> words = bench::MeasuredChildWords(peakFile, {program, "--picture=..."});
//   // posix_spawn words[0] with the words, wait for it, then:
//   const double peak = bench::ReadPeakMegabytes(peakFile);
//
// A child started straight from the benchmark would be charged, at its exec, the high-water mark of the
// benchmark's memory it shared until then. QVX_PEAK_MEMORY_CHILD names the program (a compile definition).
#pragma once

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace qvx::bench {

// The words that start AProgramWords under peak-memory-child, which writes the program's peak to APeakFile.
inline std::vector<std::string> MeasuredChildWords(const std::string& APeakFile,
                                                   const std::vector<std::string>& AProgramWords) {
  std::vector<std::string> words{QVX_PEAK_MEMORY_CHILD, APeakFile};
  words.insert(words.end(), AProgramWords.begin(), AProgramWords.end());
  return words;
}

// The value peak-memory-child wrote to APeakFile under AName ("peak_kb", "read_bytes", "rchar"); 0 when none.
inline double ReadChildCounter(const std::string& APeakFile, const std::string& AName) {
  std::ifstream file(APeakFile);
  const std::string text((std::istreambuf_iterator<char>(file)), {});
  const std::string key = AName + "=";
  std::size_t at = text.find(key);
  while (at != std::string::npos && at != 0 && text[at - 1] != '\n') at = text.find(key, at + 1);
  return at == std::string::npos ? 0.0 : std::atof(text.c_str() + at + key.size());
}

// The peak peak-memory-child wrote to APeakFile, in megabytes (0 when there is none).
inline double ReadPeakMegabytes(const std::string& APeakFile) {
  return ReadChildCounter(APeakFile, "peak_kb") / 1024.0;
}

// What the program read, in megabytes of 10^6 bytes: AFromStorage, the bytes its reads fetched from storage
// (/proc/PID/io read_bytes: 0 for files in the system's page cache, also for files it maps); else the bytes its
// read calls returned (rchar: from the page cache too; not what it maps).
inline double ReadChildMegabytesRead(const std::string& APeakFile, bool AFromStorage) {
  return ReadChildCounter(APeakFile, AFromStorage ? "read_bytes" : "rchar") / 1e6;
}

}  // namespace qvx::bench
