// Certificate, key and PKCS#12 imports over OpenSSL, serialised by one process-wide mutex.
#include "kiv-c-io/pki_utils.h"

#include "kiv-c-common/error.h"
#include "kiv-c-common/logging.h"
#include "kiv-c-common/mutex.h"
#include "kiv-c-io/io.h"
#include "kiv-c-io/pem.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <string>

// Reads certificates and private keys into OpenSSL objects and hands them out as an identity or as
// a list of trusted certificates, both owned by the caller until the matching release call. For a
// PEM key, OpenSSL's own reader is tried first, and the runtime's PEM parser with a DER import is
// the fallback. The imports work on OpenSSL's per-thread error queue and empty it before they
// return, since failures are reported through the runtime's own last error and log.
struct kiv_pki_identity
{
    X509* certificate;
    STACK_OF(X509) * chain; // may be null
    EVP_PKEY* private_key;
};

namespace
{
// Taken by the identity and trusted-certificate imports. kiv_import_ecc_key_into_keychain does not
// take it, because the PEM identity import calls it with the mutex already held.
kiv_mutex s_sec_mutex = KIV_MUTEX_INIT;

BIO* memory_bio(const kiv_byte_cursor* cursor)
{
    // The BIO reads the caller's bytes in place without copying them, so they must stay valid
    // until it is freed.
    return BIO_new_mem_buf(cursor->ptr, static_cast<int>(cursor->len));
}

// Takes over the caller's references without raising their counts; the caller must not free the
// three objects afterwards.
kiv_pki_identity* new_identity(X509* certificate, STACK_OF(X509) * chain, EVP_PKEY* key)
{
    auto* identity = new kiv_pki_identity{certificate, chain, key};
    return identity;
}

// The certificate chain of PEM text: the first certificate and the ones after it. False when there is none.
bool read_certificate_chain(const kiv_byte_cursor* text, X509** certificate, STACK_OF(X509) * *chain)
{
    // The PEM reader skips blocks of other types, so a key stored in the same text does not get in
    // the way.
    BIO* bio = memory_bio(text);
    *certificate = bio != nullptr ? PEM_read_bio_X509(bio, nullptr, nullptr, nullptr) : nullptr;
    *chain = nullptr;
    if (*certificate != nullptr)
    {
        // Runs until the reader returns null, at the end of the text or at a certificate it cannot
        // read. The stack is created for the first follower only: one certificate leaves the chain
        // null, three give a chain of two.
        while (X509* next = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr))
        {
            if (*chain == nullptr)
                *chain = sk_X509_new_null();
            sk_X509_push(*chain, next);
        }
    }
    BIO_free(bio);
    // Even a successful read ends with a "no start line" error in the queue, which a later OpenSSL
    // call on this thread could mistake for its own.
    ERR_clear_error();
    return *certificate != nullptr;
}

EVP_PKEY* read_private_key(const kiv_byte_cursor* text)
{
    // With a null callback, the reader's last argument is used as the passphrase. Were it null
    // too, OpenSSL's default callback could prompt on the terminal and block.
    BIO* bio = memory_bio(text);
    // An empty passphrase: an encrypted key is not readable here.
    EVP_PKEY* key = bio != nullptr ? PEM_read_bio_PrivateKey(bio, nullptr, nullptr, const_cast<char*>("")) : nullptr;
    BIO_free(bio);
    ERR_clear_error();
    return key;
}
} // namespace

x509_st* kiv_pki_identity_certificate(const kiv_pki_identity* identity)
{
    return identity->certificate;
}

evp_pkey_st* kiv_pki_identity_private_key(const kiv_pki_identity* identity)
{
    return identity->private_key;
}

size_t kiv_pki_identity_chain_length(const kiv_pki_identity* identity)
{
    // sk_X509_num returns -1 for a null stack, which would turn into a huge size_t.
    return identity->chain != nullptr ? static_cast<size_t>(sk_X509_num(identity->chain)) : 0;
}

