// A small certificate authority for tests of signed files: a self-signed root,
// certificates it issues (for code signing or not), and detached CMS signatures
// of a file by one or more signers. Keys are P-256 keys made afresh, so nothing
// secret or expiring lies in the repository. Needs OpenSSL::Crypto.
//
//   TTestCertificateAuthority authority;
//   ScopedEnv trust("SSL_CERT_FILE", authority.WriteRootCertificate(dir.Path("root.pem")));
//   auto signer = authority.Issue("Corvane");
//   SignDetached(file, {&signer}, file + ".p7s");
#pragma once

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace qvx::test {

struct TEvpKeyFree {
  void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
struct TX509Free {
  void operator()(X509* p) const { X509_free(p); }
};
using TEvpKey = std::unique_ptr<EVP_PKEY, TEvpKeyFree>;
using TX509 = std::unique_ptr<X509, TX509Free>;

struct TTestSigner {
  TEvpKey Key;
  TX509 Certificate;
};

namespace code_signing_detail {

inline void Check(bool AOk, const char* AWhat) {
  if (!AOk) throw std::runtime_error(std::string("test signing: ") + AWhat);
}

inline void AddExtension(X509* ACertificate, X509* AIssuer, int ANid, const char* AValue) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, AIssuer, ACertificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, ANid, AValue);
  Check(extension != nullptr, "extension");
  X509_add_ext(ACertificate, extension, -1);
  X509_EXTENSION_free(extension);
}

inline TX509 MakeCertificate(const std::string& ACommonName, EVP_PKEY* AKey, X509* AIssuer, EVP_PKEY* AIssuerKey,
                             long ASerial, bool AIsAuthority, bool ACodeSigning) {
  TX509 certificate(X509_new());
  Check(certificate != nullptr, "certificate");
  X509* c = certificate.get();
  X509_set_version(c, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(c), ASerial);
  X509_gmtime_adj(X509_getm_notBefore(c), -3600);
  X509_gmtime_adj(X509_getm_notAfter(c), 3600L * 24 * 365);
  X509_NAME* name = X509_get_subject_name(c);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(ACommonName.c_str()), -1,
                             -1, 0);
  X509_set_issuer_name(c, AIssuer ? X509_get_subject_name(AIssuer) : name);
  X509_set_pubkey(c, AKey);
  X509* issuer = AIssuer ? AIssuer : c;
  if (AIsAuthority) {
    AddExtension(c, issuer, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(c, issuer, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    AddExtension(c, issuer, NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(c, issuer, NID_key_usage, "critical,digitalSignature");
    AddExtension(c, issuer, NID_ext_key_usage, ACodeSigning ? "codeSigning" : "serverAuth");
  }
  Check(X509_sign(c, AIssuerKey, EVP_sha256()) > 0, "sign certificate");
  return certificate;
}

}  // namespace code_signing_detail

class TTestCertificateAuthority {
public:
  explicit TTestCertificateAuthority(const std::string& ACommonName = "Test Root Authority")
      : FKey(EVP_EC_gen("P-256")) {
    code_signing_detail::Check(FKey != nullptr, "key");
    FCertificate = code_signing_detail::MakeCertificate(ACommonName, FKey.get(), nullptr, FKey.get(), 1, true, false);
  }

  // Writes the root certificate as PEM; the path.
  std::string WriteRootCertificate(const std::string& APath) const {
    BIO* file = BIO_new_file(APath.c_str(), "w");
    code_signing_detail::Check(file != nullptr, "root file");
    PEM_write_bio_X509(file, FCertificate.get());
    BIO_free(file);
    return APath;
  }

  // A certificate for ACommonName issued by this authority, allowed to sign
  // code (or, with ACodeSigning false, only to serve TLS).
  TTestSigner Issue(const std::string& ACommonName, bool ACodeSigning = true) {
    TTestSigner signer;
    signer.Key.reset(EVP_EC_gen("P-256"));
    code_signing_detail::Check(signer.Key != nullptr, "key");
    signer.Certificate = code_signing_detail::MakeCertificate(ACommonName, signer.Key.get(), FCertificate.get(),
                                                              FKey.get(), ++FSerial, false, ACodeSigning);
    return signer;
  }

private:
  TEvpKey FKey;
  TX509 FCertificate;
  long FSerial = 1;
};

// Writes a detached DER signature of AFile by every signer to ASignatureFile.
inline void SignDetached(const std::string& AFile, const std::vector<const TTestSigner*>& ASigners,
                         const std::string& ASignatureFile) {
  using code_signing_detail::Check;
  BIO* content = BIO_new_file(AFile.c_str(), "rb");
  Check(content != nullptr, "content");
  CMS_ContentInfo* cms = CMS_sign(nullptr, nullptr, nullptr, nullptr, CMS_DETACHED | CMS_BINARY | CMS_PARTIAL);
  Check(cms != nullptr, "cms");
  for (const TTestSigner* signer : ASigners)
    Check(CMS_add1_signer(cms, signer->Certificate.get(), signer->Key.get(), EVP_sha256(), CMS_BINARY) != nullptr,
          "signer");
  Check(CMS_final(cms, content, nullptr, CMS_DETACHED | CMS_BINARY) == 1, "final");
  BIO* out = BIO_new_file(ASignatureFile.c_str(), "wb");
  Check(out != nullptr, "signature file");
  i2d_CMS_bio(out, cms);
  BIO_free(out);
  CMS_ContentInfo_free(cms);
  BIO_free(content);
}

}  // namespace qvx::test
