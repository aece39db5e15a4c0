// TLS context options, TLS contexts over OpenSSL objects and per-connection TLS options. A context holds the checked
// options, the identity and the trusted certificates; connections themselves are made elsewhere.
#pragma once

#include "kiv-c-common/array_list.h"
#include "kiv-c-common/byte_buf.h"
#include "kiv-c-common/ref_count.h"
#include "kiv-c-common/runtime_string.h"

#include <stdint.h>

struct kiv_pki_identity;

enum kiv_tls_versions : int32_t
{
    KIV_IO_SSLv3 = 0,
    KIV_IO_TLSv1 = 1,
    KIV_IO_TLSv1_1 = 2,
    KIV_IO_TLSv1_2 = 3,
    KIV_IO_TLSv1_3 = 4,
    KIV_IO_TLS_VER_SYS_DEFAULTS = 128,
};

enum kiv_tls_cipher_pref : int32_t
{
    KIV_IO_TLS_CIPHER_PREF_SYSTEM_DEFAULT = 0, // the only preference supported
};

struct kiv_tls_ctx_options
{
    kiv_allocator* allocator;
    kiv_tls_versions minimum_tls_version;
    kiv_tls_cipher_pref cipher_pref;
    kiv_byte_buf ca_file;     // PEM text of trusted certificates
    kiv_string* ca_path;      // null: none
    kiv_string* alpn_list;    // protocol names; null: none
    kiv_byte_buf certificate; // PEM text of the certificate chain
    kiv_byte_buf private_key; // PEM text of the private key
    kiv_byte_buf pkcs12;
    kiv_byte_buf pkcs12_password;
    kiv_string* keychain_path; // accepted and not used
    size_t max_fragment_size;
    bool verify_peer;
};

struct kiv_tls_ctx
{
    kiv_allocator* alloc;
    void* impl; // the kiv_openssl_tls_ctx holding this record
    kiv_ref_count ref_count;
};

// The context as built here.
struct kiv_openssl_tls_ctx
{
    kiv_tls_ctx ctx;
    kiv_pki_identity* certs; // null without a certificate and key or PKCS#12 bundle
    kiv_array_list ca_cert;  // x509_st* items; empty without a CA file
    kiv_tls_versions minimum_tls_version;
    kiv_string* alpn_list;
    bool verify_peer;
};

struct kiv_tls_connection_options
{
    kiv_string* alpn_list;
    kiv_string* server_name;
    void (*on_negotiation_result)(void* user_data);
    void (*on_data_read)(void* user_data);
    void (*on_error)(void* user_data);
    void* user_data;
    kiv_tls_ctx* ctx; // one reference held
    bool advertise_alpn_message;
    uint32_t timeout_ms;
};

// A byte-buffer option counts as set when it has an allocator.
bool kiv_tls_options_buf_is_set(const kiv_byte_buf* buf);
// Zeroes the options, then: the allocator, the system's minimum version, the system's ciphers, peer verification on,
// fragments of at most 16384 bytes.
void kiv_tls_ctx_options_init_default_client(kiv_tls_ctx_options* options, kiv_allocator* allocator);
// Frees every option (the key, the bundle and its password wiped first) and zeroes the options.
void kiv_tls_ctx_options_clean_up(kiv_tls_ctx_options* options);

// A context with one reference, or null with the runtime error set: KIV_IO_TLS_CIPHER_PREF_UNSUPPORTED for a cipher
// preference other than the system's, KIV_IO_FILE_VALIDATION_FAILURE for a certificate or key that is neither ASCII
// nor marked as UTF-8, or the import's own error.
kiv_tls_ctx* kiv_tls_client_ctx_new(kiv_allocator* alloc, const kiv_tls_ctx_options* options);
kiv_tls_ctx* kiv_tls_server_ctx_new(kiv_allocator* alloc, const kiv_tls_ctx_options* options);
// Null passes through.
kiv_tls_ctx* kiv_tls_ctx_acquire(kiv_tls_ctx* ctx);
// Null is ignored.
void kiv_tls_ctx_release(kiv_tls_ctx* ctx);

// Zeroes the options, holds a reference on the context (when not null) and sets a time-out of 10000 ms.
void kiv_tls_connection_options_init_from_ctx(kiv_tls_connection_options* conn_options, kiv_tls_ctx* ctx);
void kiv_tls_connection_options_clean_up(kiv_tls_connection_options* connection_options);

// Logs which TLS implementation the runtime uses; called by the I/O library's start.
void kiv_tls_init_static_state(kiv_allocator* alloc);

// Empty text, text marked by a UTF-8 byte-order mark and plain ASCII pass; a UTF-16 or UTF-32 byte-order mark, or any
// other byte of 0x80 or more, fails.
bool kiv_text_is_utf8(const uint8_t* bytes, size_t size);
