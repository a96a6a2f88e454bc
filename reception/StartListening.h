#pragma once

#include "reception/TWSocket.h"

// The last step of the window's first activation: listen for UDP datagrams
// on port 123 of every local IPv4 address. The connected event has fired
// when this returns; a failure leaves as ESocketException.
void StartListening(TWSocket& socket);

// The window's deactivation: close the socket once a session was opened.
// Closing an already closed socket does nothing.
void CloseOnDeactivate(TWSocket& socket, bool sessionOpened);
