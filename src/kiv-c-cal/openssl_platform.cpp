// The crypto library's platform layer over OpenSSL 3: EVP digests, HMAC through EVP_MAC, AES-256 ciphers including
// key wrap, and EC keys built from their private scalar. Each EVP_MD, EVP_MAC and EVP_CIPHER is fetched once per
// process and kept until exit; OPENSSL_cleanup is never called, since other libraries in the process share libcrypto.
#include "kiv-c-cal/openssl_platform.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/obj_mac.h>
#include <openssl/param_build.h>

#include <climits>

namespace kiv_cal_platform
{
namespace
{
// Keeps OpenSSL contexts in the Digest, Cipher and EcKey structs as untyped pointers, which the
// casts here turn back into OpenSSL types. The init and import functions first empty the struct
// and store a context only on full success, so a failed one leaves nothing to clean up. A Digest
// holds either a plain digest or a MAC context, and update and final choose by which is set.
// Ciphers run init, optional associated data, updates and final; the GCM tag is set before final
// when decrypting and read after it when encrypting.
EVP_MD_CTX* md_of(Digest* digest)
{
    return static_cast<EVP_MD_CTX*>(digest->md);
}

EVP_MAC_CTX* mac_of(Digest* digest)
{
    return static_cast<EVP_MAC_CTX*>(digest->mac);
}

EVP_CIPHER_CTX* ctx_of(Cipher* cipher)
{
    return static_cast<EVP_CIPHER_CTX*>(cipher->ctx);
}

const EVP_MD* fetched_digest(DigestKind kind)
{
    // The first call fetches all three, whichever kind is asked for, and C++ runs that
    // initialisation once even with several threads. A failed fetch stays null for the life of the
    // process.
    static EVP_MD* const md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
    static EVP_MD* const sha1 = EVP_MD_fetch(nullptr, "SHA1", nullptr);
    static EVP_MD* const sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    switch (kind)
    {
    case DigestKind::Md5:
        return md5;
    case DigestKind::Sha1:
        return sha1;
    case DigestKind::Sha256:
        return sha256;
    }
    return nullptr;
}

// An HMAC context already bound to SHA-256, duplicated for each new HMAC so that the digest is not fetched again.
const EVP_MAC_CTX* hmac_sha256_template()
{
    // Runs once, and a null result is kept as well. The prototype never receives a key;
    // hmac_sha256_init keys its own copy.
    static EVP_MAC_CTX* const prototype = []() -> EVP_MAC_CTX*
    {
        EVP_MAC* mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
        if (mac == nullptr)
            return nullptr;
        EVP_MAC_CTX* ctx = EVP_MAC_CTX_new(mac);
        EVP_MAC_free(mac); // the context keeps its own reference
        char digest_name[] = "SHA256";
        OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest_name, 0),
                               OSSL_PARAM_construct_end()};
        if (ctx != nullptr && EVP_MAC_CTX_set_params(ctx, params) != 1)
        {
            EVP_MAC_CTX_free(ctx);
            return nullptr;
        }
        return ctx;
    }();
    return prototype;
}

const EVP_CIPHER* fetched_cipher(CipherMode mode)
{
    static EVP_CIPHER* const cbc = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
    static EVP_CIPHER* const ctr = EVP_CIPHER_fetch(nullptr, "AES-256-CTR", nullptr);
    static EVP_CIPHER* const gcm = EVP_CIPHER_fetch(nullptr, "AES-256-GCM", nullptr);
    switch (mode)
    {
    case CipherMode::Cbc:
        return cbc;
    case CipherMode::Ctr:
        return ctr;
    case CipherMode::Gcm:
        return gcm;
    }
    return nullptr;
}

const EVP_CIPHER* fetched_key_wrap()
{
    static EVP_CIPHER* const wrap = EVP_CIPHER_fetch(nullptr, "id-aes256-wrap", nullptr);
    return wrap;
}

// Both arrays are indexed by the curve number, so their order must follow kiv_ecc_curve_name: 0 is
// P-256, 1 is P-384.
constexpr int kCurveNids[] = {NID_X9_62_prime256v1, NID_secp384r1};
constexpr const char* kCurveNames[] = {SN_X9_62_prime256v1, SN_secp384r1};
} // namespace

bool digest_init(Digest* digest, DigestKind kind)
{
    *digest = Digest{};
    const EVP_MD* md = fetched_digest(kind);
    if (md == nullptr)
        return false;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    if (ctx == nullptr || EVP_DigestInit_ex2(ctx, md, nullptr) != 1)
    {
        EVP_MD_CTX_free(ctx);
        return false;
    }
    digest->md = ctx;
    return true;
}

bool hmac_sha256_init(Digest* digest, const uint8_t* key, size_t key_length)
{
    *digest = Digest{};
    const EVP_MAC_CTX* prototype = hmac_sha256_template();
    if (prototype == nullptr)
        return false;
    EVP_MAC_CTX* ctx = EVP_MAC_CTX_dup(prototype);
    // A null key would mean "keep the previous key"; an empty key needs a pointer all the same.
    static const uint8_t kNoKey = 0;
    if (ctx == nullptr || EVP_MAC_init(ctx, key_length > 0 ? key : &kNoKey, key_length, nullptr) != 1)
    {
        EVP_MAC_CTX_free(ctx);
        return false;
    }
    digest->mac = ctx;
    return true;
}

