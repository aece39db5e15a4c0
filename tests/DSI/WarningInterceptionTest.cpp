// The warning interceptor of batches and the empty parameter sets: errors held while attached and posted newest
// first on Flush, warnings passed at once, the locale rules and the contract checks; one parameter set, one status.
#include "DSI/Internal/EmptyParameterSets.h"
#include "DSI/Internal/InterceptingWarningListener.h"
#include "Support/ComponentId.h"
#include "TestDataStore.h"
#include "TypedDataWrapper/TypedDataTestUtilities.h"

#include <gtest/gtest.h>

using namespace Ovrin::DSI;
using namespace Ovrin::DSI::Internal;
using namespace Ovrin::Support;
using namespace OvrinTest;

namespace
{
/// Records posted exceptions by their message key.
class KeyRecordingListener : public RecordingWarningListener
{
protected:
    // Keeps errors by message key, so tests can compare them without depending on message texts.
    // Warnings go on to the base class unchanged.
    void PostException(const ErrorException& in_exception, bool in_isError, const DiagState* in_state,
                       const SQLState* in_sqlState) override
    {
        if (!in_isError)
        {
            RecordingWarningListener::PostException(in_exception, in_isError, in_state, in_sqlState);
            return;
        }
        // The key takes the place of the text, where Kinds reads it. The kind "exception" tells a
        // flushed error from one posted directly, which is recorded as "error".
        posted.push_back(PostedDiagnostic{"exception",
                                          "",
                                          in_exception.GetComponentId(),
                                          Text(in_exception.GetLocalizableDiagnostic().GetMessageKey()),
                                          {},
                                          0,
                                          0});
    }
};

// Reduces the record to "kind text" entries in posting order, so one comparison checks both
// content and sequence.
std::vector<std::string> Kinds(const RecordingWarningListener& in_listener)
{
    std::vector<std::string> kinds;
    for (const PostedDiagnostic& posted : in_listener.posted)
        kinds.push_back(posted.kind + " " + posted.keyOrText);
    return kinds;
}

class WarningInterceptionTest : public StatementTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, as the statement is used right after it.
        StatementTest::SetUp();
        // Attach needs a listener on the statement to replace and throws if there is none.
        m_statement->RegisterWarningListener(&m_own);
    }

    KeyRecordingListener m_own;
};

TEST_F(WarningInterceptionTest, ErrorsAreHeldAndFlushedNewestFirstWhileWarningsPass)
{
    // Construction alone does not intercept; Attach puts the interceptor in the listener's place.
    InterceptingWarningListener interceptor(m_statement.Get());
    interceptor.Attach();
    EXPECT_EQ(&interceptor, m_statement->GetWarningListener());
    interceptor.PostError(DIAG_GENERAL_ERROR, DSI_ERROR, ovrin_wstring(L"First"), -1, -1);
    interceptor.PostWarning(DIAG_GENERAL_WARNING, DSI_ERROR, ovrin_wstring(L"Warned"), -1, -1);
    interceptor.PostPreformattedError(DIAG_GENERAL_ERROR, 7, ovrin_wstring(L"Second"), -1, -1);
    // Only the warning has arrived, although an error was posted before it: both errors are still
    // held.
    EXPECT_EQ((std::vector<std::string>{"warning Warned"}), Kinds(m_own));
    EXPECT_TRUE(interceptor.HasErrors());

    interceptor.Flush();
    EXPECT_FALSE(interceptor.HasErrors());
    // Flush posts the held errors in reverse, "Second" before "First", and as exceptions. The
    // warning keeps its earlier place because it was never held.
    EXPECT_EQ((std::vector<std::string>{"warning Warned", "exception Second", "exception First"}), Kinds(m_own));

    // Taken errors leave nothing to flush; Detach gives the statement its listener back.
    interceptor.PostError(DIAG_GENERAL_ERROR, DSI_ERROR, ovrin_wstring(L"Third"), -1, -1);
    // Hands the held errors to the caller and empties the interceptor, so "Third" does not reach
    // the listener.
    const std::vector<ErrorException> taken = interceptor.TakeErrors();
    ASSERT_EQ(1u, taken.size());
    EXPECT_EQ("Third", Text(taken[0].GetLocalizableDiagnostic().GetMessageKey()));
    interceptor.Detach();
    EXPECT_EQ(&m_own, m_statement->GetWarningListener());
    // Still the three entries from before: neither TakeErrors nor Detach posted anything.
    EXPECT_EQ(3u, m_own.posted.size());

    // Detached, everything goes to the statement's listener as it was posted; the interceptor attaches again.
    interceptor.PostError(DIAG_GENERAL_ERROR, DSI_ERROR, ovrin_wstring(L"Fourth"), -1, -1);
    // Recorded as "error" and not "exception", which shows that it was neither held nor flushed.
    EXPECT_EQ("error Fourth", Kinds(m_own).back());
    // Either call would throw if the first Detach had left the interceptor attached.
    interceptor.Attach();
    interceptor.Detach();
}

