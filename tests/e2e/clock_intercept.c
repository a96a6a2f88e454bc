/* Preloaded into the program under test so that it can never step the host
 * clock: every clock setter is replaced, none calls the real one. Each call is
 * appended as one line to the file named by CHRONAVAL_CLOCK_LOG; with
 * CHRONAVAL_CLOCK_REFUSE=1 each call fails with EPERM, as without the right. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/time.h>
#include <sys/timex.h>
#include <time.h>
#include <unistd.h>

static void record(const char* format, ...) {
  const char* path = getenv("CHRONAVAL_CLOCK_LOG");
  if (path == NULL || *path == '\0') return;
  char line[256];
  va_list args;
  va_start(args, format);
  int length = vsnprintf(line, sizeof line - 1, format, args);
  va_end(args);
  if (length < 0) return;
  if (length > (int)sizeof line - 2) length = (int)sizeof line - 2;
  line[length++] = '\n';
  int saved = errno;
  int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd >= 0) {
    /* One write per line, so lines from one process never interleave. */
    ssize_t ignored = write(fd, line, (size_t)length);
    (void)ignored;
    close(fd);
  }
  errno = saved;
}

static int answer(void) {
  const char* refuse = getenv("CHRONAVAL_CLOCK_REFUSE");
  if (refuse != NULL && strcmp(refuse, "1") == 0) {
    errno = EPERM;
    return -1;
  }
  return 0;
}

int clock_settime(clockid_t clock, const struct timespec* tp) {
  record("clock_settime %d %lld %ld", (int)clock, (long long)tp->tv_sec, (long)tp->tv_nsec);
  return answer();
}

int settimeofday(const struct timeval* tv, const struct timezone* tz) {
  (void)tz;
  if (tv == NULL) {
    record("settimeofday null");
  } else {
    record("settimeofday %lld %ld", (long long)tv->tv_sec, (long)tv->tv_usec);
  }
  return answer();
}

/* Gone from the headers, still exported by older C libraries. */
int stime(const time_t* t);
int stime(const time_t* t) {
  record("stime %lld", t == NULL ? -1LL : (long long)*t);
  return answer();
}

int adjtimex(struct timex* buf) {
  record("adjtimex %u", buf->modes);
  return answer();
}

int ntp_adjtime(struct timex* buf) {
  record("ntp_adjtime %u", buf->modes);
  return answer();
}

int clock_adjtime(clockid_t clock, struct timex* buf) {
  record("clock_adjtime %d %u", (int)clock, buf->modes);
  return answer();
}

int adjtime(const struct timeval* delta, struct timeval* olddelta) {
  (void)olddelta;
  record("adjtime %lld %ld", delta == NULL ? 0LL : (long long)delta->tv_sec,
         delta == NULL ? 0L : (long)delta->tv_usec);
  return answer();
}
