// Holds the named lock of the shared-memory link for another process's tests:
//   qvx_test_lock_holder <name> <ready file> <hold ms> release|abandon|port
// takes the lock, creates the ready file, keeps the lock for the time given, then
// releases it, or (abandon) ends without releasing it. With port, it first maps
// the shared block of the same name and writes the port 4711 into it as the
// other program of the link does. Exit code 2: no lock; 4: the port was not written.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>

#include "platform/os/SharedMemory.h"
#include "project/IOCommunicationData.h"

int main(int argc, char** argv) {
  if (argc != 5) return 3;
  const std::string mode = argv[4];
  qvx::TLocalMutex mutex(argv[1]);
  if (!mutex.Lock()) return 2;
  if (mode == "port") {
    const int block = qvx::TSharedMemoryBlocks::Map(argv[1], 4096);
    qvx::TIOCommunicationData record;
    record.CommDataType = qvx::cdtGetPort;
    if (record.WritePort(4711, qvx::TSharedMemoryBlocks::Block(block).data(), mutex) != qvx::wrOK) return 4;
  }
  std::ofstream(argv[2]) << "locked\n";
  std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[3])));
  if (mode == "abandon") _exit(0);
  mutex.Unlock();
  return 0;
}
