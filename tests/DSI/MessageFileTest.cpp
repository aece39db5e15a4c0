// The message files through the message source: where files are found, the finished texts, the fallback texts,
// malformed files, the incremental read and the cache, and the locales that may name a file.
#include "DSI/DSIMessageSource.h"
#include "DSI/Exceptions/DSIException.h"
#include "DSI/ParserContext.h"
#include "DSITestSupport.h"
#include "Support/ILogger.h"
#include "Support/SharedPtr.h"
#include "Support/SupportTestDoubles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace Ovrin::DSI;
using namespace Ovrin::Support;
using namespace OvrinTest;

namespace
{
// Nothing is escaped here: in_text goes in as it stands, which lets a test plant markup such as
// "a<b/>c" inside the element. in_attributes follows the closing quote of NativeErrorCode
// directly, so it must start with a space, as in " Component=\"X\"".
std::string Error(const std::string& in_key, int in_native, const std::string& in_text,
                  const std::string& in_attributes = "")
{
    return "<Error Key=\"" + in_key + "\" NativeErrorCode=\"" + std::to_string(in_native) + "\"" + in_attributes + ">" +
           in_text + "</Error>\n";
}

// in_errors is pasted between the tags unchecked, so a caller can pass broken elements as well as
// the output of Error. The ID is what a lookup gives as its component; DefaultComponent is the
// display name for messages that have no Component attribute.
std::string Package(int in_id, const std::string& in_name, const std::string& in_errors)
{
    return "<Package ID=\"" + std::to_string(in_id) + "\" DefaultComponent=\"" + in_name + "\">\n" + in_errors +
           "</Package>\n";
}

// Two tests depend on the exact text here. One cuts off the first line by the length of the XML
// declaration with its newline, the other inserts filler just before the closing "</Messages>\n".
// Change either string and those tests must change with it.
std::string Messages(const std::string& in_packages)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Messages>\n" + in_packages + "</Messages>\n";
}

/// A file of the ODBC layer's package with two messages.
std::string TwoOdbcMessages()
{
    // The codes 11 and 12 differ so that a test can tell from the number alone which message it
    // got. The second text holds a placeholder, which stays as "%1%" when the message is loaded
    // without parameters.
    return Messages(Package(1, "ODBC", Error("First", 11, "The first message.") + Error("Second", 12, "Second %1%.")));
}

/// The folder without its trailing "/" (the setting's reader adds one).
std::string Folder(const TempDir& in_dir)
{
    const std::string path = in_dir.Path();
    return path.substr(0, path.size() - 1);
}

/// Bytes this process has read through read calls so far.
long long BytesRead()
{
    // The "rchar" counter of Linux counts bytes asked for through read calls even when the page
    // cache serves them, so a repeated read of the same file still shows. The file consists of
    // name and number pairs, which is why the loop takes two values at a time.
    std::ifstream io("/proc/self/io");
    std::string name;
    long long value = 0;
    while (io >> name >> value)
    {
        if ("rchar:" == name)
            return value;
    }
    // Without the counter both calls of a measurement give -1 and their difference is 0. The lower
    // bound in the test that measures then fails, so a missing counter cannot pass for a small
    // read.
    return -1;
}

// Each test gets its own fixture object, and with it an empty messages folder. The usual order in
// a test is to write files below m_files, call Source, then ask through Load or LoadWith and
// compare both the returned text and m_native.
class MessageFileTest : public WithSettings
{
protected:
    /// A source whose files lie in the test's folder.
    SharedPtr<DSIMessageSource> Source(bool in_prefix = true)
    {
        // Only the first call in a test writes the settings; later calls, for instance in a loop
        // over cases, just make another source on the same folder. A test that needs other
        // settings calls UseSettings itself and constructs its source directly.
        if (!m_settingsUsed)
        {
            UseSettings({{"ERRORMESSAGESPATH", Folder(m_files)}});
            m_settingsUsed = true;
        }
        return SharedPtr<DSIMessageSource>(new DSIMessageSource(in_prefix));
    }

    std::string Load(DSIMessageSource& in_source, const std::string& in_key, int in_component = 1,
                     const std::string& in_locale = "en-US")
    {
        ovrin_wstring text;
        // Reset before the call, so that a code seen afterwards, be it a message's own or the -1
        // of a fallback, was written by this call and is not left from an earlier one.
        m_native = 0;
        in_source.LoadMessage(in_locale, ovrin_wstring(in_key), in_component, text, m_native);
        return text.GetAsUTF8();
    }

