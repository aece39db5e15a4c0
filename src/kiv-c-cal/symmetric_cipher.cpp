// The AES-256 ciphers: one zeroed runtime allocation per cipher holding the fields, the encryptor and decryptor of
// the platform and the working buffer of key wrap, behind one operations table per mode.
#include "kiv-c-cal/symmetric_cipher.h"

#include "kiv-c-cal/cal.h"
#include "kiv-c-cal/openssl_platform.h"

#include "kiv-c-common/device_random.h"
#include "kiv-c-common/fatal_assert.h"

#include <stdint.h>

namespace
{
using kiv_cal_platform::Cipher;
using kiv_cal_platform::CipherMode;

constexpr size_t kMaxInput = 2147483647;       // inputs must stay within a signed 32-bit length
// This is a starting size, not a limit: 32 key bytes plus the 8-byte integrity block make 40, and
// collect_key_wrap appends dynamically beyond that.
constexpr size_t kKeyWrapWorkingCapacity = 40; // a 256-bit key and its integrity block

// The public cipher is a member of this object, and its impl pointer leads back to the whole. The
// allocation is zeroed, so a cryptor or buffer that a mode leaves unused counts as none and can
// still go through the common clean-up. Key wrap leaves both cryptors that way.
struct platform_cipher
{
    kiv_symmetric_cipher cipher;
    Cipher encryptor;
    Cipher decryptor;
    kiv_byte_buf working_buffer; // the input that key wrap collects; the other modes only wipe it
};

// Valid once allocate_cipher has set impl; every operation reaches the cryptors and the working
// buffer through here.
platform_cipher* object_of(kiv_symmetric_cipher* cipher)
{
    return static_cast<platform_cipher*>(cipher->impl);
}

// For failures that end the run: the error state makes encrypt, decrypt and finalisation refuse
// until a reset succeeds. Failures that leave the cipher usable call kiv_raise_error directly.
int fail_with_state_error(kiv_symmetric_cipher* cipher, int error)
{
    cipher->state = KIV_SYMMETRIC_CIPHER_ERROR;
    return kiv_raise_error(error);
}

// Fits a pair of which just one was made, and a pair already released, because the platform's
// clean-up accepts zeroed records and may be repeated.
void release_cryptors(platform_cipher* object)
{
    kiv_cal_platform::cipher_clean_up(&object->encryptor);
    kiv_cal_platform::cipher_clean_up(&object->decryptor);
}

// Also disposes of a half-built cipher when creation fails. The memory goes last: cipher lies
// inside object, so neither may be touched after the release.
void destroy(kiv_symmetric_cipher* cipher)
{
    platform_cipher* object = object_of(cipher);
    kiv_byte_buf_clean_up_secure(&cipher->key);
    kiv_byte_buf_clean_up_secure(&cipher->iv);
    kiv_byte_buf_clean_up_secure(&cipher->tag);
    kiv_byte_buf_clean_up_secure(&cipher->aad);
    release_cryptors(object);
    kiv_byte_buf_clean_up_secure(&object->working_buffer);
    kiv_mem_release(cipher->allocator, object);
}

// Copies the given material, or draws it when none was given; a buffer that already holds material keeps it, so a
// reset reuses the key and IV.
void fill_material(kiv_symmetric_cipher* cipher, kiv_byte_buf* buf, const kiv_byte_cursor* given, size_t length,
                   bool is_key, bool is_counter_mode)
{
    // The reset functions pass null for all material. Without this test they would draw a new key
    // and IV instead of starting over with the stored ones.
    if (buf->len != 0)
        return;
    if (given != nullptr)
    {
        kiv_byte_buf_init_copy_from_cursor(buf, cipher->allocator, *given);
        return;
    }
    // The buffer is made with exactly the wanted capacity because the generators append to it.
    kiv_byte_buf_init(buf, cipher->allocator, length);
    if (is_key)
        kiv_symmetric_cipher_generate_key(length, buf);
    else
        kiv_symmetric_cipher_generate_initialization_vector(length, is_counter_mode, buf);
}

// Encryptor and decryptor over the stored key and IV; GCM adds the stored AAD to both.
int make_cryptors(kiv_symmetric_cipher* cipher, CipherMode mode)
{
    platform_cipher* object = object_of(cipher);
    // The decryptor is not attempted when the encryptor fails; it then stays zeroed and
    // release_cryptors copes with it. Both directions are always made, since the caller may use
    // either one.
    bool made = kiv_cal_platform::cipher_init(&object->encryptor, mode, true, cipher->key.buffer, cipher->iv.buffer,
                                              cipher->iv.len) &&
                kiv_cal_platform::cipher_init(&object->decryptor, mode, false, cipher->key.buffer, cipher->iv.buffer,
                                              cipher->iv.len);
    // AAD has to reach the platform before any data, so it is added as soon as the contexts exist.
    // Either direction may be used later, hence both get it.
    if (made && mode == CipherMode::Gcm && cipher->aad.len > 0)
        made = kiv_cal_platform::cipher_add_aad(&object->encryptor, cipher->aad.buffer, cipher->aad.len) &&
               kiv_cal_platform::cipher_add_aad(&object->decryptor, cipher->aad.buffer, cipher->aad.len);
    // The cipher's state is left alone here: during creation finish destroys the object, and
    // during a reset kiv_symmetric_cipher_reset records the error.
    if (!made)
    {
        release_cryptors(object);
        return kiv_raise_error(KIV_ERROR_INVALID_ARGUMENT);
    }
    return KIV_OP_SUCCESS;
}

// Serves creation and reset alike. On a reset the three cursors are null, so the stored key, IV
// and AAD stay as they are and just the cryptors are rebuilt.
int make_block_material(kiv_symmetric_cipher* cipher, CipherMode mode, const kiv_byte_cursor* key,
                        const kiv_byte_cursor* iv, const kiv_byte_cursor* aad)
{
    fill_material(cipher, &cipher->key, key, KIV_AES_256_KEY_BYTE_LEN, true, false);
    size_t iv_length = mode == CipherMode::Gcm ? KIV_AES_256_GCM_IV_LEN : KIV_AES_256_CIPHER_BLOCK_SIZE;
    fill_material(cipher, &cipher->iv, iv, iv_length, false, mode == CipherMode::Ctr);
    // The AAD is copied because each reset has to feed it to new contexts, long after the caller's
    // cursor may be gone.
    if (aad != nullptr && aad->len > 0)
        kiv_byte_buf_init_copy_from_cursor(&cipher->aad, cipher->allocator, *aad);
    return make_cryptors(cipher, mode);
}

// Block update: room for the most the mode can produce, then the platform's update.
int block_update(kiv_symmetric_cipher* cipher, Cipher* direction, kiv_byte_cursor input, kiv_byte_buf* out)
{
    // Up to 15 bytes may be pending from earlier calls, so one input byte can release a whole
    // block: 16 + 1 - 1 = 16. For 20 bytes the bound is 35. A shortage is found before the
    // platform sees the input, so the cipher stays ready and the same input can be passed again.
    if (kiv_symmetric_cipher_try_ensure_sufficient_buffer_space(out, cipher->block_size + input.len - 1) !=
        KIV_OP_SUCCESS)
        return kiv_raise_error(KIV_ERROR_SHORT_BUFFER);
    size_t written = 0;
    // The platform writes straight behind the existing content, and len moves only after success.
    // A failure therefore leaves the earlier output as it was.
    if (!kiv_cal_platform::cipher_update(direction, input.ptr, input.len, out->buffer + out->len, &written))
        return fail_with_state_error(cipher, KIV_ERROR_INVALID_ARGUMENT);
    out->len += written;
    return KIV_OP_SUCCESS;
}

// CBC encryption emits its padding block here: 20 bytes of input give 16 from the update and 16
// here, 32 in all, and 32 bytes of input give 48. CTR has nothing left to write, yet a full block
// of room is still demanded.
int block_final(kiv_symmetric_cipher* cipher, Cipher* direction, kiv_byte_buf* out)
{
    if (kiv_symmetric_cipher_try_ensure_sufficient_buffer_space(out, cipher->block_size) != KIV_OP_SUCCESS)
        return kiv_raise_error(KIV_ERROR_SHORT_BUFFER);
    size_t written = 0;
    // In CBC decryption this is where wrong padding or an incomplete last block shows up.
    if (!kiv_cal_platform::cipher_final(direction, out->buffer + out->len, &written))
        return fail_with_state_error(cipher, KIV_ERROR_INVALID_ARGUMENT);
    out->len += written;
    return KIV_OP_SUCCESS;
}

int encrypt_block(kiv_symmetric_cipher* cipher, kiv_byte_cursor input, kiv_byte_buf* out)
{
    return block_update(cipher, &object_of(cipher)->encryptor, input, out);
}

int decrypt_block(kiv_symmetric_cipher* cipher, kiv_byte_cursor input, kiv_byte_buf* out)
{
    return block_update(cipher, &object_of(cipher)->decryptor, input, out);
}

int finalize_encryption_block(kiv_symmetric_cipher* cipher, kiv_byte_buf* out)
{
    return block_final(cipher, &object_of(cipher)->encryptor, out);
}

int finalize_decryption_block(kiv_symmetric_cipher* cipher, kiv_byte_buf* out)
{
    return block_final(cipher, &object_of(cipher)->decryptor, out);
}

// The old contexts are released first, so that cipher_init starts from zeroed records. The new
// ones begin again at the stored IV, not where the last run stopped.
int reset_cbc(kiv_symmetric_cipher* cipher)
{
    release_cryptors(object_of(cipher));
    kiv_byte_buf_secure_zero(&object_of(cipher)->working_buffer);
    return make_block_material(cipher, CipherMode::Cbc, nullptr, nullptr, nullptr);
}

// The counter block starts over at the stored IV, so a second run repeats the first run's
// keystream.
int reset_ctr(kiv_symmetric_cipher* cipher)
{
    release_cryptors(object_of(cipher));
    kiv_byte_buf_secure_zero(&object_of(cipher)->working_buffer);
    return make_block_material(cipher, CipherMode::Ctr, nullptr, nullptr, nullptr);
}

// Dropping the tag means a decrypting caller has to set one again before the next decrypt call.
// The AAD survives and is added to the new contexts.
int reset_gcm(kiv_symmetric_cipher* cipher)
{
    release_cryptors(object_of(cipher));
    kiv_byte_buf_secure_zero(&object_of(cipher)->working_buffer);
    kiv_byte_buf_clean_up_secure(&cipher->tag);
    return make_block_material(cipher, CipherMode::Gcm, nullptr, nullptr, nullptr);
}

// Only the presence of a tag is tested here; its length and value are judged at finalisation. The
// plaintext appended until then is unverified and may be relied on only after
// finalize_decryption_gcm succeeds.
int decrypt_gcm(kiv_symmetric_cipher* cipher, kiv_byte_cursor input, kiv_byte_buf* out)
{
    if (cipher->tag.buffer == nullptr)
        return kiv_raise_error(KIV_ERROR_INVALID_ARGUMENT);
    return decrypt_block(cipher, input, out);
}

// The GCM tag goes into the cipher, not the output; the platform writes no ciphertext at finalisation.
int finalize_encryption_gcm(kiv_symmetric_cipher* cipher, kiv_byte_buf*)
{
    // cipher_final wants room for 16 bytes even though GCM yields none at this point, so it gets a
    // scratch block and the caller's buffer is not used.
    uint8_t none[KIV_AES_256_CIPHER_BLOCK_SIZE];
    size_t written = 0;
    Cipher* encryptor = &object_of(cipher)->encryptor;
    // Replaces a tag left by kiv_symmetric_cipher_set_tag, so the stored tag belongs to this
    // encryption.
    kiv_byte_buf_clean_up_secure(&cipher->tag);
    kiv_byte_buf_init(&cipher->tag, cipher->allocator, KIV_AES_256_TAG_LEN);
    if (!kiv_cal_platform::cipher_final(encryptor, none, &written) ||
        !kiv_cal_platform::cipher_get_tag(encryptor, cipher->tag.buffer))
        return fail_with_state_error(cipher, KIV_ERROR_INVALID_ARGUMENT);
    // The platform fills the buffer directly, so the length has to be set by hand, and only once
    // the tag is really there.
    cipher->tag.len = KIV_AES_256_TAG_LEN;
    return KIV_OP_SUCCESS;
}

// The platform compares the computed tag with the stored one and refuses a mismatch.
int finalize_decryption_gcm(kiv_symmetric_cipher* cipher, kiv_byte_buf*)
{
    uint8_t none[KIV_AES_256_CIPHER_BLOCK_SIZE];
    size_t written = 0;
    Cipher* decryptor = &object_of(cipher)->decryptor;
    // The order matters. cipher_set_tag takes no length and reads 16 bytes, so the length is
    // checked first; the tag must then be in place before cipher_final compares it. A 12-byte tag,
    // or none at all, ends in the error state without reaching the platform.
    if (cipher->tag.len != KIV_AES_256_TAG_LEN || !kiv_cal_platform::cipher_set_tag(decryptor, cipher->tag.buffer) ||
        !kiv_cal_platform::cipher_final(decryptor, none, &written))
        return fail_with_state_error(cipher, KIV_ERROR_INVALID_ARGUMENT);
    return KIV_OP_SUCCESS;
}

// Wrapping works on the whole input at once, so both directions merely gather the pieces, and the
// output buffer stays untouched until finalisation.
int collect_key_wrap(kiv_symmetric_cipher* cipher, kiv_byte_cursor input, kiv_byte_buf*)
{
    return kiv_byte_buf_append_dynamic_secure(&object_of(cipher)->working_buffer, &input);
}

// Both directions reserve 8 bytes more than was collected, which is exact for wrapping (32 in, 40
// out) and generous for unwrapping (40 in, 48 reserved, 32 written). Finalising with nothing
// collected is an error that requires a reset.
int finalize_key_wrap(kiv_symmetric_cipher* cipher, kiv_byte_buf* out, bool wrap)
{
    kiv_byte_buf* working = &object_of(cipher)->working_buffer;
    if (working->len == 0)
        return fail_with_state_error(cipher, KIV_ERROR_INVALID_STATE);
    if (kiv_symmetric_cipher_try_ensure_sufficient_buffer_space(out, working->len + KIV_AES_256_KEYWRAP_BLOCK_SIZE) !=
        KIV_OP_SUCCESS)
        return kiv_raise_error(KIV_ERROR_SHORT_BUFFER);
    size_t written = 0;
    // The key is used directly from its buffer; this mode has no encryptor or decryptor.
    if (!kiv_cal_platform::key_wrap(wrap, cipher->key.buffer, working->buffer, working->len, out->buffer + out->len,
                                    &written))
        return fail_with_state_error(cipher, KIV_ERROR_INVALID_STATE);
    out->len += written;
    return KIV_OP_SUCCESS;
}

int finalize_encryption_key_wrap(kiv_symmetric_cipher* cipher, kiv_byte_buf* out)
{
    return finalize_key_wrap(cipher, out, true);
}

int finalize_decryption_key_wrap(kiv_symmetric_cipher* cipher, kiv_byte_buf* out)
{
    return finalize_key_wrap(cipher, out, false);
}

// There are no cryptors to rebuild and the key stays, so clearing the collected input is enough.
int reset_key_wrap(kiv_symmetric_cipher* cipher)
{
    kiv_byte_buf_secure_zero(&object_of(cipher)->working_buffer);
    return KIV_OP_SUCCESS;
}

// The shared block functions don't know their mode; it is fixed when the cryptors are made. The
// reset slot must therefore name the same CipherMode as the constructor that installs the table.
kiv_symmetric_cipher_vtable s_cbc_vtable = {
    .alg_name = "AES-CBC 256",
    .provider = "OpenSSL",
    .destroy = destroy,
    .reset = reset_cbc,
    .encrypt = encrypt_block,
    .decrypt = decrypt_block,
    .finalize_encryption = finalize_encryption_block,
    .finalize_decryption = finalize_decryption_block,
};
kiv_symmetric_cipher_vtable s_ctr_vtable = {
    .alg_name = "AES-CTR 256",
    .provider = "OpenSSL",
    .destroy = destroy,
    .reset = reset_ctr,
    .encrypt = encrypt_block,
    .decrypt = decrypt_block,
    .finalize_encryption = finalize_encryption_block,
    .finalize_decryption = finalize_decryption_block,
};
// Encryption uses the common update, while decryption first insists on a tag. Both finalisers are
// special because the tag travels through the cipher, not the output.
kiv_symmetric_cipher_vtable s_gcm_vtable = {
    .alg_name = "AES-GCM 256",
    .provider = "OpenSSL",
    .destroy = destroy,
    .reset = reset_gcm,
    .encrypt = encrypt_block,
    .decrypt = decrypt_gcm,
    .finalize_encryption = finalize_encryption_gcm,
    .finalize_decryption = finalize_decryption_gcm,
};
// Both update slots hold the same collector, so the direction is decided only by which
// finalisation is called.
kiv_symmetric_cipher_vtable s_key_wrap_vtable = {
    .alg_name = "AES-KEYWRAP 256",
    .provider = "OpenSSL",
    .destroy = destroy,
    .reset = reset_key_wrap,
    .encrypt = collect_key_wrap,
    .decrypt = collect_key_wrap,
    .finalize_encryption = finalize_encryption_key_wrap,
    .finalize_decryption = finalize_decryption_key_wrap,
};

// A null cursor passes, as that material will be generated. The key is checked first, so when both
// sizes are wrong the key error is the one raised.
bool material_sizes_ok(const kiv_byte_cursor* key, const kiv_byte_cursor* iv, size_t iv_length)
{
    if (key != nullptr && key->len != KIV_AES_256_KEY_BYTE_LEN)
    {
        kiv_raise_error(KIV_ERROR_CAL_INVALID_KEY_LENGTH_FOR_ALGORITHM);
        return false;
    }
    if (iv != nullptr && iv->len != iv_length)
    {
        kiv_raise_error(KIV_ERROR_CAL_INVALID_CIPHER_MATERIAL_SIZE_FOR_ALGORITHM);
        return false;
    }
    return true;
}

// Zeroed memory is a requirement: fill_material takes a length of 0 to mean that no material is
// there yet, and the clean-up functions take zeroed records as empty.
kiv_symmetric_cipher* allocate_cipher(kiv_allocator* allocator, kiv_symmetric_cipher_vtable* vtable, size_t block_size)
{
    auto* object = static_cast<platform_cipher*>(kiv_mem_calloc(allocator, 1, sizeof(platform_cipher)));
    kiv_symmetric_cipher* cipher = &object->cipher;
    cipher->allocator = allocator;
    cipher->vtable = vtable;
    cipher->block_size = block_size;
    cipher->impl = object;
    return cipher;
}

// Last step of each constructor: either the cipher becomes ready, or everything built so far is
// wiped and freed and the caller gets null, with the error raised by make_cryptors.
kiv_symmetric_cipher* finish(kiv_symmetric_cipher* cipher, int made)
{
    if (made != KIV_OP_SUCCESS)
    {
        destroy(cipher);
        return nullptr;
    }
    cipher->state = KIV_SYMMETRIC_CIPHER_READY;
    cipher->key_length_bits = 256;
    return cipher;
}

kiv_symmetric_cipher* new_block_cipher(kiv_allocator* allocator, kiv_symmetric_cipher_vtable* vtable, CipherMode mode,
                                       const kiv_byte_cursor* key, const kiv_byte_cursor* iv,
                                       const kiv_byte_cursor* aad)
{
    size_t iv_length = mode == CipherMode::Gcm ? KIV_AES_256_GCM_IV_LEN : KIV_AES_256_CIPHER_BLOCK_SIZE;
    if (!material_sizes_ok(key, iv, iv_length))
        return nullptr;
    kiv_symmetric_cipher* cipher = allocate_cipher(allocator, vtable, KIV_AES_256_CIPHER_BLOCK_SIZE);
    return finish(cipher, make_block_material(cipher, mode, key, iv, aad));
}

// The block size is subtracted from the constant rather than added to the length, which could wrap
// around for huge inputs. With 16-byte blocks 2147483631 is the longest input, and block_update
// then asks for at most 2147483646 bytes.
bool input_fits(const kiv_symmetric_cipher* cipher, const kiv_byte_cursor& input)
{
    return input.len <= kMaxInput - cipher->block_size;
}
} // namespace