TEST_F(WarningInterceptionTest, LocaleAndContractChecks)
{
    InterceptingWarningListener interceptor(m_statement.Get());
    EXPECT_EQ("en-US", interceptor.GetLocale());
    interceptor.SetLocale("fr-FR"); // detached: nothing
    EXPECT_THROW(interceptor.Detach(), std::runtime_error);
    interceptor.Attach();
    // Attach and Detach must alternate: a Detach without Attach and a second Attach both throw.
    EXPECT_THROW(interceptor.Attach(), std::runtime_error);
    // Changed after Attach and still seen through the interceptor, so the locale is read from the
    // replaced listener at the time of the call.
    m_own.SetLocale("de-DE");
    EXPECT_EQ("de-DE", interceptor.GetLocale());
    // Setting the locale already in force is accepted; a different one throws while attached.
    interceptor.SetLocale("de-DE");
    try
    {
        interceptor.SetLocale("fr-FR");
        FAIL() << "locale changed during a batch";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_NE(std::string::npos,
                  std::string(e.what()).find("Attempting to change statement WarningListener locale from \"de-DE\" to "
                                             "\"fr-FR\" during IStatement::ExecuteBatch()."))
            << e.what();
    }
    // Gives the statement its own listener back before that one is removed below.
    interceptor.Detach();

    m_statement->RegisterWarningListener(nullptr);
    EXPECT_THROW(interceptor.Attach(), std::runtime_error); // the statement has no listener to replace
}

TEST(EmptyParameterSetsTest, OneSetWithoutParametersAndOneStatus)
{
    EmptyParamSetIter iterator;
    EXPECT_TRUE(iterator.Next());
    // The single set is used up by the first Next. Further calls keep returning false, and the
    // index stays at 1.
    EXPECT_FALSE(iterator.Next());
    EXPECT_FALSE(iterator.Next());
    EXPECT_EQ(1u, iterator.GetParameterSetIndex());
    EXPECT_EQ(1u, iterator.GetParameterSetCount());
    EXPECT_FALSE(iterator.IsEmpty());
    IParameterSet* set = iterator.GetParameterSet();
    // Filled with three entries beforehand, so the empty result proves that the call clears the
    // vector.
    std::vector<IParameterSource*> sources(3, nullptr);
    set->GetParamSources(sources);
    EXPECT_TRUE(sources.empty());
    EXPECT_EQ(0, set->GetTotalNumParams());

    EmptyParamSetStatusSet statuses(DSI_PARAMSET_UNUSED);
    // Until a status is set, the one given to the constructor is returned.
    EXPECT_EQ(DSI_PARAMSET_UNUSED, statuses.GetStatus(1));
    statuses.SetStatus(1, DSI_PARAMSET_ERROR);
    EXPECT_EQ(DSI_PARAMSET_ERROR, statuses.GetStatus(1));
    // Indexes start at 1 and there is one set, so 0 and 2 are the nearest invalid values on either
    // side.
    EXPECT_THROW(statuses.GetStatus(0), std::runtime_error);
    EXPECT_THROW(statuses.SetStatus(2, DSI_PARAMSET_SUCCESS), std::runtime_error);
    EXPECT_EQ(1u, statuses.GetStatusSetCount());
}
} // namespace
