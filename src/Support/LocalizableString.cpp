// LocalizableString and its plain-text implementation.
#include "Support/LocalizableString.h"

#include "Support/ovrin_wstring.h"

#include <utility>

namespace Ovrin
{
namespace Support
{
// This is the interface's first virtual function that is neither inline nor pure, so under the
// Itanium C++ ABI its definition here also places the vtable in this file.
LocalizableString::IImpl::~IImpl() = default;

/// A plain text: localizing and logging give the text itself.
class LocalizableString::Impl : public LocalizableString::IImpl
{
public:
    explicit Impl(ovrin_wstring in_text) : m_text(std::move(in_text)) {}
    ~Impl() override = default;

    // Source and locale are ignored because a plain text has no key to look up; the result is the
    // same for any locale.
    ovrin_wstring GetLocalizedString(IMessageSource&, const std::string&) const override { return m_text; }
    ovrin_wstring GetStringForLogging() const override { return m_text; }
    bool IsLocalizedDiagnostic() const override { return false; }

private:
    // Set once in the constructor and only read afterwards, which is what lets many
    // LocalizableString objects share one Impl.
    ovrin_wstring m_text;
};

// A NULL text still gets an implementation of its own, so GetImpl() is not null here, unlike after
// the default constructor.
LocalizableString::LocalizableString(ovrin_wstring in_text) : m_impl(nullptr)
{
    const Impl* impl = new Impl(std::move(in_text));
    // Takes the reference that this object's destructor or a later assignment gives back.
    impl->Retain();
    m_impl = impl;
}

LocalizableString::LocalizableString(const IImpl* in_impl) : m_impl(in_impl)
{
    if (m_impl)
        m_impl->Retain();
}

LocalizableString::LocalizableString(const LocalizableString& in_other) : m_impl(in_other.m_impl)
{
    if (m_impl)
        m_impl->Retain();
}

LocalizableString& LocalizableString::operator=(const LocalizableString& in_other)
{
    // The new reference is taken before the old one is released. In a self-assignment with a count
    // of 1 the count goes 1, 2, 1; the other order would bring it to 0 while the object is still
    // needed.
    if (in_other.m_impl)
        in_other.m_impl->Retain();
    const IImpl* old = m_impl;
    m_impl = in_other.m_impl;
    if (old)
        old->Release();
    return *this;
}

LocalizableString& LocalizableString::operator=(LocalizableString&& in_other) noexcept
{
    // Without this test a self-move would set m_impl to null through in_other and then release the
    // reference, losing the text.
    if (this != &in_other)
    {
        const IImpl* old = m_impl;
        m_impl = in_other.m_impl;
        // The reference changes hands without touching the count, so the source must forget it or
        // it would be released twice.
        in_other.m_impl = nullptr;
        if (old)
            old->Release();
    }
    return *this;
}

LocalizableString::~LocalizableString()
{
    if (m_impl)
        m_impl->Release();
}

ovrin_wstring LocalizableString::GetLocalizedString(IMessageSource& in_source, const std::string& in_locale) const
{
    // The method is not virtual; plain text and message reference differ through the
    // implementation called here.
    return m_impl ? m_impl->GetLocalizedString(in_source, in_locale) : ovrin_wstring();
}

ovrin_wstring LocalizableString::GetStringForLogging() const
{
    return m_impl ? m_impl->GetStringForLogging() : ovrin_wstring();
}
} // namespace Support
} // namespace Ovrin
