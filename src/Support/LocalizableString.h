// LocalizableString: a plain text or a message reference, localized only when shown.
#pragma once

#include "Support/ThreadSafeSharedObject.h"

#include <string>

namespace Ovrin
{
namespace Support
{
class IMessageSource;
class ovrin_wstring;

/// Holds one counted reference to an implementation, or none (which behaves as an empty text: NULL string).
/// Copying takes a reference; moving leaves the source without one.
class LocalizableString
{
public:
    /// The shared implementation interface.
    class IImpl : public ThreadSafeSharedObject
    {
    public:
        ~IImpl() override;
        virtual ovrin_wstring GetLocalizedString(IMessageSource& in_source, const std::string& in_locale) const = 0;
        virtual ovrin_wstring GetStringForLogging() const = 0;
        virtual bool IsLocalizedDiagnostic() const = 0;
    };

    /// A plain text.
    class Impl;

    LocalizableString() noexcept : m_impl(nullptr) {}

    /// A plain text, moved in.
    explicit LocalizableString(ovrin_wstring in_text);

    LocalizableString(const LocalizableString& in_other);
    LocalizableString(LocalizableString&& in_other) noexcept : m_impl(in_other.m_impl) { in_other.m_impl = nullptr; }
    LocalizableString& operator=(const LocalizableString& in_other);
    LocalizableString& operator=(LocalizableString&& in_other) noexcept;
    virtual ~LocalizableString();

    virtual bool IsLocalizedDiagnostic() const { return false; }

    /// The text through the source for the locale; NULL without an implementation.
    ovrin_wstring GetLocalizedString(IMessageSource& in_source, const std::string& in_locale) const;

    /// The text without any source; NULL without an implementation.
    ovrin_wstring GetStringForLogging() const;

    const IImpl* GetImpl() const { return m_impl; }

protected:
    /// Takes a new reference to the implementation (null allowed).
    explicit LocalizableString(const IImpl* in_impl);

    const IImpl* m_impl;
};
} // namespace Support
} // namespace Ovrin