kiv_symmetric_cipher* kiv_aes_cbc_256_new(kiv_allocator* allocator, const kiv_byte_cursor* key,
                                          const kiv_byte_cursor* iv)
{
    return new_block_cipher(allocator, &s_cbc_vtable, CipherMode::Cbc, key, iv, nullptr);
}

kiv_symmetric_cipher* kiv_aes_ctr_256_new(kiv_allocator* allocator, const kiv_byte_cursor* key,
                                          const kiv_byte_cursor* iv)
{
    return new_block_cipher(allocator, &s_ctr_vtable, CipherMode::Ctr, key, iv, nullptr);
}

kiv_symmetric_cipher* kiv_aes_gcm_256_new(kiv_allocator* allocator, const kiv_byte_cursor* key,
                                          const kiv_byte_cursor* iv, const kiv_byte_cursor* aad)
{
    return new_block_cipher(allocator, &s_gcm_vtable, CipherMode::Gcm, key, iv, aad);
}

// Beyond the key size check no step reports a failure, so finish is told of success. The IV stays
// empty in this mode.
kiv_symmetric_cipher* kiv_aes_keywrap_256_new(kiv_allocator* allocator, const kiv_byte_cursor* key)
{
    if (!material_sizes_ok(key, nullptr, 0))
        return nullptr;
    kiv_symmetric_cipher* cipher = allocate_cipher(allocator, &s_key_wrap_vtable, KIV_AES_256_KEYWRAP_BLOCK_SIZE);
    fill_material(cipher, &cipher->key, key, KIV_AES_256_KEY_BYTE_LEN, true, false);
    kiv_byte_buf_init(&object_of(cipher)->working_buffer, allocator, kKeyWrapWorkingCapacity);
    return finish(cipher, KIV_OP_SUCCESS);
}

