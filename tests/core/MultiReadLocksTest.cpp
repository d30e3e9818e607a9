#include "core/MultiReadLocks.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "runtime/Exceptions.h"
#include "platform/os/NamedMarkers.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace multi_read_locks_test {

using namespace std::chrono_literals;

template <class F>
bool eventually(F&& condition, std::chrono::milliseconds limit = 5000ms) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

TEST(MultiReadLocksConcurrency, WriterWaitsForReadersAndKeepsNewReadersOut) {
  TSimpleMultiReadExclusiveWriteLock lock;
  std::atomic<int> step{0};
  std::atomic<bool> writerIn{false}, lateReaderIn{false}, writerOut{false};
  int shared = 0;  // written by the writer only while no reader is inside

  lock.AcquireRead();
  std::thread reader2([&] {
    lock.AcquireRead();
    step = 1;
    while (step < 2) std::this_thread::sleep_for(1ms);
    lock.ReleaseRead();
  });
  ASSERT_TRUE(eventually([&] { return step.load() == 1; }));
  std::thread writer([&] {
    lock.AcquireWrite();
    writerIn = true;
    shared = 42;
    std::this_thread::sleep_for(30ms);
    writerOut = true;
    lock.ReleaseWrite();
  });
  std::this_thread::sleep_for(100ms);  // the writer now holds the section and waits for the readers
  std::thread lateReader([&] {
    lock.AcquireRead();
    lateReaderIn = true;
    EXPECT_TRUE(writerOut.load());
    EXPECT_EQ(shared, 42);
    lock.ReleaseRead();
  });
  std::this_thread::sleep_for(30ms);
  EXPECT_FALSE(writerIn.load());
  EXPECT_FALSE(lateReaderIn.load());
  lock.ReleaseRead();
  std::this_thread::sleep_for(30ms);
  EXPECT_FALSE(writerIn.load());  // reader 2 is still inside
  step = 2;
  writer.join();
  lateReader.join();
  reader2.join();
  EXPECT_TRUE(lateReaderIn.load());
}

TEST(MultiReadLocksConcurrency, WriteLockIsReentrantAndAllowsReadsInside) {
  TSimpleMultiReadExclusiveWriteLock lock;
  lock.AcquireWrite();
  lock.AcquireWrite();
  lock.AcquireRead();
  lock.ReleaseRead();
  bool otherTried = true;
  std::thread([&] { otherTried = lock.TryAcquireWrite(); }).join();
  EXPECT_FALSE(otherTried);
  lock.ReleaseWrite();
  lock.ReleaseWrite();
  std::atomic<bool> readerIn{false};
  std::thread([&] {
    lock.AcquireRead();
    readerIn = true;
    lock.ReleaseRead();
  }).join();
  EXPECT_TRUE(readerIn.load());
  EXPECT_TRUE(lock.TryAcquireWrite());
  lock.Release();
}

// Cross-process lock: lock files in a folder of the test's own.
class GlobalLockTest : public ::testing::Test {
protected:
  void SetUp() override { SetNamedMarkerFolder(FTemp.Path("locks")); }
  void TearDown() override { SetNamedMarkerFolder(""); }

  // A second process running `body`; it reports through its exit code and may
  // wait for the parent's go (a byte on the pipe) before it ends.
  struct Child {
    pid_t pid = -1;
    int toChild = -1;
    int fromChild = -1;
    // The byte the child sent (its result so far), or -1.
    int Receive() {
      char c = 0;
      return ::read(fromChild, &c, 1) == 1 ? c : -1;
    }
    void Go() {
      char c = 'g';
      (void)!::write(toChild, &c, 1);
    }
    int Wait() {
      int status = 0;
      ::waitpid(pid, &status, 0);
      ::close(toChild);
      ::close(fromChild);
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
  };
  // `body(send, waitForGo)` runs in the child.
  static Child Spawn(const std::function<void(const std::function<void(char)>&, const std::function<void()>&)>& body) {
    int down[2], up[2];
    if (::pipe(down) != 0 || ::pipe(up) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(down[1]);
      ::close(up[0]);
      body([&](char c) { (void)!::write(up[1], &c, 1); },
           [&] {
             char c;
             (void)!::read(down[0], &c, 1);
           });
      ::_exit(0);
    }
    ::close(down[0]);
    ::close(up[1]);
    return Child{pid, down[1], up[0]};
  }

