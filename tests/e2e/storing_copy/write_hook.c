/* A file-event hook for Linux processes, loaded with LD_PRELOAD: counts the
 * calls that write into a file of the folder KILL_FOLDER (write, pwrite and
 * the like, truncation and flushing to disk) and ends the process with
 * SIGKILL at the KILL_AT-th of them, before it reaches the file. Under Wine a
 * Windows program's file writes are such calls of its own process, while
 * opening a file, truncating it on the way, and renaming it are done by the
 * Wine server: so the program is stopped between the truncation of a file
 * and its first write, or between any two writes. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

static long events;

static int in_folder(int fd, const char *folder) {
  char link[64], path[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t length = readlink(link, path, sizeof path - 1);
  if (length <= 0) return 0;
  path[length] = 0;
  size_t prefix = strlen(folder);
  return strncmp(path, folder, prefix) == 0 && path[prefix] == '/';
}

static void file_event(int fd) {
  const char *folder = getenv("KILL_FOLDER");
  const char *at = getenv("KILL_AT");
  if (!folder || !at || !in_folder(fd, folder)) return;
  if (__atomic_add_fetch(&events, 1, __ATOMIC_SEQ_CST) == atol(at)) kill(getpid(), SIGKILL);
}

#define NEXT(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

ssize_t write(int fd, const void *data, size_t size) { file_event(fd); return NEXT(write)(fd, data, size); }
ssize_t pwrite(int fd, const void *data, size_t size, off_t at) { file_event(fd); return NEXT(pwrite)(fd, data, size, at); }
ssize_t pwrite64(int fd, const void *data, size_t size, off_t at) { file_event(fd); return NEXT(pwrite64)(fd, data, size, at); }
ssize_t writev(int fd, const struct iovec *parts, int count) { file_event(fd); return NEXT(writev)(fd, parts, count); }
ssize_t pwritev(int fd, const struct iovec *parts, int count, off_t at) { file_event(fd); return NEXT(pwritev)(fd, parts, count, at); }
int ftruncate(int fd, off_t length) { file_event(fd); return NEXT(ftruncate)(fd, length); }
int ftruncate64(int fd, off_t length) { file_event(fd); return NEXT(ftruncate64)(fd, length); }
int fsync(int fd) { file_event(fd); return NEXT(fsync)(fd); }
int fdatasync(int fd) { file_event(fd); return NEXT(fdatasync)(fd); }
