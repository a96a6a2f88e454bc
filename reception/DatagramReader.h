#pragma once

#include <netinet/in.h>

// Reads one datagram and its sender: the byte count, or -1 with the failure
// code kept by the reader. Never throws, never waits.
class TDatagramReader {
 public:
  virtual ~TDatagramReader() = default;
  virtual int ReadDatagram(void* buffer, int bufferSize, sockaddr_in& from, int& fromLen) = 0;
};
