// VUDResultColumns: the column descriptions made from a row description, their key and the statement's cache.
#include "PostgreSQLODBC/DataEngine/VUDResultColumns.h"

#include "DSI/Client/DSIColumn.h"
#include "DSI/Client/DSIColumnMetadata.h"
#include "PostgreSQLODBC/API/VUDClient.h"
#include "PostgreSQLODBC/Core/VUDConnection.h"
#include "PostgreSQLODBC/DataEngine/VUDColumnTypes.h"
#include "Support/ovrin_wstring.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <cstring>
#include <utility>

namespace Ovrin
{
namespace PostgreSQLODBC
{
using Support::AutoPtr;
using Support::ovrin_wstring;

namespace
{
/// The connection's type-metadata factory; a client without a connection (tests) uses one of the process.
Support::SqlTypeMetadataFactory& MetadataFactory(VUDClient& in_client)
{
    VUDConnection* connection = in_client.GetParentConnection();
    if (connection != nullptr && connection->GetSqlTypeMetadataFactory() != nullptr)
        return *connection->GetSqlTypeMetadataFactory();
    struct StandaloneTypes
    {
        StandaloneTypes() { factory.SetSqlDataTypeUtilities(&utilities); }
        Support::SqlDataTypeUtilities utilities;
        Support::SqlTypeMetadataFactory factory{Support::ENC_UTF_8, Support::ENC_UTF_16LE};
    };
    static StandaloneTypes s_types;
    return s_types.factory;
}

/// The text as a wide string; null and empty texts give the empty string (a shared constant, no conversion).
ovrin_wstring Utf8(const char* in_text)
{
    if (in_text == nullptr || *in_text == '\0')
        return ovrin_wstring::Empty();
    return ovrin_wstring(in_text, static_cast<int>(std::strlen(in_text)), Support::ENC_UTF_8);
}

/// The numbers' bytes, in one append.
template <typename Number, std::size_t COUNT> void AppendNumbers(std::string& io_key, const Number (&in_values)[COUNT])
{
    io_key.append(reinterpret_cast<const char*>(in_values), sizeof(in_values));
}

/// The text with its terminator, so that two fields never run together.
void AppendText(std::string& io_key, const char* in_text)
{
    if (in_text != nullptr)
        io_key.append(in_text, std::strlen(in_text) + 1);
    else
        io_key.push_back('\0');
}
} // namespace

VUDResultColumns::ValueDigits VUDResultColumns::DigitsOf(const pg_result* in_result, bool in_rowsArrived)
{
    const int count = PQnfields(in_result);
    ValueDigits digits;
    for (int i = 0; i < count; ++i)
    {
        if (!VUDColumnTypes::IsSizedByValues(PQftype(in_result, i), PQfmod(in_result, i)))
            continue;
        if (digits.empty())
            digits.resize(static_cast<std::size_t>(count));
        digits[i] =
            in_rowsArrived ? VUDColumnTypes::WidestNumeric(in_result, i) : VUDColumnTypes::UNSEEN_NUMERIC_DIGITS;
    }
    return digits;
}

VUDResultColumns::VUDResultColumns(VUDClient& in_client, const pg_result* in_result, bool in_odbc3,
                                   const ValueDigits& in_digits)
{
    const int count = PQnfields(in_result);
    if (count < 1)
        return;
    m_columns.reserve(static_cast<std::size_t>(count));
    const VUDSettings& settings = in_client.GetSettings();
    Support::SqlTypeMetadataFactory& factory = MetadataFactory(in_client);
    // Once per result: the server's announcement does not change between columns.
    const bool extended = in_client.GetExtendedProtocolVersion() >= 1;
    const ovrin_wstring database = extended ? ovrin_wstring() : in_client.GetDatabase();
    for (int i = 0; i < count; ++i)
    {
        AutoPtr<DSI::DSIColumnMetadata> column(new DSI::DSIColumnMetadata());
        const Oid oid = PQftype(in_result, i);
        VUDColumnTypes::Description type =
            VUDColumnTypes::Describe(factory, oid, PQfmod(in_result, i), settings, in_odbc3, DigitsAt(in_digits, i));
        m_hasBinaryColumn = m_hasBinaryColumn || type.isBinary;
        column->m_name = Utf8(PQfname(in_result, i));
        column->m_label = column->m_name;
        column->m_unnamed = false;
        column->m_updatable = 2;
        if (extended)
        {
            column->m_nullable = PQfnullable(in_result, i);
            column->m_autoUnique = PQfincrementable(in_result, i) != 0;
            column->m_schemaName = Utf8(PQfschemaname(in_result, i));
            column->m_tableName = Utf8(PQftablename(in_result, i));
            column->m_baseColumnName = Utf8(PQfcolumnname(in_result, i));
            column->m_catalogName = Utf8(PQfcatalogname(in_result, i));
        }
        else
        {
            column->m_catalogName = database;
            column->m_nullable = 1;
        }
        m_columns.push_back(Column{column.Get(), type.metadata->GetTDWType(), PQfformat(in_result, i), oid});
        m_list.AddColumn(new DSI::DSIResultSetColumn(std::move(type.metadata), std::move(column)));
    }
}

VUDResultColumns::~VUDResultColumns() = default;

void VUDResultColumns::ConvertNamesToUpperCase()
{
    // The US rules: under a Turkish default locale "i" would become a dotted capital I and the column names that
    // applications look for (ORDINAL_POSITION, TABLE_NAME) would not match.
    for (const Column& column : m_columns)
    {
        column.metadata->m_name.ToUpper(ovrin_wstring::US_LOCALE);
        column.metadata->m_label.ToUpper(ovrin_wstring::US_LOCALE);
    }
}

void VUDResultColumns::DescribeKey(VUDClient& in_client, const pg_result* in_result, bool in_odbc3,
                                   const ValueDigits& in_digits, std::string& out_key)
{
    out_key.clear();
    const bool extended = in_client.GetExtendedProtocolVersion() >= 1;
    const int count = PQnfields(in_result);
    // The digits are in the key only where a column is sized by its values. The numbers of a column go in as one
    // block: the key is made at every execution of a prepared statement.
    const bool sized = !in_digits.empty();
    const std::int32_t head[] = {count, (in_odbc3 ? 1 : 0) | (extended ? 2 : 0) | (sized ? 4 : 0)};
    AppendNumbers(out_key, head);
    for (int i = 0; i < count; ++i)
    {
        AppendText(out_key, PQfname(in_result, i));
        const std::int32_t fields[] = {
            static_cast<std::int32_t>(PQftable(in_result, i)), static_cast<std::int32_t>(PQftablecol(in_result, i)),
            static_cast<std::int32_t>(PQftype(in_result, i)), static_cast<std::int32_t>(PQfmod(in_result, i)),
            static_cast<std::int32_t>(PQfformat(in_result, i))};
        AppendNumbers(out_key, fields);
        if (sized)
        {
            const VUDColumnTypes::NumericDigits& digits = in_digits[static_cast<std::size_t>(i)];
            const std::uint32_t widths[] = {digits.integral, digits.fraction};
            AppendNumbers(out_key, widths);
        }
        if (!extended)
            continue;
        const std::int32_t flags[] = {static_cast<std::int32_t>(PQfnullable(in_result, i)),
                                      static_cast<std::int32_t>(PQfincrementable(in_result, i))};
        AppendNumbers(out_key, flags);
        AppendText(out_key, PQfschemaname(in_result, i));
        AppendText(out_key, PQftablename(in_result, i));
        AppendText(out_key, PQfcolumnname(in_result, i));
        AppendText(out_key, PQfcatalogname(in_result, i));
    }
}

std::shared_ptr<VUDResultColumns> VUDResultColumnCache::Take(VUDClient& in_client, const pg_result* in_result,
                                                             bool in_odbc3,
                                                             const VUDResultColumns::ValueDigits& in_digits)
{
    VUDResultColumns::DescribeKey(in_client, in_result, in_odbc3, in_digits, m_scratch);
    if (m_columns && m_scratch == m_key)
        return m_columns;
    std::shared_ptr<VUDResultColumns> columns =
        std::make_shared<VUDResultColumns>(in_client, in_result, in_odbc3, in_digits);
    m_columns = columns;
    m_key.swap(m_scratch);
    return columns;
}

void VUDResultColumnCache::Clear()
{
    m_columns.reset();
    m_key.clear();
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
