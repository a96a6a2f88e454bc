/*
 * Builds the text shown when the main window cannot be built, and shows it. Any escaping failure
 * is sorted into one of three kinds: the program's own Exception gives its class, message and
 * raise address; a standard exception gives its demangled type and message; anything else gives
 * only its type. The raise address becomes a module file name and an offset inside it, and the
 * text is cut to at most 1024 bytes. BuildMainWindow ties these together and turns the outcome
 * into an exit status.
 */
#include "shell/StartupFailure.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "common/Exception.h"

namespace {

constexpr std::size_t kMaxTextLength = 1024;

std::string BaseName(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ProgramFileName() {
  char path[4096];
  // readlink writes no terminating NUL, so the returned length alone bounds the name; a failed or
  // empty read gives an empty name.
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return {};
  return BaseName(std::string(path, static_cast<std::size_t>(length)));
}

std::string DemangledName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  // If demangling fails, the raw name from type_info is used instead.
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

// Cuts at the limit without leaving half of a UTF-8 sequence behind.
void CutText(std::string& text) {
  if (text.size() <= kMaxTextLength) return;
  std::size_t end = kMaxTextLength;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
}

}  // namespace

std::string StartupFailureText(const std::string& className, const std::string& message,
                               std::uintptr_t raiseAddress) {
  std::string module;
  // Without module information the offset stays the raw address; a zero address gives offset 0 and
  // the program's own file name.
  std::uintptr_t offset = raiseAddress;
  Dl_info info{};
  if (raiseAddress != 0 && dladdr(reinterpret_cast<void*>(raiseAddress), &info) != 0 &&
      info.dli_fbase != nullptr) {
    module = BaseName(info.dli_fname != nullptr ? info.dli_fname : "");
    offset = raiseAddress - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
  }
  // The main program's own entry may carry no name.
  if (module.empty()) module = ProgramFileName();

  char address[2 * sizeof(std::uintptr_t) + 1];
  // At least eight upper-case hex digits, zero-padded: offset 0x1A2B prints as 00001A2B. The
  // buffer holds every digit of the widest pointer plus the NUL.
  std::snprintf(address, sizeof address, "%08" PRIXPTR, offset);

  std::string text =
      "Exception " + className + " dans le module " + module + " à " + address + ".\n" + message;
  // An empty message adds no full stop, so the text then ends with the line break.
  if (!message.empty() && message.back() != '.') text += '.';
  CutText(text);
  return text;
}

std::string StartupFailureText(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const Exception& e) {
    return StartupFailureText(e.ClassName(), e.Message(), e.RaiseAddress());
  } catch (const std::exception& e) {
    return StartupFailureText(DemangledName(typeid(e)), e.what(), 0);
  } catch (...) {
    const std::type_info* type = abi::__cxa_current_exception_type();
    return StartupFailureText(type != nullptr ? DemangledName(*type) : std::string(), {}, 0);
  }
}

int BuildMainWindow(const std::function<void()>& build, TErrorDisplay& display) noexcept {
  try {
    build();
    return 0;
  } catch (...) {
    try {
      // If the display itself throws, the failure is swallowed and the exit status 1 is still
      // returned.
      display.Show(kStartupFailureTitle, StartupFailureText(std::current_exception()));
    } catch (...) {
      // Nothing more can be shown; the exit status still tells.
    }
    return 1;
  }
}
