// The JSON document: exact 64-bit integers, member setters, views and their neutral values, parse messages, copies,
// and random documents from Python's json module that survive parse-then-print. The suite also runs under
// de_DE.UTF-8 and Asia/Kolkata.
#include "cloud/TestSupport.h"

#include "kiv-sdk-core/utils/json/JsonSerializer.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
using namespace Kiv::Utils::Json;

TEST(KivJsonDocument, IntegersBeyond53BitsAreExact)
{
    // 9007199254740993 is 2^53 + 1, which a double cannot hold: it would come back as
    // 9007199254740992. The other members cover the 32-bit maximum, a fraction, an exponent, the
    // 64-bit minimum and a number far outside 64 bits.
    JsonValue value(R"({"id":9007199254740993,"n":2147483647,"half":1.5,"kilo":1e3,)"
                    R"("min":-9223372036854775808,"big":1e300})");
    ASSERT_TRUE(value.WasParseSuccessful());
    JsonView view = value.View();
    EXPECT_EQ(view.GetInt64("id"), 9007199254740993LL);
    EXPECT_TRUE(view.GetObject("id").IsIntegerType());
    EXPECT_EQ(view.GetInt64("n"), 2147483647);
    EXPECT_EQ(view.GetInteger("n"), 2147483647);
    EXPECT_FALSE(view.GetObject("half").IsIntegerType());
    // Reading a fraction as an integer cuts it: 1.5 gives 1.
    EXPECT_EQ(view.GetInteger("half"), 1);
    EXPECT_EQ(view.GetDouble("half"), 1.5);              // under a German locale too
    EXPECT_TRUE(view.GetObject("kilo").IsIntegerType()); // 1000.0 is integral
    EXPECT_EQ(view.GetInt64("min"), LLONG_MIN);
    EXPECT_FALSE(view.GetObject("big").IsIntegerType()); // beyond the 64-bit range
    EXPECT_EQ(view.GetInt64("big"), LLONG_MAX);          // saturated, not undefined
    // Numbers are printed by value, not as they were written: 1e3 becomes 1000 and 1e300 gains a
    // plus sign. The integers beyond 53 bits keep every digit.
    EXPECT_EQ(view.WriteCompact(), R"({"id":9007199254740993,"n":2147483647,"half":1.5,"kilo":1000,)"
                                   R"("min":-9223372036854775808,"big":1e+300})");
}

TEST(KivJsonDocument, SettersReplaceInPlaceOrAppend)
{
    JsonValue value;
    // Each setter returns the value, so calls can be chained; members are printed in the order
    // they were first set.
    value.WithInt64("k", 5000000000LL).WithString("s", "text").WithInteger("i", 3);
    EXPECT_EQ(value.View().WriteCompact(true), R"({"k":5000000000,"s":"text","i":3})");
    // The old member held a number beyond 32 bits. After the replacement nothing of 5000000000 may
    // show up in the print.
    value.WithInteger("k", 7);
    EXPECT_EQ(value.View().WriteCompact(true), R"({"k":7,"s":"text","i":3})"); // replaced in its place
    // These calls use the std::string form of the key. "s" replaces its member, while "K" matches
    // nothing and is added at the end.
    value.WithString(std::string("s"), "other").WithInt64(std::string("K"), -1);
    EXPECT_EQ(value.View().WriteCompact(true), R"({"k":7,"s":"other","i":3,"K":-1})"); // keys are case-sensitive

    // The copy has its own tree: changing "s" in it must not reach the first value.
    JsonValue copy = value;
    copy.WithString("s", "changed");
    EXPECT_EQ(value.View().GetString("s"), "other"); // the first value is unchanged
    EXPECT_EQ(copy.View().GetString("s"), "changed");
    EXPECT_EQ(value.View().WriteReadable(), "{\n\t\"k\":\t7,\n\t\"s\":\t\"other\",\n\t\"i\":\t3,\n\t\"K\":\t-1\n}");
}