    // Goes through the overload that takes parameters, always with the locale en-US. An empty
    // in_params still takes that overload, so it is not the same path as Load.
    std::string LoadWith(DSIMessageSource& in_source, const std::string& in_key, int in_component,
                         const std::vector<ovrin_wstring>& in_params)
    {
        ovrin_wstring text;
        m_native = 0;
        in_source.LoadMessage("en-US", ovrin_wstring(in_key), in_component, in_params, text, m_native);
        return text.GetAsUTF8();
    }

    TempDir m_files;
    int m_native = 0;

private:
    // Guards the settings in Source; it never goes back to false during a test.
    bool m_settingsUsed = false;
};

// Each candidate path is tried with the other one absent, so a pass shows that this path alone is
// enough.
TEST_F(MessageFileTest, FindsTheFileThroughEitherCandidatePath)
{
    struct Case
    {
        const char* path; // under the messages folder
        const char* what;
    };
    const Case cases[] = {
        {"en-US/ODBCMessages.xml", "the locale's folder"},
        {"ODBCMessages_en-US.xml", "the file name with the locale"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Both candidates are removed before each case, since the file of the case before would
        // otherwise still answer. Neither call fails when there is nothing to remove, as in the
        // first round.
        std::filesystem::remove_all(m_files.Path() + "en-US");
        std::filesystem::remove(m_files.Path() + "ODBCMessages_en-US.xml");
        WriteFile(m_files.Path() + c.path, TwoOdbcMessages());
        // A new source for each case: one kept from the round before could answer from its cache
        // without opening the file.
        SharedPtr<DSIMessageSource> source = Source();
        EXPECT_EQ("[Ovrin][ODBC] (11) The first message.", Load(*source, "First"));
        EXPECT_EQ(11, m_native);
        // The code can be had without the text, here for a key that has not been loaded before.
        EXPECT_EQ(12, source->GetNativeErrorCode(ovrin_wstring(L"Second"), 1));
    }
}

// Both candidates exist and hold the same key, with codes 11 and 99, so the answer reveals which
// file was used.
TEST_F(MessageFileTest, TheLocaleFolderWinsOverTheSuffixedFile)
{
    WriteFile(m_files.Path() + "en-US/ODBCMessages.xml", TwoOdbcMessages());
    WriteFile(m_files.Path() + "ODBCMessages_en-US.xml",
              Messages(Package(1, "ODBC", Error("First", 99, "From the other file."))));
    EXPECT_EQ("[Ovrin][ODBC] (11) The first message.", Load(*Source(), "First"));
}

TEST_F(MessageFileTest, FinishedTextsTakeTheRegisteredOrOwnComponentName)
{
    // Package 1 has the default name Y, and its message "Own" overrides that with X. The key "Own"
    // appears again in package 2 with code 3, so a lookup that ignored the component would give
    // the wrong text. Both components are served from the one ODBCMessages file.
    WriteFile(
        m_files.Path() + "en-US/ODBCMessages.xml",
        Messages(Package(1, "Y", Error("Own", 1, "own name", " Component=\"X\"") + Error("Default", 2, "default")) +
                 Package(2, "DSIName", Error("Own", 3, "same key, package 2") + Error("Empty", 4, ""))));
    SharedPtr<DSIMessageSource> source = Source();
    EXPECT_EQ("[Ovrin][X] (1) own name", Load(*source, "Own", 1));
    EXPECT_EQ("[Ovrin][Y] (2) default", Load(*source, "Default", 1));
    EXPECT_EQ("[Ovrin][DSIName] (3) same key, package 2", Load(*source, "Own", 2));
    EXPECT_EQ("[Ovrin][DSIName] (4) ", Load(*source, "Empty", 2)) << "an empty text is kept";

    // A registered display name wins over both of the file's names; it drops only that component's texts.
    source->SetComponentName(1, ovrin_wstring(L"Registered"));
    EXPECT_EQ("[Ovrin][Registered] (1) own name", Load(*source, "Own", 1));
    EXPECT_EQ("[Ovrin][DSIName] (3) same key, package 2", Load(*source, "Own", 2));

    // The constructor's flag drops only the vendor part: "[Ovrin][Y] (2) default" becomes "[Y] (2)
    // default". This new source also knows nothing of the name registered on the other one, so Y
    // shows again.
    SharedPtr<DSIMessageSource> plain = Source(false);
    EXPECT_EQ("[Y] (2) default", Load(*plain, "Default", 1)) << "without the vendor; the component stays";
}

TEST_F(MessageFileTest, SubstitutesParametersOnlyIntoFoundTexts)
{
    WriteFile(m_files.Path() + "en-US/ODBCMessages.xml", TwoOdbcMessages());
    SharedPtr<DSIMessageSource> source = Source();
    // The parameter itself contains "%1%". It lands in the text unchanged, which shows that
    // substituted text is not scanned a second time.
    EXPECT_EQ("[Ovrin][ODBC] (12) Second x%1%.", LoadWith(*source, "Second", 1, {ovrin_wstring(L"x%1%")}));
    // Component 42 belongs to no file, so the fallback is built. The key's own "%1%" must survive
    // although a parameter 'a' is at hand; substituting here would garble the key that the reader
    // needs to look up.
    EXPECT_EQ("[Ovrin][DSI] An error occurred while attempting to retrieve the error message for key 'K%1%' with "
              "message parameters ['a'] and component ID 42: Invalid source component ID: 42",
              LoadWith(*source, "K%1%", 42, {ovrin_wstring(L"a")}))
        << "a fallback text is not substituted";
    EXPECT_EQ(-1, m_native);
}

TEST_F(MessageFileTest, FallbackTextsNameTheirReasonWordForWord)
{
    // The paths are part of the expected texts, so they are built from the test's folder. It ends
    // in "/", and "en-US/..." can follow without a separator.
    const std::string base = m_files.Path();
    const std::string head = "[Ovrin][DSI] An error occurred while attempting to retrieve the error message for key ";
    struct Case
    {
        const char* what;
        std::string file; // the ODBCMessages file in the locale's folder; empty: none
        std::string key;
        int component;
        std::vector<ovrin_wstring> params;
        bool withParams;
        std::string expected;
    };
    // The cases go through the reasons in the order a lookup can meet them: no file for the
    // component, no file on disk, a file that cannot be parsed, a key that is absent. With
    // parameters the text also lists them in quotes, and a quote inside one is doubled: it's
    // becomes 'it''s'. The last case fails because Params="many" is not a number.
    const Case cases[] = {
        {"unregistered component",
         "",
         "K",
         42,
         {},
         false,
         head + "'K' and component ID 42: Invalid source component ID: 42"},
        {"key not in the file",
         TwoOdbcMessages(),
         "Missing",
         1,
         {},
         false,
         head + "'Missing' and component ID 1: Message not found in file \"" + base + "en-US/ODBCMessages.xml\""},
        {"no file",
         "",
         "First",
         2,
         {},
         false,
         head + "'First' and component ID 2: Could not open error message files - Check that \"" + base +
             "en-US/ODBCMessages.xml\" or \"" + base + "ODBCMessages_en-US.xml\" exists and are accessible."},
        {"exception while reading",
         Messages(Package(1, "ODBC", Error("First", 1, "x", " Params=\"many\""))),
         "First",
         1,
         {ovrin_wstring(L"it's"), ovrin_wstring(L"b")},
         true,
         head + "'First' with message parameters ['it''s', 'b'] and component ID 1: XML_Parse() failed while parsing "
                "error message file."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Removing the folder makes an empty file field mean "no file at all". Without it the file
        // of an earlier case would still be found.
        std::filesystem::remove_all(base + "en-US");
        if (!c.file.empty())
            WriteFile(base + "en-US/ODBCMessages.xml", c.file);
        SharedPtr<DSIMessageSource> source = Source();
        const std::string text =
            c.withParams ? LoadWith(*source, c.key, c.component, c.params) : Load(*source, c.key, c.component);
        EXPECT_EQ(c.expected, text);
        EXPECT_EQ(-1, m_native);
    }
}

TEST_F(MessageFileTest, MalformedFilesGiveTheFallbackAndKeepWhatWasRead)
{
    // Stands before the fault in each file that has it, so it can be delivered although the
    // document as a whole is broken.
    const std::string early = Error("Early", 7, "read before the fault");
    struct Case
    {
        const char* what;
        std::string file;
        const char* reason;
    };
    // The first five files break after the Early message; the last two have no message at all. For
    // the end tag case the XML declaration is cut off first, because XML allows it only at the
    // very start of a document and it would now stand inside Root. The fault under test is then
    // the extra level around Messages.
    const Case cases[] = {
        {"missing attribute", Messages(Package(1, "ODBC", early + "<Error Key=\"Late\">no code</Error>")),
         "XML_Parse() failed while parsing error message file."},
        {"nested element", Messages(Package(1, "ODBC", early + Error("Late", 8, "a<b/>c"))),
         "XML_Parse() failed while parsing error message file."},
        {"bad number", Messages(Package(1, "ODBC", early + "<Error Key=\"Late\" NativeErrorCode=\"8x\">t</Error>")),
         "XML_Parse() failed while parsing error message file."},
        {"unexpected end tag",
         "<Root>" +
             Messages(Package(1, "ODBC", early))
                 .substr(std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n").size()) +
             "</Root>",
         "XML_Parse() failed while parsing error message file."},
        {"not XML", "<Messages><Package ID=\"1\" DefaultComponent=\"ODBC\">" + early + "<<<",
         "XML_Parse() failed while parsing error message file."},
        {"no package", Messages(""), "Error message file contained no package tag."},
        {"empty", "", "Error message file was empty."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        WriteFile(m_files.Path() + "en-US/ODBCMessages.xml", c.file);
        SharedPtr<DSIMessageSource> source = Source();
        // False only for the "no package" and "empty" files. Unlike in the test of the fallback
        // texts, an empty string here is written out as a file of zero bytes.
        const bool hasEarly = std::string::npos != c.file.find("Early");
        if (hasEarly)
        {
            // The order matters: Early is asked before the fault has been reported, then Late
            // brings up the fault, then Early is asked again to show that the failure did not
            // discard what was already read.
            EXPECT_EQ("[Ovrin][ODBC] (7) read before the fault", Load(*source, "Early"));
        }
        const std::string late = Load(*source, "Late");
        EXPECT_EQ(-1, m_native);
        // Only the end of the fallback is compared, from the component on; its full wording has a
        // test of its own.
        EXPECT_NE(std::string::npos, late.find(std::string("component ID 1: ") + c.reason)) << late;
        if (hasEarly)
        {
            EXPECT_EQ("[Ovrin][ODBC] (7) read before the fault", Load(*source, "Early")) << "still cached";
        }
    }
}

TEST_F(MessageFileTest, AFileWhoseLengthIsAMultipleOfTheBlockSizeIsReadToItsEnd)
{
    // The last read of such a file returns no bytes; the document must still be finished rather than reported as an
    // unexpected end of the file.
    for (std::size_t length : {ParserContext::BUFFER_SIZE, 2 * ParserContext::BUFFER_SIZE})
    {
        SCOPED_TRACE(length);
        std::string text = TwoOdbcMessages();
        // The filler is an XML comment, which adds no message. Its delimiters take 4 + 3 = 7
        // characters, hence the 7: for a length of 1024 and a text of 260 the run of x is 757
        // long, the whole comment 764, and 260 + 764 = 1024. The length must be at least the
        // text's size plus 7, or the unsigned subtraction wraps.
        text.insert(text.size() - std::string("</Messages>\n").size(),
                    "<!--" + std::string(length - text.size() - 7, 'x') + "-->");
        ASSERT_EQ(length, text.size());
        WriteFile(m_files.Path() + "en-US/ODBCMessages.xml", text);
        SharedPtr<DSIMessageSource> source = Source();
        EXPECT_EQ("[Ovrin][ODBC] (12) Second %1%.", Load(*source, "Second"));
        // A key that is not there forces the read to the very end of the file. The reason must
        // then be the missing key and not a parse failure.
        const std::string missing = Load(*source, "Missing");
        EXPECT_NE(std::string::npos, missing.find("Message not found in file")) << missing;
    }
}

TEST_F(MessageFileTest, AFileAskedInOrderIsReadOnce)
{
    constexpr int COUNT = 2000;
    std::string errors;
    for (int i = 0; i < COUNT; ++i)
        errors += Error("Key" + std::to_string(i), i + 1, "Message number " + std::to_string(i) + " of the file.");
    const std::string text = Messages(Package(1, "ODBC", errors));
    const std::string path = m_files.Path() + "en-US/ODBCMessages.xml";
    WriteFile(path, text);
    {
        SharedPtr<DSIMessageSource> source = Source();
        const long long before = BytesRead();
        // The keys are asked in the order in which they stand in the file, so each one lies just
        // behind the last. ASSERT stops at the first wrong code, which avoids up to 2000 failures
        // in a row.
        for (int i = 0; i < COUNT; ++i)
            ASSERT_EQ(i + 1, source->GetNativeErrorCode(ovrin_wstring("Key" + std::to_string(i)), 1));
        const long long read = BytesRead() - before;
        // The lower bound proves that the counter saw the file being read; without it a counter
        // stuck at one value would satisfy the upper bound.
        EXPECT_GE(read, static_cast<long long>(text.size()));
        // For a file of 160000 bytes the limit is 240000. The half on top leaves room for other
        // reads of the process, such as that of /proc/self/io, while starting again from the top
        // even once near the end would exceed it.
        EXPECT_LT(read, static_cast<long long>(text.size()) * 3 / 2) << "each request reads on from the last";
    }
    {
        // The last message first: the whole file is read and every message in it is cached.
        SharedPtr<DSIMessageSource> source = Source();
        EXPECT_EQ(COUNT, source->GetNativeErrorCode(ovrin_wstring("Key" + std::to_string(COUNT - 1)), 1));
        // With the file gone, the codes below can come only from the cache.
        std::filesystem::remove(path);
        // A step of 97 samples 21 keys, from Key0 to Key1940, spread over the whole file.
        for (int i = 0; i < COUNT; i += 97)
            EXPECT_EQ(i + 1, source->GetNativeErrorCode(ovrin_wstring("Key" + std::to_string(i)), 1));
    }
}

TEST_F(MessageFileTest, ALocaleThatIsNotALanguageTagNeverNamesAFile)
{
    // A file planted where "../../x" would lead from the messages folder must not be read.
    TempDir outside;
    // The messages folder lies two levels down so that climbing out of it stays inside the
    // temporary folder: "a/b/../../x" leads to "x", where the planted file is. The second bad
    // locale passes through en-US, which exists, and so needs three steps up.
    const std::string base = outside.Path() + "a/b/";
    WriteFile(base + "en-US/ODBCMessages.xml", TwoOdbcMessages());
    WriteFile(outside.Path() + "x/ODBCMessages.xml", Messages(Package(1, "ODBC", Error("First", 66, "planted"))));
    UseSettings({{"ERRORMESSAGESPATH", base.substr(0, base.size() - 1)}});
    RecordingLogger warnings(LOG_WARNING);
    ILogger::RegisterGlobalLoggerSink(warnings);
    SharedPtr<DSIMessageSource> source(new DSIMessageSource(true));
    struct Case
    {
        const char* locale;
        bool accepted;
    };
    // The accepted forms take a hyphen or an underscore and up to three parts. The rejected ones
    // each break one thing: a path in the name, a first part of one or four letters, an empty,
    // one-letter or eleven-letter later part, no text at all, a space, or a trailing newline.
    const Case cases[] = {
        {"../../x", false},   {"en-US/../../../x", false},
        {"en", true},         {"de_DE", true},
        {"zh-Hant-TW", true}, {"e", false},
        {"engl", false},      {"en-", false},
        {"en-a", false},      {"en-toolongpart", false},
        {"", false},          {"en US", false},
        {"en-US\n", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(c.accepted, IsLanguageTag(c.locale));
        // Cleared for each case so that the count below belongs to this one load.
        warnings.lines.clear();
        const std::string text = Load(*source, "First", 1, c.locale);
        int tagWarnings = 0;
        for (const std::string& line : warnings.lines)
            tagWarnings += 0 == line.find("WARNING:") && std::string::npos != line.find("is not a language tag");
        // Checked for the accepted locales too. Those have no file here, so their text is a
        // fallback and nothing more is asked of it.
        EXPECT_EQ(std::string::npos, text.find("planted")) << text;
        if (!c.accepted)
        {
            EXPECT_EQ("[Ovrin][ODBC] (11) The first message.", text) << "the driver's locale (en-US)";
        }
        EXPECT_EQ(c.accepted ? 0 : 1, tagWarnings);
    }
    source.Reset();
    // The logger is a local object that the global registration still refers to, so it has to be
    // taken out before the test returns. The checks above are all EXPECTs, which carry on after a
    // failure, so this line is reached.
    ILogger::UnregisterGlobalLoggerSink(warnings);
}

TEST_F(MessageFileTest, TheDriverLocaleReplacesALocaleThatIsNotATag)
{
    WriteFile(m_files.Path() + "de-DE/ODBCMessages.xml", Messages(Package(1, "ODBC", Error("First", 21, "Erste."))));
    UseSettings({{"ERRORMESSAGESPATH", Folder(m_files)}, {"DriverLocale", "de-DE"}});
    SharedPtr<DSIMessageSource> source(new DSIMessageSource(true));
    // The only message file lies in de-DE, and the text has code 21. The bad locale is replaced as
    // a whole by the DriverLocale setting; it is not repaired by stripping the "../".
    EXPECT_EQ("[Ovrin][ODBC] (21) Erste.", Load(*source, "First", 1, "../de-DE"));
}

TEST_F(MessageFileTest, RegisteringATakenComponentThrowsAndKeepsTheIdsBefore)
{
    SharedPtr<DSIMessageSource> source = Source();
    DSIMessageManager manager(true);
    try
    {
        // The IDs are taken in order: 40 is new and gets registered, 1 already belongs to the
        // ODBCMessages file and throws, 41 is never looked at. Nothing is rolled back, which the
        // two checks at the end confirm.
        manager.RegisterMessages(ovrin_wstring(L"X"), {40, 1, 41});
        FAIL() << "no exception";
    }
    catch (const DSIException& e)
    {
        EXPECT_EQ(DSI_ERROR, e.GetComponentId());
        EXPECT_EQ("DuplicateComponentErr", e.GetLocalizableDiagnostic().GetMessageKey().GetAsUTF8());
        const std::vector<ovrin_wstring>& params = e.GetMessageParams();
        // ASSERT, because the elements are indexed right below. The parameters are the ID in
        // conflict, the name being registered and the file that already holds the ID.
        ASSERT_EQ(3u, params.size());
        EXPECT_EQ("1", params[0].GetAsUTF8());
        EXPECT_EQ("X", params[1].GetAsUTF8());
        EXPECT_EQ("ODBCMessages", params[2].GetAsUTF8());
    }
    EXPECT_THROW(manager.RegisterMessages(ovrin_wstring(L"Y"), {40}), DSIException) << "40 stayed registered";
    EXPECT_NO_THROW(manager.RegisterMessages(ovrin_wstring(L"Y"), {41})) << "41 was not reached";
}

TEST_F(MessageFileTest, ADriverFileServesItsComponentsInEveryLocale)
{
    WriteFile(m_files.Path() + "en-US/DriverMessages.xml",
              Messages(Package(101, "Driver", Error("Mine", 5001, "The driver's own."))));
    WriteFile(m_files.Path() + "fr-FR/DriverMessages.xml",
              Messages(Package(101, "Driver", Error("Mine", 5001, "Le sien."))));
    SharedPtr<DSIMessageSource> source = Source();
    // Ties ID 101 to a file base name without locale or extension. Those are filled in for each
    // request, so one registration serves both folders.
    source->RegisterMessages("DriverMessages", 101);
    EXPECT_EQ("[Ovrin][Driver] (5001) The driver's own.", Load(*source, "Mine", 101));
    // Same key, component and code as the load before, only another locale: a cache that left out
    // the locale would return the English text here.
    EXPECT_EQ("[Ovrin][Driver] (5001) Le sien.", Load(*source, "Mine", 101, "fr-FR"));
}

TEST_F(MessageFileTest, ComponentNameVendorAndPathChangesRenewTheTexts)
{
    WriteFile(m_files.Path() + "en-US/ODBCMessages.xml", TwoOdbcMessages());
    TempDir other;
    WriteFile(other.Path() + "en-US/ODBCMessages.xml", Messages(Package(1, "ODBC", Error("First", 31, "Other."))));
    SharedPtr<DSIMessageSource> source = Source();
    EXPECT_EQ("[Ovrin][ODBC] (11) The first message.", Load(*source, "First"));

    source->SetComponentName(2, ovrin_wstring(L"Layer"));
    // A position of 0 means that the text starts this way. Component 42 has no name of its own,
    // and the fallback is headed by the name of component 2, which was DSI until it was changed
    // above.
    EXPECT_EQ(0u, Load(*source, "K", 42).find("[Ovrin][Layer] An error occurred")) << "the fallback names component 2";

    source->SetVendorName(ovrin_wstring(L"Acme"));
    // This message was already loaded with the old vendor in its head, so the stored text must not
    // be used again.
    EXPECT_EQ("[Acme][ODBC] (11) The first message.", Load(*source, "First"));

    // The setting changes under a living source, without a new one being made. Code 31 exists only
    // in the other folder, so it proves that the new path was read; the vendor name set before is
    // kept.
    OvrinSettingReader::SetSetting("ERRORMESSAGESPATH", Folder(other));
    EXPECT_EQ("[Acme][ODBC] (31) Other.", Load(*source, "First"));
}
} // namespace