int kiv_import_public_and_private_keys_to_identity(kiv_allocator* alloc, const kiv_byte_cursor* public_cert_chain,
                                                   const kiv_byte_cursor* private_key, kiv_pki_identity** identity,
                                                   const kiv_string* keychain_path)
{
    if (keychain_path != nullptr)
        KIV_LOGF_INFO(KIV_LS_IO_PKI,
                      "static: key-store path \"%s\" is not used: certificates and keys are kept in "
                      "memory",
                      kiv_string_c_str(keychain_path));
    // Nothing is stored outside this process, so an import never meets an item imported earlier: the duplicate-item
    // path of a persistent key store has no counterpart here.
    kiv_mutex_lock(&s_sec_mutex);
    X509* certificate = nullptr;
    STACK_OF(X509)* chain = nullptr;
    EVP_PKEY* key = nullptr;
    int error = 0;
    if (!read_certificate_chain(public_cert_chain, &certificate, &chain))
    {
        KIV_LOGF_ERROR(KIV_LS_IO_PKI, "static: error importing certificate");
        error = KIV_IO_FILE_VALIDATION_FAILURE;
    }
    else if ((key = read_private_key(private_key)) == nullptr)
    {
        KIV_LOGF_TRACE(KIV_LS_IO_PKI, "static: error reading private key format, try ECC key format.");
        // On success the key is filled in and error stays 0, so both ways of reading the key meet
        // at the match check below.
        if (kiv_import_ecc_key_into_keychain(alloc, private_key, &key) != KIV_OP_SUCCESS)
            error = KIV_IO_FILE_VALIDATION_FAILURE;
    }
    // Reached with error 0 only when both certificate and key were read, so neither is null here.
    if (error == 0 && X509_check_private_key(certificate, key) != 1)
    {
        KIV_LOGF_ERROR(KIV_LS_IO_PKI, "static: error creating identity: the private key does not match the "
                                      "certificate");
        error = KIV_ERROR_SYS_CALL_FAILURE;
    }
    ERR_clear_error();
    if (error != 0)
    {
        // One path serves each stage of failure: pointers not yet filled are null, and these
        // OpenSSL functions ignore null.
        X509_free(certificate);
        sk_X509_pop_free(chain, X509_free);
        EVP_PKEY_free(key);
        kiv_mutex_unlock(&s_sec_mutex);
        return kiv_raise_error(error);
    }
    *identity = new_identity(certificate, chain, key);
    kiv_mutex_unlock(&s_sec_mutex);
    return KIV_OP_SUCCESS;
}

int kiv_import_ecc_key_into_keychain(kiv_allocator* alloc, const kiv_byte_cursor* private_key,
                                     evp_pkey_st** imported_key)
{
    kiv_array_list objects;
    if (kiv_pem_objects_init_from_file_contents(&objects, alloc, *private_key) != KIV_OP_SUCCESS)
    {
        KIV_LOGF_ERROR(KIV_LS_IO_PKI, "static: Failed to decode PEM private key to DER format.");
        return KIV_OP_ERR;
    }
    int result = KIV_OP_ERR;
    // Stops at the first block that imports. In text with an EC PARAMETERS block before the EC
    // PRIVATE KEY block, index 0 fails and is logged, and index 1 gives the key.
    for (size_t i = 0; i < kiv_array_list_length(&objects) && result != KIV_OP_SUCCESS; ++i)
    {
        kiv_pem_object* object = nullptr;
        kiv_array_list_get_at_ptr(&objects, reinterpret_cast<void**>(&object), i);
        // d2i functions move the pointer they are given past the bytes they read, so they get a
        // copy; the object's own pointer is still needed for the clean-up.
        const unsigned char* bytes = object->data.buffer;
        // Works out the kind of key from the DER structure; the block's label is not consulted.
        EVP_PKEY* key = d2i_AutoPrivateKey(nullptr, &bytes, static_cast<long>(object->data.len));
        if (key == nullptr)
        {
            KIV_LOGF_ERROR(KIV_LS_IO_PKI, "static: error importing ECC private key from PEM block %d",
                           static_cast<int>(i));
            continue;
        }
        *imported_key = key;
        result = KIV_OP_SUCCESS;
    }
    ERR_clear_error();
    // The key object holds its own copy of the material, so the DER bytes can be wiped now.
    kiv_pem_objects_clean_up(&objects);
    return result;
}

