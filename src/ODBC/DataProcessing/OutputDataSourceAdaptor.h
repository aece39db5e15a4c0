// OutputDataSourceAdaptor: where a delivered value comes from, read piece by piece, with the length that remains
// after the last piece.
#pragma once

#include <cstdint>

namespace Ovrin
{
namespace Support
{
class SqlData;
class SqlTypeMetadata;
} // namespace Support

namespace ODBC
{
class OutputDataSourceAdaptor
{
public:
    /// SQL_NO_TOTAL remaining, nothing retrieved yet.
    OutputDataSourceAdaptor(Support::SqlData* in_value, unsigned short in_number);
    virtual ~OutputDataSourceAdaptor();

    OutputDataSourceAdaptor(const OutputDataSourceAdaptor&) = delete;
    OutputDataSourceAdaptor& operator=(const OutputDataSourceAdaptor&) = delete;

    /// The piece from a byte offset, at most in_maxSize bytes (-1: all); sets the remaining length.
    virtual Support::SqlData* GetData(long long in_offset, long in_maxSize) = 0;

    /// Puts another value in place.
    virtual void ResetSqlData(Support::SqlData* in_value) = 0;

    /// For a new value: remaining length unknown, nothing retrieved.
    void Restart();

    /// Bytes after the last piece; SQL_NO_TOTAL when the source cannot tell.
    std::int64_t GetRemainingLength() const { return m_remaining; }
    bool DataRemaining() const { return 0 != m_remaining; }
    bool IsRetrieved() const { return m_retrieved; }
    Support::SqlData* GetValue() const { return m_value; }
    const Support::SqlTypeMetadata& GetMetadata() const { return *m_metadata; }
    unsigned short GetNumber() const { return m_number; }

protected:
    void SetValue(Support::SqlData* in_value) { m_value = in_value; }
    void SetRemainingLength(std::int64_t in_remaining) { m_remaining = in_remaining; }
    void SetRetrieved() { m_retrieved = true; }

private:
    Support::SqlData* m_value;
    const Support::SqlTypeMetadata* m_metadata; // the first value's
    unsigned short m_number;
    std::int64_t m_remaining;
    bool m_retrieved;
};
} // namespace ODBC
} // namespace Ovrin
