// DataParamSource: a parameter source that also holds the parameter's value for the current parameter set.
#pragma once

#include "ODBC/DataProcessing/ImplParamSource.h"
#include "Support/AutoPtr.h"

namespace Ovrin
{
namespace Support
{
class SqlData;
}

namespace ODBC
{
class DataParamSource : public ImplParamSource
{
public:
    ~DataParamSource() override;

    DataParamSource(const DataParamSource&) = delete;
    DataParamSource& operator=(const DataParamSource&) = delete;

    /// The value the statement layer converts the application's value into.
    Support::SqlData& GetSqlData() const { return *m_data; }

    /// The application supplied SQL_DEFAULT_PARAM.
    void SetInputDefaultValue(bool in_isDefault) { m_isInputDefault = in_isDefault; }

protected:
    /// The value is made for the record's metadata by the connection's data factory.
    DataParamSource(ImplParamDescriptorRecord& in_record, bool in_copy, ParamSourceKind in_kind);

    bool DoIsNull() override;
    bool DoIsInputDefaultValue() override;

private:
    Support::AutoPtr<Support::SqlData> m_data;
    bool m_isInputDefault;
};
} // namespace ODBC
} // namespace Ovrin
