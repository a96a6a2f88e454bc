#include "reception/DatagramHandler.h"

#include <arpa/inet.h>

#include <cstring>

#include "clock/TextToDateTime.h"

namespace {

constexpr int ReceiveAreaSize = 1024;

std::string DottedAddress(const in_addr& address) {
  char dotted[INET_ADDRSTRLEN] = {};
  if (inet_ntop(AF_INET, &address, dotted, sizeof dotted) == nullptr) return std::string();
  return std::string(dotted);
}

}  // namespace

void HandleDatagram(TDatagramReader& socket, TTextControl& lAddr, TTextControl& eHeure,
                    const std::string& expectedAddr,
                    const std::function<void(TDateTime)>& setClock) {
  char area[ReceiveAreaSize];
  sockaddr_in from{};
  int fromLen = sizeof from;
  const int received = socket.ReadDatagram(area, ReceiveAreaSize, from, fromLen);
  if (received < 0) return;

  // The text ends at the first NUL, or at the end of what was received.
  const auto length =
      static_cast<std::size_t>(received > ReceiveAreaSize ? ReceiveAreaSize : received);
  const void* nul = std::memchr(area, '\0', length);
  const std::string text(area, nul ? static_cast<const char*>(nul) - area : length);

  const std::string dotted = DottedAddress(from.sin_addr);
  lAddr.SetText(dotted);
  // Exact text comparison: an address written any other way never matches.
  if (!expectedAddr.empty() && expectedAddr != lAddr.Text()) {
    eHeure.SetText(lAddr.Text());
    lAddr.SetText("Blocage du messagge");
    return;
  }
  lAddr.SetText("adresse de l'émetteur : " + dotted);
  eHeure.SetText(text);
  // The field may store something other than what was set: convert what it shows.
  const std::string shown = eHeure.Text();
  setClock(TextToDateTime(shown));
}
