// VUDDelegatedWarningListener: the warning listener of a connection the ODBC layer gave none; it keeps nothing.
#pragma once

#include "Support/IWarningListener.h"

#include <string>

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// Every post that carries a message key loads that message from the process driver's message source and drops
/// it, so an unknown key or component still fails as the message files say; nothing is stored, logged or returned.
/// Pre-formatted posts do nothing.
class VUDDelegatedWarningListener : public Support::IWarningListener
{
public:
    explicit VUDDelegatedWarningListener(const std::string& in_locale = "en-US");
    ~VUDDelegatedWarningListener() override;

    const std::string& GetLocale() const override;
    void SetLocale(const std::string& in_locale) override;

    void PostError(Support::DiagState in_state, int in_componentId, const Support::ovrin_wstring& in_msgKey,
                   const std::vector<Support::ovrin_wstring>& in_msgParams, long in_rowNum, int in_colNum) override;
    void PostError(Support::DiagState in_state, int in_componentId, const Support::ovrin_wstring& in_msgKey,
                   long in_rowNum, int in_colNum) override;
    void PostError(const Support::SQLState& in_state, int in_componentId, const Support::ovrin_wstring& in_msgKey,
                   const std::vector<Support::ovrin_wstring>& in_msgParams, long in_rowNum, int in_colNum) override;
    void PostError(const Support::SQLState& in_state, int in_componentId, const Support::ovrin_wstring& in_msgKey,
                   long in_rowNum, int in_colNum) override;
    void PostError(const Support::ErrorException& in_exception) override;
    void PostPreformattedError(Support::DiagState in_state, int in_nativeErrorCode,
                               const Support::ovrin_wstring& in_text, long in_rowNum, int in_colNum) override;
    void PostPreformattedError(const Support::SQLState& in_state, int in_nativeErrorCode,
                               const Support::ovrin_wstring& in_text, long in_rowNum, int in_colNum) override;
    void PostPreformattedWarning(Support::DiagState in_state, int in_nativeErrorCode,
                                 const Support::ovrin_wstring& in_text, long in_rowNum, int in_colNum) override;
    void PostPreformattedWarning(const Support::SQLState& in_state, int in_nativeErrorCode,
                                 const Support::ovrin_wstring& in_text, long in_rowNum, int in_colNum) override;
    void PostWarning(Support::DiagState in_state, int in_componentId, const Support::ovrin_wstring& in_msgKey,
                     long in_rowNum, int in_colNum) override;
    void PostWarning(const Support::SQLState& in_state, int in_componentId, const Support::ovrin_wstring& in_msgKey,
                     long in_rowNum, int in_colNum) override;
    void PostWarning(Support::DiagState in_state, int in_componentId, const Support::ovrin_wstring& in_msgKey,
                     const std::vector<Support::ovrin_wstring>& in_msgParams, long in_rowNum, int in_colNum) override;
    void PostWarning(const Support::SQLState& in_state, int in_componentId, const Support::ovrin_wstring& in_msgKey,
                     const std::vector<Support::ovrin_wstring>& in_msgParams, long in_rowNum, int in_colNum) override;
    void PostWarning(const Support::ErrorException& in_exception, Support::DiagState in_state) override;
    void PostWarning(const Support::ErrorException& in_exception, const Support::SQLState& in_state) override;

private:
    /// Loads the message (with its parameters when given) and drops it.
    void LoadAndDrop(int in_componentId, const Support::ovrin_wstring& in_msgKey,
                     const std::vector<Support::ovrin_wstring>* in_msgParams) const;

    /// Obtains and releases the message source of an exception without a pre-formatted text.
    void TouchSource(const Support::ErrorException& in_exception) const;

    std::string m_locale;
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
