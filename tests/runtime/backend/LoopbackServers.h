#pragma once
// Loopback servers for the network client's tests: a cpp-httplib server (plain
// or TLS) served from a thread, bare sockets that refuse or never answer, a
// self-signed certificate for 127.0.0.1, and helpers that drive a CurlHttp
// until its completions came.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include "runtime/backend/BackendTestDirs.h"
#include "runtime/curl/CurlHttp.h"
#include "support/LoopbackSocket.h"

namespace rt::test {

using Ms = std::chrono::milliseconds;

// Serves a server (plain or TLS) on a free loopback port from a thread.
class Serving {
 public:
  explicit Serving(httplib::Server& server) : server_(server) {
    server_.set_tcp_nodelay(true);
    server_.set_keep_alive_max_count(1000);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(Ms(1));
  }
  ~Serving() {
    server_.stop();
    thread_.join();
  }
  int port() const { return port_; }

 private:
  httplib::Server& server_;
  int port_ = 0;
  std::thread thread_;
};

// A loopback socket: listening (the kernel accepts connections, nobody ever
// answers) or bound only (connections are refused).
class RawSocket {
 public:
  explicit RawSocket(bool listening) {
    fd_ = zelvo::test::loopbackSocket(port_, listening ? std::optional<int>(16) : std::nullopt);
  }
  ~RawSocket() { ::close(fd_); }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// Runs the client until `count` completions came or `limit` passed.
inline std::vector<HttpResult> drive(CurlHttp& http, size_t count, std::vector<HttpResult>& got, Ms limit = Ms(5000)) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (got.size() < count && std::chrono::steady_clock::now() < end) {
    http.poll();
    if (got.size() < count) http.wait(20);
  }
  return got;
}

inline HttpResult fetch(CurlHttp& http, const std::string& url) {
  std::vector<HttpResult> got;
  http.get(url, [&](const HttpResult& r) { got.push_back(r); });
  drive(http, 1, got);
  EXPECT_EQ(got.size(), 1u) << url;
  return got.empty() ? HttpResult{} : got[0];
}

// The certificate a TLS test server shows for 127.0.0.1.
struct CertDesc {
  int rsaBits = 0;  // 0: an EC P-256 key
  const EVP_MD* (*digest)() = EVP_sha256;
  bool issuedByCa = false;  // signed by a CA of its own (an EC key, SHA-256) instead of by itself
};

// A certificate for 127.0.0.1 and its key, written as PEM files, self-signed
// unless the description says otherwise; `caFile` is what a client trusts.
struct SelfSigned {
  std::string certFile, keyFile, caFile;
  explicit SelfSigned(const TempDir& dir, CertDesc desc = {}) {
    certFile = dir.str() + "/cert.pem";
    keyFile = dir.str() + "/key.pem";
    caFile = desc.issuedByCa ? dir.str() + "/ca.pem" : certFile;
    EVP_PKEY* key = desc.rsaBits ? EVP_RSA_gen(unsigned(desc.rsaBits)) : EVP_EC_gen("P-256");
    EVP_PKEY* caKey = desc.issuedByCa ? EVP_EC_gen("P-256") : nullptr;
    X509* ca =
        caKey ? make(caKey, caKey, nullptr, "Zelvo test CA", {"critical,CA:TRUE", nullptr}, EVP_sha256()) : nullptr;
    X509* x = make(key, caKey ? caKey : key, ca, "127.0.0.1",
                   {caKey ? "critical,CA:FALSE" : "critical,CA:TRUE", "IP:127.0.0.1"}, desc.digest());
    write(certFile, x);
    if (ca) write(caFile, ca);
    FILE* f = std::fopen(keyFile.c_str(), "w");
    PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(f);
    X509_free(x);
    X509_free(ca);
    EVP_PKEY_free(key);
    EVP_PKEY_free(caKey);
  }

 private:
  // A certificate of `key` named `cn`, signed by `signer` as `issuer` (itself when null).
  static X509* make(EVP_PKEY* key, EVP_PKEY* signer, X509* issuer, const char* cn,
                    std::pair<const char*, const char*> constraintsAndAltName, const EVP_MD* digest) {
    X509* x = X509_new();
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), issuer ? 2 : 1);
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 3600);
    X509_set_pubkey(x, key);
    X509_NAME* name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn), -1, -1, 0);
    X509_set_issuer_name(x, issuer ? X509_get_subject_name(issuer) : name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer ? issuer : x, x, nullptr, nullptr, 0);
    std::vector<std::pair<int, const char*>> extensions = {{NID_basic_constraints, constraintsAndAltName.first}};
    if (constraintsAndAltName.second) extensions.push_back({NID_subject_alt_name, constraintsAndAltName.second});
    for (auto [nid, value] : extensions) {
      X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
      X509_add_ext(x, ext, -1);
      X509_EXTENSION_free(ext);
    }
    X509_sign(x, signer, digest);
    return x;
  }
  static void write(const std::string& file, X509* x) {
    FILE* f = std::fopen(file.c_str(), "w");
    PEM_write_X509(f, x);
    std::fclose(f);
  }
};

}  // namespace rt::test
