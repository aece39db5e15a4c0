// DSODBCSemantics: the key folding of a Turkic locale and fake transactions from "IgnoreTransactions".
#include "DriverSupport/DSODBCSemantics.h"

#include "DriverSupport/Core/DSCommonConnection.h"
#include "Support/PlatformAbstraction/Platform.h"

namespace Ovrin
{
namespace DriverSupport
{
using namespace Support;

DSODBCSemantics::~DSODBCSemantics() = default;

// The connection plays no part: setting names fold by the platform's locale alone, the same for
// each connection.
int DSODBCSemantics::GetCaseInsensitiveBehaviourForConnSettings(DSI::IConnection&)
{
    return GetCaseInsensitiveBehaviourForDriver();
}

bool DSODBCSemantics::AllowFakeTransactions(DSI::IConnection& in_connection)
{
    // The pointer form of dynamic_cast yields null for a foreign connection type instead of
    // throwing, and the null then reads as "no fake transactions".
    const DSCommonConnection* connection = dynamic_cast<const DSCommonConnection*>(&in_connection);
    return connection && connection->IsTransactionIgnored();
}

ovrin_wstring::CaseInsensitiveBehaviour DSODBCSemantics::GetCaseInsensitiveBehaviourForDriver()
{
    const Platform* platform = Platform::GetInstance();
    if (!platform)
        return ovrin_wstring::DEFAULT_CASE_FOLDING;
    const ovrin_wstring language = platform->GetLocaleLanguage();
    // Turkish and Azerbaijani pair "i" with a dotted capital and "I" with a dotless small letter.
    // So "tr" selects Turkish folding, while "de" gets the default.
    return language == ovrin_wstring(L"tr") || language == ovrin_wstring(L"az") ? ovrin_wstring::TURKISH_CASE_FOLDING
                                                                                : ovrin_wstring::DEFAULT_CASE_FOLDING;
}
} // namespace DriverSupport
} // namespace Ovrin
