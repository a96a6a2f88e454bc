#pragma once

#include <cstdint>
#include <string>

// The socket component reports its failures with the classic WinSock codes
// (10000 and up), whatever the platform's own error numbers are.

// The WinSock code for a C library errno value; an errno with no WinSock
// counterpart is returned as it stands (and so has no WinSock description).
std::int32_t WinSockErrorFromErrno(int errnoValue);

// The English description of a WinSock code, "Not a WinSock error" for any
// code outside the table.
std::string WinSockErrorDesc(std::int32_t code);

// "Error <code> in function <op>" CR LF <description>.
std::string WinSockErrorMessage(std::int32_t code, const std::string& op);
