// TLS context options and contexts: option defaults, the text checks and imports behind a context, connection options.
#include "kiv-c-io/tls_context.h"

#include "kiv-c-common/error.h"
#include "kiv-c-common/logging.h"
#include "kiv-c-io/io.h"
#include "kiv-c-io/pki_utils.h"

#include <openssl/opensslv.h>
#include <string.h>

namespace
{
// Builds reference-counted TLS contexts from an options struct and lets connection options share
// them. Creation checks the cipher preference, copies the settings, then imports an identity and a
// list of trusted certificates where the options supply them; client and server contexts take the
// same path. The options remain the caller's to clean up, while the context owns what it imported.
// When the last reference goes, one destroy function frees it all, and the same function undoes a
// half-built context.
constexpr size_t kDefaultMaxFragmentSize = 16384;
constexpr uint32_t kDefaultTimeoutMs = 10000;

// Serves as the reference count's callback and as the error path of new_tls_ctx, so it must cope
// with a context whose imports never ran.
void destroy_tls_ctx(void* object)
{
    auto* ctx = static_cast<kiv_openssl_tls_ctx*>(object);
    kiv_release_identity(ctx->certs);
    kiv_release_trusted_certificates(&ctx->ca_cert);
    kiv_string_destroy(ctx->alpn_list);
    kiv_mem_release(ctx->ctx.alloc, ctx);
}

kiv_byte_cursor cursor_of(const kiv_byte_buf& buf)
{
    return kiv_byte_cursor_from_buf(&buf);
}

kiv_tls_ctx* new_tls_ctx(kiv_allocator* alloc, const kiv_tls_ctx_options* options)
{
    // Tested before anything is allocated, so this return has nothing to free.
    if (options->cipher_pref != KIV_IO_TLS_CIPHER_PREF_SYSTEM_DEFAULT)
    {
        kiv_raise_error(KIV_IO_TLS_CIPHER_PREF_UNSUPPORTED);
        KIV_LOGF_ERROR(KIV_LS_IO_TLS, "static: TLS Cipher Preference is not supported: %d.",
                       static_cast<int>(options->cipher_pref));
        return nullptr;
    }
    // The zeroed memory matters: without an import the identity stays null and the certificate
    // list has length 0, which is what destroy_tls_ctx relies on.
    auto* ctx = static_cast<kiv_openssl_tls_ctx*>(kiv_mem_calloc(alloc, 1, sizeof(kiv_openssl_tls_ctx)));
    ctx->ctx.alloc = alloc;
    ctx->minimum_tls_version = options->minimum_tls_version;
    // The context gets a string of its own, because context and options each destroy theirs.
    if (options->alpn_list != nullptr)
        ctx->alpn_list = kiv_string_new_from_string(alloc, options->alpn_list);
    ctx->verify_peer = options->verify_peer;
    // Leads from the public part back to the full context that contains it.
    ctx->ctx.impl = ctx;
    kiv_ref_count_init(&ctx->ctx.ref_count, ctx, destroy_tls_ctx);

    // The PEM pair takes precedence over a PKCS#12 bundle. It needs both halves: with a
    // certificate but no key the bundle is tried, and with no bundle either the context has no
    // identity.
    if (kiv_tls_options_buf_is_set(&options->certificate) && kiv_tls_options_buf_is_set(&options->private_key))
    {
        KIV_LOGF_DEBUG(KIV_LS_IO_TLS, "static: certificate and key have been set, setting them up now.");
        if (!kiv_text_is_utf8(options->certificate.buffer, options->certificate.len))
        {
            KIV_LOGF_ERROR(KIV_LS_IO_TLS, "static: failed to import certificate, must be ASCII/UTF-8 encoded");
            kiv_raise_error(KIV_IO_FILE_VALIDATION_FAILURE);
            goto on_error;
        }
        if (!kiv_text_is_utf8(options->private_key.buffer, options->private_key.len))
        {
            KIV_LOGF_ERROR(KIV_LS_IO_TLS, "static: failed to import private key, must be ASCII/UTF-8 encoded");
            kiv_raise_error(KIV_IO_FILE_VALIDATION_FAILURE);
            goto on_error;
        }
        kiv_byte_cursor certificate = cursor_of(options->certificate);
        kiv_byte_cursor private_key = cursor_of(options->private_key);
        if (kiv_import_public_and_private_keys_to_identity(alloc, &certificate, &private_key, &ctx->certs,
                                                           options->keychain_path) != KIV_OP_SUCCESS)
        {
            KIV_LOGF_ERROR(KIV_LS_IO_TLS, "static: failed to import certificate and private key with error %d.",
                           kiv_last_error());
            goto on_error;
        }
    }
    else if (kiv_tls_options_buf_is_set(&options->pkcs12))
    {
        KIV_LOGF_DEBUG(KIV_LS_IO_TLS, "static: a pkcs$12 certificate and key has been set, setting it up now.");
        kiv_byte_cursor bundle = cursor_of(options->pkcs12);
        kiv_byte_cursor password = cursor_of(options->pkcs12_password);
        // Success does not guarantee an identity: a bundle without a certificate and key leaves
        // ctx->certs null.
        if (kiv_import_pkcs12_to_identity(&bundle, &password, &ctx->certs) != KIV_OP_SUCCESS)
        {
            KIV_LOGF_ERROR(KIV_LS_IO_TLS, "static: failed to import pkcs#12 certificate with error %d.",
                           kiv_last_error());
            goto on_error;
        }
    }

    // Independent of the identity above, so a context may have either, both or neither.
    if (kiv_tls_options_buf_is_set(&options->ca_file))
    {
        KIV_LOGF_DEBUG(KIV_LS_IO_TLS, "static: loading custom CA file.");
        kiv_byte_cursor ca = cursor_of(options->ca_file);
        if (kiv_import_trusted_certificates(alloc, &ca, &ctx->ca_cert) != KIV_OP_SUCCESS)
        {
            KIV_LOGF_ERROR(KIV_LS_IO_TLS, "static: failed to import custom CA with error %d", kiv_last_error());
            goto on_error;
        }
    }
    return &ctx->ctx;

on_error:
    // Saved first, because the clean-up in between could replace the last error, and the caller
    // should see why the import failed.
    int error = kiv_last_error();
    // Called directly and not through a release, as no one else has seen this context yet.
    destroy_tls_ctx(ctx);
    kiv_raise_error(error);
    return nullptr;
}
} // namespace