TEST(KivJsonDocument, ParseFailuresAndTheirMessages)
{
    struct Case
    {
        std::string text;
        // The message ends with the text from the point of failure on. For "[1,2" that point is
        // the end of the input, so nothing follows the colon.
        std::string message;
    } cases[] = {
        {"{\"a\":1} x", "Failed to parse JSON at: x"},
        {"", "Failed to parse JSON at: "},
        {"{\"a\":}", "Failed to parse JSON at: }"},
        {"[1,2", "Failed to parse JSON at: "},
    };
    for (const Case& c : cases)
    {
        JsonValue value(c.text);
        EXPECT_FALSE(value.WasParseSuccessful()) << c.text;
        EXPECT_EQ(value.GetErrorMessage(), c.message) << c.text;
        EXPECT_EQ(value.View().WriteCompact(true), "{}"); // no tree: a null view
    }
    // Reading from a stream has its own wording for a failure, but it too ends with the text that
    // could not be read, here the second bracket.
    std::stringstream stream("[1] ]");
    JsonValue fromStream(stream);
    EXPECT_FALSE(fromStream.WasParseSuccessful());
    EXPECT_EQ(fromStream.GetErrorMessage(), "Failed to parse JSON. Invalid input at: ]");
    std::stringstream good(" {\"a\" : [true] } \n");
    // White space around the document is accepted. The temporary value lives until the end of the
    // full expression, so the view into it is still valid when AsBool runs.
    EXPECT_TRUE(JsonValue(good).View().GetArray("a")[0].AsBool());
}

TEST(KivJsonDocument, ViewsOfMissingAndNullMembers)
{
    JsonValue empty;
    EXPECT_TRUE(empty.WasParseSuccessful());
    // The argument decides how a view without a tree is printed: true gives an empty object, false
    // an empty text.
    EXPECT_EQ(empty.View().WriteCompact(true), "{}");
    EXPECT_EQ(empty.View().WriteCompact(false), "");
    EXPECT_EQ(empty.View().WriteReadable(true), "{\n}\n");
    EXPECT_EQ(empty.View().WriteReadable(false), "");
    EXPECT_FALSE(empty.View().IsNull()); // a null view is not JSON null
    EXPECT_FALSE(empty.View().ValueExists("a"));
    EXPECT_EQ(empty.View().AsArray().GetLength(), 0u);
    EXPECT_EQ(empty.View().AsInteger(), 0);
    EXPECT_EQ(empty.View().AsDouble(), 0.0);

    JsonValue value(R"({"a":null,"t":true,"s":"true","x":1,"x":2,"list":[1,"two",[3]],"o":{"p":"q"}})");
    JsonView view = value.View();
    // A member that is JSON null has a key but no value, so KeyExists and ValueExists differ for
    // it. For a missing member, the getters below return neutral values.
    EXPECT_TRUE(view.KeyExists("a"));
    EXPECT_FALSE(view.ValueExists("a"));
    EXPECT_TRUE(view.GetObject("a").IsNull());
    EXPECT_FALSE(view.KeyExists("missing"));
    EXPECT_TRUE(view.GetObject("missing").WriteCompact(false).empty());
    EXPECT_EQ(view.GetString("missing"), "");
    EXPECT_FALSE(view.GetBool("missing"));
    EXPECT_EQ(view.GetInteger("missing"), 0);
    EXPECT_EQ(view.GetInt64("missing"), 0);
    EXPECT_EQ(view.GetDouble("missing"), 0.0);
    EXPECT_EQ(view.GetArray("missing").GetLength(), 0u);

    EXPECT_TRUE(view.GetBool("t"));
    // GetInteger reads true as 1, whereas GetInt64 on a true member gives 0, as the last check of
    // this test shows.
    EXPECT_EQ(view.GetInteger("t"), 1);
    EXPECT_FALSE(view.GetBool("s")); // the string "true" is not JSON true
    EXPECT_EQ(view.GetString("s"), "true");
    EXPECT_TRUE(view.GetObject("s").IsString());
    EXPECT_EQ(view.GetInteger("x"), 1); // the first of two members
    std::map<std::string, JsonView> all = view.GetAllObjects();
    // The text has seven members, two of them named "x". The map holds one entry for each name,
    // and the first "x" wins, as it does for GetInteger.
    EXPECT_EQ(all.size(), 6u);
    EXPECT_EQ(all.at("x").AsInteger(), 1);

    Kiv::Utils::Array<JsonView> list = view.GetArray("list");
    ASSERT_EQ(list.GetLength(), 3u);
    EXPECT_TRUE(view.GetObject("list").IsListType());
    EXPECT_EQ(list[0].AsInteger(), 1);
    EXPECT_EQ(list[1].AsString(), "two");
    EXPECT_EQ(list[2].AsArray()[0].AsInteger(), 3);
    // "two" does not start with digits, so it reads as 0; "123abc" below reads as 123.
    EXPECT_EQ(list[1].AsInteger(), 0);
    EXPECT_EQ(view.GetObject("o").AsObject().GetString("p"), "q");
    EXPECT_EQ(view.GetObject("o").WriteReadable(), "{\n\t\"p\":\t\"q\"\n}");

    JsonValue texts(R"({"n":"123abc","b":true})");
    EXPECT_EQ(texts.View().GetInt64("n"), 123); // a text gives the integer at its start
    EXPECT_EQ(texts.View().GetInt64("b"), 0);
}

