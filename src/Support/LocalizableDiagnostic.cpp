// LocalizableDiagnostic: message references, pre-formatted texts and the default (empty) implementation.
#include "Support/LocalizableDiagnostic.h"

#include "Support/Assertions.h"
#include "Support/IMessageSource.h"
#include "Support/ovrin_wstring.h"

#include <utility>

namespace Ovrin
{
namespace Support
{
namespace
{
// Gives the implementations without parameters something to return by reference; a local vector
// would leave the caller with a dangling reference.
const std::vector<LocalizableString>& EmptyParameters()
{
    // Built on the first call, and that construction runs once even when several threads arrive
    // together.
    static const std::vector<LocalizableString> s_empty;
    return s_empty;
}

// The default-constructed string behind DefaultImpl's GetMessageKey, which has no member of its
// own to refer to.
const ovrin_wstring& NullString()
{
    static const ovrin_wstring s_null;
    return s_null;
}

/// Appends the text in double quotes, with a backslash before each double quote inside it.
ovrin_wstring Quote(const ovrin_wstring& in_text)
{
    std::u16string out;
    // Room for the text and its two enclosing quotes; each escaped quote adds one more unit, and
    // the string then grows by itself.
    out.reserve(static_cast<size_t>(in_text.GetLength()) + 2);
    out.push_back(u'"');
    const char16_t* text = in_text.GetConstBuffer();
    for (int i = 0; i < in_text.GetLength(); ++i)
    {
        // Only the double quote gets a backslash. A backslash already in the text is copied as it
        // stands, so the result is meant for reading and cannot be unquoted unambiguously.
        if (u'"' == text[i])
            out.push_back(u'\\');
        out.push_back(text[i]);
    }
    out.push_back(u'"');
    // The length is passed in bytes, two per UTF-16 unit: the three units a"b become the six units
    // "a\"b", so 12 is passed. The encoding name matches the units' layout in memory on a
    // little-endian machine.
    return ovrin_wstring(out.data(), static_cast<int>(out.size() * 2), ENC_UTF_16LE);
}

/// A message of a component's message file, localized through a message source.
class UnlocalizedDiagnostic : public LocalizableDiagnostic::Impl
{
public:
    // Key and parameters are taken by value and moved into the members, so a caller that hands
    // over temporaries pays for no copy.
    UnlocalizedDiagnostic(int in_componentId, ovrin_wstring in_key, std::vector<LocalizableString> in_params)
        : m_key(std::move(in_key)), m_params(std::move(in_params)), m_componentId(in_componentId)
    {
    }

    ovrin_wstring GetLocalizedString(IMessageSource& in_source, const std::string& in_locale) const override
    {
        // The overload with a code does the work; the code it delivers is dropped here.
        int nativeErrorCode = 0;
        return GetLocalizedString(in_source, in_locale, nativeErrorCode);
    }

    ovrin_wstring GetLocalizedString(IMessageSource& in_source, const std::string& in_locale,
                                     int& out_nativeErrorCode) const override
    {
        ovrin_wstring result;
        // Without parameters the source's plain overload is used, so no substitution is requested
        // for the text.
        if (m_params.empty())
        {
            in_source.LoadMessage(in_locale, m_key, m_componentId, result, out_nativeErrorCode);
            return result;
        }
        // Parameters are resolved before the message that contains them, with the same source and
        // locale. Their order is kept because the source substitutes by position. Only their texts
        // are used: the native error code handed out is that of the outer message. An exception
        // from any of these loads leaves through this method.
        std::vector<ovrin_wstring> params;
        params.reserve(m_params.size());
        for (const LocalizableString& param : m_params)
            params.push_back(param.GetLocalizedString(in_source, in_locale));
        in_source.LoadMessage(in_locale, m_key, m_componentId, params, result, out_nativeErrorCode);
        return result;
    }

