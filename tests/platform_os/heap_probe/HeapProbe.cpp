// Starts as a program's main starts (asking for the huge-page heap), then prints
// the tunables it runs with and its arguments, "|"-separated.
#include <cstdio>
#include <cstdlib>

#include "platform/os/LargePages.h"

int main(int argc, char** argv) {
  qvx::UseLargePagesForTheHeap();
  const char* tunables = std::getenv("GLIBC_TUNABLES");
  std::printf("%s", tunables ? tunables : "(none)");
  for (int i = 1; i < argc; ++i) std::printf("|%s", argv[i]);
  return 0;
}
