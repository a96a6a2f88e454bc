/*
 * Drives HandleDatagram against a fake datagram reader and two fake text controls, then checks
 * what each control shows, whether the clock callback received a value and whether EConvertError
 * escaped. The fixture swaps the process-wide RegionalFormat for day-first settings with a comma
 * before milliseconds and restores it afterwards, so expected texts do not depend on the host.
 * Handle wraps one call, turning the callback into an optional value and the exception into a
 * flag. The table test resets the fakes for every row; the last two tests check that conversion
 * reads the time field back rather than the raw datagram.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "clock/ClockRecord.h"
#include "clock/RegionalFormat.h"
#include "common/Exception.h"
#include "reception/DatagramHandler.h"

namespace {

// Hands out one prepared datagram, and keeps what the handler asked for.
class TFakeReader : public TDatagramReader {
 public:
  // A negative value makes ReadDatagram fail before touching the buffer or the sender record; any
  // other value is returned as the byte count whatever the payload length, so a row can report
  // bytes that lie past a NUL.
  int result = -1;  // what ReadDatagram returns
  std::string payload;
  std::string sender = "127.0.0.1";
  int askedSize = 0;
  int askedFromLen = 0;
  int calls = 0;

  int ReadDatagram(void* buffer, int bufferSize, sockaddr_in& from, int& fromLen) override {
    ++calls;
    askedSize = bufferSize;
    askedFromLen = fromLen;
    if (result < 0) return result;
    // Copies at most bufferSize bytes, so a payload longer than the handler's buffer is cut rather
    // than written past it.
    std::memcpy(buffer, payload.data(), std::min<std::size_t>(payload.size(), bufferSize));
    from = sockaddr_in{};
    from.sin_family = AF_INET;
    from.sin_port = htons(40000);
    // The sender text is parsed as dotted IPv4 into the record the handler compares with its
    // expected address.
    inet_pton(AF_INET, sender.c_str(), &from.sin_addr);
    fromLen = sizeof from;
    return result;
  }
};

// A text control that may store something other than what it is given.
class TFakeText : public TTextControl {
 public:
  explicit TFakeText(std::string initial) : text_(std::move(initial)) {}
  std::string Text() const override { return text_; }
  // When stores is set, the text kept is whatever it returns, so Text() can differ from what the
  // handler wrote.
  void SetText(const std::string& text) override { text_ = stores ? stores(text) : text; }
  std::function<std::string(const std::string&)> stores;

 private:
  std::string text_;
};

// Renders the clock record of a value with fixed-width fields, so expectations compare exact date,
// time and milliseconds; 25/12/2004 10:30:15,500 gives "2004-12-25 10:30:15.500".
std::string RecordText(TDateTime value) {
  const TSystemTime r = DateTimeToClockRecord(value);
  char text[64];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u.%03u", r.wYear, r.wMonth, r.wDay,
                r.wHour, r.wMinute, r.wSecond, r.wMilliseconds);
  return text;
}

// Pins the process-wide settings to French ones, whatever the host's locale.
class DatagramHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = RegionalFormat;
    RegionalFormat = TRegionalFormat{};
    RegionalFormat.DecimalSep = ',';
    RegionalFormat.DateSep = '/';
    RegionalFormat.ShortDatePattern = "dd/MM/yyyy";
    RegionalFormat.TimeSep = ':';
    RegionalFormat.AmDesignator = "";
    RegionalFormat.PmDesignator = "";
  }
  // Restoring here keeps the day-first settings out of other test suites.
  void TearDown() override { RegionalFormat = saved_; }

  // Runs the handler once; the clock value it was given, if any.
  std::optional<TDateTime> Handle(const std::string& expectedAddr, bool* threwConvertError) {
    std::optional<TDateTime> set;
    *threwConvertError = false;
    try {
      // The callback only records the value; no clock is touched.
      HandleDatagram(reader, lAddr, eHeure, expectedAddr, [&](TDateTime v) { set = v; });
    } catch (const EConvertError&) {
      *threwConvertError = true;
    }
    return set;
  }

  TFakeReader reader;
  TFakeText lAddr{"LAddr"};
  TFakeText eHeure{"Connection OK"};

 private:
  TRegionalFormat saved_;
};

const std::string kAccepted127 = "adresse de l'émetteur : 127.0.0.1";

struct Outcome {
  const char* name;
  int result;
  std::string payload;
  std::string sender;
  std::string expectedAddr;
  std::string lAddr;
  std::string eHeure;
  const char* clock;  // the record set, or nullptr when the clock is untouched
  bool convertError;
};

TEST_F(DatagramHandlerTest, OutcomeOfOneDatagram) {
  // Exactly as long as the 1024-byte buffer the handler asks for and free of NUL, so the whole
  // buffer becomes text.
  const std::string full(1024, '7');
  const Outcome outcomes[] = {
      {"failed read", -1, "25/12/2004 10:30:15", "127.0.0.1", "", "LAddr", "Connection OK", nullptr,
       false},
      {"failed read with a filter", -1, "x", "10.0.0.9", "127.0.0.1", "LAddr", "Connection OK",
       nullptr, false},
      {"any sender accepted", 19, "25/12/2004 10:30:15", "10.1.2.3", "",
       "adresse de l'émetteur : 10.1.2.3", "25/12/2004 10:30:15", "2004-12-25 10:30:15.000", false},
      {"milliseconds", 23, "25/12/2004 10:30:15,500", "127.0.0.1", "", kAccepted127,
       "25/12/2004 10:30:15,500", "2004-12-25 10:30:15.500", false},
      {"expected sender accepted", 19, "25/12/2004 10:30:15", "127.0.0.1", "127.0.0.1",
       kAccepted127, "25/12/2004 10:30:15", "2004-12-25 10:30:15.000", false},
      {"other sender blocked", 19, "25/12/2004 10:30:15", "127.0.0.2", "127.0.0.1",
       "Blocage du messagge", "127.0.0.2", nullptr, false},
      {"leading zeros never match", 19, "25/12/2004 10:30:15", "127.0.0.1", "127.000.000.001",
       "Blocage du messagge", "127.0.0.1", nullptr, false},
      {"surrounding blank never matches", 19, "25/12/2004 10:30:15", "127.0.0.1", " 127.0.0.1",
       "Blocage du messagge", "127.0.0.1", nullptr, false},
      {"host name never matches", 19, "25/12/2004 10:30:15", "127.0.0.1", "localhost",
       "Blocage du messagge", "127.0.0.1", nullptr, false},
      {"blocked even when it would not convert", 3, "abc", "192.168.1.20", "192.168.1.2",
       "Blocage du messagge", "192.168.1.20", nullptr, false},
      {"text that does not convert is still shown", 12, "pas une date", "127.0.0.1", "",
       kAccepted127, "pas une date", nullptr, true},
      {"empty datagram empties the field", 0, "", "127.0.0.1", "", kAccepted127, "", nullptr, true},
      {"text stops at the first NUL", 24, std::string("25/12/2004 10:30:15\0xyz", 23) + "w",
       "127.0.0.1", "", kAccepted127, "25/12/2004 10:30:15", "2004-12-25 10:30:15.000", false},
      {"NUL first gives an empty text", 20, std::string("\0", 1) + "25/12/2004 10:30:15",
       "127.0.0.1", "", kAccepted127, "", nullptr, true},
      {"binary request", 48, std::string("\x23\0\0\0\0\0\0\0", 8) + std::string(40, '\0'),
       "127.0.0.1", "", kAccepted127, "#", nullptr, true},
      {"1024 bytes without NUL are all text", 1024, full, "127.0.0.1", "", kAccepted127, full,
       nullptr, true},
  };
  for (const Outcome& o : outcomes) {
    SCOPED_TRACE(o.name);
    // Fresh fakes for each row keep call counts and stored texts from one row out of the next.
    reader = TFakeReader{};
    reader.result = o.result;
    reader.payload = o.payload;
    reader.sender = o.sender;
    lAddr = TFakeText{"LAddr"};
    eHeure = TFakeText{"Connection OK"};
    bool convertError = false;
    const std::optional<TDateTime> set = Handle(o.expectedAddr, &convertError);
    // Every row, a failed read included, makes one read with a 1024-byte buffer and a 16-byte
    // sender record.
    EXPECT_EQ(reader.calls, 1);
    EXPECT_EQ(reader.askedSize, 1024);
    EXPECT_EQ(reader.askedFromLen, 16);
    EXPECT_EQ(lAddr.Text(), o.lAddr);
    EXPECT_EQ(eHeure.Text(), o.eHeure);
    EXPECT_EQ(convertError, o.convertError);
    // ASSERT ends the row before RecordText would dereference an empty value.
    ASSERT_EQ(set.has_value(), o.clock != nullptr);
    if (set) {
      EXPECT_EQ(RecordText(*set), o.clock);
    }
  }
}

// The conversion takes the text as the field gives it back, not as received.
TEST_F(DatagramHandlerTest, ConvertsTheTextTheFieldShows) {
  reader.result = 3;
  reader.payload = "abc";
  // Whatever the handler writes, the field hands back a valid day-first date, while "abc" itself
  // would not convert.
  eHeure.stores = [](const std::string&) { return std::string("01/02/2003 04:05:06"); };
  bool convertError = true;
  const std::optional<TDateTime> set = Handle("", &convertError);
  EXPECT_FALSE(convertError);
  ASSERT_TRUE(set.has_value());
  // Day first: 01/02/2003 is 1 February 2003.
  EXPECT_EQ(RecordText(*set), "2003-02-01 04:05:06.000");
}

// The failure carries the text that was read back.
TEST_F(DatagramHandlerTest, ConversionFailureNamesTheText) {
  reader.result = 6;
  reader.payload = "32/13/";
  try {
    // The callback fails the test if a clock value is produced from this text.
    HandleDatagram(reader, lAddr, eHeure, "", [](TDateTime) { FAIL() << "clock set"; });
    FAIL() << "no EConvertError";
  } catch (const EConvertError& e) {
    // The message quotes the six bytes as read back; day 32 and month 13 cannot convert.
    EXPECT_NE(e.Message().find("'32/13/'"), std::string::npos) << e.Message();
  }
}

}  // namespace