bool digest_update(Digest* digest, const uint8_t* data, size_t length)
{
    // Returning early keeps the possibly null pointer of an empty input away from OpenSSL.
    if (length == 0)
        return true;
    if (digest->mac != nullptr)
        return EVP_MAC_update(mac_of(digest), data, length) == 1;
    return EVP_DigestUpdate(md_of(digest), data, length) == 1;
}

bool digest_final(Digest* digest, uint8_t* out)
{
    if (digest->mac != nullptr)
    {
        size_t written = 0;
        return EVP_MAC_final(mac_of(digest), out, &written, EVP_MAX_MD_SIZE) == 1;
    }
    unsigned int written = 0;
    return EVP_DigestFinal_ex(md_of(digest), out, &written) == 1;
}

void digest_clean_up(Digest* digest)
{
    EVP_MD_CTX_free(md_of(digest));
    EVP_MAC_CTX_free(mac_of(digest));
    *digest = Digest{};
}

bool cipher_init(Cipher* cipher, CipherMode mode, bool encrypt, const uint8_t* key, const uint8_t* iv, size_t iv_length)
{
    *cipher = Cipher{};
    const EVP_CIPHER* type = fetched_cipher(mode);
    // The IV must be exactly 16 bytes for CBC and CTR and 12 for GCM. The key's length is not
    // passed, so key must point to 32 bytes.
    if (type == nullptr || iv_length != static_cast<size_t>(EVP_CIPHER_get_iv_length(type)))
        return false;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (ctx == nullptr || EVP_CipherInit_ex2(ctx, type, key, iv, encrypt ? 1 : 0, nullptr) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx, mode == CipherMode::Cbc ? 1 : 0) != 1)
    {
        EVP_CIPHER_CTX_free(ctx);
        return false;
    }
    cipher->ctx = ctx;
    return true;
}

bool cipher_add_aad(Cipher* cipher, const uint8_t* aad, size_t length)
{
    int written = 0;
    // A null output pointer tells OpenSSL that the bytes are associated data, which has to come
    // before any text.
    return length <= INT_MAX && EVP_CipherUpdate(ctx_of(cipher), nullptr, &written, aad, static_cast<int>(length)) == 1;
}

bool cipher_update(Cipher* cipher, const uint8_t* in, size_t length, uint8_t* out, size_t* written)
{
    *written = 0;
    if (length == 0)
        return true;
    int produced = 0;
    // OpenSSL counts in int, hence the limit. In CBC the count written can differ from length:
    // encrypting 20 bytes gives 16 now, and cipher_final turns the other 4 plus 12 of padding into
    // 16 more.
    if (length > INT_MAX || EVP_CipherUpdate(ctx_of(cipher), out, &produced, in, static_cast<int>(length)) != 1)
        return false;
    *written = static_cast<size_t>(produced);
    return true;
}

bool cipher_final(Cipher* cipher, uint8_t* out, size_t* written)
{
    int produced = 0;
    *written = 0;
    // When decrypting, CBC padding and the GCM tag are checked here, so output of earlier updates
    // must not be relied on until this succeeds.
    if (EVP_CipherFinal_ex(ctx_of(cipher), out, &produced) != 1)
        return false;
    *written = static_cast<size_t>(produced);
    return true;
}

bool cipher_get_tag(Cipher* cipher, uint8_t* tag16)
{
    return EVP_CIPHER_CTX_ctrl(ctx_of(cipher), EVP_CTRL_AEAD_GET_TAG, 16, tag16) == 1;
}

bool cipher_set_tag(Cipher* cipher, const uint8_t* tag16)
{
    return EVP_CIPHER_CTX_ctrl(ctx_of(cipher), EVP_CTRL_AEAD_SET_TAG, 16, const_cast<uint8_t*>(tag16)) == 1;
}

void cipher_clean_up(Cipher* cipher)
{
    EVP_CIPHER_CTX_free(ctx_of(cipher));
    *cipher = Cipher{};
}

bool key_wrap(bool wrap, const uint8_t* key32, const uint8_t* in, size_t length, uint8_t* out, size_t* written)
{
    *written = 0;
    const EVP_CIPHER* type = fetched_key_wrap();
    // Wrapping adds 8 bytes (32 become 40) and unwrapping removes them; the margin of 16 keeps the
    // output count within int.
    if (type == nullptr || length > INT_MAX - 16)
        return false;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (ctx == nullptr)
        return false;
    EVP_CIPHER_CTX_set_flags(ctx, EVP_CIPHER_CTX_FLAG_WRAP_ALLOW);
    int produced = 0;
    int tail = 0;
    // The null IV selects the default initial value, which unwrapping checks. produced must not be
    // negative when added to out. On failure written stays 0, though out may already have changed.
    bool ok = EVP_CipherInit_ex2(ctx, type, key32, nullptr, wrap ? 1 : 0, nullptr) == 1 &&
              EVP_CipherUpdate(ctx, out, &produced, in, static_cast<int>(length)) == 1 && produced >= 0 &&
              EVP_CipherFinal_ex(ctx, out + produced, &tail) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (ok)
        *written = static_cast<size_t>(produced + tail);
    return ok;
}

