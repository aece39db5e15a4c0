// FakeBackend: the login, the query loop and the message builders of the scripted server.
#include "PostgreSQLODBC/support/FakeBackend.h"

#include "DriverSupport/Product/DSProductHelper.h"
#include "PostgreSQLODBC/Core/VUDDriver.h"
#include "PostgreSQLODBC/Core/VUDProductUtils.h"
#include "PostgreSQLODBC/Core/VUDSettings.h"
#include "libpq/support/WireBuilder.h"

#include <arpa/inet.h>

#include <cstring>

namespace OvrinTest
{
using namespace LibpqTest;

namespace
{
std::string Lower(std::string in_text)
{
    for (char& c : in_text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return in_text;
}

/// One frontend message: its type and body; type 0 when the client went away.
FrontendMessage ReadMessage(int in_fd)
{
    const std::string head = readExactly(in_fd, 5, 30000);
    if (head.size() != 5)
        return {0, {}};
    std::uint32_t length = 0;
    std::memcpy(&length, head.data() + 1, 4);
    return {head[0], readExactly(in_fd, ntohl(length) - 4, 30000)};
}

/// Reads the fields of a frontend message body in order.
class BodyReader
{
public:
    explicit BodyReader(const std::string& in_body) : m_body(in_body) {}

    std::string Text()
    {
        const std::size_t end = m_body.find('\0', m_at);
        const std::size_t stop = end == std::string::npos ? m_body.size() : end;
        std::string text = m_body.substr(m_at, stop - m_at);
        m_at = stop + 1;
        return text;
    }

    std::int32_t Int(std::size_t in_bytes)
    {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < in_bytes && m_at < m_body.size(); ++i)
            value = (value << 8) | static_cast<unsigned char>(m_body[m_at++]);
        return in_bytes == 2 ? static_cast<std::int16_t>(value) : static_cast<std::int32_t>(value);
    }

    std::string Bytes(std::size_t in_count)
    {
        std::string bytes = m_body.substr(m_at, in_count);
        m_at += in_count;
        return bytes;
    }

private:
    const std::string& m_body;
    std::size_t m_at = 0;
};

/// The values of a bind message (text or binary bytes as sent; null for NULL).
FakeBackend::Values BindValues(const std::string& in_body)
{
    BodyReader reader(in_body);
    (void)reader.Text(); // portal
    (void)reader.Text(); // statement
    const std::int32_t formats = reader.Int(2);
    for (std::int32_t i = 0; i < formats; ++i)
        (void)reader.Int(2);
    const std::int32_t count = reader.Int(2);
    FakeBackend::Values values;
    for (std::int32_t i = 0; i < count; ++i)
    {
        const std::int32_t length = reader.Int(4);
        values.push_back(length < 0 ? std::nullopt
                                    : std::optional<std::string>(reader.Bytes(static_cast<std::size_t>(length))));
    }
    return values;
}
/// The offset just past the first message of the answer whose type is one of in_types; npos when none is.
std::size_t PastFirstOf(const std::string& in_answer, const char* in_types)
{
    std::size_t at = 0;
    while (at + 5 <= in_answer.size())
    {
        std::uint32_t length = 0;
        std::memcpy(&length, in_answer.data() + at + 1, 4);
        const std::size_t next = at + 1 + ntohl(length);
        if (std::strchr(in_types, in_answer[at]) != nullptr)
            return next;
        at = next;
    }
    return std::string::npos;
}
} // namespace

FakeBackend::FakeBackend(Script in_script, std::string in_protocolVersion)
    : m_script(std::move(in_script)), m_protocolVersion(std::move(in_protocolVersion))
{
    EnsureProductInfo();
    m_server = std::make_unique<LoopbackServer>([this](int in_fd) { Serve(in_fd); }, 8);
}

FakeBackend::~FakeBackend() = default;

void FakeBackend::EnsureProductInfo()
{
    static const bool set = []
    {
        using Ovrin::PostgreSQLODBC::VUDProductUtils;
        const Ovrin::Support::ovrin_wstring name = VUDProductUtils::GetDefaultDriverName();
        Ovrin::DriverSupport::DSProductHelper::SetProductInfo(
            VUDProductUtils::GetDriverDIdFileName(), name,
            Ovrin::Support::ovrin_wstring(Ovrin::PostgreSQLODBC::VUD_DEFAULT_DRIVER_VERSION), name.GetAsUTF8(), nullptr,
            nullptr, Ovrin::Support::ovrin_wstring(L"Ovrin"));
        return true;
    }();
    (void)set;
}

void FakeBackend::Apply(Ovrin::PostgreSQLODBC::VUDSettings& io_settings) const
{
    io_settings.m_server = "127.0.0.1";
    io_settings.m_port = m_server->port();
    io_settings.m_database = "fakedb";
    io_settings.m_user = "tester";
    io_settings.m_password = "unused";
    io_settings.m_sslMode = "disable";
}

std::vector<std::string> FakeBackend::Queries() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_queries;
}

