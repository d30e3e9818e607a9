// Whether a user-defined soil-model library is signed by a publisher: a detached
// CMS (PKCS #7) signature in DER form, "<library>.p7s" beside it, checked with OpenSSL
// against the system's trusted authorities (OpenSSL's default locations, which
// SSL_CERT_FILE and SSL_CERT_DIR override).
#include "materials/classic/UserDLLs.h"

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <string>

namespace qvx {

namespace udsm_signature_detail {

struct TBioFree {
  void operator()(BIO* p) const { BIO_free(p); }
};
struct TCmsFree {
  void operator()(CMS_ContentInfo* p) const { CMS_ContentInfo_free(p); }
};
struct TStoreFree {
  void operator()(X509_STORE* p) const { X509_STORE_free(p); }
};
struct TCertStackFree {
  void operator()(STACK_OF(X509) * p) const { sk_X509_free(p); }
};
using TBio = std::unique_ptr<BIO, TBioFree>;
using TCms = std::unique_ptr<CMS_ContentInfo, TCmsFree>;
using TStore = std::unique_ptr<X509_STORE, TStoreFree>;
using TCertStack = std::unique_ptr<STACK_OF(X509), TCertStackFree>;

// A signature file is small; anything larger is not one.
constexpr long kMaxSignatureBytes = 1 << 20;

// The signature (DER); null when the file holds none.
TCms ReadSignature(const std::string& APath) {
  TBio file(BIO_new_file(APath.c_str(), "rb"));
  if (!file) return nullptr;
  std::string bytes;
  char buffer[4096];
  for (int n; (n = BIO_read(file.get(), buffer, sizeof buffer)) > 0;) {
    bytes.append(buffer, static_cast<std::size_t>(n));
    if (bytes.size() > static_cast<std::size_t>(kMaxSignatureBytes)) return nullptr;
  }
  TBio memory(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())));
  if (!memory) return nullptr;
  return TCms(d2i_CMS_bio(memory.get(), nullptr));
}

// The certificate's common name in UTF-8; empty when it has none.
std::string CommonName(X509* ACertificate) {
  X509_NAME* subject = X509_get_subject_name(ACertificate);
  const int index = X509_NAME_get_index_by_NID(subject, NID_commonName, -1);
  if (index < 0) return {};
  unsigned char* text = nullptr;
  const int length = ASN1_STRING_to_UTF8(&text, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(subject, index)));
  if (length < 0) return {};
  std::string result(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
  OPENSSL_free(text);
  return result;
}

bool AllowsCodeSigning(X509* ACertificate) {
  return (X509_get_extension_flags(ACertificate) & EXFLAG_XKUSAGE) != 0 &&
         (X509_get_extended_key_usage(ACertificate) & XKU_CODE_SIGN) != 0;
}

bool Verify(const std::string& AFileName, const std::string& APublisherName) {
  TCms cms = ReadSignature(AFileName + ".p7s");
  if (!cms || !CMS_is_detached(cms.get())) return false;
  STACK_OF(CMS_SignerInfo)* signerInfos = CMS_get0_SignerInfos(cms.get());
  if (!signerInfos || sk_CMS_SignerInfo_num(signerInfos) != 1) return false;

  TStore store(X509_STORE_new());
  if (!store || X509_STORE_set_default_paths(store.get()) != 1) return false;
  // The chain is checked for any purpose; the signer's own purpose is checked below.
  X509_STORE_set_purpose(store.get(), X509_PURPOSE_ANY);

  TBio content(BIO_new_file(AFileName.c_str(), "rb"));
  if (!content) return false;
  if (CMS_verify(cms.get(), nullptr, store.get(), content.get(), nullptr, CMS_BINARY) != 1) return false;

  TCertStack signers(CMS_get0_signers(cms.get()));
  if (!signers || sk_X509_num(signers.get()) != 1) return false;
  X509* signer = sk_X509_value(signers.get(), 0);
  return AllowsCodeSigning(signer) && CommonName(signer) == APublisherName;
}

}  // namespace udsm_signature_detail

bool IsSignedByPublisher(const std::string& AFileName, const std::string& APublisherName) {
  const bool result = udsm_signature_detail::Verify(AFileName, APublisherName);
  // What failed stays out of the thread's error queue, so that no later OpenSSL
  // caller in the program reads it as its own.
  ERR_clear_error();
  return result;
}

}  // namespace qvx
