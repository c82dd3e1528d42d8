// The main loop's and the game step's calls into the network subsystem.
#include "net/network_step.h"

#include "net/network_slots.h"

void Network_ProcessEvents() { Network_Poll(); }
