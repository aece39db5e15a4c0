// Certificates and private keys from PEM text or a PKCS#12 bundle, held in memory as OpenSSL objects: identities
// (a certificate, its chain and its key) and lists of trusted certificates. Every import runs under one process-wide
// mutex.
#pragma once

#include "kiv-c-common/array_list.h"
#include "kiv-c-common/byte_buf.h"
#include "kiv-c-common/runtime_string.h"

struct x509_st;
struct evp_pkey_st;

// A certificate with the certificates that followed it in its chain, and the matching private key.
struct kiv_pki_identity;

// The identity's certificate and key; owned by the identity.
x509_st* kiv_pki_identity_certificate(const kiv_pki_identity* identity);
evp_pkey_st* kiv_pki_identity_private_key(const kiv_pki_identity* identity);
// The number of chain certificates after the identity's own.
size_t kiv_pki_identity_chain_length(const kiv_pki_identity* identity);

// An identity from a certificate chain and a private key (PKCS#1, SEC 1 or PKCS#8 PEM). A key-store path is logged
// and not used: nothing is stored outside the process. An unreadable certificate or key raises
// KIV_IO_FILE_VALIDATION_FAILURE; a key that does not belong to the certificate KIV_ERROR_SYS_CALL_FAILURE.
int kiv_import_public_and_private_keys_to_identity(kiv_allocator* alloc, const kiv_byte_cursor* public_cert_chain,
                                                   const kiv_byte_cursor* private_key, kiv_pki_identity** identity,
                                                   const kiv_string* keychain_path);
// The first PEM block of the text whose bytes are a private key; KIV_OP_ERR when none is.
int kiv_import_ecc_key_into_keychain(kiv_allocator* alloc, const kiv_byte_cursor* private_key,
                                     evp_pkey_st** imported_key);
// The identity of a PKCS#12 bundle (an empty password is the empty text); *identity stays null when the bundle
// holds no certificate with a key. An unreadable bundle or a wrong password raises KIV_ERROR_SYS_CALL_FAILURE.
int kiv_import_pkcs12_to_identity(const kiv_byte_cursor* pkcs12_cursor, const kiv_byte_cursor* password,
                                  kiv_pki_identity** identity);
// Initialises certs (x509_st* items) with every certificate block of the text; blocks whose bytes are no certificate
// are skipped. Fails only when the text is not PEM (KIV_ERROR_PEM_MALFORMED).
int kiv_import_trusted_certificates(kiv_allocator* alloc, const kiv_byte_cursor* certificates_blob,
                                    kiv_array_list* certs);
// Frees each certificate and the list.
void kiv_release_trusted_certificates(kiv_array_list* certs);
// Null is ignored.
void kiv_release_identity(kiv_pki_identity* identity);