void kiv_symmetric_cipher_destroy(kiv_symmetric_cipher* cipher)
{
    if (cipher != nullptr)
        cipher->vtable->destroy(cipher);
}

int kiv_symmetric_cipher_encrypt(kiv_symmetric_cipher* cipher, kiv_byte_cursor to_encrypt, kiv_byte_buf* out)
{
    if (!input_fits(cipher, to_encrypt))
        return kiv_raise_error(KIV_ERROR_CAL_BUFFER_TOO_LARGE_FOR_ALGORITHM);
    if (cipher->state != KIV_SYMMETRIC_CIPHER_READY)
        return kiv_raise_error(KIV_ERROR_INVALID_STATE);
    return cipher->vtable->encrypt(cipher, to_encrypt, out);
}

int kiv_symmetric_cipher_decrypt(kiv_symmetric_cipher* cipher, kiv_byte_cursor to_decrypt, kiv_byte_buf* out)
{
    if (!input_fits(cipher, to_decrypt))
        return kiv_raise_error(KIV_ERROR_CAL_BUFFER_TOO_LARGE_FOR_ALGORITHM);
    if (cipher->state != KIV_SYMMETRIC_CIPHER_READY)
        return kiv_raise_error(KIV_ERROR_INVALID_STATE);
    return cipher->vtable->decrypt(cipher, to_decrypt, out);
}

