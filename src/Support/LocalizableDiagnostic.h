// LocalizableDiagnostic: a message reference (component, key, parameters) or a pre-formatted text with its code.
#pragma once

#include "Support/LocalizableString.h"

#include <vector>

namespace Ovrin
{
namespace Support
{
/// Copies share one immutable implementation. Without an implementation it behaves as the default one:
/// NULL text, component 0, NULL key, no parameters, pre-formatted.
class LocalizableDiagnostic : public LocalizableString
{
public:
    /// The diagnostic implementation interface (beyond that of LocalizableString).
    class Impl : public LocalizableString::IImpl
    {
    public:
        ~Impl() override;
        bool IsLocalizedDiagnostic() const override { return true; }
        using LocalizableString::IImpl::GetLocalizedString;
        virtual ovrin_wstring GetLocalizedString(IMessageSource& in_source, const std::string& in_locale,
                                                 int& out_nativeErrorCode) const = 0;
        virtual int GetComponentID() const = 0;
        virtual const ovrin_wstring& GetMessageKey() const = 0;
        virtual const std::vector<LocalizableString>& GetMessageParameters() const = 0;
        virtual int GetNativeErrorCode(IMessageSource& in_source) const = 0;

        /// The stored code of a pre-formatted diagnostic; otherwise the assertion exception.
        virtual int GetNativeErrorCode() const;
        virtual bool IsPreFormatted() const = 0;
    };

    LocalizableDiagnostic() noexcept = default;

    /// A message reference; key and parameters are moved in.
    LocalizableDiagnostic(int in_componentId, ovrin_wstring in_key, std::vector<LocalizableString> in_params);

    /// A message reference with plain string parameters (each copied into a plain LocalizableString).
    LocalizableDiagnostic(int in_componentId, const ovrin_wstring& in_key, const std::vector<ovrin_wstring>& in_params);

    /// A message reference without parameters.
    LocalizableDiagnostic(int in_componentId, const ovrin_wstring& in_key);

    /// A pre-formatted text with its native error code (component 0).
    LocalizableDiagnostic(const ovrin_wstring& in_text, int in_nativeErrorCode);

    LocalizableDiagnostic(const LocalizableDiagnostic& in_other) = default;
    LocalizableDiagnostic(LocalizableDiagnostic&& in_other) noexcept = default;
    LocalizableDiagnostic& operator=(const LocalizableDiagnostic& in_other) = default;
    LocalizableDiagnostic& operator=(LocalizableDiagnostic&& in_other) noexcept = default;
    ~LocalizableDiagnostic() override;

    /// The process-wide default implementation (its count stays 0; never freed before exit).
    static const Impl& GetDefaultImpl();

    bool IsLocalizedDiagnostic() const override { return true; }

    /// The implementation, or the default one when there is none.
    const Impl& GetDiagnosticImpl() const;

    using LocalizableString::GetLocalizedString;
    ovrin_wstring GetLocalizedString(IMessageSource& in_source, const std::string& in_locale,
                                     int& out_nativeErrorCode) const;
    int GetComponentID() const;
    const ovrin_wstring& GetMessageKey() const;
    const std::vector<LocalizableString>& GetMessageParameters() const;
    int GetNativeErrorCode(IMessageSource& in_source) const;
    int GetNativeErrorCode() const;
    bool IsPreFormatted() const;
};
} // namespace Support
} // namespace Ovrin
