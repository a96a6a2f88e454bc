#pragma once

#include <functional>
#include <string>

#include "common/DateTime.h"
#include "reception/DatagramReader.h"

// A text shown on the window that the handler writes and reads back.
class TTextControl {
 public:
  virtual ~TTextControl() = default;
  virtual std::string Text() const = 0;
  virtual void SetText(const std::string& text) = 0;
};

// Handles one pending datagram: read it, show the sender in lAddr, apply the
// sender filter against expectedAddr, show the text in eHeure, convert the
// text read back from eHeure and hand the value to setClock. A conversion
// failure leaves as EConvertError.
void HandleDatagram(TDatagramReader& socket, TTextControl& lAddr, TTextControl& eHeure,
                    const std::string& expectedAddr,
                    const std::function<void(TDateTime)>& setClock);
