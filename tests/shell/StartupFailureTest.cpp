/*
 * Checks how a failure during startup is turned into the text of an error box. When
 * LoadComponentProperty's applier throws, the failure must come out as an EReadError naming the
 * component and property. StartupFailureText must produce "Exception <class> dans le module
 * <module> à <hex offset>." followed by the message with a full stop, and must stop at 1024 bytes.
 * BuildMainWindow must show exactly one box and return 1 when its body fails, and return 0 with no
 * box otherwise.
 */
#include "shell/StartupFailure.h"

#include <gtest/gtest.h>
#include <link.h>

#include <cinttypes>
#include <cstdio>
#include <regex>
#include <stdexcept>

#include "ShellTestSupport.h"
#include "common/Exception.h"
#include "shell/ComponentLoading.h"

namespace {

// Load address of the test program itself, found apart from dladdr.
std::uintptr_t ProgramBase() {
  std::uintptr_t base = 0;
  // Returning nonzero from the callback stops the walk, so base keeps only the first entry's load
  // address, or 0 if there are none.
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        *static_cast<std::uintptr_t*>(data) = info->dlpi_addr;
        return 1;  // the first entry is the program
      },
      &base);
  return base;
}

std::string Hex8(std::uintptr_t value) {
  char text[32];
  // PRIXPTR gives uppercase hex zero-padded to at least 8 digits, so 0x1A2B becomes "00001A2B",
  // matching the offsets in the expected texts.
  std::snprintf(text, sizeof text, "%08" PRIXPTR, value);
  return text;
}

TEST(StartupFailureText, NamesClassModuleOffsetAndMessage) {
  try {
    LoadComponentProperty("Timer1", "OnTimer",
                          [] { throw Exception("Pas assez de timers disponibles"); });
    FAIL() << "the failure should have left";
  } catch (const EReadError& e) {
    EXPECT_STREQ(e.ClassName(), "EReadError");
    EXPECT_EQ(e.Message(),
              "Erreur lors de la lecture de Timer1.OnTimer: Pas assez de timers disponibles");
    // The expected text shows the raise address relative to the program's load address, not the
    // absolute address.
    const std::uintptr_t offset = e.RaiseAddress() - ProgramBase();
    EXPECT_EQ(StartupFailureText(std::make_exception_ptr(e)),
              "Exception EReadError dans le module tests_shell à " + Hex8(offset) +
                  ".\nErreur lors de la lecture de Timer1.OnTimer: Pas assez de timers "
                  "disponibles.");
  }
}

TEST(StartupFailureText, AppendsFullStopAfterAnyLastCharacterButOne) {
  const struct {
    const char* message;
    const char* ending;
  } cases[] = {{"boom", ".\nboom."}, {"boom.", ".\nboom."}, {"", ".\n"},     {"why?", ".\nwhy?."},
               {"wow!", ".\nwow!."}, {"a ", ".\na ."},      {"x)", ".\nx)."}};
  for (const auto& c : cases) {
    const std::string text = StartupFailureText("Exception", c.message, 0);
    EXPECT_TRUE(text.ends_with(c.ending)) << text;
  }
}

TEST(StartupFailureText, AnAddressInNoModuleNamesTheProgram) {
  // Address 0 lies in no loaded module, yet the program's own name is expected, with offset
  // 00000000.
  EXPECT_EQ(StartupFailureText("ESocketException", "x", 0),
            "Exception ESocketException dans le module tests_shell à 00000000.\nx.");
}

TEST(StartupFailureText, OtherFailuresGiveTheirTypeName) {
  // This failure has no raise address of its own, so the pattern accepts any offset of 8 or more
  // hex digits.
  const std::string text = StartupFailureText(std::make_exception_ptr(std::runtime_error("no")));
  EXPECT_TRUE(std::regex_match(
      text,
      std::regex(
          "Exception std::runtime_error dans le module tests_shell à [0-9A-F]{8,}\\.\nno\\.")))
      << text;
}

TEST(StartupFailureText, IsCutAt1024Characters) {
  const std::string text = StartupFailureText("Exception", std::string(2000, 'x'), 0);
  EXPECT_EQ(text.size(), 1024u);
  // The cut text ends in an 'x', so no full stop is added after cutting.
  EXPECT_EQ(text.back(), 'x');
  // Never half of an accented letter: here the limit falls inside an "é".
  const std::size_t prefix = StartupFailureText("Exception", "", 0).size();
  const std::string accented =
      StartupFailureText("Exception", std::string(1023 - prefix, 'e') + "éé", 0);
  EXPECT_EQ(accented.size(), 1023u);
  EXPECT_EQ(accented.back(), 'e');
}

TEST(LoadComponentProperty, PassesThroughWhenApplyingSucceeds) {
  bool applied = false;
  EXPECT_NO_THROW(LoadComponentProperty("WSocket1", "LocalAddr", [&] { applied = true; }));
  EXPECT_TRUE(applied);
}

TEST(BuildMainWindow, AFailureShowsTheStartupBoxAndGivesExitStatusOne) {
  TRecordingErrorDisplay display;
  const int status = BuildMainWindow(
      [] { LoadComponentProperty("WSocket1", "LocalAddr", [] { throw Exception("no sockets"); }); },
      display);
  EXPECT_EQ(status, 1);
  ASSERT_EQ(display.boxes.size(), 1u);
  EXPECT_EQ(display.boxes[0].title, "Erreur d'application");
  EXPECT_TRUE(std::regex_match(
      display.boxes[0].text,
      std::regex("Exception EReadError dans le module tests_shell à [0-9A-F]{8}\\.\n"
                 "Erreur lors de la lecture de WSocket1\\.LocalAddr: no sockets\\.")))
      << display.boxes[0].text;

  TRecordingErrorDisplay quiet;
  EXPECT_EQ(BuildMainWindow([] {}, quiet), 0);
  // A body that does not throw must give status 0 and must show no box.
  EXPECT_TRUE(quiet.boxes.empty());
}

}  // namespace