TEST(KivJsonDocument, CopiesAndMoves)
{
    JsonValue original(R"({"a":1})");
    JsonValue assigned(R"([2])");
    assigned = original;
    EXPECT_EQ(assigned.View().WriteCompact(), R"({"a":1})");
    // Both names refer to one object. An assignment that freed its own tree before copying would
    // lose the document here.
    const JsonValue& self = assigned;
    assigned = self; // self-assignment changes nothing
    EXPECT_EQ(assigned.View().WriteCompact(), R"({"a":1})");

    JsonValue failed("{");
    // The failed state moves along with the value, and the error message of the source is left
    // empty.
    JsonValue moved(std::move(failed));
    EXPECT_FALSE(moved.WasParseSuccessful());
    EXPECT_EQ(failed.GetErrorMessage(), ""); // NOLINT(bugprone-use-after-move): the moved-from state is the subject
    JsonValue target(R"({"b":2})");
    // Move assignment exchanges the two trees, so the source ends up with the document the target
    // held before.
    target = std::move(original);
    EXPECT_EQ(target.View().WriteCompact(), R"({"a":1})");
    EXPECT_EQ(original.View().WriteCompact(), R"({"b":2})"); // NOLINT(bugprone-use-after-move): the trees swapped
}

TEST(KivJsonDocument, RandomDocumentsFromPythonSurviveParseThenPrint)
{
    CloudTest::TemporaryDirectory directory;
    std::string originals = (directory.Path() / "originals.jsonl").string();
    // Python writes 500 documents, one to a line, into the file through the shell's redirection.
    CloudTest::CommandResult generated = CloudTest::RunCommand(
        std::string(CloudTest::Python3()) + " " + CloudTest::TestScript("kiv-sdk-core/python/json_documents.py") +
        " generate 500 38 > " + originals);
    ASSERT_EQ(generated.exitCode, 0) << generated.output;

    // Both print forms go through the same steps, each with its own output file. The originals are
    // opened again in each pass.
    for (bool readable : {false, true})
    {
        std::string printedPath = (directory.Path() / (readable ? "readable.out" : "compact.out")).string();
        std::ifstream input(originals);
        std::ofstream printed(printedPath, std::ios::binary);
        int count = 0;
        for (std::string line; std::getline(input, line); ++count)
        {
            JsonValue value(line);
            ASSERT_TRUE(value.WasParseSuccessful()) << value.GetErrorMessage();
            std::string text = readable ? value.View().WriteReadable() : value.View().WriteCompact();
            ASSERT_FALSE(text.empty()) << line;
            // A readable print spans several lines, so a newline cannot separate the documents. A
            // NUL byte can, because JSON text writes control characters inside strings as escapes.
            printed << text << '\0';
            // Printing what was read and reading it again gives the same text.
            EXPECT_EQ(JsonValue(text).View().WriteCompact(), value.View().WriteCompact());
        }
        // Closing writes out what is still buffered; Python would otherwise read a file that may
        // lack its last documents.
        printed.close();
        // Catches a loop that ended early, for example because the file could not be opened, in
        // which case the checks inside it would never have run.
        EXPECT_EQ(count, 500);
        // Python compares the printed documents with the originals, so an error shared by this
        // parser and printer, which the check inside the loop cannot see, can still be found.
        CloudTest::CommandResult compared = CloudTest::RunCommand(
            std::string(CloudTest::Python3()) + " " + CloudTest::TestScript("kiv-sdk-core/python/json_documents.py") +
            " compare " + originals + " " + printedPath);
        EXPECT_EQ(compared.exitCode, 0) << compared.output;
    }
}
} // namespace
