// CatalogFunctionUtilities: the argument checks of the catalog functions and the filter for a null catalog.
#include "ODBC/Catalog/CatalogFunctionUtilities.h"

#include "DSI/DSIPropertyKeys.h"
#include "DSI/DSIPropertyUtilities.h"
#include "DSI/IConnection.h"
#include "DSI/IEnvironment.h"
#include "DSI/IStatement.h"
#include "DSI/ODBCSemantics.h"
#include "ODBC/Catalog/CatalogPatternFilterMap.h"
#include "ODBC/Connection/Connection.h"
#include "ODBC/Driver/Driver.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/Assertions.h"
#include "Support/AttributeData.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/ovrin_throw.h"

#include <sqlext.h>

#include <string>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

namespace
{
// Checks the arguments of a catalog function call and builds the filter that stands for a null
// catalog. ValidateParametersForCatalogFunction tests nulls and lengths, and
// CheckOptionalFeaturesSupportedForCatalogFunction refuses a catalog or schema name where the data
// store has none. Both choose by id which positions of the parameter vector hold which names, and
// test them through a Checks object that reads limits from the connection. The first check to fail
// throws, so the order of the calls decides which error the application sees. Positions are read
// without a bounds check, so RequireCount has to come before Text.
const ovrin_wstring& Text(const std::vector<Variant>& in_parameters, std::size_t in_index)
{
    return in_parameters[in_index].GetWStringValue();
}

void Raise(DiagState in_state, const ovrin_wstring& in_key)
{
    OVRIN_THROW(ErrorException(in_state, ODBC_ERROR, in_key, -1, -1));
}

/// The checks of one call: the connection, the statement and SQL_ATTR_METADATA_ID.
class Checks
{
public:
    Checks(Connection& in_connection, CatalogFunctionId in_id, bool in_isMetadataId)
        : m_connection(in_connection), m_id(in_id), m_md(in_isMetadataId)
    {
    }

    // Whether an argument is a pattern depends on the function as well as the column, so both go
    // into the lookup.
    bool IsPattern(DSI::DSIOutputMetadataColumnTag in_tag) const
    {
        return CatalogPatternFilterMap::GetInstance().SupportsSearchPattern(m_id, in_tag);
    }

    void NullCatalog(const ovrin_wstring& in_value)
    {
        // Tested before the connection is asked, so the usual call costs no GetInfo.
        if (!m_md || !in_value.IsNull())
            return;
        AutoPtr<AttributeData> catalogName = m_connection.GetInfo(SQL_CATALOG_NAME);
        // A null catalog is an error only where the connection reports catalog names with "Y"; a
        // missing value or text counts as no support and passes.
        if (catalogName && catalogName->GetWStringValue() && ovrin_wstring("Y") == *catalogName->GetWStringValue())
            Raise(DIAG_INVALID_NULL_PTR, Msg::ODBC::InvalidNullCatalogName);
    }
    void NullSchema(const ovrin_wstring& in_value)
    {
        // Unlike the catalog, a null schema is refused under SQL_ATTR_METADATA_ID without asking
        // whether schemas are supported.
        if (m_md && in_value.IsNull())
            Raise(DIAG_INVALID_NULL_PTR, Msg::ODBC::InvalidNullSchemaName);
    }
    void NullTable(const ovrin_wstring& in_value)
    {
        // Does not look at m_md: callers that accept a null table name outside metadata-id mode
        // must test the mode themselves.
        if (in_value.IsNull())
            Raise(DIAG_INVALID_NULL_PTR, Msg::ODBC::InvalidNullTableName);
    }
    void NullColumn(const ovrin_wstring& in_value)
    {
        if (m_md && in_value.IsNull())
            Raise(DIAG_INVALID_NULL_PTR, Msg::ODBC::InvalidNullColumnName);
    }
    void NullProcedure(const ovrin_wstring& in_value)
    {
        if (m_md && in_value.IsNull())
            Raise(DIAG_INVALID_NULL_PTR, Msg::ODBC::InvalidNullProcName);
    }

