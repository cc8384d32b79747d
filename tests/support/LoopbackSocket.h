#pragma once
// A TCP socket on 127.0.0.1 at a port the kernel picks, for the tests' own
// servers. With a backlog it listens; without one it is only bound, so that
// connections to it are refused.
#include <optional>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace zelvo::test {

// The socket, and its port in `port`.
inline int loopbackSocket(int& port, std::optional<int> backlog) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  port = ntohs(a.sin_port);
  if (backlog) ::listen(fd, *backlog);
  return fd;
}

}  // namespace zelvo::test