  test::ScopedTempFolder FTemp;
};

TEST_F(GlobalLockTest, ReadersShareAndExcludeAWriterAcrossProcesses) {
  TGlobalMultiReadExclusiveWriteLock first("x", 2, 5);
  ASSERT_TRUE(first.AcquireRead());

  // Another process reads too, and holds its read lock until told.
  Child reader = Spawn([](auto send, auto waitForGo) {
    TGlobalMultiReadExclusiveWriteLock lock("x", 2, 5);
    send(lock.AcquireRead() ? 'R' : 'F');
    waitForGo();
    lock.ReleaseRead();
  });
  ASSERT_EQ(reader.Receive(), 'R');

  TGlobalMultiReadExclusiveWriteLock writer("x", 2, 5);
  EXPECT_FALSE(writer.AcquireWrite());
  first.ReleaseRead();
  EXPECT_FALSE(writer.AcquireWrite());  // the other process still reads
  reader.Go();
  EXPECT_EQ(reader.Wait(), 0);
  ASSERT_TRUE(writer.AcquireWrite());

  // While the write lock is held, no process gets a read lock.
  Child blocked = Spawn([](auto send, auto) {
    TGlobalMultiReadExclusiveWriteLock lock("x", 2, 5);
    send(lock.AcquireRead() ? 'R' : 'F');
  });
  EXPECT_EQ(blocked.Receive(), 'F');
  blocked.Wait();
  EXPECT_FALSE(first.AcquireRead());
  writer.ReleaseWrite();
  EXPECT_TRUE(first.AcquireRead());
  first.ReleaseRead();
}

TEST_F(GlobalLockTest, ALockDiesWithItsProcess) {
  Child holder = Spawn([](auto send, auto waitForGo) {
    TGlobalMultiReadExclusiveWriteLock lock("y", 0, 0);
    send(lock.AcquireWrite() ? 'W' : 'F');
    waitForGo();  // killed before it gets the go
  });
  ASSERT_EQ(holder.Receive(), 'W');
  TGlobalMultiReadExclusiveWriteLock lock("y", 0, 0);
  EXPECT_FALSE(lock.AcquireRead());
  ::kill(holder.pid, SIGKILL);
  holder.Wait();
  EXPECT_TRUE(lock.AcquireRead());
  lock.ReleaseRead();
}

TEST_F(GlobalLockTest, AttemptsArePausedAndBounded) {
  TGlobalMultiReadExclusiveWriteLock holder("z", 0, 0);
  ASSERT_TRUE(holder.AcquireRead());
  TGlobalMultiReadExclusiveWriteLock writer("z", 3, 20);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(writer.AcquireWrite());
  // Four attempts, each followed by a pause of 20 ms.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 80ms);
  EXPECT_FALSE(writer.HoldsWriteLock());
  holder.ReleaseRead();
}

TEST_F(GlobalLockTest, CheckDestroyRefusesWhileALockIsHeld) {
  auto* lock = new TGlobalMultiReadExclusiveWriteLock("w", 0, 0);
  ASSERT_TRUE(lock->AcquireRead());
  try {
    lock->CheckDestroy();
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "TGlobalMultiReadExclusiveWriteLock.Destroy with open ReadLock");
  }
  lock->ReleaseRead();
  ASSERT_TRUE(lock->AcquireWrite());
  try {
    lock->CheckDestroy();
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "TGlobalMultiReadExclusiveWriteLock.Destroy with open WriteLock");
  }
  // Freed while writing: the markers go with it.
  delete lock;
  TGlobalMultiReadExclusiveWriteLock other("w", 0, 0);
  EXPECT_TRUE(other.AcquireWrite());
  other.ReleaseWrite();
  EXPECT_NO_THROW(other.CheckDestroy());
}

}  // namespace multi_read_locks_test
}  // namespace qvx
