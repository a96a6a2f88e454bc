#include "common/Exception.h"

#include <utility>

// Not inlined, so that the return address is the raising code's.
__attribute__((noinline)) Exception::Exception(std::string message)
    : message_(std::move(message)),
      raiseAddress_(reinterpret_cast<std::uintptr_t>(__builtin_return_address(0))) {}

Exception::~Exception() = default;
