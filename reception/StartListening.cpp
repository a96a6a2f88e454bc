/*
 * Points the socket at UDP port 123 on every IPv4 address, then listens.
 */
#include "reception/StartListening.h"

void StartListening(TWSocket& socket) {
  socket.SetProto("udp");
  socket.SetAddr("0.0.0.0");
  socket.SetPort("123");
  socket.Listen();
}

void CloseOnDeactivate(TWSocket& socket, bool sessionOpened) {
  if (sessionOpened) socket.Close();
}
