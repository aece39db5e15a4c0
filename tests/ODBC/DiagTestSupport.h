// Helpers of the diagnostics tests: a handle's diagnostic manager over the real message source and the generated
// message files, for either wide encoding of the driver managers, and application buffers in that encoding.
#pragma once

#include "DSI/DSIMessageSource.h"
#include "DSI/DSITestSupport.h"
#include "ODBC/ODBCDiagnostics/DiagManager.h"
#include "Support/SharedPtr.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace OvrinTest
{
/// An application buffer of wide characters in the driver manager's encoding (2 or 4 bytes a unit).
class WideBuffer
{
public:
    WideBuffer(std::size_t in_units, Ovrin::Support::EncodingType in_encoding)
        : m_bytes((in_units + 1) * Unit(in_encoding), 0x5A), m_encoding(in_encoding)
    {
    }

    wchar_t* Get() { return reinterpret_cast<wchar_t*>(m_bytes.data()); }

    /// The text up to its terminator, as UTF-8.
    std::string Text() const
    {
        const std::size_t unit = Unit(m_encoding);
        std::size_t units = 0;
        while ((units + 1) * unit <= m_bytes.size() && !IsZero(units * unit, unit))
            ++units;
        return Ovrin::Support::ovrin_wstring(m_bytes.data(), static_cast<int>(units * unit), m_encoding).GetAsUTF8();
    }

    static std::size_t Unit(Ovrin::Support::EncodingType in_encoding)
    {
        return Ovrin::Support::ENC_UTF_16LE == in_encoding ? 2 : 4;
    }

private:
    bool IsZero(std::size_t in_at, std::size_t in_unit) const
    {
        for (std::size_t i = 0; i < in_unit; ++i)
        {
            if (m_bytes[in_at + i])
                return false;
        }
        return true;
    }

    std::vector<unsigned char> m_bytes;
    Ovrin::Support::EncodingType m_encoding;
};

/// A diagnostic manager of a handle whose driver manager uses the encoding of the test's parameter (UTF-16LE as
/// unixODBC's, UTF-32LE as iODBC's), with the generated message files.
class DiagTest : public ::testing::TestWithParam<Ovrin::Support::EncodingType>
{
protected:
    void SetUp() override
    {
        m_previousEncoding = Ovrin::Support::ovrin_wstring::s_driverManagerEncoding;
        Ovrin::Support::ovrin_wstring::SetDriverManagerEncoding(Encoding());
        Ovrin::Support::Platform::InitializePlatform(false, Ovrin::Support::Platform::ODBC);
        Ovrin::Support::OvrinSettingReader::InitializeInstance(Ovrin::Support::ovrin_wstring(L"ovrin.ini"),
                                                               Ovrin::Support::ovrin_wstring(L"OVRININI"),
                                                               Ovrin::Support::ovrin_wstring(L"Driver"));
        m_source.Reset(new Ovrin::DSI::DSIMessageSource(true));
        m_manager = NewManager();
    }

    void TearDown() override
    {
        m_manager.reset();
        m_source.Reset();
        Ovrin::Support::OvrinSettingReader::Finalize();
        Ovrin::Support::Platform::UninitializePlatform();
        Ovrin::Support::ovrin_wstring::SetDriverManagerEncoding(m_previousEncoding);
    }

    Ovrin::Support::EncodingType Encoding() const { return GetParam(); }

    std::unique_ptr<Ovrin::ODBC::DiagManager> NewManager()
    {
        return std::make_unique<Ovrin::ODBC::DiagManager>(*m_source, Ovrin::Support::ovrin_wstring::Empty(),
                                                          Ovrin::Support::ovrin_wstring::Empty());
    }

    /// Record n's SQLSTATE and message, "SQLSTATE|native|text".
    std::string Record(Ovrin::ODBC::DiagManager& in_manager, SQLSMALLINT in_recNumber)
    {
        WideBuffer state(5, Encoding());
        WideBuffer text(1000, Encoding());
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        const SQLRETURN result =
            in_manager.SQLGetDiagRecW(in_recNumber, state.Get(), &native, text.Get(), 1000, &length);
        if (SQL_SUCCESS != result)
            return "result " + std::to_string(result);
        return state.Text() + "|" + std::to_string(native) + "|" + text.Text();
    }

    std::string Record(SQLSMALLINT in_recNumber) { return Record(*m_manager, in_recNumber); }

    PrivateIni m_ini{{{"ERRORMESSAGESPATH", OvrinTest::BesideTestProgram(OVRIN_MESSAGE_FILES_DIR)}}};
    Ovrin::Support::SharedPtr<Ovrin::DSI::DSIMessageSource> m_source;
    std::unique_ptr<Ovrin::ODBC::DiagManager> m_manager;

private:
    Ovrin::Support::EncodingType m_previousEncoding = Ovrin::Support::ENC_UTF_16LE;
};
} // namespace OvrinTest
