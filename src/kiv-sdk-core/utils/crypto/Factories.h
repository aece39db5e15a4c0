// The process-wide factory slots of the SDK core's crypto implementations, one per algorithm. SDK start-up places
// its caller's factories with the setters, InitCrypto fills the empty slots with the built-in factories over the
// common runtime and initialises them, CleanupCrypto empties every slot. The slots are written only by start-up and
// shutdown, under the SDK's start lock, and read concurrently in between.
#pragma once

#include "kiv-sdk-core/utils/crypto/Cipher.h"
#include "kiv-sdk-core/utils/crypto/HMAC.h"
#include "kiv-sdk-core/utils/crypto/Hash.h"
#include "kiv-sdk-core/utils/crypto/SecureRandom.h"

#include <memory>

namespace Kiv
{
namespace Utils
{
namespace Crypto
{
/// A new implementation from the slot's factory; an empty pointer when the slot is empty (InitCrypto has not run and
/// no factory was set).
std::shared_ptr<Hash> CreateMD5Implementation();
std::shared_ptr<Hash> CreateCRC32Implementation();
std::shared_ptr<Hash> CreateCRC32CImplementation();
std::shared_ptr<Hash> CreateSha1Implementation();
std::shared_ptr<Hash> CreateSha256Implementation();
std::shared_ptr<HMAC> CreateSha256HMACImplementation();

/// Replace the slot's factory; nothing is initialised here. A factory set before InitCrypto is kept and initialised
/// by it; one set later is used without initialisation.
void SetMD5Factory(const std::shared_ptr<HashFactory>& factory);
void SetSha1Factory(const std::shared_ptr<HashFactory>& factory);
void SetSha256Factory(const std::shared_ptr<HashFactory>& factory);
void SetSha256HMACFactory(const std::shared_ptr<HMACFactory>& factory);
void SetAES_CBCFactory(const std::shared_ptr<SymmetricCipherFactory>& factory);
void SetAES_CTRFactory(const std::shared_ptr<SymmetricCipherFactory>& factory);
void SetAES_GCMFactory(const std::shared_ptr<SymmetricCipherFactory>& factory);
void SetAES_KeyWrapFactory(const std::shared_ptr<SymmetricCipherFactory>& factory);
void SetSecureRandomFactory(const std::shared_ptr<SecureRandomFactory>& factory);

/// The factory a slot holds (empty before InitCrypto and after CleanupCrypto unless one was set). CRC-64 has no
/// creation function: its implementation is reachable only through its factory.
std::shared_ptr<HashFactory> GetMD5Factory();
std::shared_ptr<HashFactory> GetCRC32Factory();
std::shared_ptr<HashFactory> GetCRC32CFactory();
std::shared_ptr<HashFactory> GetCRC64Factory();
std::shared_ptr<HashFactory> GetSha1Factory();
std::shared_ptr<HashFactory> GetSha256Factory();
std::shared_ptr<HMACFactory> GetSha256HMACFactory();
std::shared_ptr<SymmetricCipherFactory> GetAES_CBCFactory();
std::shared_ptr<SymmetricCipherFactory> GetAES_CTRFactory();
std::shared_ptr<SymmetricCipherFactory> GetAES_GCMFactory();
std::shared_ptr<SymmetricCipherFactory> GetAES_KeyWrapFactory();
std::shared_ptr<SecureRandomFactory> GetSecureRandomFactory();

/// In the order MD5, CRC-32, CRC-32C, CRC-64, SHA-1, SHA-256, HMAC-SHA256, AES-CBC, AES-CTR, AES-GCM, AES key wrap,
/// secure random: an empty slot gets its built-in factory, and every factory but the three CRC ones is initialised;
/// last, the secure-random factory makes the process's secure-random object.
void InitCrypto();
/// In the same order: each held factory is cleaned up (not the CRC ones) and its slot emptied; the secure-random
/// object is released before its factory is cleaned up.
void CleanupCrypto();
} // namespace Crypto
} // namespace Utils
} // namespace Kiv
