/*
 * Keeps the parts of an address and joins them only when asked. `url` and `loggable` share
 * `build`, so the two forms differ in nothing but the masked values.
 */
#include "service/Requests.h"

#include "service/PercentEncode.h"

namespace zelvo {

Request::Request(std::string base, std::string path, std::string lead)
    : base_(std::move(base)), path_(std::move(path)), lead_(std::move(lead)) {}

Request& Request::add(std::string key, std::string value) {
  params_.push_back(Param{std::move(key), std::move(value), false});
  return *this;
}

Request& Request::addSecret(std::string key, std::string value) {
  params_.push_back(Param{std::move(key), std::move(value), true});
  return *this;
}

std::string Request::url() const { return build(false); }

std::string Request::loggable() const { return build(true); }

std::string Request::build(bool masked) const {
  std::string out = base_ + path_ + lead_;
  for (size_t i = 0; i < params_.size(); ++i) {
    const Param& p = params_[i];
    // The lead already opens the query, so the first pair gets no separator: "?&" with a=1 and b=2
    // gives "?&a=1&b=2".
    if (i > 0) out += '&';
    out += p.key;
    out += '=';
    out += (masked && p.secret) ? std::string("***") : percentEncode(p.value);
  }
  return out;
}

}  // namespace zelvo
