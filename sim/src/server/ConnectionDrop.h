#pragma once
// Closing the connection a request came on without a reply. The HTTP
// library hands handlers no socket, so the socket is found among the
// process's descriptors by its two loopback ports and shut down; the
// library's own write then fails and it closes the connection.
#include <httplib.h>

namespace ConnectionDrop {

bool drop(const httplib::Request& req);

}  // namespace ConnectionDrop
