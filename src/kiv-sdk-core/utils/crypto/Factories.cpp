// The factory slots, the built-in factories over the common runtime, and InitCrypto / CleanupCrypto.
#include "kiv-sdk-core/utils/crypto/Factories.h"

#include "kiv-sdk-core/Memory.h"
#include "kiv-sdk-core/utils/crypto/BufferCursor.h"
#include "kiv-sdk-core/utils/crypto/CRCChecksum.h"
#include "kiv-sdk-core/utils/crypto/CRTHash.h"
#include "kiv-sdk-core/utils/crypto/CRTSecureRandomBytes.h"
#include "kiv-sdk-core/utils/crypto/CRTSha256Hmac.h"
#include "kiv-sdk-core/utils/crypto/CRTSymmetricCipher.h"

#include <optional>
#include <type_traits>

namespace Kiv
{
namespace Utils
{
namespace Crypto
{
namespace
{
// Connects the SDK's hash, HMAC, cipher and random interfaces to their runtime-backed
// implementations through replaceable factories. Each kind has a slot holding one factory; setters
// replace it, getters copy it, and the Create functions ask it for a new object. The slot list is
// included several times, each time with another meaning for KIV_CRYPTO_SLOT, which generates the
// slots, the getters, the start-up and the clean-up from one table. InitCrypto must run before the
// built-in factories are available, and CleanupCrypto empties the slots again. No lock guards the
// slots, so changing them must not overlap with their use.
class DefaultMD5Factory : public HashFactory
{
public:
    std::shared_ptr<Hash> CreateImplementation() const override
    {
        // A new object is made per call because a runtime hash yields a single digest and cannot
        // be shared between users.
        return std::make_shared<CRTHash>(Crt::Crypto::Hash::CreateMD5(get_kiv_allocator()));
    }
};

class DefaultSHA1Factory : public HashFactory
{
public:
    std::shared_ptr<Hash> CreateImplementation() const override
    {
        return std::make_shared<CRTHash>(Crt::Crypto::Hash::CreateSHA1(get_kiv_allocator()));
    }
};

class DefaultSHA256Factory : public HashFactory
{
public:
    std::shared_ptr<Hash> CreateImplementation() const override
    {
        return std::make_shared<CRTHash>(Crt::Crypto::Hash::CreateSHA256(get_kiv_allocator()));
    }
};

// One template serves the checksum classes, which need no allocator or other argument. Each object
// starts with its own running value of 0, so two users never mix their texts.
template <typename Checksum> class DefaultCRCFactory : public HashFactory
{
public:
    std::shared_ptr<Hash> CreateImplementation() const override { return std::make_shared<Checksum>(); }
};

class DefaultSHA256HmacFactory : public HMACFactory
{
public:
    std::shared_ptr<HMAC> CreateImplementation() const override { return std::make_shared<CRTSha256Hmac>(); }
};

// A present but empty buffer is passed on (and the runtime refuses it); GCM passes only non-empty ones.
std::optional<Crt::ByteCursor> cursorIfNotEmpty(const CryptoBuffer& buffer)
{
    // Turns an empty buffer into "not given" instead of a cursor of length 0, which the runtime
    // would treat as a value that was supplied.
    if (buffer.GetLength() == 0)
        return std::nullopt;
    return CursorOf(buffer);
}

// Wraps the cipher even when the runtime could not make it, so the pointer is never null here.
// Callers learn of a bad key or IV from Good(), not from a null check.
std::shared_ptr<SymmetricCipher> adapt(Crt::Crypto::SymmetricCipher&& cipher)
{
    return std::make_shared<CRTSymmetricCipher>(std::move(cipher));
}

// The using declaration keeps the base's key-and-AAD form visible, which the overrides below would
// otherwise hide. That form drops the AAD, which CBC has no use for.
class DefaultAES_CBCFactory : public SymmetricCipherFactory
{
public:
    using SymmetricCipherFactory::CreateImplementation;
    // No IV is passed. Whichever one the runtime cipher holds is copied out by the adapter's
    // constructor, so the caller can read it with GetIV and keep it for decryption.
    std::shared_ptr<SymmetricCipher> CreateImplementation(const CryptoBuffer& key) const override
    {
        return adapt(
            Crt::Crypto::SymmetricCipher::CreateAES_256_CBC_Cipher(CursorOf(key), std::nullopt, get_kiv_allocator()));
    }
    // The tag and AAD parameters are unnamed because CBC has neither; values given for them are
    // ignored.
    std::shared_ptr<SymmetricCipher> CreateImplementation(const CryptoBuffer& key, const CryptoBuffer& iv,
                                                          const CryptoBuffer&, const CryptoBuffer&) const override
    {
        return adapt(
            Crt::Crypto::SymmetricCipher::CreateAES_256_CBC_Cipher(CursorOf(key), CursorOf(iv), get_kiv_allocator()));
    }
    std::shared_ptr<SymmetricCipher> CreateImplementation(CryptoBuffer&& key, CryptoBuffer&& iv, CryptoBuffer&& tag,
                                                          CryptoBuffer&& aad) const override
    {
        // Inside the function the named parameters are lvalues, so this reaches the
        // const-reference form and cannot call itself. Nothing is moved out: the caller's buffers
        // keep their bytes and wipe them when destroyed.
        return CreateImplementation(static_cast<const CryptoBuffer&>(key), iv, tag, aad);
    }
};

// Built like the CBC factory, with the same treatment of the IV, tag and AAD; only the runtime
// constructor differs.
class DefaultAES_CTRFactory : public SymmetricCipherFactory
{
public:
    using SymmetricCipherFactory::CreateImplementation;
    std::shared_ptr<SymmetricCipher> CreateImplementation(const CryptoBuffer& key) const override
    {
        return adapt(
            Crt::Crypto::SymmetricCipher::CreateAES_256_CTR_Cipher(CursorOf(key), std::nullopt, get_kiv_allocator()));
    }
    // The IV is passed as given, so an empty one arrives as a present cursor of length 0 and not
    // as std::nullopt, which the key-only form uses.
    std::shared_ptr<SymmetricCipher> CreateImplementation(const CryptoBuffer& key, const CryptoBuffer& iv,
                                                          const CryptoBuffer&, const CryptoBuffer&) const override
    {
        return adapt(
            Crt::Crypto::SymmetricCipher::CreateAES_256_CTR_Cipher(CursorOf(key), CursorOf(iv), get_kiv_allocator()));
    }
    std::shared_ptr<SymmetricCipher> CreateImplementation(CryptoBuffer&& key, CryptoBuffer&& iv, CryptoBuffer&& tag,
                                                          CryptoBuffer&& aad) const override
    {
        return CreateImplementation(static_cast<const CryptoBuffer&>(key), iv, tag, aad);
    }
};

// Overrides every CreateImplementation form, so it needs no using declaration. The key-and-AAD
// form matters most: the base version would silently leave the AAD unauthenticated.
class DefaultAES_GCMFactory : public SymmetricCipherFactory
{
public:
    std::shared_ptr<SymmetricCipher> CreateImplementation(const CryptoBuffer& key) const override
    {
        return adapt(Crt::Crypto::SymmetricCipher::CreateAES_256_GCM_Cipher(CursorOf(key), std::nullopt, std::nullopt,
                                                                            get_kiv_allocator()));
    }
    std::shared_ptr<SymmetricCipher> CreateImplementation(const CryptoBuffer& key,
                                                          const CryptoBuffer* aad) const override
    {
        // A null pointer means no AAD at all and falls back to the key-only form.
        if (aad == nullptr)
            return CreateImplementation(key);
        return adapt(Crt::Crypto::SymmetricCipher::CreateAES_256_GCM_Cipher(CursorOf(key), std::nullopt, CursorOf(*aad),
                                                                            get_kiv_allocator()));
    }
    std::shared_ptr<SymmetricCipher> CreateImplementation(const CryptoBuffer& key, const CryptoBuffer& iv,
                                                          const CryptoBuffer& tag,
                                                          const CryptoBuffer& aad) const override
    {
        // Empty key, IV and AAD buffers are each passed as absent, so a caller can fill in only
        // what it has. The adapter then copies back the key and IV the cipher really holds.
        Crt::Crypto::SymmetricCipher cipher = Crt::Crypto::SymmetricCipher::CreateAES_256_GCM_Cipher(
            cursorIfNotEmpty(key), cursorIfNotEmpty(iv), cursorIfNotEmpty(aad), get_kiv_allocator());
        // The tag has to be set before adapt, because the adapter's constructor copies it from the
        // runtime cipher. Set later, it would be missing from GetTag, and Reset would hand back an
        // empty tag. An encryptor passes an empty tag and skips this.
        if (cipher && tag.GetLength() > 0)
            cipher.SetTag(CursorOf(tag));
        return adapt(std::move(cipher));
    }
    std::shared_ptr<SymmetricCipher> CreateImplementation(CryptoBuffer&& key, CryptoBuffer&& iv, CryptoBuffer&& tag,
                                                          CryptoBuffer&& aad) const override
    {
        return CreateImplementation(static_cast<const CryptoBuffer&>(key), iv, tag, aad);
    }
};

// Offers ciphers from a key alone. The four-buffer forms return null, so callers that accept any
// cipher factory must check the pointer as well as Good(). The inherited key-and-AAD form ends up
// in the key-only one.
class DefaultAES_KeyWrapFactory : public SymmetricCipherFactory
{
public:
    using SymmetricCipherFactory::CreateImplementation;
    std::shared_ptr<SymmetricCipher> CreateImplementation(const CryptoBuffer& key) const override
    {
        return adapt(Crt::Crypto::SymmetricCipher::CreateAES_256_KeyWrap_Cipher(CursorOf(key), get_kiv_allocator()));
    }
    /// Key wrap takes neither IV nor tag: the four-buffer forms give no cipher.
    std::shared_ptr<SymmetricCipher> CreateImplementation(const CryptoBuffer&, const CryptoBuffer&, const CryptoBuffer&,
                                                          const CryptoBuffer&) const override
    {
        return nullptr;
    }
    std::shared_ptr<SymmetricCipher> CreateImplementation(CryptoBuffer&&, CryptoBuffer&&, CryptoBuffer&&,
                                                          CryptoBuffer&&) const override
    {
        return nullptr;
    }
};

// The objects it makes hold no state, so a new one costs little and behaves like any other.
class DefaultSecureRandFactory : public SecureRandomFactory
{
public:
    std::shared_ptr<SecureRandomBytes> CreateImplementation() const override
    {
        return std::make_shared<CRTSecureRandomBytes>();
    }
};

// Each slot is created empty on first use and lives until process exit.
#define KIV_CRYPTO_SLOT(NAME, FACTORY, BUILT_IN, INITIALISED)                                                          \
    std::shared_ptr<FACTORY>& NAME##Slot()                                                                             \
    {                                                                                                                  \
        static std::shared_ptr<FACTORY> s_slot;                                                                        \
        return s_slot;                                                                                                 \
    }
#include "kiv-sdk-core/utils/crypto/CryptoSlots.def"

// The single random source of the process, held apart from the factory slot: InitCrypto fills it
// and CleanupCrypto releases it. A function-local static avoids any dependence on the order in
// which files initialise their globals.
std::shared_ptr<SecureRandomBytes>& SecureRandomObject()
{
    static std::shared_ptr<SecureRandomBytes> s_secureRandom;
    return s_secureRandom;
}

// Fits factories whose CreateImplementation takes no arguments. Cipher factories need at least a
// key, so they are reached through their getters instead.
template <typename Factory> auto createFrom(const std::shared_ptr<Factory>& slot)
{
    // An empty slot gives a null pointer, which the forwarding classes turn into failure results.
    return slot != nullptr ? slot->CreateImplementation() : nullptr;
}
} // namespace

// Gives null before InitCrypto and after CleanupCrypto, unless a factory was set by hand.
std::shared_ptr<Hash> CreateMD5Implementation()
{
    return createFrom(MD5Slot());
}

std::shared_ptr<Hash> CreateCRC32Implementation()
{
    return createFrom(CRC32Slot());
}

std::shared_ptr<Hash> CreateCRC32CImplementation()
{
    return createFrom(CRC32CSlot());
}

std::shared_ptr<Hash> CreateSha1Implementation()
{
    return createFrom(Sha1Slot());
}

std::shared_ptr<Hash> CreateSha256Implementation()
{
    return createFrom(Sha256Slot());
}

std::shared_ptr<HMAC> CreateSha256HMACImplementation()
{
    return createFrom(Sha256HMACSlot());
}

// Setting null empties the slot, so later MD5 objects fail until a factory is set or InitCrypto
// puts the built-in one back. Objects made earlier hold their own implementation and carry on.
void SetMD5Factory(const std::shared_ptr<HashFactory>& factory)
{
    MD5Slot() = factory;
}

void SetSha1Factory(const std::shared_ptr<HashFactory>& factory)
{
    Sha1Slot() = factory;
}

void SetSha256Factory(const std::shared_ptr<HashFactory>& factory)
{
    Sha256Slot() = factory;
}

void SetSha256HMACFactory(const std::shared_ptr<HMACFactory>& factory)
{
    Sha256HMACSlot() = factory;
}

// Factories set before InitCrypto are kept by it. One set afterwards is not given InitStaticState
// until InitCrypto runs again.
void SetAES_CBCFactory(const std::shared_ptr<SymmetricCipherFactory>& factory)
{
    AES_CBCSlot() = factory;
}

void SetAES_CTRFactory(const std::shared_ptr<SymmetricCipherFactory>& factory)
{
    AES_CTRSlot() = factory;
}

void SetAES_GCMFactory(const std::shared_ptr<SymmetricCipherFactory>& factory)
{
    AES_GCMSlot() = factory;
}

void SetAES_KeyWrapFactory(const std::shared_ptr<SymmetricCipherFactory>& factory)
{
    AES_KeyWrapSlot() = factory;
}

// Replaces only the factory. The shared random object made by the last InitCrypto stays in use
// until InitCrypto runs again.
void SetSecureRandomFactory(const std::shared_ptr<SecureRandomFactory>& factory)
{
    SecureRandomSlot() = factory;
}

// Getters return the pointer by value, so a factory a caller holds stays alive after its slot is
// replaced or emptied.
#define KIV_CRYPTO_SLOT(NAME, FACTORY, BUILT_IN, INITIALISED)                                                          \
    std::shared_ptr<FACTORY> Get##NAME##Factory()                                                                      \
    {                                                                                                                  \
        return NAME##Slot();                                                                                           \
    }
#include "kiv-sdk-core/utils/crypto/CryptoSlots.def"

// Calling this again keeps the factories already in place but repeats their static initialisation,
// where the table asks for it, and replaces the shared random object.
void InitCrypto()
{
// Each slot is filled before it is used, so the InitStaticState call never meets a null pointer.
#define KIV_CRYPTO_SLOT(NAME, FACTORY, BUILT_IN, INITIALISED)                                                          \
    if (NAME##Slot() == nullptr)                                                                                       \
        NAME##Slot() = std::make_shared<BUILT_IN>();                                                                   \
    if (INITIALISED)                                                                                                   \
        NAME##Slot()->InitStaticState();
#include "kiv-sdk-core/utils/crypto/CryptoSlots.def"
    // This has to follow the loop above, which guarantees a factory in the slot and has run any
    // static set-up it needs.
    SecureRandomObject() = SecureRandomSlot()->CreateImplementation();
}

// Each factory's static clean-up runs while its slot still holds it, and only then is the slot
// emptied. A second call finds empty slots and does nothing to them. After a later InitCrypto the
// built-in factories are back, so custom ones have to be set again first.
void CleanupCrypto()
{
    // The secure-random object goes before its factory is cleaned up.
#define KIV_CRYPTO_SLOT(NAME, FACTORY, BUILT_IN, INITIALISED)                                                          \
    if (NAME##Slot() != nullptr)                                                                                       \
    {                                                                                                                  \
        if (std::is_same_v<FACTORY, SecureRandomFactory>)                                                              \
            SecureRandomObject().reset();                                                                              \
        if (INITIALISED)                                                                                               \
            NAME##Slot()->CleanupStaticState();                                                                        \
        NAME##Slot().reset();                                                                                          \
    }
#include "kiv-sdk-core/utils/crypto/CryptoSlots.def"
}
} // namespace Crypto
} // namespace Utils
} // namespace Kiv