    void LenCatalog(const ovrin_wstring& in_value, bool in_pattern)
    {
        Length(in_value, in_pattern, SQL_MAX_CATALOG_NAME_LEN, Msg::ODBC::CatalogNameTooLong);
    }
    void LenSchema(const ovrin_wstring& in_value, bool in_pattern)
    {
        Length(in_value, in_pattern, SQL_MAX_SCHEMA_NAME_LEN, Msg::ODBC::SchemaNameTooLong);
    }
    void LenTable(const ovrin_wstring& in_value, bool in_pattern)
    {
        Length(in_value, in_pattern, SQL_MAX_TABLE_NAME_LEN, Msg::ODBC::TableNameTooLong);
    }
    void LenColumn(const ovrin_wstring& in_value, bool in_pattern)
    {
        Length(in_value, in_pattern, SQL_MAX_COLUMN_NAME_LEN, Msg::ODBC::ColumnNameTooLong);
    }
    void LenProcedure(const ovrin_wstring& in_value, bool in_pattern)
    {
        Length(in_value, in_pattern, SQL_MAX_PROCEDURE_NAME_LEN, Msg::ODBC::ProcNameTooLong);
    }

    /// Catalog or schema named where the data store has none.
    void Specified(const ovrin_wstring& in_value, bool in_pattern, bool in_supported, const ovrin_wstring& in_key)
    {
        // An empty name counts as not given, like a null one, and passes whatever the data store
        // supports.
        if (in_value.IsNull() || in_value.IsEmpty())
            return;
        // A pattern of "%" alone matches everything and so names nothing. "%a" still restricts the
        // result and is refused when in_supported is false.
        if (in_pattern && ovrin_wstring("%") == in_value)
            return;
        if (!in_supported)
            Raise(DIAG_OPTL_FEAT_NOT_IMPLD, in_key);
    }

private:
    void Length(const ovrin_wstring& in_value, bool in_pattern, std::uint16_t in_infoType, const ovrin_wstring& in_key)
    {
        AutoPtr<AttributeData> maximumValue = m_connection.GetInfo(in_infoType);
        // A limit that is missing or 0 means no known maximum, and any length passes.
        const std::uint16_t maximum = maximumValue ? maximumValue->GetUInt16Value() : 0;
        if (0 == maximum)
            return;
        std::int64_t length = 0;
        // Under SQL_ATTR_METADATA_ID the arguments are identifiers, so "%" and "_" are ordinary
        // characters and the plain length counts, whatever in_pattern says.
        if (in_pattern && !m_md)
        {
            AutoPtr<AttributeData> escape = m_connection.GetInfo(SQL_SEARCH_PATTERN_ESCAPE);
            const ovrin_wstring escapeText =
                escape && escape->GetWStringValue() ? *escape->GetWStringValue() : ovrin_wstring();
            length = CatalogFunctionUtilities::GetActualLength(in_value, escapeText);
        }
        else
        {
            length = in_value.IsNull() ? 0 : in_value.GetLength();
        }
        // A length equal to the maximum passes: with a limit of 128, 128 characters are accepted
        // and 129 are refused.
        if (length > maximum)
        {
            OVRIN_THROW(ErrorException(DIAG_INVALID_STR_OR_BUFFER_LENGTH, ODBC_ERROR, in_key,
                                       std::vector<ovrin_wstring>{in_value.IsNull() ? ovrin_wstring("") : in_value}, -1,
                                       -1));
        }
    }

    Connection& m_connection;
    CatalogFunctionId m_id;
    // SQL_ATTR_METADATA_ID is on: arguments are identifiers, not patterns, and most null names are
    // refused.
    bool m_md;
};

/// The environment's ODBC version is 2 (SQL_OV_ODBC2).
bool IsOdbc2(DSI::IStatement& in_statement)
{
    AttributeData* version =
        in_statement.GetParentConnection()->GetParentEnvironment()->GetProperty(DSI::DSI_ENV_ODBC_VERSION);
    // An environment without the property counts as not being version 2.
    return version && SQL_OV_ODBC2 == version->GetInt32Value();
}

void RequireCount(bool in_holds, const char* in_condition)
{
    // The condition comes as text because the assertion sits in this function and could otherwise
    // not show what the caller tested.
    OVRIN_ASSERT_MSG(in_holds, "%s", in_condition);
}
} // namespace