namespace
{
// The member pointer picks the slot, so both directions share one set of state rules. They share
// the state itself too: finalising the encryption also ends decryption on the same cipher until a
// reset.
int finalize(kiv_symmetric_cipher* cipher, kiv_byte_buf* out,
             int (*kiv_symmetric_cipher_vtable::*operation)(kiv_symmetric_cipher*, kiv_byte_buf*))
{
    if (cipher->state != KIV_SYMMETRIC_CIPHER_READY)
        return kiv_raise_error(KIV_ERROR_INVALID_STATE);
    int result = (cipher->vtable->*operation)(cipher, out);
    // A run ends with its finalisation, even one that failed for lack of room.
    if (cipher->state != KIV_SYMMETRIC_CIPHER_ERROR)
        cipher->state = KIV_SYMMETRIC_CIPHER_FINALIZED;
    return result;
}
} // namespace

int kiv_symmetric_cipher_finalize_encryption(kiv_symmetric_cipher* cipher, kiv_byte_buf* out)
{
    return finalize(cipher, out, &kiv_symmetric_cipher_vtable::finalize_encryption);
}

int kiv_symmetric_cipher_finalize_decryption(kiv_symmetric_cipher* cipher, kiv_byte_buf* out)
{
    return finalize(cipher, out, &kiv_symmetric_cipher_vtable::finalize_decryption);
}

