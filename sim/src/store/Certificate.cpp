/*
 * Supplies a TLS certificate with its private key, either read from two PEM files or newly
 * generated, self-signed and written out. Reading is tried only when both files exist; otherwise a
 * new pair is built in memory, signed once all its fields are set, and saved key first. Failures
 * come back as an empty optional with a text in the error argument.
 */
#include "store/Certificate.h"

#include <cstdio>
#include <filesystem>

#include <openssl/bn.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>

namespace {

struct FileClose {
  void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileClose>;

// The certificate is passed as both issuer and subject because it signs itself. The "hash"
// identifier is computed from the subject's public key, so the key must be set before this is
// called.
bool addExtension(X509* cert, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (!ext) return false;
  const bool ok = X509_add_ext(cert, ext, -1) == 1;
  X509_EXTENSION_free(ext);
  return ok;
}

}  // namespace

std::optional<Certificate> Certificate::loadOrCreate(const std::string& dir, std::string& error) {
  Certificate c;
  c.caPath_ = (std::filesystem::path(dir) / "ca.pem").string();
  const std::string keyPath = (std::filesystem::path(dir) / "key.pem").string();

  // If both files exist but are unreadable or do not match, this fails instead of making a new
  // pair, which would replace the CA file clients may already hold.
  if (std::filesystem::exists(c.caPath_) && std::filesystem::exists(keyPath)) {
    File cf(std::fopen(c.caPath_.c_str(), "rb"));
    File kf(std::fopen(keyPath.c_str(), "rb"));
    if (cf && kf) {
      c.cert_.reset(PEM_read_X509(cf.get(), nullptr, nullptr, nullptr));
      c.key_.reset(PEM_read_PrivateKey(kf.get(), nullptr, nullptr, nullptr));
      if (c.cert_ && c.key_ && X509_check_private_key(c.cert_.get(), c.key_.get()) == 1) return c;
    }
    error = "the certificate or key in the state directory cannot be read";
    return std::nullopt;
  }

  c.key_.reset(EVP_EC_gen("P-256"));
  c.cert_.reset(X509_new());
  if (!c.key_ || !c.cert_) {
    error = "cannot make a key";
    return std::nullopt;
  }
  X509* x = c.cert_.get();
  // The version field counts from zero, so 2 means X.509 v3, which extensions require.
  X509_set_version(x, 2);
  unsigned char serial[16];
  RAND_bytes(serial, sizeof serial);
  // With the top bit clear, the serial fits in sixteen bytes as a positive DER integer, with no
  // extra zero byte in front.
  serial[0] &= 0x7f;
  BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
  BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(x));
  BN_free(bn);
  // Starting an hour in the past lets a client whose clock runs slightly behind accept the
  // certificate.
  X509_gmtime_adj(X509_getm_notBefore(x), -3600);
  X509_gmtime_adj(X509_getm_notAfter(x), 10L * 365 * 24 * 3600);
  X509_set_pubkey(x, c.key_.get());
  X509_NAME* name = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("zelvo-sim"), -1, -1, 0);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
  X509_set_issuer_name(x, name);
  // Signing comes last in this chain because the signature covers every field and extension set
  // before it.
  if (!addExtension(x, NID_basic_constraints, "critical,CA:TRUE") ||
      !addExtension(x, NID_key_usage, "critical,digitalSignature,keyCertSign") ||
      !addExtension(x, NID_ext_key_usage, "serverAuth") || !addExtension(x, NID_subject_key_identifier, "hash") ||
      !addExtension(x, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost") ||
      X509_sign(x, c.key_.get(), EVP_sha256()) == 0) {
    error = "cannot sign the certificate";
    return std::nullopt;
  }

  // The key is written first with owner-only permissions; the certificate
  // last, so that a half-written pair is never taken for a complete one.
  {
    // umask applies to the whole process, so it is narrowed only around the fopen that creates the
    // file. The inner scope closes the key file before the certificate is opened for writing.
    const mode_t old = umask(077);
    File kf(std::fopen(keyPath.c_str(), "wb"));
    umask(old);
    if (!kf || PEM_write_PrivateKey(kf.get(), c.key_.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1) {
      error = "cannot write " + keyPath;
      return std::nullopt;
    }
  }
  File cf(std::fopen(c.caPath_.c_str(), "wb"));
  if (!cf || PEM_write_X509(cf.get(), x) != 1) {
    error = "cannot write " + c.caPath_;
    return std::nullopt;
  }
  return c;
}
