// OutputDataMultipartConverter: the choice of strategy and the calls that drive it.
#include "ODBC/DataProcessing/OutputDataMultipartConverter.h"

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IResult.h"
#include "DSI/DSIConnProperties.h"
#include "DSI/IConnection.h"
#include "DSI/ODBCSemantics.h"
#include "ODBC/DataProcessing/OutputDataAnsiBinaryStrategy.h"
#include "ODBC/DataProcessing/OutputDataCopyStrategy.h"
#include "ODBC/DataProcessing/OutputDataWStreamStrategy.h"
#include "ODBC/DataProcessing/OutputParamAdaptor.h"
#include "ODBC/DataProcessing/ResultSetAdaptor.h"
#include "ODBC/Internal/Upcalls.h"
#include "Support/AttributeData.h"
#include "Support/EncodingType.h"
#include "Support/ovrin_wstring.h"
#include "TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

#include <sqlext.h>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

// Delivers character and binary values piece by piece, choosing one strategy for the C type and
// forwarding each call to it. The factory functions wrap a result cell or an output parameter in a
// source adaptor; InitializeStrategy must then run before Convert, which uses the strategy without
// testing it. The strategy holds plain pointers to this converter and its source, so it must not
// outlive them. StartNewValue resets source and strategy together, so that the remaining length
// and the offset describe the same value.
OutputDataMultipartConverter::OutputDataMultipartConverter(DSI::IConnection& in_connection,
                                                           AutoPtr<OutputDataSourceAdaptor> in_source,
                                                           DiagManager* in_diagnostics, unsigned short in_number,
                                                           bool in_computeLength)
    : OutputDataConverter(in_connection, std::move(in_source), in_diagnostics, in_number),
      m_computeLength(in_computeLength)
{
}

OutputDataMultipartConverter::~OutputDataMultipartConverter() = default;

bool OutputDataMultipartConverter::RequiresMultipartConverter(DSI::IConnection& in_connection, short in_sqlType,
                                                              short in_cType)
{
    // Both sides have to qualify: SQL_VARCHAR into SQL_C_CHAR does, but SQL_VARCHAR into
    // SQL_C_LONG and SQL_INTEGER into SQL_C_CHAR do not.
    return in_connection.GetSqlDataTypeUtilities()->IsCharacterOrBinaryType(in_sqlType) &&
           in_connection.GetSqlCDataTypeUtilities()->IsCharacterOrBinaryType(in_cType);
}

std::unique_ptr<OutputDataMultipartConverter>
OutputDataMultipartConverter::MakeNewResultSetMultipartConverter(DSI::IConnection& in_connection,
                                                                 DiagManager* in_diagnostics, unsigned short in_column,
                                                                 DSI::IResult* in_result, bool in_askSemantics)
{
    // The driver's semantics are not consulted at all when in_askSemantics is false. Columns count
    // from 1 here and from 0 in the column list, so column 3 is looked up at index 2; column 0
    // would wrap round to the largest unsigned index.
    const bool computeLength =
        in_askSemantics && Internal::GetDriverSemantics()->FetchAndConvertExtraDataToComputeConvertedLength(
                               DSI::FETCH_AND_CONVERT_RESULT_SET,
                               *in_result->GetSelectColumns()->GetColumn(in_column - 1u)->GetMetadata());
    AutoPtr<OutputDataSourceAdaptor> source(
        new ResultSetAdaptor(*in_connection.GetSqlDataFactory(), *in_result, in_column));
    return std::make_unique<OutputDataMultipartConverter>(in_connection, std::move(source), in_diagnostics, in_column,
                                                          computeLength);
}

std::unique_ptr<OutputDataMultipartConverter> OutputDataMultipartConverter::MakeNewOutputParameterMultipartConverter(
    DSI::IConnection& in_connection, DiagManager* in_diagnostics, unsigned short in_parameter, SqlData* in_value)
{
    // in_value must not be null, as its metadata is read here before the adaptor is built.
    const bool computeLength = Internal::GetDriverSemantics()->FetchAndConvertExtraDataToComputeConvertedLength(
        DSI::FETCH_AND_CONVERT_OUTPUT_PARAMETER, *in_value->GetMetadata());
    AutoPtr<OutputDataSourceAdaptor> source(new OutputParamAdaptor(in_value, in_parameter));
    return std::make_unique<OutputDataMultipartConverter>(in_connection, std::move(source), in_diagnostics,
                                                          in_parameter, computeLength);
}