    // Needs no message source, so a diagnostic can be logged even where its message cannot be
    // loaded. For key K, component 3 and two parameters that log as p and q the result is
    // LocalizableDiagnostic(MessageKey="K" ComponentID=3 Params=[p, q]); without parameters the
    // Params part is left out.
    ovrin_wstring GetStringForLogging() const override
    {
        ovrin_wstring text(L"LocalizableDiagnostic(MessageKey=");
        text += Quote(m_key);
        text += ovrin_wstring(L" ComponentID=");
        text += ovrin_wstring(std::to_wstring(m_componentId));
        if (!m_params.empty())
        {
            text += ovrin_wstring(L" Params=[");
            bool first = true;
            for (const LocalizableString& param : m_params)
            {
                // The separator goes before every parameter but the first, so none trails the
                // list.
                if (!first)
                    text += ovrin_wstring(L", ");
                first = false;
                text += param.GetStringForLogging();
            }
            text += ovrin_wstring(L"]");
        }
        text += ovrin_wstring(L")");
        return text;
    }

    int GetComponentID() const override { return m_componentId; }
    const ovrin_wstring& GetMessageKey() const override { return m_key; }
    const std::vector<LocalizableString>& GetMessageParameters() const override { return m_params; }
    int GetNativeErrorCode(IMessageSource& in_source) const override
    {
        // Asked of the source on each call; nothing is cached in the object.
        return in_source.GetNativeErrorCode(m_key, m_componentId);
    }
    using LocalizableDiagnostic::Impl::GetNativeErrorCode;
    // The native code of this kind is known only to a message source, so the overload without one
    // stays the asserting version of the base.
    bool IsPreFormatted() const override { return false; }

private:
    ovrin_wstring m_key;
    std::vector<LocalizableString> m_params;
    int m_componentId;
};

/// A final text with its native error code; no message source is consulted.
class PreFormattedDiagnostic : public LocalizableDiagnostic::Impl
{
public:
    PreFormattedDiagnostic(const ovrin_wstring& in_text, int in_nativeErrorCode)
        : m_text(in_text), m_nativeErrorCode(in_nativeErrorCode)
    {
    }

