// The external-columns and information-schema sources of the columns query.
#include "PostgreSQLODBC/DataEngine/Metadata/Internal/CatalogColumnParts.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace Internal
{
namespace
{
constexpr std::size_t SOURCE_SCHEMA = 1;
constexpr std::size_t SOURCE_TABLE = 2;
constexpr std::size_t SOURCE_COLUMN = 3;

/// The late-binding views' type code: one CASE over the column's type text, with the date, time and timestamp codes of
/// the column it answers (DATA_TYPE or SQL_DATA_TYPE).
std::string LateBindingTypeCode(const ColumnAttributeValues& v, const std::string& in_date, const std::string& in_time,
                                const std::string& in_timestamp, const std::string& in_label)
{
    // The sized character types: the type name, where its length starts in the type text, and whether it reports
    // as VARCHAR or as CHAR below the maximum.
    struct SizedType
    {
        const char* name;
        const char* lengthAt;
        bool isVarchar;
    };
    static constexpr SizedType SIZED[] = {
        {"varchar", "7", true},   {"character varying", "17", true},
        {"char", "4", false},     {"character", "9", false},
        {"nchar", "5", false},    {"bpchar", "6", false},
        {"nvarchar", "8", false}, {"\"char\"", "4", false},
    };
    std::string q = " CAST(CASE columntype_rep ";
    for (const SizedType& t : SIZED)
    {
        const std::string length = std::string("regexp_substr(columntype,'[0-9]+',") + t.lengthAt + ")";
        q += std::string("WHEN '") + t.name + "' THEN  CASE WHEN len(" + length + ") > 0  AND " + length +
             "::INTEGER <= " + v.maxVarchar + " THEN " + (t.isVarchar ? v.varcharTypeCode : v.charTypeCode) + " ELSE " +
             v.longVarcharTypeCode + " END  ";
    }
    return q + "WHEN 'text' THEN " + v.textTypeCode + " WHEN 'super' THEN " + v.longVarcharTypeCode +
           " WHEN 'bit' THEN " + v.boolTypeCode + " WHEN 'bool' THEN " + v.boolTypeCode + " WHEN 'boolean' THEN " +
           v.boolTypeCode +
           " WHEN 'smallint' THEN 5 WHEN 'int2' THEN 5 WHEN '_int2' THEN 5 WHEN 'integer' THEN 4 WHEN 'int' THEN 4 "
           "WHEN "
           "'int4' THEN 4 WHEN '_int4' THEN 4 WHEN 'oid' THEN 4 WHEN 'bigint' THEN -5 WHEN 'int8' THEN -5 WHEN 'real' "
           "THEN 7 WHEN 'float4' THEN 7 WHEN '_float4' THEN 7 WHEN 'float' THEN 6 WHEN 'float8' THEN 6 WHEN '_float8' "
           "THEN 6 WHEN 'double precision' THEN 6 WHEN 'double' THEN 6 WHEN 'decimal' THEN 2 WHEN 'numeric' THEN 2 "
           "WHEN "
           "'date' THEN " +
           in_date + " WHEN 'time' THEN " + in_time + " WHEN 'time without time zone' THEN " + in_time +
           " WHEN 'timetz' THEN " + in_time + " WHEN 'time with time zone' THEN " + in_time +
           " WHEN 'timestamp' THEN " + in_timestamp + " WHEN 'timestamp without time zone' THEN " + in_timestamp +
           " WHEN 'timestamp with time zone' THEN " + in_timestamp + " WHEN 'timestamptz' THEN " + in_timestamp +
           " WHEN 'geography' THEN -4 WHEN 'geometry' THEN -4 WHEN 'varbyte' THEN -4 WHEN 'binary varying' THEN -4 "
           "WHEN "
           "'ARRAY' THEN 2003 ELSE " +
           v.varcharTypeCode + " END AS SMALLINT) AS " + in_label + ", ";
}
} // namespace

std::string BuildColumnsFromSvvExternalColumns(const CatalogRequest& in_request, const ColumnAttributeValues& v)
{
    // The declared length of a sized character type, read out of the type text after its name ('0' without one),
    // followed by the factor given: characters for COLUMN_SIZE, bytes in the application's encoding for the others.
    const auto lengths = [](const std::string& in_factor)
    {
        std::string clauses;
        for (const auto& [at, name] : {std::pair<const char*, const char*>{"7", "varchar"},
                                       {"17", "character varying"},
                                       {"4", "char"},
                                       {"9", "character"},
                                       {"5", "nchar"},
                                       {"6", "bpchar"},
                                       {"8", "nvarchar"}})
        {
            clauses += std::string(" WHEN left(external_type, ") + at + ") = '" + name +
                       "' THEN CASE WHEN regexp_instr(external_type, '\\\\(', " + at +
                       ") = 0 THEN '0' ELSE regexp_substr(external_type, '[0-9]+', " + at + ") END::integer" +
                       in_factor;
        }
        return clauses;
    };
    // The scale of a decimal type text: the digits after its comma, 0 without one.
    const std::string scale =
        "CASE WHEN regexp_instr(external_type, ',', 7) = 0 THEN 0 ELSE "
        "regexp_substr(external_type, '[0-9]+', regexp_instr(external_type, ',', 7))::integer END";
    std::string q;
    q += "SELECT current_database()::VARCHAR(128) AS " + v.catalogLabel + ", schemaname AS " + v.schemaLabel +
         ", tablename AS TABLE_NAME, columnname AS COLUMN_NAME, ";
    q += " CAST(CASE WHEN left(external_type, 8) = 'nvarchar' THEN " + v.varcharTypeCode +
         " WHEN left(external_type, 7) = 'varchar' THEN " + v.varcharTypeCode +
         " WHEN left(external_type, 17) = 'character varying' THEN " + v.varcharTypeCode +
         " WHEN left(external_type, 4) = 'char' THEN " + v.charTypeCode +
         " WHEN left(external_type, 9) = 'character' THEN " + v.charTypeCode +
         " WHEN left(external_type, 5) = 'nchar' THEN " + v.charTypeCode +
         " WHEN left(external_type, 6) = 'bpchar' THEN " + v.charTypeCode + " WHEN external_type = '\"char\"' THEN " +
         v.charTypeCode + " WHEN external_type = 'text' THEN " + v.textTypeCode +
         " WHEN external_type in ('bool', 'bit', 'boolean') THEN " + v.boolTypeCode +
         " WHEN external_type = 'date' THEN " + v.dateTypeCode +
         " WHEN external_type in ('time', 'time without time zone') THEN " + v.timeTypeCode +
         " WHEN external_type in ('timetz', 'time with time zone') THEN " + v.timeTypeCode +
         " WHEN external_type in ('timestamp', 'timestamp without time zone') THEN " + v.timestampTypeCode +
         " WHEN external_type in ('timestamptz', 'timestamp with time zone') THEN " + v.timestampTypeCode +
         " WHEN external_type in ('smallint', 'int2', '_int2') THEN 5 WHEN external_type in ('integer', 'int', 'int4', "
         "'_int4') THEN 4 WHEN external_type in ('bigint', 'int8', 'oid') THEN -5 WHEN external_type in ('real', "
         "'float4', '_float4') THEN 7 WHEN external_type in ('float', 'float8', '_float8', 'double precision', "
         "'double') THEN 6 WHEN left(external_type, 7) = 'decimal' THEN 3 WHEN left(external_type, 7) = 'numeric' THEN "
         "2 WHEN external_type = 'bytea' THEN " +
         v.byteaTypeCode + " WHEN external_type = 'name' THEN " + v.varcharTypeCode +
         " WHEN external_type = 'ARRAY' THEN 2003 WHEN external_type = 'geometry' THEN -4 WHEN external_type = "
         "'geography' THEN -4 WHEN external_type = 'super' THEN " +
         v.longVarcharTypeCode +
         " WHEN left(external_type, 7) = 'varbyte' THEN -4 WHEN left(external_type, 14) = 'binary varying' THEN -4 "
         "ELSE " +
         v.varcharTypeCode + " END AS SMALLINT) AS DATA_TYPE, ";
    q += " CASE  WHEN left(external_type, 17) = 'character varying' THEN 'varchar' WHEN left(external_type, 7) = "
         "'varchar' THEN 'varchar' WHEN left(external_type, 4) = 'char' THEN 'char' WHEN left(external_type, 7) = "
         "'decimal' THEN 'numeric' WHEN left(external_type, 7) = 'numeric' THEN 'numeric' WHEN external_type = "
         "'boolean' THEN 'bool' WHEN external_type = 'double' THEN 'double precision' WHEN external_type = 'time "
         "without time zone' THEN 'time' WHEN external_type = 'time with time zone' THEN 'timetz' WHEN external_type = "
         "'timestamp without time zone' THEN 'timestamp' WHEN external_type = 'timestamp with time zone' THEN "
         "'timestamptz' WHEN left(external_type, 14) = 'binary varying' THEN 'varbyte' WHEN left(external_type, 7) = "
         "'varbyte' THEN 'varbyte' ELSE external_type END AS TYPE_NAME,";
    q += " CASE " + lengths("") +
         " WHEN left(external_type,7) = "
         "'decimal' THEN regexp_substr (external_type,'[0-9]+',7)::integer WHEN left(external_type, 7) = 'numeric' "
         "THEN regexp_substr(external_type, '[0-9]+', 7)::integer WHEN external_type = 'bit' THEN 1 WHEN external_type "
         "in ('bool','boolean') THEN " +
         v.boolSize +
         " WHEN external_type in ('smallint','int2','_int2') THEN 5 WHEN external_type in "
         "('integer','int','int4','_int4', 'oid') THEN 10 WHEN external_type in ('bigint','int8') THEN 19 WHEN "
         "external_type in ('real','float4','_float4') THEN 8 WHEN external_type in ('double','double "
         "precision','float8','_float8','float') THEN 17 WHEN external_type in ('time','time without time zone') THEN "
         "15 WHEN external_type in ('timetz','time with time zone') THEN 21 WHEN external_type in "
         "('timestamp','timestamp without time zone') THEN 29 WHEN external_type in ('timestamptz','timestamp with "
         "time zone') THEN 35 WHEN external_type = 'date' THEN 13 WHEN external_type='geometry' THEN " +
         v.noTotal + " WHEN external_type='geography' THEN " + v.geographySize + " WHEN external_type='super' THEN " +
         v.superSize + " WHEN external_type ='varbyte' THEN " + v.noTotal +
         " WHEN external_type = 'binary varying' THEN " + v.noTotal +
         " WHEN left(external_type, 7) = 'varbyte' THEN regexp_substr(external_type, '[0-9]+', 7)::integer WHEN "
         "left(external_type, 14) = 'binary varying' THEN regexp_substr(external_type, '[0-9]+', 14)::integer ELSE " +
         v.maxVarchar + " END AS " + v.columnSizeLabel + ", ";
    q += " CASE " + lengths(" * " + v.charWidth) +
         " WHEN external_type = 'bit' THEN 1 WHEN external_type in "
         "('bool','boolean') THEN " +
         v.boolSize + " WHEN external_type='geometry' THEN " + v.noTotal + " WHEN external_type='geography' THEN " +
         v.geographySize + " WHEN external_type='super' THEN " + v.superSize + " WHEN external_type ='varbyte' THEN " +
         v.noTotal + " WHEN external_type = 'binary varying' THEN " + v.noTotal +
         " WHEN left(external_type, 7) = 'varbyte' THEN regexp_substr(external_type, '[0-9]+', 7)::integer WHEN "
         "left(external_type, 14) = 'binary varying' THEN regexp_substr(external_type, '[0-9]+', 14)::integer ELSE "
         "NULL END AS " +
         v.bufferLengthLabel + ", ";
    q += " CAST (CASE  WHEN external_type in ('real', 'float4') THEN 8 WHEN external_type in ('float8', 'double', "
         "'double precision') THEN 17 WHEN external_type in ('time', 'time without time zone') THEN 6 WHEN "
         "external_type in ('timetz', 'time with time zone') THEN 6 WHEN external_type in ('timestamp', 'timestamp "
         "without time zone') THEN 6 WHEN left(external_type, 7) = 'numeric' THEN " +
         scale + " WHEN left(external_type, 7) = 'decimal' THEN " + scale +
         " WHEN external_type='geometry' THEN NULL WHEN external_type='geography' THEN NULL WHEN "
         "external_type='super' THEN NULL WHEN left(external_type, 7) = 'varbyte' THEN NULL WHEN left(external_type, "
         "14) = 'binary varying' THEN NULL ELSE 0 END AS SMALLINT) AS " +
         v.decimalDigitsLabel + ", ";
    q += "CAST(10 AS SMALLINT) AS " + v.numPrecRadixLabel + ", ";
    q += "CAST(CASE is_nullable WHEN 'true' THEN 1 WHEN 'false' THEN 0 ELSE 2 END AS SMALLINT) AS NULLABLE, ";
    q += "NULL AS REMARKS, ";
    q += "NULL AS COLUMN_DEF, ";
    q += " CAST(CASE WHEN left(external_type, 8) = 'nvarchar' THEN " + v.varcharTypeCode +
         " WHEN left(external_type, 7) = 'varchar' THEN " + v.varcharTypeCode +
         " WHEN left(external_type, 17) = 'character varying' THEN " + v.varcharTypeCode +
         " WHEN left(external_type, 4) = 'char' THEN " + v.charTypeCode +
         " WHEN left(external_type, 9) = 'character' THEN " + v.charTypeCode +
         " WHEN left(external_type, 5) = 'nchar' THEN " + v.charTypeCode +
         " WHEN left(external_type, 6) = 'bpchar' THEN " + v.charTypeCode + " WHEN external_type = '\"char\"' THEN " +
         v.charTypeCode + " WHEN external_type = 'text' THEN " + v.textTypeCode +
         " WHEN external_type in ('bool', 'bit', 'boolean') THEN " + v.boolTypeCode +
         " WHEN external_type = 'date' THEN " + v.datetimeCode +
         " WHEN external_type in ('time', 'time without time zone') THEN " + v.datetimeCode +
         " WHEN external_type in ('timetz', 'time with time zone') THEN " + v.datetimeCode +
         " WHEN external_type in ('timestamp', 'timestamp without time zone') THEN " + v.datetimeCode +
         " WHEN external_type in ('timestamptz', 'timestamp with time zone') THEN " + v.datetimeCode +
         " WHEN external_type in ('smallint', 'int2', '_int2') THEN 5 WHEN external_type in ('integer', 'int', 'int4', "
         "'_int4') THEN 4 WHEN external_type in ('bigint', 'int8', 'oid') THEN -5 WHEN external_type in ('real', "
         "'float4', '_float4') THEN 7 WHEN external_type in ('float8', '_float8', 'double precision', 'double') THEN 6 "
         "WHEN external_type = 'float' THEN 6 WHEN left(external_type, 7) = 'decimal' THEN 3 WHEN left(external_type, "
         "7) = 'numeric' THEN 2 WHEN external_type = 'bytea' THEN " +
         v.byteaTypeCode + " WHEN external_type = 'name' THEN " + v.varcharTypeCode +
         " WHEN external_type = 'ARRAY' THEN 2003 WHEN external_type = 'geometry' THEN -4 WHEN external_type = "
         "'geography' THEN -4 WHEN external_type = 'super' THEN " +
         v.longVarcharTypeCode +
         " WHEN left(external_type, 7) = 'varbyte' THEN -4 WHEN left(external_type, 14) = 'binary varying' THEN -4 "
         "ELSE " +
         v.varcharTypeCode + " END AS SMALLINT) AS SQL_DATA_TYPE, ";
    q += "CAST(CASE WHEN external_type = 'date' THEN " + v.dateSubCode +
         " WHEN external_type in ('time', 'time without time zone') THEN " + v.timeSubCode +
         " WHEN external_type in ('timetz', 'time with time zone') THEN " + v.timeSubCode +
         " WHEN external_type in ('timestamp', 'timestamp without time zone') THEN " + v.timestampSubCode +
         " WHEN external_type in ('timestamptz', 'timestamp with time zone') THEN " + v.timestampSubCode +
         " ELSE NULL  END AS SMALLINT) AS SQL_DATETIME_SUB, ";
    q += " CASE " + lengths(" * " + v.charWidth) +
         " WHEN external_type='string' THEN "
         "16383 WHEN external_type='geometry' THEN " +
         v.noTotal + " WHEN external_type='geography' THEN " + v.geographySize + " WHEN external_type='super' THEN " +
         v.superSize + " WHEN external_type ='varbyte' THEN " + v.noTotal +
         " WHEN external_type = 'binary varying' THEN " + v.noTotal +
         " WHEN left(external_type, 7) = 'varbyte' THEN regexp_substr(external_type, '[0-9]+', 7)::integer WHEN "
         "left(external_type, 14) = 'binary varying' THEN regexp_substr(external_type, '[0-9]+', 14)::integer ELSE "
         "NULL END AS CHAR_OCTET_LENGTH, ";
    q += "columnnum AS ORDINAL_POSITION, CASE IS_NULLABLE WHEN 'true' THEN 'YES' WHEN 'false' THEN 'NO' ELSE '' END AS "
         "IS_NULLABLE ";
    q += "FROM svv_external_columns ";
    q += ColumnsFilterClause(in_request, {{SOURCE_SCHEMA, "schemaname LIKE $"},
                                          {SOURCE_TABLE, "tablename LIKE $"},
                                          {SOURCE_COLUMN, "columnname LIKE $"}});
    q += " ORDER BY schemaname, tablename, columnnum";
    return q;
}

std::string BuildColumnsFromInfoSchema(const CatalogRequest& in_request, const ColumnAttributeValues& v)
{
    // The conditions are written once and stand in both halves, with the same markers.
    const std::string filter = ColumnsFilterClause(in_request, {{SOURCE_SCHEMA, "table_schema LIKE $"},
                                                                {SOURCE_TABLE, "table_name LIKE $"},
                                                                {SOURCE_COLUMN, "column_name LIKE $"}});
    auto dataType = [&](bool in_flag)
    {
        return BuildDataTypeQuery("type_name", v.boolTypeCode, v.charTypeCode, v.dateTypeCode, v.datetimeCode,
                                  v.textTypeCode, v.timeTypeCode, v.timetzTypeCode, v.timestampTypeCode, v.datetimeCode,
                                  v.varcharTypeCode, v.longVarcharTypeCode, v.maxVarchar, in_flag);
    };
    std::string q;
    q += "SELECT * FROM ("
         "SELECT table_catalog AS " +
         v.catalogLabel + ", table_schema AS " + v.schemaLabel +
         ", table_name AS TABLE_NAME, column_name AS COLUMN_NAME, ";
    q += dataType(true);
    q += "type_name AS TYPE_NAME, ";
    q += BuildColumnSizeQuery(v.columnSizeLabel, "type_name", v.noTotal, v.boolSize, v.geographySize, v.superSize,
                              v.textSize, v.timetzSize, v.maxVarchar, true);
    q += BuildBufferLengthQuery(v.bufferLengthLabel, "type_name", v.charWidth, v.noTotal, v.boolSize,
                                v.varcharOctetExpr, v.geographySize, v.superSize, v.textOctetLength,
                                v.timetzBufferLength, v.maxVarchar, true);
    q += BuildDecimalDigitsQuery(v.decimalDigitsLabel, "type_name", v.timetzDecimalDigits, true);
    q += BuildNumRadixQuery(v.numPrecRadixLabel, "type_name");
    q += "CAST(CASE is_nullable WHEN 'YES' THEN 1 WHEN 'NO' THEN 0 ELSE 2 END AS SMALLINT) AS NULLABLE, "
         "NULL as REMARKS, "
         "column_default AS COLUMN_DEF, ";
    q += dataType(false);
    q += BuildDateTimeSubQuery("type_name", v.dateSubCode, v.timeSubCode, v.timestampSubCode, v.timetzSubCode);
    q += BuildCharOctetLengthQuery("type_name", v.charWidth, v.noTotal, v.varcharOctetExpr, v.geographySize,
                                   v.superSize, v.textOctetLength, v.timetzOctetLength, v.maxVarchar, true);
    q += " ordinal_position AS ORDINAL_POSITION,  is_nullable AS IS_NULLABLE "
         "FROM ( SELECT CASE udt_name WHEN 'boolean' THEN 'bool' WHEN '\"char\"' THEN 'char' WHEN 'character' THEN "
         "'char' WHEN 'smallint' THEN 'int2' WHEN 'int' THEN 'int4' WHEN 'integer' THEN 'int4' WHEN 'bigint' THEN "
         "'int8' WHEN 'real' THEN 'float4' WHEN 'double' THEN 'float8' WHEN 'double precision' THEN 'float8' WHEN "
         "'float' THEN 'float8' WHEN 'character varying' THEN 'varchar' WHEN 'binary varying' THEN 'varbyte' WHEN "
         "'time without time zone' THEN 'time' WHEN 'time with time zone' THEN 'timetz' WHEN 'timestamp without time "
         "zone' THEN 'timestamp' WHEN 'timestamp with time zone' THEN 'timestamptz' ELSE udt_name END AS type_name, * "
         "FROM  INFORMATION_SCHEMA.COLUMNS ";
    q += filter;
    // The derived table is named: PostgreSQL and the service both accept the name, and PostgreSQL requires one.
    q += " ) S ORDER BY table_catalog, table_schema, table_name, ordinal_position"
         " ) AS info_schema_columns UNION ALL ";
    // Late-binding views.
    q += "SELECT current_database() AS " + v.catalogLabel + ", table_schema AS " + v.schemaLabel +
         ", table_name AS TABLE_NAME, column_name AS COLUMN_NAME, ";
    q += LateBindingTypeCode(v, v.dateTypeCode, v.timeTypeCode, v.timestampTypeCode, "DATA_TYPE");
    q += "COALESCE(NULL, CASE columntype_rep WHEN 'boolean' THEN 'bool' WHEN 'character varying' THEN 'varchar' WHEN "
         "'\"char\"' THEN 'char' WHEN 'smallint' THEN 'int2' WHEN 'integer' THEN 'int4' WHEN 'bigint' THEN 'int8' WHEN "
         "'real' THEN 'float4' WHEN 'double precision' THEN 'float8' WHEN 'time without time zone' THEN 'time' WHEN "
         "'time with time zone' THEN 'timetz' WHEN 'timestamp without time zone' THEN 'timestamp' WHEN 'timestamp with "
         "time zone' THEN 'timestamptz' WHEN 'binary varying' THEN 'varbyte' ELSE columntype_rep END) AS TYPE_NAME, ";
    q += BuildColumnSizeQuery(v.columnSizeLabel, "columntype", v.noTotal, v.boolSize, v.geographySize, v.superSize,
                              v.textSize, v.timetzSize, v.maxVarchar, false);
    q += BuildBufferLengthQuery(v.bufferLengthLabel, "columntype", v.charWidth, v.noTotal, v.boolSize,
                                v.varcharOctetExpr, v.geographySize, v.superSize, v.textOctetLength,
                                v.timetzBufferLength, v.maxVarchar, false);
    q += BuildDecimalDigitsQuery(v.decimalDigitsLabel, "columntype", v.timetzDecimalDigits, false);
    q += BuildNumRadixQuery(v.numPrecRadixLabel, "columntype");
    q += "CAST(2 AS SMALLINT) AS NULLABLE, "
         "NULL as REMARKS, "
         "NULL AS COLUMN_DEF, ";
    q += LateBindingTypeCode(v, v.datetimeCode, v.datetimeCode, v.datetimeCode, "SQL_DATA_TYPE");
    q += BuildDateTimeSubQuery("columntype_rep", v.dateSubCode, v.timeSubCode, v.timestampSubCode, v.timetzSubCode);
    q += BuildCharOctetLengthQuery("columntype", v.charWidth, v.noTotal, v.varcharOctetExpr, v.geographySize,
                                   v.superSize, v.textOctetLength, v.timetzOctetLength, v.maxVarchar, false);
    q += " columnnum AS ORDINAL_POSITION, "
         " '' AS IS_NULLABLE "
         "FROM (SELECT lbv_cols.table_schema, lbv_cols.table_name, lbv_cols.column_name, "
         "REGEXP_REPLACE(REGEXP_REPLACE(lbv_cols.columntype,'\\\\(.*\\\\)'),'^_.+','ARRAY') as columntype_rep, "
         "lbv_cols.columntype, lbv_cols.columnnum FROM pg_get_late_binding_view_cols() lbv_cols( table_schema name, "
         "table_name name, column_name name, columntype text, columnnum int)) lbv_columns ";
    q += filter;
    return q;
}
} // namespace Internal
} // namespace PostgreSQLODBC
} // namespace Ovrin
