// DSIMessageSource: the process's message source over the XML message files; substitutes the parameters.
#pragma once

#include "DSI/DSIMessageManager.h"
#include "Support/IMessageSource.h"
#include "Support/PlatformAbstraction/OvrinSettingReader.h"

#include <string>
#include <vector>

namespace Ovrin
{
namespace DSI
{
/// Reference-counted (created with count 0; the owner takes the first reference). Listens to
/// "ERRORMESSAGESPATH": a change drops every cached text and reader.
class DSIMessageSource : public Support::IMessageSource, private Support::OvrinSettingReader::Listener
{
public:
    /// in_prefix: finished texts read "[Ovrin][component] (native) text". The vendor is "Ovrin".
    explicit DSIMessageSource(bool in_prefix);
    ~DSIMessageSource() override;

    /// The native code of the message in "en-US"; -1 when it cannot be found.
    int GetNativeErrorCode(const Support::ovrin_wstring& in_key, int in_componentId) override;

    /// A message that cannot be found gives the fallback text and native code -1 (without substitution). An
    /// exception while loading is logged and passed on.
    void LoadMessage(const std::string& in_locale, const Support::ovrin_wstring& in_key, int in_componentId,
                     Support::ovrin_wstring& out_message) override;
    void LoadMessage(const std::string& in_locale, const Support::ovrin_wstring& in_key, int in_componentId,
                     Support::ovrin_wstring& out_message, int& out_nativeErrorCode) override;
    void LoadMessage(const std::string& in_locale, const Support::ovrin_wstring& in_key, int in_componentId,
                     const std::vector<Support::ovrin_wstring>& in_params,
                     Support::ovrin_wstring& out_message) override;
    void LoadMessage(const std::string& in_locale, const Support::ovrin_wstring& in_key, int in_componentId,
                     const std::vector<Support::ovrin_wstring>& in_params, Support::ovrin_wstring& out_message,
                     int& out_nativeErrorCode) override;

    /// A driver's own message file for one component id (DuplicateComponentErr when the id has one).
    void RegisterMessages(const std::string& in_fileName, int in_componentId);
    void SetComponentName(int in_componentId, const Support::ovrin_wstring& in_name);
    void SetVendorName(const Support::ovrin_wstring& in_vendorName);

    /// Replaces each placeholder %n% (1-based) by parameter n. A placeholder beyond the parameters stays as it is,
    /// "%0%" and a text between two percent signs that is not a number stay as they are; a parameter used twice, a
    /// placeholder out of range and an unused parameter are logged as warnings on the global logger.
    static Support::ovrin_wstring GetParameterizedMessage(const Support::ovrin_wstring& in_text,
                                                          const std::vector<Support::ovrin_wstring>& in_params);

    /// The placeholder at or after in_start: out_open the first "%" (-1: none), out_close the next "%" after it
    /// (-1: none); returns the number between them minus 1, or -1 when there is none or it is not a number.
    static int GetParameterIndex(const Support::ovrin_wstring& in_text, int in_start, int& out_open, int& out_close);

private:
    void OnSettingChanged(const std::string& in_name, const std::string& in_oldValue,
                          const std::string& in_newValue) override;
    void LoadAndLog(const std::string& in_locale, const Support::ovrin_wstring& in_key, int in_componentId,
                    const std::vector<Support::ovrin_wstring>* in_params, Support::ovrin_wstring& out_message,
                    int& out_nativeErrorCode);

    DSIMessageManager m_manager;
};
} // namespace DSI
} // namespace Ovrin