// A failed reset has already released the old cryptors; the error state keeps later calls from
// using them. Another reset may be tried from there.
int kiv_symmetric_cipher_reset(kiv_symmetric_cipher* cipher)
{
    if (cipher->vtable->reset(cipher) != KIV_OP_SUCCESS)
    {
        cipher->state = KIV_SYMMETRIC_CIPHER_ERROR;
        return KIV_OP_ERR;
    }
    cipher->state = KIV_SYMMETRIC_CIPHER_READY;
    return KIV_OP_SUCCESS;
}

kiv_byte_cursor kiv_symmetric_cipher_get_initialization_vector(const kiv_symmetric_cipher* cipher)
{
    return kiv_byte_cursor_from_buf(&cipher->iv);
}

kiv_byte_cursor kiv_symmetric_cipher_get_key(const kiv_symmetric_cipher* cipher)
{
    return kiv_byte_cursor_from_buf(&cipher->key);
}

// Fetch the tag after finalising an encryption and before a reset, a new tag or another finalised
// encryption replaces it.
kiv_byte_cursor kiv_symmetric_cipher_get_tag(const kiv_symmetric_cipher* cipher)
{
    return kiv_byte_cursor_from_buf(&cipher->tag);
}

// Any length is accepted here; finalisation rejects one that isn't 16. The old tag is wiped before
// the copy is made, so the cursor must not refer to this cipher's own tag.
void kiv_symmetric_cipher_set_tag(kiv_symmetric_cipher* cipher, kiv_byte_cursor tag)
{
    kiv_byte_buf_clean_up_secure(&cipher->tag);
    kiv_byte_buf_init_copy_from_cursor(&cipher->tag, cipher->allocator, tag);
}

