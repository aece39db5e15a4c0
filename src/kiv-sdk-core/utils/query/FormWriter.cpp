// The form body writer of the query protocol.
#include "kiv-sdk-core/utils/query/FormWriter.h"

#include "kiv-sdk-core/utils/StringUtils.h"

namespace Kiv
{
namespace Utils
{
namespace Query
{
FormWriter::FormWriter(const char* action)
{
    m_body << "Action=" << action << "&";
}

void FormWriter::Write(const std::string& key, const FlaggedValue<std::string>& value)
{
    if (value.IsSet())
        m_body << key << "=" << StringUtils::URLEncode(value.Get().c_str()) << "&";
}

void FormWriter::Write(const std::string& key, const FlaggedValue<int32_t>& value)
{
    if (value.IsSet())
        m_body << key << "=" << value.Get() << "&";
}

void FormWriter::Write(const std::string& key, const FlaggedValue<bool>& value)
{
    if (value.IsSet())
        m_body << key << "=" << (value.Get() ? "true" : "false") << "&";
}

void FormWriter::Write(const std::string& key, const FlaggedValue<std::vector<std::string>>& value)
{
    if (!value.IsSet())
        return;
    if (value.Get().empty())
    {
        WriteEmpty(key);
        return;
    }
    for (size_t i = 0; i < value.Get().size(); ++i)
        m_body << key << ".member." << (i + 1) << "=" << StringUtils::URLEncode(value.Get()[i].c_str()) << "&";
}

void FormWriter::WriteEmpty(const std::string& key)
{
    m_body << key << "=&";
}

std::string FormWriter::Finish(const char* version)
{
    m_body << "Version=" << version;
    return m_body.str();
}
} // namespace Query
} // namespace Utils
} // namespace Kiv
