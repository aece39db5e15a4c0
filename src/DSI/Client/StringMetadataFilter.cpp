// StringMetadataFilter: the character cell, decoding it and encoding filter values.
#include "DSI/Client/StringMetadataFilter.h"

#include "DSI/IConnection.h"
#include "Support/Assertions.h"
#include "Support/PlatformAbstraction/ICU/IWStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/ovrin_wstring.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlDataFactory.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sqlext.h>

#include <algorithm>

namespace Ovrin
{
namespace DSI
{
using namespace Support;

// Gives derived filters a character cell and the means to move text into and out of its encoding.
// The constructor picks the SQL type by width, creates the cell from that type and remembers the
// type's encoding, which DecodeCell and Encode then both use. A derived Filter tests IsCellNull
// first and calls DecodeCell only for a cell with a value. The connection is kept by pointer so
// that a derived class can build a copy, and must outlive that use.
StringMetadataFilter::StringMetadataFilter(IConnection& in_connection, DSIOutputMetadataColumnTag in_tag,
                                           bool in_isWide)
    : DSIMetadataFilter(in_tag), m_sqlTypeMetadata(in_connection.GetSqlTypeMetadataFactory()->CreateNewSqlTypeMetadata(
                                     in_isWide ? SQL_WVARCHAR : SQL_VARCHAR)),
      m_sqlData(in_connection.GetSqlDataFactory()->CreateNewSqlData(*m_sqlTypeMetadata)),
      m_encoding(m_sqlTypeMetadata->GetEncoding()), m_connection(&in_connection), m_isWide(in_isWide)
{
}

StringMetadataFilter::~StringMetadataFilter()
{
    // The cell goes before the type metadata it was created from.
    m_sqlData.Reset();
    m_sqlTypeMetadata.Reset();
}

SqlData* StringMetadataFilter::GetSqlData() const
{
    return m_sqlData.Get();
}

std::vector<unsigned char> StringMetadataFilter::ConvertToEncoding(const ovrin_wstring& in_value,
                                                                   EncodingType in_encoding,
                                                                   IWStringConverter* in_converter)
{
    // The NULL string returns before the converter is looked at, so a null converter raises
    // nothing in that case.
    if (in_value.IsNull())
        return std::vector<unsigned char>();
    IWStringConverter* const converter = in_converter;
    OVRIN_ASSERT(converter);
    const std::int32_t bound = converter->GetUpperBoundLengthAsEncoding(in_value, in_encoding);
    // A bound of zero or less means there is nothing to convert, and the converter is not called
    // with an empty buffer.
    if (bound <= 0)
        return std::vector<unsigned char>();
    std::vector<unsigned char> bytes(static_cast<std::size_t>(std::max<std::int32_t>(bound, 0)));
    bool isTruncated = false;
    const std::int32_t converted =
        converter->ConvertFromWString(in_value, bytes.data(), bound, in_encoding, isTruncated);
    OVRIN_ASSERT(!isTruncated);
    // The bound may exceed what was written, so the buffer is cut to the converted length: with a
    // bound of 12 and 10 bytes converted, 10 remain. A negative result gives no bytes.
    bytes.resize(static_cast<std::size_t>(std::max<std::int32_t>(std::min(bound, converted), 0)));
    return bytes;
}

bool StringMetadataFilter::IsCellNull() const
{
    return m_sqlData->IsNull();
}

ovrin_wstring StringMetadataFilter::DecodeCell() const
{
    // A zero-length cell gives the empty string, not the NULL one, without its buffer being read.
    if (0 == m_sqlData->GetLength())
        return ovrin_wstring::Empty();
    return ovrin_wstring(m_sqlData->GetBuffer(), static_cast<int>(m_sqlData->GetLength()), m_encoding);
}

std::vector<unsigned char> StringMetadataFilter::Encode(const ovrin_wstring& in_value) const
{
    Platform* const platform = Platform::GetInstance();
    // A missing platform is passed on as a null converter, which ConvertToEncoding rejects by
    // assertion unless the value is NULL.
    return ConvertToEncoding(in_value, m_encoding, platform ? platform->GetWStringConverter() : nullptr);
}

void StringMetadataFilter::LogValue(ILogger* in_log, const char* in_className, const ovrin_wstring& in_value)
{
    // The text is built inside the lambda, which holds in_value by reference and so is valid only
    // during this call.
    LogLine(in_log, in_className,
            [&in_value] {
                return "Filter string (in UTF-8) is " +
                       (in_value.IsNull() ? std::string("<NULL>") : in_value.GetAsUTF8());
            });
}
} // namespace DSI
} // namespace Ovrin