bool kiv_symmetric_cipher_is_good(const kiv_symmetric_cipher* cipher)
{
    return cipher->state == KIV_SYMMETRIC_CIPHER_READY;
}

int kiv_symmetric_cipher_get_state(const kiv_symmetric_cipher* cipher)
{
    return cipher->state;
}

void kiv_symmetric_cipher_generate_initialization_vector(size_t len_bytes, bool is_counter_mode, kiv_byte_buf* out)
{
    // For 16 bytes this leaves 12 random ones, followed by the counter 00 00 00 01. In counter
    // mode len_bytes must be at least 4, or the subtraction wraps around.
    size_t random_length = is_counter_mode ? len_bytes - 4 : len_bytes;
    // The draw itself stands inside the assertion, so the macro has to evaluate its argument in
    // every build.
    KIV_FATAL_ASSERT(kiv_device_random_buffer_append(out, random_length) == KIV_OP_SUCCESS);
    if (is_counter_mode)
        KIV_FATAL_ASSERT(kiv_byte_buf_write_be32(out, 1));
}

void kiv_symmetric_cipher_generate_key(size_t len_bytes, kiv_byte_buf* out)
{
    KIV_FATAL_ASSERT(kiv_device_random_buffer_append(out, len_bytes) == KIV_OP_SUCCESS);
}

// With capacity 40 and length 30, a request for 16 finds 10 free bytes and goes on to reserve. The
// subtraction relies on len never exceeding capacity.
int kiv_symmetric_cipher_try_ensure_sufficient_buffer_space(kiv_byte_buf* buf, size_t size)
{
    if (buf->capacity - buf->len >= size)
        return KIV_OP_SUCCESS;
    return kiv_byte_buf_reserve_relative(buf, size);
}