    ovrin_wstring GetLocalizedString(IMessageSource&, const std::string&) const override { return m_text; }
    // Source and locale are ignored: text and code are both final from construction on.
    ovrin_wstring GetLocalizedString(IMessageSource&, const std::string&, int& out_nativeErrorCode) const override
    {
        out_nativeErrorCode = m_nativeErrorCode;
        return m_text;
    }
    ovrin_wstring GetStringForLogging() const override { return m_text; }
    int GetComponentID() const override { return 0; }
    // There is no real key, so the text itself stands in for it, together with component 0.
    const ovrin_wstring& GetMessageKey() const override { return m_text; }
    const std::vector<LocalizableString>& GetMessageParameters() const override { return EmptyParameters(); }
    int GetNativeErrorCode(IMessageSource&) const override { return m_nativeErrorCode; }
    int GetNativeErrorCode() const override { return m_nativeErrorCode; }
    bool IsPreFormatted() const override { return true; }

private:
    ovrin_wstring m_text;
    int m_nativeErrorCode;
};

/// Answers every question with emptiness; one static object whose count stays 0.
class DefaultImpl : public LocalizableDiagnostic::Impl
{
public:
    ovrin_wstring GetLocalizedString(IMessageSource&, const std::string&) const override { return ovrin_wstring(); }
    ovrin_wstring GetLocalizedString(IMessageSource&, const std::string&, int&) const override
    {
        return ovrin_wstring();
    }
    ovrin_wstring GetStringForLogging() const override { return ovrin_wstring(); }
    int GetComponentID() const override { return 0; }
    const ovrin_wstring& GetMessageKey() const override { return NullString(); }
    const std::vector<LocalizableString>& GetMessageParameters() const override { return EmptyParameters(); }
    int GetNativeErrorCode(IMessageSource&) const override { return 0; }
    using LocalizableDiagnostic::Impl::GetNativeErrorCode;
    bool IsPreFormatted() const override { return true; }
};

// Turns the pointer to a concrete implementation into a pointer to const Impl before it is passed
// to the LocalizableString constructor.
const LocalizableDiagnostic::Impl* NewImpl(LocalizableDiagnostic::Impl* in_impl)
{
    return in_impl;
}
} // namespace

LocalizableDiagnostic::Impl::~Impl() = default;

// The fallback for implementations that do not override this overload; PreFormattedDiagnostic
// does, as it carries its own code.
int LocalizableDiagnostic::Impl::GetNativeErrorCode() const
{
    OVRIN_ASSERT_MSG(false, "%s", "Should never be called, is not preformatted!");
    return 0;
}

LocalizableDiagnostic::LocalizableDiagnostic(int in_componentId, ovrin_wstring in_key,
                                             std::vector<LocalizableString> in_params)
    : LocalizableString(NewImpl(new UnlocalizedDiagnostic(in_componentId, std::move(in_key), std::move(in_params))))
{
}

// Wraps each plain text in a LocalizableString, in the same order, and delegates to the
// constructor above. The lambda is called on the spot, so its reference to in_params cannot
// outlive the argument.
LocalizableDiagnostic::LocalizableDiagnostic(int in_componentId, const ovrin_wstring& in_key,
                                             const std::vector<ovrin_wstring>& in_params)
    : LocalizableDiagnostic(in_componentId, in_key, [&in_params] {
          std::vector<LocalizableString> params;
          params.reserve(in_params.size());
          for (const ovrin_wstring& param : in_params)
              params.emplace_back(param);
          return params;
      }())
{
}

// The explicitly typed empty vector selects the LocalizableString constructor; being empty, it
// later leads to the load without substitution.
LocalizableDiagnostic::LocalizableDiagnostic(int in_componentId, const ovrin_wstring& in_key)
    : LocalizableDiagnostic(in_componentId, ovrin_wstring(in_key), std::vector<LocalizableString>())
{
}

LocalizableDiagnostic::LocalizableDiagnostic(const ovrin_wstring& in_text, int in_nativeErrorCode)
    : LocalizableString(NewImpl(new PreFormattedDiagnostic(in_text, in_nativeErrorCode)))
{
}

LocalizableDiagnostic::~LocalizableDiagnostic() = default;

const LocalizableDiagnostic::Impl& LocalizableDiagnostic::GetDefaultImpl()
{
    // Created on first use and never deleted, so the object also remains usable while other static
    // objects are being destroyed at exit.
    static const DefaultImpl* s_default = new DefaultImpl();
    return *s_default;
}

const LocalizableDiagnostic::Impl& LocalizableDiagnostic::GetDiagnosticImpl() const
{
    // A diagnostic without an implementation falls back to the shared default, so the methods
    // below need no null check. The downcast relies on m_impl holding a
    // LocalizableDiagnostic::Impl, as the constructors here ensure; an implementation of another
    // kind would make it undefined behaviour.
    return m_impl ? static_cast<const Impl&>(*m_impl) : GetDefaultImpl();
}

ovrin_wstring LocalizableDiagnostic::GetLocalizedString(IMessageSource& in_source, const std::string& in_locale,
                                                        int& out_nativeErrorCode) const
{
    return GetDiagnosticImpl().GetLocalizedString(in_source, in_locale, out_nativeErrorCode);
}

int LocalizableDiagnostic::GetComponentID() const
{
    return GetDiagnosticImpl().GetComponentID();
}

// The reference points into the implementation object or to a static string, so it must not be
// used after that implementation is gone.
const ovrin_wstring& LocalizableDiagnostic::GetMessageKey() const
{
    return GetDiagnosticImpl().GetMessageKey();
}

// The same lifetime rule applies as for the message key.
const std::vector<LocalizableString>& LocalizableDiagnostic::GetMessageParameters() const
{
    return GetDiagnosticImpl().GetMessageParameters();
}

int LocalizableDiagnostic::GetNativeErrorCode(IMessageSource& in_source) const
{
    return GetDiagnosticImpl().GetNativeErrorCode(in_source);
}

int LocalizableDiagnostic::GetNativeErrorCode() const
{
    return GetDiagnosticImpl().GetNativeErrorCode();
}

bool LocalizableDiagnostic::IsPreFormatted() const
{
    return GetDiagnosticImpl().IsPreFormatted();
}
} // namespace Support
} // namespace Ovrin