int kiv_import_pkcs12_to_identity(const kiv_byte_cursor* pkcs12_cursor, const kiv_byte_cursor* password,
                                  kiv_pki_identity** identity)
{
    // PKCS12_parse wants a null-terminated password and the cursor has no terminator. A null byte
    // inside the password would end it early.
    std::string pass(reinterpret_cast<const char*>(password->ptr), password->len);
    kiv_mutex_lock(&s_sec_mutex);
    BIO* bio = memory_bio(pkcs12_cursor);
    PKCS12* bundle = bio != nullptr ? d2i_PKCS12_bio(bio, nullptr) : nullptr;
    X509* certificate = nullptr;
    EVP_PKEY* key = nullptr;
    STACK_OF(X509)* chain = nullptr;
    bool parsed = bundle != nullptr && PKCS12_parse(bundle, pass.c_str(), &key, &certificate, &chain) == 1;
    PKCS12_free(bundle);
    BIO_free(bio);
    ERR_clear_error();
    // Done before the result is looked at, so the password copy is wiped on success and failure
    // alike.
    OPENSSL_cleanse(pass.data(), pass.size());
    if (!parsed)
    {
        kiv_mutex_unlock(&s_sec_mutex);
        KIV_LOGF_ERROR(KIV_LS_IO_PKI, "static: error importing pkcs#12 certificate");
        return kiv_raise_error(KIV_ERROR_SYS_CALL_FAILURE);
    }
    // An empty stack becomes null, the same form the PEM import gives a certificate without
    // followers.
    if (chain != nullptr && sk_X509_num(chain) == 0)
    {
        sk_X509_free(chain);
        chain = nullptr;
    }
    // A bundle can parse and still lack a certificate or a key. What was found is then freed,
    // *identity is left untouched and the call succeeds, so callers must set *identity to null
    // beforehand and test it afterwards.
    if (certificate != nullptr && key != nullptr)
        *identity = new_identity(certificate, chain, key);
    else
    {
        X509_free(certificate);
        EVP_PKEY_free(key);
        sk_X509_pop_free(chain, X509_free);
    }
    kiv_mutex_unlock(&s_sec_mutex);
    return KIV_OP_SUCCESS;
}

int kiv_import_trusted_certificates(kiv_allocator* alloc, const kiv_byte_cursor* certificates_blob,
                                    kiv_array_list* certs)
{
    kiv_array_list objects;
    if (kiv_pem_objects_init_from_file_contents(&objects, alloc, *certificates_blob) != KIV_OP_SUCCESS)
    {
        KIV_LOGF_ERROR(KIV_LS_IO_PKI, "static: decoding CA PEM failed.");
        return KIV_OP_ERR;
    }
    // Initialised only once the text has parsed; on failure above, the caller's list is left as it
    // was.
    kiv_array_list_init_dynamic(certs, alloc, kiv_array_list_length(&objects), sizeof(X509*));
    kiv_mutex_lock(&s_sec_mutex);
    for (size_t i = 0; i < kiv_array_list_length(&objects); ++i)
    {
        kiv_pem_object* object = nullptr;
        kiv_array_list_get_at_ptr(&objects, reinterpret_cast<void**>(&object), i);
        const unsigned char* bytes = object->data.buffer;
        // A null result skips the block, so text holding only a private key succeeds with an empty
        // list.
        X509* certificate = d2i_X509(nullptr, &bytes, static_cast<long>(object->data.len));
        if (certificate != nullptr)
            kiv_array_list_push_back(certs, &certificate);
    }
    ERR_clear_error();
    kiv_mutex_unlock(&s_sec_mutex);
    kiv_pem_objects_clean_up(&objects);
    return KIV_OP_SUCCESS;
}

void kiv_release_trusted_certificates(kiv_array_list* certs)
{
    for (size_t i = 0; i < kiv_array_list_length(certs); ++i)
    {
        // The list stores pointers, and its own clean-up would free just the slots, so each
        // certificate is released first.
        X509* certificate = nullptr;
        kiv_array_list_get_at(certs, &certificate, i);
        X509_free(certificate);
    }
    kiv_array_list_clean_up(certs);
}

void kiv_release_identity(kiv_pki_identity* identity)
{
    if (identity == nullptr)
        return;
    X509_free(identity->certificate);
    sk_X509_pop_free(identity->chain, X509_free);
    EVP_PKEY_free(identity->private_key);
    delete identity;
}
