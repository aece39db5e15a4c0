// Fuzz target: any bytes as a catalog argument of one filter kind (ordinary, pattern with an escape, identifier,
// value list, null-or-empty, 16-bit, integer set) matched against cells made of the rest of the input, NULL cells
// over stale bytes among them. A bad argument may be refused with an ErrorException; nothing may crash, a copy of a
// filter answers as the filter does, a NULL cell never passes a string filter that has a value (unless the value
// passes everything), and the ordinary, 16-bit and integer-set answers are those of a plain comparison.
#include "DSI/Client/DSIMetadataFilter.h"
#include "DSI/Client/DSIMetadataRestrictionGenerator.h"
#include "DSI/Client/IMetadataFilterFactory.h"
#include "DSI/Client/VLMetadataFilter.h"
#include "DSI/DSIConnection.h"
#include "DSI/DSIDriver.h"
#include "DSI/DSIEnvironment.h"
#include "DSI/DSITypeUtilities.h"
#include "Support/AttributeData.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/OvrinSettingReader.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "TypedDataWrapper/SqlData.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Ovrin;
using namespace Ovrin::DSI;
using namespace Ovrin::Support;

namespace
{
class FuzzConnection : public DSIConnection
{
public:
    using DSIConnection::DSIConnection;
    AutoPtr<IStatement> CreateStatement() override { throw std::logic_error("no statements"); }
    void Disconnect() override {}

protected:
    void DoReset() override {}
};

class FuzzEnvironment : public DSIEnvironment
{
public:
    using DSIEnvironment::CreateConnection;
    using DSIEnvironment::DSIEnvironment;
    AutoPtr<IConnection> CreateConnection() override { return AutoPtr<IConnection>(new FuzzConnection(this, true)); }
};

class FuzzDriver : public DSIDriver
{
public:
    AutoPtr<IEnvironment> CreateEnvironment() override { return AutoPtr<IEnvironment>(new FuzzEnvironment(this)); }
};

/// One connection for the whole run (made once; never destroyed, like the process's other singletons).
IConnection& Connection()
{
    static IConnection* const s_connection = []
    {
        Platform::InitializePlatform(false, Platform::ODBC);
        OvrinSettingReader::InitializeInstance(ovrin_wstring(L"ovrin.ini"), ovrin_wstring(L"OVRININI"),
                                               ovrin_wstring(L"Driver"));
        IEnvironment* environment = (new FuzzDriver())->CreateEnvironment().Detach();
        environment->SetProperty(DSI_ENV_DATA_ACCESS_API,
                                 AutoPtr<AttributeData>(AttributeData::MakeNewInt32AttributeData(0)));
        return environment->CreateConnection().Detach();
    }();
    return *s_connection;
}

/// The pieces of the input between 0xFF bytes.
std::vector<std::string> Split(const std::uint8_t* in_data, std::size_t in_size)
{
    std::vector<std::string> pieces(1);
    for (std::size_t i = 0; i < in_size; ++i)
    {
        if (0xFF == in_data[i])
            pieces.emplace_back();
        else
            pieces.back().push_back(static_cast<char>(in_data[i]));
    }
    return pieces;
}

std::int32_t Number(const std::string& in_piece)
{
    std::int32_t value = 0;
    std::memcpy(&value, in_piece.data(), std::min(sizeof(value), in_piece.size()));
    return value;
}

void Check(bool in_condition)
{
    if (!in_condition)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    IConnection& connection = Connection();
    if (size < 2)
        return 0;
    const int kind = data[0] % 7;
    const std::uint8_t flags = data[1];
    std::vector<std::string> pieces = Split(data + 2, size - 2);
    const ovrin_wstring argument = (flags & 1) ? ovrin_wstring() : ovrin_wstring::CreateFromUTF8(pieces[0]);
    const ovrin_wstring escape((flags & 2) ? L"\\" : L"");
    const ovrin_wstring quote((flags & 4) ? L"\"" : L"'");
    const IMetadataFilterFactory& factory = *connection.GetMetadataFilterFactory();

    std::vector<std::int32_t> set;
    if (6 == kind)
    {
        for (char byte : pieces[0])
            set.push_back(static_cast<std::uint8_t>(byte) % 8);
    }
    AutoPtr<DSIMetadataFilter> filter;
    try
    {
        switch (kind)
        {
        case 0:
            filter = factory.CreateOrdinaryFilter(argument, escape, quote, DSI_METADATA_TABLES, DSI_TAG_SCHEMA, true);
            break;
        case 1:
            filter = factory.CreatePatternValueFilter(argument, escape, quote, DSI_METADATA_TABLES, DSI_TAG_TABLE_NAME,
                                                      true);
            break;
        case 2:
            filter = factory.CreateIdentifierFilter(argument, escape, quote, DSI_METADATA_COLUMNS, DSI_TAG_COLUMN_NAME,
                                                    true);
            break;
        case 3:
            filter =
                factory.CreateValueListFilter(argument, escape, quote, DSI_METADATA_TABLES, DSI_TAG_TABLE_TYPE, true);
            break;
        case 4:
            filter = factory.CreateIsNullOrEmptyFilter(connection, DSI_METADATA_TABLES, DSI_TAG_CATALOG, true);
            break;
        case 5:
            filter = factory.CreateSmallIntFilter(DSI_METADATA_SPECIAL_COLUMNS,
                                                  (flags & 8) ? DSI_TAG_SCOPE : DSI_TAG_DATA_TYPE,
                                                  static_cast<std::int16_t>(Number(pieces[0])));
            break;
        default:
            filter = factory.CreateIntegerSetFilter(DSI_METADATA_UDTS, DSI_TAG_UDT_DATA_TYPE, set);
            break;
        }
    }
    catch (const ErrorException&)
    {
        return 0; // a value list with a NULL piece, a pattern with a bad escape
    }
    AutoPtr<DSIMetadataFilter> copy = filter->Clone();
    DSIMetadataRestrictions restrictions;
    DSIMetadataRestrictionGenerator generator(restrictions, 0 != (flags & 16));
    filter->Accept(&generator);

    // Value lists that pass everything, and filters without a value, pass NULL cells.
    bool passesEverything = argument.IsNull();
    if (3 == kind)
    {
        const VLMetadataFilter& list = static_cast<const VLMetadataFilter&>(*filter);
        passesEverything = !list.MatchesNothing() && list.GetFilterValues().empty();
    }
    for (std::size_t i = 1; i < pieces.size(); ++i)
    {
        const bool isNull =
            0 != (static_cast<std::uint8_t>(pieces[i].empty() ? 0 : pieces[i][0]) & 0x80) && (flags & 32);
        for (DSIMetadataFilter* current : {filter.Get(), copy.Get()})
        {
            SqlData* cell = current->GetSqlData();
            const ovrin_wstring text = ovrin_wstring::CreateFromUTF8(pieces[i]);
            if (kind < 5)
            {
                DSITypeUtilities::OutputWVarCharStringData(text, cell, 0, -1);
            }
            else
            {
                const std::int32_t number = Number(pieces[i]);
                std::memcpy(cell->GetBuffer(), &number, 5 == kind ? 2 : 4);
                cell->SetNull(false);
            }
            if (isNull)
                cell->SetNull(true); // the buffer keeps the bytes just written
        }
        const bool passes = filter->Filter();
        Check(passes == copy->Filter());
        if (isNull && kind < 4)
            Check(passes == passesEverything);
        if (isNull && 4 == kind)
            Check(passes);
        if (!isNull && 0 == kind && !argument.IsNull() && std::string::npos == pieces[0].find('\0') &&
            std::string::npos == pieces[i].find('\0'))
            Check(passes == (ovrin_wstring::CreateFromUTF8(pieces[i]) == argument));
        if (!isNull && 5 == kind)
        {
            const std::int16_t cellValue = static_cast<std::int16_t>(Number(pieces[i]));
            const std::int16_t value = static_cast<std::int16_t>(Number(pieces[0]));
            Check(passes == ((flags & 8) ? value <= cellValue : value == cellValue));
        }
        if (6 == kind)
        {
            const bool inSet = set.end() != std::find(set.begin(), set.end(), Number(pieces[i]));
            Check(passes == (set.empty() || (!isNull && inSet)));
        }
    }
    return 0;
}