bool kiv_tls_options_buf_is_set(const kiv_byte_buf* buf)
{
    // The allocator is the mark, not the length: an allocated buffer with no bytes counts as set,
    // a zeroed one does not.
    return buf->allocator != nullptr;
}

void kiv_tls_ctx_options_init_default_client(kiv_tls_ctx_options* options, kiv_allocator* allocator)
{
    // Zeroing makes the buffers count as not set and the strings null; only fields with another
    // default follow.
    memset(static_cast<void*>(options), 0, sizeof(*options));
    options->allocator = allocator;
    options->minimum_tls_version = KIV_IO_TLS_VER_SYS_DEFAULTS;
    options->cipher_pref = KIV_IO_TLS_CIPHER_PREF_SYSTEM_DEFAULT;
    options->verify_peer = true;
    options->max_fragment_size = kDefaultMaxFragmentSize;
}

void kiv_tls_ctx_options_clean_up(kiv_tls_ctx_options* options)
{
    kiv_byte_buf_clean_up(&options->ca_file);
    kiv_string_destroy(options->ca_path);
    kiv_byte_buf_clean_up(&options->certificate);
    // The key, the bundle and its password are wiped before they are freed; the certificate and CA
    // text are public and are just freed.
    kiv_byte_buf_clean_up_secure(&options->private_key);
    kiv_byte_buf_clean_up_secure(&options->pkcs12);
    kiv_byte_buf_clean_up_secure(&options->pkcs12_password);
    kiv_string_destroy(options->keychain_path);
    kiv_string_destroy(options->alpn_list);
    // Leaves no dangling pointers, and the buffers count as not set again.
    memset(static_cast<void*>(options), 0, sizeof(*options));
}

kiv_tls_ctx* kiv_tls_client_ctx_new(kiv_allocator* alloc, const kiv_tls_ctx_options* options)
{
    return new_tls_ctx(alloc, options);
}

kiv_tls_ctx* kiv_tls_server_ctx_new(kiv_allocator* alloc, const kiv_tls_ctx_options* options)
{
    // Nothing is adapted for a server: verify_peer, for one, is taken from the options as given.
    return new_tls_ctx(alloc, options);
}

kiv_tls_ctx* kiv_tls_ctx_acquire(kiv_tls_ctx* ctx)
{
    if (ctx != nullptr)
        kiv_ref_count_acquire(&ctx->ref_count);
    return ctx;
}

void kiv_tls_ctx_release(kiv_tls_ctx* ctx)
{
    if (ctx != nullptr)
        kiv_ref_count_release(&ctx->ref_count);
}

void kiv_tls_connection_options_init_from_ctx(kiv_tls_connection_options* conn_options, kiv_tls_ctx* ctx)
{
    // Overwrites without releasing, so a struct already in use must be cleaned up first or its
    // context reference is lost.
    memset(static_cast<void*>(conn_options), 0, sizeof(*conn_options));
    // Holds its own reference, so the caller may release the context while these options live on.
    conn_options->ctx = kiv_tls_ctx_acquire(ctx);
    conn_options->timeout_ms = kDefaultTimeoutMs;
}

void kiv_tls_connection_options_clean_up(kiv_tls_connection_options* connection_options)
{
    // May drop the last reference and so destroy the context.
    kiv_tls_ctx_release(connection_options->ctx);
    kiv_string_destroy(connection_options->alpn_list);
    kiv_string_destroy(connection_options->server_name);
    memset(static_cast<void*>(connection_options), 0, sizeof(*connection_options));
}

void kiv_tls_init_static_state(kiv_allocator* alloc)
{
    (void)alloc;
    KIV_LOGF_INFO(KIV_LS_IO_TLS,
                  "static: TLS contexts hold OpenSSL objects (%s); connections are made by the HTTP "
                  "client.",
                  OPENSSL_VERSION_TEXT);
    KIV_LOGF_INFO(KIV_LS_IO_TLS, "static: ALPN support detected.");
}

bool kiv_text_is_utf8(const uint8_t* bytes, size_t size)
{
    if (size == 0)
        return true;
    // A UTF-8 byte order mark settles the answer; the bytes after it are not examined.
    if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        return true;
    // UTF-32 marks, little-endian FF FE 00 00 and big-endian 00 00 FE FF; the two-byte UTF-16
    // marks follow.
    if (size >= 4 && ((bytes[0] == 0xFF && bytes[1] == 0xFE && bytes[2] == 0 && bytes[3] == 0) ||
                      (bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0xFE && bytes[3] == 0xFF)))
        return false;
    if (size >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF)))
        return false;
    // Without a mark only bytes below 0x80 pass: 0x41 is accepted, while the pair 0xC3 0xA9 makes
    // the result false. PEM text is plain ASCII and gets through.
    for (size_t i = 0; i < size; ++i)
    {
        if (bytes[i] >= 0x80)
            return false;
    }
    return true;
}
