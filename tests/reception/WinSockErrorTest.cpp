/*
 * Checks the two WinSock error helpers: WinSockErrorMessage builds "Error <code> in function
 * <op>", then CRLF, then a description; WinSockErrorFromErrno turns POSIX errno values into
 * WinSock codes. A value outside the WinSock table, a negative one included, is described as "Not
 * a WinSock error" rather than rejected.
 */
#include "reception/WinSockError.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(WinSockErrorTest, MessageNamesCodeOperationAndDescription) {
  struct Case {
    std::int32_t code;
    const char* op;
    const char* message;
  };
  const Case cases[] = {
      {10048, "Bind", "Error 10048 in function Bind\r\nAddress already in use"},
      {10035, "recv", "Error 10035 in function recv\r\nOperation would block"},
      {0, "socket", "Error 0 in function socket\r\nNo Error"},
      {10058, "send", "Error 10058 in function send\r\nCan't send after socket shutdown"},
      {10093, "Disconnect (closesocket)",
       "Error 10093 in function Disconnect (closesocket)\r\nWinSock not initialized"},
      {11004, "x", "Error 11004 in function x\r\nNo Data"},
      // Gaps and ends of the table are not WinSock codes.
      {10000, "x", "Error 10000 in function x\r\nNot a WinSock error"},
      {10072, "x", "Error 10072 in function x\r\nNot a WinSock error"},
      {11005, "x", "Error 11005 in function x\r\nNot a WinSock error"},
      {-1, "x", "Error -1 in function x\r\nNot a WinSock error"},
  };
  // The code is printed as a signed decimal, so -1 appears as "-1" and not as a large unsigned
  // number.
  for (const auto& c : cases) EXPECT_EQ(WinSockErrorMessage(c.code, c.op), c.message);
}

// EAGAIN and EWOULDBLOCK may share one value; either way both rows must give 10035, and zero stays
// zero.
TEST(WinSockErrorTest, ErrnoValuesMapToWinSockCodes) {
  const std::pair<int, std::int32_t> cases[] = {
      {0, 0},
      {EADDRINUSE, 10048},
      {EACCES, 10013},
      {EAGAIN, 10035},
      {EWOULDBLOCK, 10035},
      {EMSGSIZE, 10040},
      {EBADF, 10009},
      {EINVAL, 10022},
      {EMFILE, 10024},
      {ENOBUFS, 10055},
      {EADDRNOTAVAIL, 10049},
      {EAFNOSUPPORT, 10047},
      {EPROTONOSUPPORT, 10043},
      {ENOTSOCK, 10038},
      {ECONNREFUSED, 10061},
      {EIO, EIO},  // no counterpart: kept, and described as no WinSock error
  };
  // The errno value is streamed on failure, because the numeric values differ between platforms
  // while the expected codes do not.
  for (const auto& [errnoValue, code] : cases) {
    EXPECT_EQ(WinSockErrorFromErrno(errnoValue), code) << "errno " << errnoValue;
  }
  // Ties the two helpers together: an errno with no counterpart comes back unchanged. Being small,
  // it falls below the WinSock table, so its description is the out-of-table one.
  EXPECT_EQ(WinSockErrorDesc(WinSockErrorFromErrno(EIO)), "Not a WinSock error");
}

}  // namespace
