// What the benchmarks' once-programs share: a failure is one line on the error
// output and the exit code 1, also for an exception that leaves the run.
//
//   int Run(int argc, char** argv) { ...; return Fail("the project did not open"); }
//   int main(int argc, char** argv) { return qvx::bench::OnceMain(argc, argv, Run); }
#pragma once

#include <cstdio>
#include <exception>
#include <string>

namespace qvx::bench {

inline int Fail(const std::string& AProblem) {
  std::fprintf(stderr, "%s\n", AProblem.c_str());
  return 1;
}

inline int OnceMain(int argc, char** argv, int (*ARun)(int, char**)) {
  try {
    return ARun(argc, argv);
  } catch (const std::exception& E) {
    return Fail(E.what());
  }
}

}  // namespace qvx::bench
