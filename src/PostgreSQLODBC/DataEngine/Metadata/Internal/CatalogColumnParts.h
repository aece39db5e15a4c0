// Internal pieces of the columns query: the connection-dependent values and the column attribute expressions.
#pragma once

#include "PostgreSQLODBC/DataEngine/Metadata/Internal/CatalogQueryParts.h"

#include <string>

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace Internal
{
/// The texts the columns query and its sources paste in, computed once per call from the settings.
struct ColumnAttributeValues
{
    std::string catalogLabel, schemaLabel, columnSizeLabel, bufferLengthLabel, decimalDigitsLabel, numPrecRadixLabel;
    std::string charWidth, noTotal, boolTypeCode, byteaTypeCode, charTypeCode, varcharTypeCode, longVarcharTypeCode;
    std::string textTypeCode, dateTypeCode, timeTypeCode, timetzTypeCode, timestampTypeCode, datetimeCode;
    std::string boolSize, maxVarchar, varcharOctetExpr, textSize, textOctetLength, geographySize, superSize;
    std::string timetzSize, timetzBufferLength, timetzDecimalDigits, timetzOctetLength;
    std::string dateSubCode, timeSubCode, timestampSubCode, timetzSubCode;

    static ColumnAttributeValues From(const CatalogQuerySettings& in_settings);
};

/// The filter clause of the columns sources: for each given filter (in the order of the pairs) "introducer", the
/// marker number and "::varchar ", joined by " AND "; "WHERE " and the conditions, or nothing when none is given.
std::string ColumnsFilterClause(const CatalogRequest& in_request,
                                const std::vector<std::pair<std::size_t, const char*>>& in_filters);

// The select-list items of the column attributes; each begins with a blank and ends with ", ".
std::string BuildDataTypeQuery(const std::string& T, const std::string& boolCode, const std::string& charCode,
                               const std::string& dateCode, const std::string& datetimeCode,
                               const std::string& textCode, const std::string& timeCode, const std::string& timetzCode,
                               const std::string& timestampCode, const std::string& timetzDatetimeCode,
                               const std::string& varcharCode, const std::string& longVarcharCode, const std::string& M,
                               bool in_dataType);
std::string BuildColumnSizeQuery(const std::string& alias, const std::string& T, const std::string& N,
                                 const std::string& boolSize, const std::string& geographySize,
                                 const std::string& superSize, const std::string& textSize,
                                 const std::string& timetzSize, const std::string& M, bool in_rowMetadata);
std::string BuildBufferLengthQuery(const std::string& alias, const std::string& T, const std::string& W,
                                   const std::string& N, const std::string& boolSize, const std::string& V,
                                   const std::string& geographySize, const std::string& superSize,
                                   const std::string& textOctetLength, const std::string& timetzBufferLength,
                                   const std::string& M, bool in_rowMetadata);
std::string BuildDecimalDigitsQuery(const std::string& alias, const std::string& T,
                                    const std::string& timetzDecimalDigits, bool in_rowMetadata);
std::string BuildNumRadixQuery(const std::string& alias, const std::string& T);
std::string BuildDateTimeSubQuery(const std::string& T, const std::string& dateSub, const std::string& timeSub,
                                  const std::string& timestampSub, const std::string& timetzSub);
std::string BuildCharOctetLengthQuery(const std::string& T, const std::string& W, const std::string& N,
                                      const std::string& V, const std::string& geographySize,
                                      const std::string& superSize, const std::string& textOctetLength,
                                      const std::string& timetzOctetLength, const std::string& M, bool in_rowMetadata);

// The four sources of the columns query.
std::string BuildColumnsFromSvvAllColumns(const CatalogRequest& in_request, const ColumnAttributeValues& v);
std::string BuildColumnsFromSvvColumns(const CatalogRequest& in_request, const ColumnAttributeValues& v);
std::string BuildColumnsFromSvvExternalColumns(const CatalogRequest& in_request, const ColumnAttributeValues& v);
std::string BuildColumnsFromInfoSchema(const CatalogRequest& in_request, const ColumnAttributeValues& v);

bool BuildColumnsQuery(const CatalogRequest& in_request, std::string& out_query);
} // namespace Internal
} // namespace PostgreSQLODBC
} // namespace Ovrin