// Counts the characters a pattern stands for at the least, so that wildcards and escapes do not
// use up the name limit. With the escape "\", the pattern "a\_b%" gives 1 for "a", 1 for the pair
// "\_", 1 for "b" and 0 for "%", so 3.
std::int64_t CatalogFunctionUtilities::GetActualLength(const ovrin_wstring& in_pattern, const ovrin_wstring& in_escape)
{
    // The escape is checked before the pattern, so a bad escape throws even for a null pattern.
    if (in_escape.IsNull() || 1 != in_escape.GetLength())
        OVRIN_THROW(ErrorException(DIAG_INVALID_ESC_CHAR, ODBC_ERROR, Msg::ODBC::InvalidArgumentValue, -1, -1));
    if (in_pattern.IsNull())
        return 0;
    const char16_t escape = in_escape.GetConstBuffer()[0];
    const char16_t* text = in_pattern.GetConstBuffer();
    const int count = in_pattern.GetLength();
    std::int64_t length = 0;
    for (int i = 0; i < count; ++i)
    {
        const char16_t c = text[i];
        if (c == escape)
        {
            // An escape takes the next character with it only if that is one it can escape. Before
            // another character it counts by itself: "\a" is 2, and a lone "\" at the end is 1.
            if (i + 1 < count && (escape == text[i + 1] || u'_' == text[i + 1] || u'%' == text[i + 1]))
                ++i;
            ++length;
        }
        else if (u'%' != c)
        {
            // "_" is counted here with the ordinary characters, since it matches exactly one; "%"
            // may match nothing and adds nothing.
            ++length;
        }
    }
    return length;
}

