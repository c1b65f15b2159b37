// The bytes of a script's input as the system hands them over: what has arrived, at once; a
// stream that cannot be read, with its reason; a non-blocking stream waited on, not failed.
#include "platform/stream_read.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

namespace gainwise {
namespace {

using Stream = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

struct Pipe {
  int ends[2] = {-1, -1};
  Pipe() { EXPECT_EQ(pipe(ends), 0); }
  ~Pipe() {
    for (const int end : ends) {
      if (end >= 0) close(end);
    }
  }
  Stream reading() {
    Stream stream{fdopen(ends[0], "r"), &std::fclose};
    ends[0] = -1;  // the stream's now
    return stream;
  }
  void send(std::string_view text) const {
    EXPECT_EQ(write(ends[1], text.data(), text.size()), std::ssize(text));
  }
};

std::string readText(std::FILE* stream, std::size_t room = 64) {
  std::string into(room, '\0');
  const StreamRead read = readAvailable(stream, into);
  EXPECT_EQ(read.error, 0);
  into.resize(read.count);
  return into;
}

// What has arrived is handed over without waiting for a block to fill.
TEST(StreamRead, HandsOverWhatHasArrived) {
  Pipe pipe;
  Stream in = pipe.reading();
  pipe.send("2,1\n");
  EXPECT_EQ(readText(in.get(), 4096), "2,1\n");
  pipe.send("10,1\n3,1\n");
  EXPECT_EQ(readText(in.get(), 6), "10,1\n3");
  EXPECT_EQ(readText(in.get(), 6), ",1\n");
  close(pipe.ends[1]);
  pipe.ends[1] = -1;
  EXPECT_EQ(readText(in.get()), "");  // the end
}

// A stream that opens but cannot be read, such as a directory, fails with its reason.
TEST(StreamRead, ReportsAStreamThatCannotBeRead) {
  const Stream directory{std::fopen(".", "r"), &std::fclose};
  ASSERT_NE(directory, nullptr);
  char room[16];
  const StreamRead read = readAvailable(directory.get(), room);
  EXPECT_EQ(read.count, 0u);
  EXPECT_EQ(read.error, EISDIR);
}

// The system call a thread of this process is in, from /proc; -1 where it runs.
long systemCallOf(pid_t thread) {
  std::ifstream status("/proc/self/task/" + std::to_string(thread) + "/syscall");
  long number = -1;
  status >> number;
  return number;
}

// An empty stream left non-blocking answers EAGAIN; the read waits for the data instead.
TEST(StreamRead, WaitsOnANonBlockingStream) {
  Pipe pipe;
  ASSERT_EQ(fcntl(pipe.ends[0], F_SETFL, fcntl(pipe.ends[0], F_GETFL) | O_NONBLOCK), 0);
  Stream in = pipe.reading();
  std::atomic<pid_t> reader{0};
  std::atomic<bool> done{false};
  std::string got;
  std::thread reading([&] {
    reader = static_cast<pid_t>(syscall(SYS_gettid));
    got = readText(in.get());
    done = true;
  });
  // Until the reader waits in poll, or has given up: the guard is only for a failure.
  const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done && std::chrono::steady_clock::now() < guard &&
         (reader == 0 || (systemCallOf(reader) != SYS_poll && systemCallOf(reader) != SYS_ppoll))) {
    std::this_thread::yield();
  }
  EXPECT_FALSE(done) << "the read ended on an empty stream";
  pipe.send("2,1\n");
  reading.join();
  EXPECT_EQ(got, "2,1\n");
}

}  // namespace
}  // namespace gainwise