void OutputDataMultipartConverter::InitializeStrategy(short in_cType)
{
    DSI::IConnection& connection = GetConnection();
    OutputDataSourceAdaptor* source = &GetSource();
    const SqlTypeMetadata& metadata = source->GetMetadata();
    // Dropped first, so that a failure while building the new strategy leaves none rather than one
    // made for the previous C type.
    m_strategy.reset();
    if (SQL_C_BINARY == in_cType)
    {
        // Character data goes to a binary target re-encoded only if the property is 1 and the
        // source's encoding differs from the data encoding configured for its width. A UTF-16 wide
        // column with a wide data encoding of UTF-8 takes the stream strategy; if both are UTF-16,
        // control falls through to the plain binary strategy.
        if (metadata.IsAnyCharacterType() &&
            1 == connection.GetProperty(DSI::DSI_CONN_ENABLE_DEFAULT_ENCODING_FOR_BINARY_CONVERSION)->GetUInt32Value())
        {
            const EncodingType dataEncoding = static_cast<EncodingType>(
                connection
                    .GetProperty(metadata.IsWideCharacterType() ? DSI::DSI_CONN_WIDE_STRING_DATA_ENCODING
                                                                : DSI::DSI_CONN_STRING_DATA_ENCODING)
                    ->GetInt16Value());
            if (metadata.GetEncoding() != dataEncoding)
            {
                m_strategy =
                    std::make_unique<OutputDataWStreamStrategy>(this, source, in_cType, dataEncoding, m_computeLength);
                return;
            }
        }
        m_strategy = std::make_unique<OutputDataAnsiBinaryStrategy>(this, source, in_cType, m_computeLength);
        return;
    }
    // A binary source into a text target is settled here, before the tests below start comparing
    // character encodings.
    if (metadata.IsBinaryType())
    {
        m_strategy = std::make_unique<OutputDataAnsiBinaryStrategy>(this, source, in_cType, m_computeLength);
        return;
    }
    // Tried before re-encoding, since matching bytes need no stream: UTF-8 data for an application
    // that uses UTF-8 is copied, and so is US-ASCII data, whose bytes are the same in UTF-8.
    if (CanCopy(*source, in_cType, connection))
    {
        m_strategy = CreateNewOutputDataCopyStrategy(this, source, in_cType, m_computeLength);
        return;
    }
    // SQL_C_BINARY has already returned, so of the C types that RequiresMultipartConverter accepts
    // only SQL_C_WCHAR takes the second branch.
    const EncodingType target =
        SQL_C_CHAR == in_cType
            ? static_cast<EncodingType>(connection.GetProperty(DSI::DSI_CONN_APP_CHAR_ENCODING)->GetInt16Value())
            : ovrin_wstring::s_driverManagerEncoding;
    m_strategy = std::make_unique<OutputDataWStreamStrategy>(this, source, in_cType, target, m_computeLength);
}

void OutputDataMultipartConverter::StartNewValue()
{
    GetSource().Restart();
    // Before InitializeStrategy there is only the source to reset; a strategy built later starts
    // at offset 0 by itself.
    if (m_strategy)
        m_strategy->Restart();
}

ConverterOutput OutputDataMultipartConverter::Convert(SqlCData& io_target, long in_row, long* out_length,
                                                      long* out_indicator)
{
    // The target belongs to this call alone, while the position in the value stays in the
    // strategy, so successive pieces can go to different buffers. It has to be set before the
    // strategy's Convert writes through it.
    m_strategy->SetTarget(&io_target);
    SetRow(in_row);
    return m_strategy->Convert(out_length, out_indicator);
}
} // namespace ODBC
} // namespace Ovrin