void CatalogFunctionUtilities::ValidateParametersForCatalogFunction(Connection& in_connection,
                                                                    DSI::IStatement& in_statement,
                                                                    CatalogFunctionId in_id,
                                                                    const std::vector<Variant>& in_parameters,
                                                                    bool in_isMetadataId)
{
    OVRIN_ASSERT_MSG(in_id >= 0 && in_id < CATALOG_FUNCTION_COUNT, "Invalid enum value %lld",
                     static_cast<long long>(in_id));
    // Nulls are tested before lengths in the cases below, so a call with both faults reports the
    // null.
    Checks checks(in_connection, in_id, in_isMetadataId);
    const bool md = in_isMetadataId;
    const std::vector<Variant>& p = in_parameters;
    switch (in_id)
    {
    case CATALOG_FUNCTION_TABLES:
    case CATALOG_FUNCTION_TABLE_PRIVILEGES:
    {
        RequireCount(3 <= p.size(), "3 <= in_parameters.size()");
        checks.NullCatalog(Text(p, 0));
        checks.NullSchema(Text(p, 1));
        // Outside metadata-id mode a null table name is accepted here; it just does not restrict
        // the result.
        if (md)
            checks.NullTable(Text(p, 2));
        // The catalog of SQLTables is a pattern except under ODBC 2, a rule that depends on the
        // environment and not only on the function. Metadata-id mode needs no test here, because
        // Length ignores the pattern flag then.
        const bool catalogPattern =
            CATALOG_FUNCTION_TABLES == in_id ? !IsOdbc2(in_statement) : checks.IsPattern(DSI::DSI_TAG_CATALOG);
        checks.LenCatalog(Text(p, 0), catalogPattern);
        checks.LenSchema(Text(p, 1), checks.IsPattern(DSI::DSI_TAG_SCHEMA));
        checks.LenTable(Text(p, 2), checks.IsPattern(DSI::DSI_TAG_TABLE_NAME));
        break;
    }
    case CATALOG_FUNCTION_CATALOGS_ONLY:
    case CATALOG_FUNCTION_SCHEMAS_ONLY:
    case CATALOG_FUNCTION_TABLE_TYPES_ONLY:
        // The count is exact here, and the values are not examined.
        RequireCount(4 == p.size(), "in_parameters.size() == 4");
        break;
    case CATALOG_FUNCTION_TYPE_INFO:
        break;
    case CATALOG_FUNCTION_COLUMNS:
    case CATALOG_FUNCTION_COLUMN_PRIVILEGES:
        RequireCount(4 <= p.size(), "4 <= in_parameters.size()");
        checks.NullCatalog(Text(p, 0));
        checks.NullSchema(Text(p, 1));
        // Column privileges need a table name in either mode, columns only in metadata-id mode.
        if (md || CATALOG_FUNCTION_COLUMN_PRIVILEGES == in_id)
            checks.NullTable(Text(p, 2));
        checks.NullColumn(Text(p, 3));
        checks.LenCatalog(Text(p, 0), checks.IsPattern(DSI::DSI_TAG_CATALOG));
        checks.LenSchema(Text(p, 1), checks.IsPattern(DSI::DSI_TAG_SCHEMA));
        checks.LenTable(Text(p, 2), checks.IsPattern(DSI::DSI_TAG_TABLE_NAME));
        checks.LenColumn(Text(p, 3), checks.IsPattern(DSI::DSI_TAG_COLUMN_NAME));
        break;
    case CATALOG_FUNCTION_FOREIGN_KEYS:
        RequireCount(6 <= p.size(), "6 <= in_parameters.size()");
        checks.NullCatalog(Text(p, 0));
        checks.NullSchema(Text(p, 1));
        // Positions 0 to 2 name one table and 3 to 5 the other. In metadata-id mode both table
        // names are required; otherwise one is enough, and only two nulls are refused.
        if (md)
        {
            checks.NullTable(Text(p, 2));
            checks.NullTable(Text(p, 5));
        }
        else if (Text(p, 2).IsNull() && Text(p, 5).IsNull())
        {
            Raise(DIAG_INVALID_NULL_PTR, Msg::ODBC::InvalidNullTableName);
        }
        // The names are literal for this function, so every character counts towards the limit,
        // "%" included.
        checks.LenCatalog(Text(p, 0), false);
        checks.LenSchema(Text(p, 1), false);
        checks.LenTable(Text(p, 2), false);
        // The second table is looked at only after the first has passed: a first catalog that is
        // too long is reported before a null second one.
        checks.NullCatalog(Text(p, 3));
        checks.NullSchema(Text(p, 4));
        checks.LenCatalog(Text(p, 3), false);
        checks.LenSchema(Text(p, 4), false);
        checks.LenTable(Text(p, 5), false);
        break;
    case CATALOG_FUNCTION_PRIMARY_KEYS:
    case CATALOG_FUNCTION_STATISTICS:
    case CATALOG_FUNCTION_SPECIAL_COLUMNS:
    {
        // Special columns have another argument ahead of the names, so catalog, schema and table
        // sit at 1, 2 and 3 instead of 0, 1 and 2, and one more parameter is required.
        const std::size_t first = CATALOG_FUNCTION_SPECIAL_COLUMNS == in_id ? 1 : 0;
        if (first)
            RequireCount(4 <= p.size(), "4 <= in_parameters.size()");
        else
            RequireCount(3 <= p.size(), "3 <= in_parameters.size()");
        checks.NullCatalog(Text(p, first));
        checks.NullSchema(Text(p, first + 1));
        checks.NullTable(Text(p, first + 2));
        checks.LenCatalog(Text(p, first), false);
        checks.LenSchema(Text(p, first + 1), false);
        checks.LenTable(Text(p, first + 2), false);
        break;
    }
    case CATALOG_FUNCTION_PROCEDURES:
        RequireCount(3 <= p.size(), "3 <= in_parameters.size()");
        checks.NullCatalog(Text(p, 0));
        checks.NullSchema(Text(p, 1));
        // A null procedure name is refused in metadata-id mode only, unlike the table name of the
        // group above.
        checks.NullProcedure(Text(p, 2));
        checks.LenCatalog(Text(p, 0), checks.IsPattern(DSI::DSI_TAG_CATALOG));
        checks.LenSchema(Text(p, 1), checks.IsPattern(DSI::DSI_TAG_SCHEMA));
        checks.LenProcedure(Text(p, 2), checks.IsPattern(DSI::DSI_TAG_PROCEDURE_NAME));
        break;
    case CATALOG_FUNCTION_PROCEDURE_COLUMNS:
        RequireCount(4 <= p.size(), "4 <= in_parameters.size()");
        checks.NullCatalog(Text(p, 0));
        checks.NullSchema(Text(p, 1));
        checks.NullProcedure(Text(p, 2));
        checks.NullColumn(Text(p, 3));
        checks.LenCatalog(Text(p, 0), checks.IsPattern(DSI::DSI_TAG_CATALOG));
        checks.LenSchema(Text(p, 1), checks.IsPattern(DSI::DSI_TAG_SCHEMA));
        checks.LenProcedure(Text(p, 2), checks.IsPattern(DSI::DSI_TAG_PROCEDURE_NAME));
        checks.LenColumn(Text(p, 3), checks.IsPattern(DSI::DSI_TAG_COLUMN_NAME));
        break;
    default:
        // Reached by an id within the range that has no case above, so a function added to the
        // .def file needs a case here as well.
        OVRIN_ASSERT_MSG(false, "Invalid enum value %lld", static_cast<long long>(in_id));
    }
}