std::vector<FakeBackend::Values> FakeBackend::BoundValues() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_boundValues;
}

std::vector<std::string> FakeBackend::CopyEnds() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_copyEnds;
}

void FakeBackend::Serve(int in_fd)
{
    if (readStartupPacket(in_fd).empty())
        return;
    writeAll(in_fd, authRequest(0) + parameterStatus("server_version", "15.0") +
                        parameterStatus("client_encoding", "UTF8") +
                        parameterStatus("server_protocol_version", m_protocolVersion) + backendKeyData(42, 4242) +
                        readyForQuery('I'));
    char status = 'I';
    std::optional<std::string> extendedText;
    std::string pending;
    Values bound;
    for (;;)
    {
        const FrontendMessage message = ReadMessage(in_fd);
        if (message.type == 0 || message.type == 'X')
            return;
        if (message.type == 'S')
        {
            writeAll(in_fd, pending + readyForQuery(status));
            pending.clear();
            continue;
        }
        // An unnamed statement with parameters: the answers to parse, bind and execute go out together at the
        // sync (one write, so the exchange waits for no delayed acknowledgement). Named statements are not served.
        if (message.type == 'P')
        {
            BodyReader reader(message.body);
            if (reader.Text().empty())
            {
                extendedText = reader.Text();
                pending += LibpqTest::message('1', Body());
            }
            continue;
        }
        if (message.type == 'B' && extendedText)
        {
            bound = BindValues(message.body);
            pending += LibpqTest::message('2', Body());
            continue;
        }
        if (message.type == 'E' && extendedText)
        {
            std::string answer;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_queries.push_back(*extendedText);
                m_boundValues.push_back(bound);
            }
            answer = m_script(*extendedText);
            if (answer.empty())
                answer = commandComplete("");
            if (answer[0] != 'T')
                answer = LibpqTest::message('n', Body()) + answer;
            pending += answer;
            extendedText.reset();
            continue;
        }
        if (message.type != 'Q')
            continue;
        const std::string sql(message.body.c_str());
        const std::string lower = Lower(sql);
        std::string answer;
        if (lower.rfind("set ", 0) == 0)
            answer = commandComplete("SET");
        else
        {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_queries.push_back(sql);
            }
            answer = m_script(sql);
            if (answer.empty())
                answer = commandComplete("");
        }
        if (lower.rfind("begin", 0) == 0)
            status = 'T';
        if (lower.find("commit") != std::string::npos || lower.rfind("rollback", 0) == 0)
            status = 'I';
        // A copy the client is to end: the answer goes out up to it, the rest once the client has ended it.
        const std::size_t copyEnd = PastFirstOf(answer, "GW");
        if (copyEnd != std::string::npos)
        {
            writeAll(in_fd, answer.substr(0, copyEnd));
            FrontendMessage end = ReadMessage(in_fd);
            while (end.type == 'd' || end.type == 'H' || end.type == 'S')
                end = ReadMessage(in_fd);
            if (end.type != 'c' && end.type != 'f')
                return;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_copyEnds.push_back(end.type == 'c' ? "CopyDone" : "CopyFail: " + std::string(end.body.c_str()));
            }
            answer = end.type == 'c' ? answer.substr(copyEnd)
                                     : FakeError("57014", "COPY from stdin failed: " + std::string(end.body.c_str()));
        }
        const std::size_t close = PastFirstOf(answer, "X");
        if (close != std::string::npos)
        {
            writeAll(in_fd, answer.substr(0, close - 5));
            return;
        }
        writeAll(in_fd, answer + readyForQuery(status));
    }
}

std::string FakeRows(const std::vector<FakeColumn>& in_columns, const std::vector<std::vector<const char*>>& in_rows,
                     bool in_extended)
{
    Body description;
    description.i16(static_cast<std::int16_t>(in_columns.size()));
    for (const FakeColumn& column : in_columns)
    {
        description.str(column.name).i32(0).i16(0).i32(column.typeOid).i16(-1).i32(column.typmod).i16(0);
        if (in_extended)
            description.str(column.schema).str(column.table).str(column.column).str(column.catalog).i16(column.flags);
    }
    std::string out = message('T', description);
    for (const std::vector<const char*>& row : in_rows)
    {
        std::vector<std::optional<std::string>> values;
        for (const char* value : row)
            values.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        out += dataRow(values);
    }
    return out + commandComplete("SELECT " + std::to_string(in_rows.size()));
}

std::string FakeError(const std::string& in_state, const std::string& in_text)
{
    return errorResponse({{'S', "ERROR"}, {'V', "ERROR"}, {'C', in_state}, {'M', in_text}});
}

std::string FakeNotice(const std::string& in_text)
{
    return errorResponse({{'S', "NOTICE"}, {'V', "NOTICE"}, {'C', "00000"}, {'M', in_text}}, 'N');
}

std::string FakeClose()
{
    return message('X', Body());
}
} // namespace OvrinTest
