/*
 * Tests the error reporting used by the shell. ErrorBoxText decides whether a message gets a
 * closing full stop. ErrorBoxTitle reads the application name at each call and caps it at 255
 * characters. RunGuarded runs a handler, catches whatever escapes it and hands title and text to a
 * TErrorDisplay, staying silent for EAbort and its subclasses. TMessageBoxDisplay, with no screen,
 * writes to standard error instead of opening a box.
 */
#include "shell/ErrorBox.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "ShellTestSupport.h"
#include "common/Exception.h"
#include "shell/MessageBoxDisplay.h"

namespace {

// A subclass made with the exception macro, so that the silent case is shown to cover types
// derived from EAbort and not just EAbort itself.
CHRONAVAL_EXCEPTION_CLASS(EQuietStop, EAbort);

// The stop is added only when the last byte, read as unsigned, is above '.' (0x2E). '?' is 0x3F,
// so "why?" becomes "why?."; '-' is 0x2D, so "-" stays as is. The UTF-8 'é' ends in 0xA9, which
// also counts as above, and an empty text stays empty.
TEST(ErrorBoxText, AppendsFullStopOnlyAfterBytesAboveIt) {
  const struct {
    const char* message;
    const char* text;
  } cases[] = {
      {"abc", "abc."},   {"abc.", "abc."},
      {"why?", "why?."}, {"12", "12."},
      {"a:", "a:."},     {"a/", "a/."},
      {"wow!", "wow!"},  {"x)", "x)"},
      {"a ", "a "},      {"a,", "a,"},
      {"-", "-"},        {"", ""},
      {"\"", "\""},      {"line\r\n", "line\r\n"},
      {"é", "é."},  // last byte 0xA9
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorBoxText(c.message), c.text) << '"' << c.message << '"';
}

// Reset to "Chronaval" at the end, because the test environment gives that name once for the whole
// program and later tests expect it in their box titles.
TEST(ErrorBoxTitle, IsTheApplicationTitleAsItStandsNow) {
  EXPECT_EQ(ErrorBoxTitle(), "Chronaval");
  QCoreApplication::setApplicationName(QString(300, QLatin1Char('T')));
  EXPECT_EQ(ErrorBoxTitle(), std::string(255, 'T'));
  QCoreApplication::setApplicationName(QStringLiteral("Chronaval"));
}

// The box text passes through ErrorBoxText. The EConvertError message ends in a quote, which is
// below '.', so it gains no stop. A thrown int carries no message and gives an empty text; a
// std::exception gives its what() text.
TEST(RunGuarded, ShowsWhatEscapesAHandlerExceptTheSilentKind) {
  const struct {
    const char* name;
    std::function<void()> handler;
    std::vector<std::string> texts;  // empty: no box
  } cases[] = {
      {"nothing thrown", [] {}, {}},
      {"EAbort", [] { throw EAbort("stop"); }, {}},
      {"derived from EAbort", [] { throw EQuietStop("stop"); }, {}},
      {"Exception", [] { throw Exception("Pas de chance"); }, {"Pas de chance."}},
      {"EConvertError",
       [] { throw EConvertError("Heure incorrecte : 'x'"); },
       {"Heure incorrecte : 'x'"}},
      {"empty message", [] { throw Exception(""); }, {""}},
      {"std::exception", [] { throw std::runtime_error("bad"); }, {"bad."}},
      {"not an exception class", [] { throw 7; }, {""}},
  };
  // Each case gets a fresh display, so the box count belongs to that case alone.
  for (const auto& c : cases) {
    TRecordingErrorDisplay display;
    bool after = false;
    RunGuarded(display, [&] {
      c.handler();
      after = true;
    });
    ASSERT_EQ(display.boxes.size(), c.texts.size()) << c.name;
    for (std::size_t i = 0; i < c.texts.size(); ++i) {
      EXPECT_EQ(display.boxes[i].title, "Chronaval") << c.name;
      EXPECT_EQ(display.boxes[i].text, c.texts[i]) << c.name;
    }
    // The handler's steps after the failure are skipped.
    EXPECT_EQ(after, std::string(c.name) == "nothing thrown") << c.name;
  }
}

// A display that itself throws must not let the exception out of RunGuarded, or the handler's
// caller would receive it.
TEST(RunGuarded, SurvivesADisplayThatFails) {
  struct TThrowingDisplay : TErrorDisplay {
    void Show(const std::string&, const std::string&) override { throw std::bad_alloc(); }
  } display;
  EXPECT_NO_THROW(RunGuarded(display, [] { throw Exception("x"); }));
}

// The text goes out as "title: text" plus a newline, and Show returns without waiting for anyone.
TEST(MessageBoxDisplay, WithoutAScreenWritesToStandardErrorAndReturns) {
  ASSERT_TRUE(IsHeadless()) << "the tests run on the offscreen platform";
  TMessageBoxDisplay display;
  testing::internal::CaptureStderr();
  display.Show("Chronaval", "Error 10048 in function Bind\r\nAddress already in use.");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Chronaval: Error 10048 in function Bind\r\nAddress already in use.\n");
}

}  // namespace