void CatalogFunctionUtilities::CheckOptionalFeaturesSupportedForCatalogFunction(
    Connection& in_connection, DSI::IStatement& in_statement, CatalogFunctionId in_id,
    const std::vector<Variant>& in_parameters, bool in_isMetadataId, std::uint64_t in_useBookmarks,
    std::uint64_t in_cursorType)
{
    OVRIN_ASSERT_MSG(in_id >= 0 && in_id < CATALOG_FUNCTION_COUNT, "Invalid enum value %lld",
                     static_cast<long long>(in_id));
    Checks checks(in_connection, in_id, in_isMetadataId);
    DSI::IConnection* dsiConnection = in_connection.GetDSIConnection();
    // Asked once per call; the lambda below uses both answers for each pair of names.
    const bool catalogs = DSI::DSIPropertyUtilities::HasCatalogSupport(dsiConnection);
    const bool schemas = DSI::DSIPropertyUtilities::HasSchemaSupport(dsiConnection);
    const std::vector<Variant>& p = in_parameters;
    // Checks the catalog at in_first and the schema right after it. The catalog goes first, so its
    // error is the one raised when neither is supported.
    auto both = [&](std::size_t in_first, bool in_catalogPattern, bool in_schemaPattern)
    {
        checks.Specified(Text(p, in_first), in_catalogPattern, catalogs, Msg::ODBC::CatalogNameNotSupported);
        checks.Specified(Text(p, in_first + 1), in_schemaPattern, schemas, Msg::ODBC::SchemaNotSupported);
    };
    switch (in_id)
    {
    case CATALOG_FUNCTION_TABLES:
    case CATALOG_FUNCTION_TABLE_PRIVILEGES:
    case CATALOG_FUNCTION_COLUMNS:
    case CATALOG_FUNCTION_COLUMN_PRIVILEGES:
    case CATALOG_FUNCTION_PRIMARY_KEYS:
    case CATALOG_FUNCTION_STATISTICS:
    case CATALOG_FUNCTION_PROCEDURES:
    case CATALOG_FUNCTION_PROCEDURE_COLUMNS:
    {
        RequireCount(2 <= p.size(), "2 <= in_parameters.size()");
        // Specified does not look at the metadata-id mode, unlike Length, so the mode has to be
        // part of the flag: there "%" is a literal name and is refused like any other.
        const bool catalogPattern = CATALOG_FUNCTION_TABLES == in_id && !in_isMetadataId && !IsOdbc2(in_statement);
        // For the ids of this group that are not listed, column privileges, primary keys and
        // statistics, a schema of "%" is a name and not a wildcard.
        const bool schemaPattern =
            !in_isMetadataId && (CATALOG_FUNCTION_TABLES == in_id || CATALOG_FUNCTION_TABLE_PRIVILEGES == in_id ||
                                 CATALOG_FUNCTION_COLUMNS == in_id || CATALOG_FUNCTION_PROCEDURES == in_id ||
                                 CATALOG_FUNCTION_PROCEDURE_COLUMNS == in_id);
        both(0, catalogPattern, schemaPattern);
        break;
    }
    case CATALOG_FUNCTION_FOREIGN_KEYS:
        // Five parameters are enough, as the highest position read is 4, the schema of the second
        // table; table names are not examined here.
        RequireCount(5 <= p.size(), "5 <= in_parameters.size()");
        both(0, false, false);
        both(3, false, false);
        break;
    case CATALOG_FUNCTION_SPECIAL_COLUMNS:
        RequireCount(3 <= p.size(), "3 <= in_parameters.size()");
        // The pair starts at 1 because of the argument that precedes the names, as in
        // ValidateParametersForCatalogFunction.
        both(1, false, false);
        break;
    default:
        // The remaining ids have no catalog or schema argument to check, but still go through the
        // bookmark check below.
        break;
    }
    // Applies to all the ids and comes last, so an unsupported name is reported before an
    // unsupported pair of bookmark and cursor settings.
    if (SQL_UB_VARIABLE == in_useBookmarks && SQL_CURSOR_FORWARD_ONLY == in_cursorType)
        Raise(DIAG_OPTL_FEAT_NOT_IMPLD, Msg::ODBC::BookmarkNotSupportedForCursorType);
}