bool ec_key_from_private(EcKey* key, int curve, const uint8_t* d, size_t d_length, uint8_t* public_xy)
{
    *key = EcKey{};
    if (curve < 0 || curve > 1)
        return false;
    EC_GROUP* group = EC_GROUP_new_by_curve_name(kCurveNids[curve]);
    BN_CTX* bn_ctx = BN_CTX_new();
    BIGNUM* scalar = BN_bin2bn(d, static_cast<int>(d_length), nullptr);
    EC_POINT* point = group != nullptr ? EC_POINT_new(group) : nullptr;
    OSSL_PARAM_BLD* builder = OSSL_PARAM_BLD_new();
    OSSL_PARAM* params = nullptr;
    EVP_PKEY_CTX* pkey_ctx = nullptr;
    EVP_PKEY* pkey = nullptr;
    uint8_t encoded[1 + 2 * 48];
    size_t encoded_length = 0;

    // The null checks come first because later terms use those objects. The scalar must lie
    // between 1 and order - 1; multiplying the curve's generator by it gives the public point.
    bool ok = group != nullptr && bn_ctx != nullptr && scalar != nullptr && point != nullptr && builder != nullptr &&
              !BN_is_zero(scalar) && BN_cmp(scalar, EC_GROUP_get0_order(group)) < 0 &&
              EC_POINT_mul(group, point, scalar, nullptr, nullptr, bn_ctx) == 1;
    if (ok)
    {
        encoded_length =
            EC_POINT_point2oct(group, point, POINT_CONVERSION_UNCOMPRESSED, encoded, sizeof(encoded), bn_ctx);
        // 04, X and Y make 65 bytes for P-256 and 97 for P-384. A d_length that does not match the
        // curve stops here, before it can steer the copy below.
        ok = encoded_length == 1 + 2 * d_length;
    }
    if (ok)
    {
        ok = OSSL_PARAM_BLD_push_utf8_string(builder, OSSL_PKEY_PARAM_GROUP_NAME, kCurveNames[curve], 0) == 1 &&
             OSSL_PARAM_BLD_push_BN(builder, OSSL_PKEY_PARAM_PRIV_KEY, scalar) == 1 &&
             OSSL_PARAM_BLD_push_octet_string(builder, OSSL_PKEY_PARAM_PUB_KEY, encoded, encoded_length) == 1 &&
             (params = OSSL_PARAM_BLD_to_param(builder)) != nullptr &&
             (pkey_ctx = EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr)) != nullptr &&
             EVP_PKEY_fromdata_init(pkey_ctx) == 1 && EVP_PKEY_fromdata(pkey_ctx, &pkey, EVP_PKEY_KEYPAIR, params) == 1;
    }
    // Skips the leading 04 and writes X and Y back to back, so public_xy needs 2 * d_length bytes:
    // ecc.cpp passes its X view, with Y right behind it. On failure nothing is written.
    if (ok)
        for (size_t i = 0; i < 2 * d_length; ++i)
            public_xy[i] = encoded[1 + i];

    // Success and failure share these releases, and BN_clear_free also wipes the scalar. pkey is
    // handled apart because on success it passes to key.
    EVP_PKEY_CTX_free(pkey_ctx);
    OSSL_PARAM_free(params);
    OSSL_PARAM_BLD_free(builder);
    EC_POINT_free(point);
    BN_clear_free(scalar);
    BN_CTX_free(bn_ctx);
    EC_GROUP_free(group);
    if (!ok)
    {
        EVP_PKEY_free(pkey);
        return false;
    }
    key->pkey = pkey;
    return true;
}

bool ec_sign_digest(EcKey* key, const uint8_t* digest, size_t digest_length, uint8_t* sig, size_t max_length,
                    size_t* sig_length)
{
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_pkey(nullptr, static_cast<EVP_PKEY*>(key->pkey), nullptr);
    // Goes in as the room in sig and comes back as the actual DER size, which varies between
    // signatures. The digest is signed as it stands, without hashing.
    size_t length = max_length;
    bool ok =
        ctx != nullptr && EVP_PKEY_sign_init(ctx) == 1 && EVP_PKEY_sign(ctx, sig, &length, digest, digest_length) == 1;
    EVP_PKEY_CTX_free(ctx);
    *sig_length = ok ? length : 0;
    return ok;
}

void ec_key_clean_up(EcKey* key)
{
    EVP_PKEY_free(static_cast<EVP_PKEY*>(key->pkey));
    *key = EcKey{};
}
} // namespace kiv_cal_platform
