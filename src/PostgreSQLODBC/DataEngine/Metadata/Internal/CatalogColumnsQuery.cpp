// The columns query: its connection-dependent values, the choice of source, and the svv_all_columns and svv_columns
// sources.
#include "PostgreSQLODBC/DataEngine/Metadata/Internal/CatalogColumnParts.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace Internal
{
namespace
{
constexpr std::size_t COLUMNS_CATALOG = 0;
constexpr std::size_t COLUMNS_SCHEMA = 1;
constexpr std::size_t COLUMNS_TABLE = 2;
constexpr std::size_t COLUMNS_COLUMN = 3;

// The attribute items from COLUMN_SIZE to NUM_PREC_RADIX over a type expression with row metadata.
std::string SizeItems(const ColumnAttributeValues& v, const std::string& T)
{
    return BuildColumnSizeQuery(v.columnSizeLabel, T, v.noTotal, v.boolSize, v.geographySize, v.superSize, v.textSize,
                                v.timetzSize, v.maxVarchar, true) +
           BuildBufferLengthQuery(v.bufferLengthLabel, T, v.charWidth, v.noTotal, v.boolSize, v.varcharOctetExpr,
                                  v.geographySize, v.superSize, v.textOctetLength, v.timetzBufferLength, v.maxVarchar,
                                  true) +
           BuildDecimalDigitsQuery(v.decimalDigitsLabel, T, v.timetzDecimalDigits, true) +
           BuildNumRadixQuery(v.numPrecRadixLabel, T);
}
} // namespace

ColumnAttributeValues ColumnAttributeValues::From(const CatalogQuerySettings& in_settings)
{
    ColumnAttributeValues v;
    const bool odbc3 = in_settings.isODBC3;
    v.noTotal = "-4";
    v.geographySize = "16384000";
    v.superSize = "4194304";
    v.maxVarchar = std::to_string(in_settings.maxVarchar);
    v.charTypeCode = " 1 ";
    v.varcharTypeCode = " 12 ";
    v.longVarcharTypeCode = " -1 ";
    v.textTypeCode = " 12 ";
    v.charWidth = "1";
    if (in_settings.useUnicode)
    {
        v.charTypeCode = " -8 ";
        v.varcharTypeCode = " -9 ";
        v.longVarcharTypeCode = " -10 ";
        v.textTypeCode = " -9 ";
        v.charWidth = "2";
    }
    v.varcharOctetExpr = "Coalesce(character_maximum_length, " + v.maxVarchar + ") * " + v.charWidth;
    v.textSize = v.maxVarchar;
    v.textOctetLength = v.maxVarchar;
    // Doubled in 64 bits: a setting above 1073741823 still doubles exactly.
    if (in_settings.textAsLongVarchar)
    {
        v.textTypeCode = in_settings.useUnicode ? " -10 " : " -1 ";
        v.textSize = std::to_string(in_settings.maxLongVarchar);
        v.textOctetLength = std::to_string(2 * static_cast<std::int64_t>(in_settings.maxLongVarchar));
    }
    else if (in_settings.useUnicode)
    {
        v.textOctetLength = std::to_string(2 * static_cast<std::int64_t>(in_settings.maxVarchar));
    }
    v.boolTypeCode = in_settings.boolsAsChar ? " 12 " : " -7 ";
    v.boolSize = in_settings.boolsAsChar ? " 5 " : " 1 ";
    v.byteaTypeCode = in_settings.byteaAsLongVarBinary ? " -4 " : " -3 ";
    v.catalogLabel = odbc3 ? "TABLE_CAT" : "TABLE_QUALIFIER";
    v.schemaLabel = odbc3 ? "TABLE_SCHEM" : "TABLE_OWNER";
    v.columnSizeLabel = odbc3 ? "COLUMN_SIZE" : "PRECISION";
    v.bufferLengthLabel = odbc3 ? "BUFFER_LENGTH" : "LENGTH";
    v.decimalDigitsLabel = odbc3 ? "DECIMAL_DIGITS" : "SCALE";
    v.numPrecRadixLabel = odbc3 ? "NUM_PREC_RADIX" : "RADIX";
    v.dateTypeCode = odbc3 ? "91" : "9";
    v.timeTypeCode = odbc3 ? "92" : "10";
    v.timestampTypeCode = odbc3 ? "93" : "11";
    v.timetzTypeCode = v.timeTypeCode;
    v.datetimeCode = "9";
    v.timetzSize = "21";
    v.timetzBufferLength = "6";
    v.timetzDecimalDigits = "6";
    v.timetzOctetLength = "NULL";
    v.dateSubCode = "1";
    v.timeSubCode = "2";
    v.timestampSubCode = "3";
    v.timetzSubCode = "2";
    return v;
}

std::string ColumnsFilterClause(const CatalogRequest& in_request,
                                const std::vector<std::pair<std::size_t, const char*>>& in_filters)
{
    std::string condition;
    MarkerCounter markers;
    for (const auto& [index, introducer] : in_filters)
    {
        if (!in_request.IsGiven(index))
        {
            continue;
        }
        if (!condition.empty())
        {
            condition += " AND ";
        }
        condition += introducer + std::to_string(markers.Peek()) + "::varchar ";
        markers.Next();
    }
    return condition.empty() ? std::string() : "WHERE " + condition;
}

std::string BuildColumnsFromSvvAllColumns(const CatalogRequest& in_request, const ColumnAttributeValues& v)
{
    const std::string typeExpr = "regexp_replace(data_type, '^_.', 'ARRAY')";
    auto dataType = [&](bool in_flag)
    {
        return BuildDataTypeQuery(typeExpr, v.boolTypeCode, v.charTypeCode, v.dateTypeCode, v.datetimeCode,
                                  v.textTypeCode, v.timeTypeCode, v.timetzTypeCode, v.timestampTypeCode, v.datetimeCode,
                                  v.varcharTypeCode, v.longVarcharTypeCode, v.maxVarchar, in_flag);
    };
    std::string q = "SELECT database_name AS " + v.catalogLabel + ", schema_name AS " + v.schemaLabel +
                    ", table_name AS TABLE_NAME, column_name AS COLUMN_NAME, ";
    q += dataType(true);
    q += " CASE data_type WHEN 'character varying' THEN 'varchar' WHEN 'varchar' THEN 'varchar' WHEN 'char' THEN "
         "'char' WHEN 'boolean' THEN 'bool' WHEN 'decimal' THEN 'numeric' WHEN 'numeric' THEN 'numeric' WHEN 'double' "
         "THEN 'double precision' WHEN 'smallint' THEN 'int2' WHEN 'integer' THEN 'int4' WHEN 'bigint' THEN 'int8' "
         "WHEN 'real' THEN 'float4' WHEN 'double precision' THEN 'float8' WHEN 'time without time zone' THEN 'time' "
         "WHEN 'time with time zone' THEN 'timetz' WHEN 'timestamp without time zone' THEN 'timestamp' WHEN "
         "'timestamp with time zone' THEN 'timestamptz' WHEN 'varbyte' THEN 'varbyte' WHEN 'binary varying' THEN "
         "'varbyte' ELSE data_type END AS TYPE_NAME,";
    q += SizeItems(v, "data_type");
    q += "CAST(CASE is_nullable WHEN 'YES' THEN 1 WHEN 'NO' THEN 0 ELSE 2 END AS SMALLINT) AS NULLABLE, ";
    q += "REMARKS, ";
    q += "column_default AS COLUMN_DEF, ";
    q += dataType(false);
    q += BuildDateTimeSubQuery(typeExpr, v.dateSubCode, v.timeSubCode, v.timestampSubCode, v.timetzSubCode);
    q += BuildCharOctetLengthQuery("data_type", v.charWidth, v.noTotal, v.varcharOctetExpr, v.geographySize,
                                   v.superSize, v.textOctetLength, v.timetzOctetLength, v.maxVarchar, true);
    q += " ordinal_position AS ORDINAL_POSITION,  is_nullable AS IS_NULLABLE ";
    q += " FROM svv_all_columns ";
    q += ColumnsFilterClause(in_request, {{COLUMNS_CATALOG, "DATABASE_NAME LIKE $"},
                                          {COLUMNS_SCHEMA, "SCHEMA_NAME LIKE $"},
                                          {COLUMNS_TABLE, "table_name LIKE $"},
                                          {COLUMNS_COLUMN, "column_name LIKE $"}});
    q += " ORDER BY database_name, schema_name, table_name, ordinal_position";
    return q;
}

std::string BuildColumnsFromSvvColumns(const CatalogRequest& in_request, const ColumnAttributeValues& v)
{
    const std::string typeExpr = "regexp_replace(type_name, '^_.+', 'ARRAY')";
    auto dataType = [&](bool in_flag)
    {
        return BuildDataTypeQuery(typeExpr, v.boolTypeCode, v.charTypeCode, v.dateTypeCode, v.datetimeCode,
                                  v.textTypeCode, v.timeTypeCode, v.timetzTypeCode, v.timestampTypeCode, v.datetimeCode,
                                  v.varcharTypeCode, v.longVarcharTypeCode, v.maxVarchar, in_flag);
    };
    std::string q = "SELECT table_catalog AS " + v.catalogLabel + ", table_schema AS " + v.schemaLabel +
                    ", table_name AS TABLE_NAME, column_name AS COLUMN_NAME, ";
    q += dataType(true);
    q += "CASE WHEN LEFT(type_name, 7) = 'varbyte' THEN 'varbyte' WHEN LEFT(type_name, 14) = 'binary varying' THEN "
         "'varbyte' ELSE COALESCE(domain_name, type_name) END AS TYPE_NAME, ";
    q += SizeItems(v, "type_name");
    q += "CAST(CASE is_nullable WHEN 'YES' THEN 1 WHEN 'NO' THEN 0 ELSE 2 END AS SMALLINT) AS NULLABLE, ";
    q += "NULL as REMARKS, ";
    q += "column_default AS COLUMN_DEF, ";
    q += dataType(false);
    q += BuildDateTimeSubQuery(typeExpr, v.dateSubCode, v.timeSubCode, v.timestampSubCode, v.timetzSubCode);
    q += BuildCharOctetLengthQuery("type_name", v.charWidth, v.noTotal, v.varcharOctetExpr, v.geographySize,
                                   v.superSize, v.textOctetLength, v.timetzOctetLength, v.maxVarchar, true);
    q += " ordinal_position AS ORDINAL_POSITION,  is_nullable AS IS_NULLABLE ";
    q += "FROM ( SELECT CASE data_type WHEN 'boolean' THEN 'bool' WHEN '\"char\"' THEN 'char' WHEN 'character' THEN "
         "'char' WHEN 'smallint' THEN 'int2' WHEN 'int' THEN 'int4' WHEN 'integer' THEN 'int4' WHEN 'bigint' THEN "
         "'int8' WHEN 'real' THEN 'float4' WHEN 'double' THEN 'float8' WHEN 'double precision' THEN 'float8' WHEN "
         "'float' THEN 'float8' WHEN 'character varying' THEN 'varchar' WHEN 'binary varying' THEN 'varbyte' WHEN "
         "'time without time zone' THEN 'time' WHEN 'time with time zone' THEN 'timetz' WHEN 'timestamp without time "
         "zone' THEN 'timestamp' WHEN 'timestamp with time zone' THEN 'timestamptz' ELSE data_type END AS type_name, * "
         "FROM  svv_columns ";
    q += ColumnsFilterClause(in_request, {{COLUMNS_SCHEMA, "table_schema LIKE $"},
                                          {COLUMNS_TABLE, "table_name LIKE $"},
                                          {COLUMNS_COLUMN, "column_name LIKE $"}});
    q += " ) S ORDER BY table_catalog, table_schema, table_name, ordinal_position";
    return q;
}

bool BuildColumnsQuery(const CatalogRequest& in_request, std::string& out_query)
{
    const ColumnAttributeValues v = ColumnAttributeValues::From(in_request.settings);
    if (in_request.settings.IsDatashare())
    {
        out_query = BuildColumnsFromSvvAllColumns(in_request, v);
    }
    else if (in_request.isExternalSchema && in_request.IsGiven(COLUMNS_SCHEMA) &&
             !in_request.IsExactly(COLUMNS_SCHEMA, "%"))
    {
        out_query = in_request.isLocalExternalTable || in_request.isNativeFormatExternalTable
                        ? BuildColumnsFromSvvAllColumns(in_request, v)
                        : BuildColumnsFromSvvExternalColumns(in_request, v);
    }
    else if (in_request.isExternalSchema)
    {
        out_query = BuildColumnsFromSvvColumns(in_request, v);
    }
    else
    {
        out_query = BuildColumnsFromInfoSchema(in_request, v);
    }
    return true;
}
} // namespace Internal
} // namespace PostgreSQLODBC
} // namespace Ovrin