ovrin_wstring CatalogFunctionUtilities::GetFilterForNullCatalog(DSI::DSIMetadataTableID in_tableId,
                                                                Connection& in_connection,
                                                                DSI::IStatement& in_statement,
                                                                bool in_escapePatternCharacters)
{
    DSI::ODBCSemantics* semantics = Driver::GetDriverUnchecked()->GetSemantics();
    const ovrin_wstring filter = semantics->GetFilterForNullCatalog(in_tableId, in_statement);
    // An absent filter goes back as it is, and so does one the caller wants unescaped; the
    // connection is not asked for its escape then.
    if (filter.IsNull() || filter.IsEmpty() || !in_escapePatternCharacters)
        return filter;
    AutoPtr<AttributeData> escapeValue = in_connection.GetInfo(SQL_SEARCH_PATTERN_ESCAPE);
    // Without an escape the wildcards in the filter could not be made literal, so this is asserted
    // before the value is dereferenced.
    OVRIN_ASSERT_MSG(escapeValue && escapeValue->GetWStringValue() && !escapeValue->GetWStringValue()->IsNull(), "%s",
                     "the search pattern escape is known");
    const ovrin_wstring escape = *escapeValue->GetWStringValue();
    ovrin_wstring result = filter;
    ovrin_wstring doubled = escape;
    doubled += escape;
    ovrin_wstring percent = escape;
    percent += ovrin_wstring("%");
    ovrin_wstring underscore = escape;
    underscore += ovrin_wstring("_");
    // The escape must be doubled before the others are replaced, or the escapes they add would be
    // doubled too. With "\", the filter "a\b_c" becomes "a\\b_c" and then "a\\b\_c"; in the other
    // order "_" would end as "\\_", an escaped backslash followed by a live wildcard.
    result.Replace(escape, doubled);
    // This replacement and the next do not affect each other, since neither inserts the character
    // the other looks for.
    result.Replace(ovrin_wstring("%"), percent);
    result.Replace(ovrin_wstring("_"), underscore);
    return result;
}
} // namespace ODBC
} // namespace Ovrin
