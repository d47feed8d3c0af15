// A second program for the lock tests: takes a classic POSIX byte-range lock
// (fcntl F_SETLK), the kind Windows programs under Wine take with LockFile,
// and holds it until its standard input closes.
//
//   th_lock_holder FILE read|write START LENGTH
//
// Prints "held" once the lock is taken, or "refused" and exits 1 when another
// opener's lock stands in the way; exits 2 when the file cannot be opened.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: th_lock_holder FILE read|write START LENGTH\n");
    return 2;
  }
  const bool write = std::strcmp(argv[2], "write") == 0;
  const int fd = ::open(argv[1], write ? O_RDWR : O_RDONLY);
  if (fd < 0) {
    std::perror(argv[1]);
    return 2;
  }
  struct flock fl {};
  fl.l_type = write ? F_WRLCK : F_RDLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(std::strtoll(argv[3], nullptr, 0));
  fl.l_len = static_cast<off_t>(std::strtoll(argv[4], nullptr, 0));
  if (::fcntl(fd, F_SETLK, &fl) != 0) {
    std::printf("refused\n");
    return 1;
  }
  std::printf("held\n");
  std::fflush(stdout);
  char byte;
  while (::read(STDIN_FILENO, &byte, 1) > 0) {}
  return 0;
}
