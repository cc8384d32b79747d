#pragma once
// The service's self-signed TLS certificate (subjectAltName IP:127.0.0.1 and
// DNS:localhost) and its key, made with the OpenSSL API at first start in the
// state directory and read back on later starts. The certificate file is
// also the CA file that clients are given.
#include <memory>
#include <optional>
#include <string>

#include <openssl/evp.h>
#include <openssl/x509.h>

struct X509Free {
  void operator()(X509* x) const { X509_free(x); }
};
struct PkeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};

class Certificate {
 public:
  // Loads DIR/ca.pem and DIR/key.pem, or makes and writes them.
  static std::optional<Certificate> loadOrCreate(const std::string& dir, std::string& error);

  X509* cert() const { return cert_.get(); }
  EVP_PKEY* key() const { return key_.get(); }
  const std::string& caPath() const { return caPath_; }

 private:
  std::unique_ptr<X509, X509Free> cert_;
  std::unique_ptr<EVP_PKEY, PkeyFree> key_;
  std::string caPath_;
};
