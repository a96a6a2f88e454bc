#pragma once

#include <cstdint>
#include <exception>
#include <string>

// Root of the program's failures: a class name and a message. The code address
// where the failure was raised is kept for the start-up failure box.
class Exception : public std::exception {
 public:
  explicit Exception(std::string message);
  ~Exception() override;

  const std::string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }
  virtual const char* ClassName() const noexcept { return "Exception"; }
  std::uintptr_t RaiseAddress() const noexcept { return raiseAddress_; }

 private:
  std::string message_;
  std::uintptr_t raiseAddress_;
};

#define CHRONAVAL_EXCEPTION_CLASS(Name, Base)                         \
  class Name : public Base {                                          \
   public:                                                            \
    using Base::Base;                                                 \
    const char* ClassName() const noexcept override { return #Name; } \
  }

// The silent kind: dropped by the error box.
CHRONAVAL_EXCEPTION_CLASS(EAbort, Exception);
// A text that is not a date and time.
CHRONAVAL_EXCEPTION_CLASS(EConvertError, Exception);
// A failure while a component of the main window is loaded.
CHRONAVAL_EXCEPTION_CLASS(EReadError, Exception);
