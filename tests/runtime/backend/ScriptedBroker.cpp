/*
 * Plays the server side of an MQTT connection over a loopback socket, with packets built and read
 * by hand. A thread of its own accepts a client, checks that a CONNECT comes first and runs the
 * script on a Session, so a blocking read or send there never stops the test's thread. The two
 * threads meet through the flags under mutex_: held() announces its wait, release() ends it with a
 * kind, and the destructor sets stop_ and shuts the sockets down before it joins.
 */
#include "runtime/backend/ScriptedBroker.h"

#include <sys/socket.h>
#include <unistd.h>

#include "support/LoopbackSocket.h"

namespace rt::test {

namespace broker {

// Seven bits a byte, lowest first, with 0x80 on each byte but the last: 321 becomes 0xC1 0x02.
// Zero still gives one byte, as the condition comes after the body.
std::string varint(uint64_t v) {
  std::string out;
  do {
    uint8_t b = v % 128;
    v /= 128;
    if (v) b |= 0x80;
    out += char(b);
  } while (v);
  return out;
}

// The length is passed because the literal holds a zero byte, at which a plain C string would end.
std::string connack(uint8_t reason) { return std::string("\x20\x03\x00", 3) + char(reason) + '\0'; }

std::string suback(uint16_t id, uint8_t reason) {
  return std::string("\x90\x04", 2) + char(id >> 8) + char(id & 0xFF) + '\0' + char(reason);
}

std::string publish(const std::string& topic, const std::string& payload, uint16_t qos1Id) {
  std::string body = {char(topic.size() >> 8), char(topic.size() & 0xFF)};
  body += topic;
  if (qos1Id) body += {char(qos1Id >> 8), char(qos1Id & 0xFF)};
  body += '\0';  // no properties
  body += payload;
  return char(qos1Id ? 0x32 : 0x30) + varint(body.size()) + body;
}

bool readPacket(int fd, uint8_t& first, std::string& body) {
  auto byte = [&](uint8_t& b) { return ::recv(fd, &b, 1, MSG_WAITALL) == 1; };
  if (!byte(first)) return false;
  uint64_t len = 0;
  for (int i = 0;; ++i) {
    uint8_t b;
    // A fifth length byte is refused, which keeps the body below 2^28 bytes.
    if (!byte(b) || i == 4) return false;
    len |= uint64_t(b & 0x7F) << (7 * i);
    if (!(b & 0x80)) break;
  }
  body.assign(len, '\0');
  return len == 0 || ::recv(fd, body.data(), len, MSG_WAITALL) == ssize_t(len);
}

}  // namespace broker

bool ScriptedBroker::Session::read(uint8_t& first, std::string& body) { return broker::readPacket(fd_, first, body); }

bool ScriptedBroker::Session::send(const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += size_t(n);
  }
  return true;
}

std::string ScriptedBroker::Session::subscription() {
  uint8_t first = 0;
  std::string body;
  while (read(first, body))
    if (first >> 4 == 8 && body.size() >= 5) {
      // Packet id, no properties (the client sends none), then the topic filter.
      const size_t len = size_t(uint8_t(body[3])) << 8 | uint8_t(body[4]);
      if (!send(broker::suback(uint16_t(uint8_t(body[0]) << 8 | uint8_t(body[1]))))) return "";
      return body.substr(5, len);
    }
  return "";
}

int ScriptedBroker::Session::held() {
  std::unique_lock lock(broker_.mutex_);
  broker_.holding_ = true;
  broker_.cv_.notify_all();
  broker_.cv_.wait(lock, [&] { return broker_.stop_ || broker_.released_ >= 0; });
  broker_.holding_ = false;
  const int kind = broker_.stop_ ? -1 : broker_.released_;
  // Each release ends one wait: without this reset the next held() would return at once with the
  // old kind.
  broker_.released_ = -1;
  return kind;
}

void ScriptedBroker::Session::drain() {
  char buf[4096];
  while (::recv(fd_, buf, sizeof buf, MSG_DONTWAIT) > 0) {
  }
}

ScriptedBroker::ScriptedBroker(std::function<void(Session&)> play) : play_(std::move(play)) {
  listen_ = zelvo::test::loopbackSocket(port_, 8);
  thread_ = std::thread([this] { serve(); });
}

ScriptedBroker::~ScriptedBroker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  cv_.notify_all();
  ::shutdown(listen_, SHUT_RDWR);
  if (const int fd = current_; fd >= 0) ::shutdown(fd, SHUT_RDWR);
  thread_.join();
  ::close(listen_);
}

bool ScriptedBroker::holding() const {
  std::lock_guard lock(mutex_);
  return holding_;
}

void ScriptedBroker::release(int kind) {
  {
    std::lock_guard lock(mutex_);
    released_ = kind;
  }
  cv_.notify_all();
}

void ScriptedBroker::serve() {
  for (int n = 1;; ++n) {
    const int fd = ::accept(listen_, nullptr, nullptr);
    if (fd < 0) return;
    // Stored before stop_ is looked at. A destructor that ran too early to find this fd in
    // current_ has already set stop_, so the check below shuts the socket; otherwise the
    // destructor does. Either way join() does not hang on a silent client.
    current_ = fd;
    {
      std::lock_guard lock(mutex_);
      if (stop_) ::shutdown(fd, SHUT_RDWR);
    }
    Session session(*this, fd, n);
    uint8_t first = 0;
    std::string body;
    if (session.read(first, body) && first >> 4 == 1 && body.size() > 7) {
      ++connects_;
      // Protocol name (6 bytes), level, then the flags: 0x40 is the password's.
      if (uint8_t(body[7]) & 0x40) ++passwords_;
      play_(session);
    }
    current_ = -1;
    ::close(fd);
  }
}

}  // namespace rt::test
