// StringMetadataFilter: the base of the filters on character columns: a SQL_WVARCHAR (or SQL_VARCHAR) cell made
// through the connection, and the cell's encoding.
#pragma once

#include "DSI/Client/DSIMetadataFilter.h"
#include "Support/EncodingType.h"

#include <vector>

namespace Ovrin
{
namespace Support
{
class IWStringConverter;
class SqlTypeMetadata;
class ovrin_wstring;
} // namespace Support

namespace DSI
{
class IConnection;

class StringMetadataFilter : public DSIMetadataFilter
{
public:
    /// The cell's type is SQL_WVARCHAR with in_isWide (every filter made from catalog arguments), else SQL_VARCHAR.
    StringMetadataFilter(IConnection& in_connection, DSIOutputMetadataColumnTag in_tag, bool in_isWide);
    ~StringMetadataFilter() override;

    Support::SqlData* GetSqlData() const override;

    /// The value's bytes in the encoding (none for the NULL string). A null converter or a truncated conversion
    /// raises the assertion exception.
    static std::vector<unsigned char> ConvertToEncoding(const Support::ovrin_wstring& in_value,
                                                        Support::EncodingType in_encoding,
                                                        Support::IWStringConverter* in_converter);

protected:
    bool IsCellNull() const;

    /// The cell's bytes read in its encoding.
    Support::ovrin_wstring DecodeCell() const;

    /// The value in the cell's encoding, through the platform's converter.
    std::vector<unsigned char> Encode(const Support::ovrin_wstring& in_value) const;

    /// "Filter string (in UTF-8) is <value>" ("<NULL>" for the NULL string).
    static void LogValue(Support::ILogger* in_log, const char* in_className, const Support::ovrin_wstring& in_value);

    IConnection& GetConnection() const { return *m_connection; }
    bool IsWide() const { return m_isWide; }
    Support::EncodingType GetEncoding() const { return m_encoding; }

private:
    Support::AutoPtr<Support::SqlTypeMetadata> m_sqlTypeMetadata;
    Support::AutoPtr<Support::SqlData> m_sqlData;
    Support::EncodingType m_encoding;
    IConnection* m_connection;
    bool m_isWide;
};
} // namespace DSI
} // namespace Ovrin
