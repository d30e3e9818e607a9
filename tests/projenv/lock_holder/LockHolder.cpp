// Holds the named lock of the shared-memory link for another process's tests:
//   qvx_test_lock_holder <name> <ready file> <hold ms> release|abandon
// takes the lock, creates the ready file, keeps the lock for the time given, then
// releases it, or (abandon) ends without releasing it. Exit code 2: no lock.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>

#include "project/IOCommunicationData.h"

int main(int argc, char** argv) {
  if (argc != 5) return 3;
  qvx::TLocalMutex mutex(argv[1]);
  if (!mutex.Lock()) return 2;
  std::ofstream(argv[2]) << "locked\n";
  std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[3])));
  if (std::string(argv[4]) == "abandon") _exit(0);
  mutex.Unlock();
  return 0;
}
