/* Sends its standard input as one UDP datagram, even when it is empty (which
 * socat can't do: it sends nothing at end of input).
 * Usage: udp_send ADDRESS PORT < payload */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s ADDRESS PORT < payload\n", argv[0]);
    return 2;
  }
  static char payload[65507];
  size_t length = 0;
  for (;;) {
    ssize_t got = read(STDIN_FILENO, payload + length, sizeof payload - length);
    if (got < 0) {
      perror("read");
      return 1;
    }
    if (got == 0 || (length += (size_t)got) == sizeof payload) break;
  }
  struct sockaddr_in to = {0};
  to.sin_family = AF_INET;
  to.sin_port = htons((unsigned short)atoi(argv[2]));
  if (inet_pton(AF_INET, argv[1], &to.sin_addr) != 1) {
    fprintf(stderr, "not an IPv4 address: %s\n", argv[1]);
    return 2;
  }
  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0 || sendto(fd, payload, length, 0, (struct sockaddr*)&to, sizeof to) < 0) {
    perror("sendto");
    return 1;
  }
  close(fd);
  return 0;
}
