#pragma once
// What the HTTP library does not let its user do to its sockets. It hands
// handlers no socket and keeps its listening one to itself, so each socket
// is found among the process's descriptors by its loopback ports.
#include <httplib.h>

namespace Sockets {

// Closes the connection a request came on without a reply: the socket is
// shut down, the library's own write then fails and it closes it.
bool drop(const httplib::Request& req);

// Gives the socket listening on the port a longer queue of connections not
// yet accepted than the library's own 5, so that a burst of connections is
// not left waiting for the peer's SYN to be resent.
bool widenBacklog(int port, int backlog);

}  // namespace Sockets
