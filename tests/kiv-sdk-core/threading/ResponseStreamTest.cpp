// The response stream's owner: the erase callback that notices a stream destroyed elsewhere, the fallback stream,
// and streams with several owners.
#include "kiv-sdk-core/CapturingLogSystem.h"

#include "kiv-sdk-core/Memory.h"
#include "kiv-sdk-core/utils/stream/DefaultUnderlyingStream.h"
#include "kiv-sdk-core/utils/stream/ResponseStream.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>

namespace
{
using namespace Kiv::Utils::Stream;
using Kiv::Utils::Logging::LogLevel;

TEST(KivResponseStream, NoticesAStreamDestroyedElsewhere)
{
    std::iostream* made = nullptr;
    ResponseStream response(
        [&]
        {
            made = DefaultResponseStreamFactoryMethod();
            return made;
        });
    ASSERT_EQ(&response.GetUnderlyingStream(), made);
    response.GetUnderlyingStream() << "body";
    EXPECT_EQ(made->pword(ResponseStream::xindex), &response);

    // Destroyed on another thread behind the owner's back: the erase callback clears the owner's pointer.
    std::thread([&] { Kiv::Delete(made); }).join();
    CloudTest::ScopedCapturingLog log(LogLevel::Fatal);
    std::iostream& fallback = response.GetUnderlyingStream();
    EXPECT_EQ(&response.GetUnderlyingStream(), &fallback); // the same fallback object every time
    std::vector<std::string> lines = log->LinesContaining(" ResponseStream [");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].starts_with("[FATAL] ")) << lines[0];
    EXPECT_TRUE(lines[0].ends_with("] Unexpected nullptr m_underlyingStream\n")) << lines[0];
    EXPECT_GE(log->Flushes(), 1); // a fatal stream statement flushes
}

// A factory that gives no stream leaves the owner without stream: the fallback stream is handed out, never points
// back to that owner and stays usable after it is gone.
TEST(KivResponseStream, ANullFactoryResultRegistersNothing)
{
    std::iostream* fallback = nullptr;
    {
        ResponseStream response([] { return static_cast<std::iostream*>(nullptr); });
        CloudTest::ScopedCapturingLog log(LogLevel::Fatal);
        fallback = &response.GetUnderlyingStream();
        EXPECT_EQ(&response.GetUnderlyingStream(), fallback);
        EXPECT_EQ(log->LinesContaining("Unexpected nullptr m_underlyingStream").size(), 2u);
        EXPECT_EQ(fallback->pword(ResponseStream::xindex), nullptr); // no back pointer to the owner
        fallback->clear();
        *fallback << "written";
        EXPECT_TRUE(fallback->good());
    }
    // The owner released nothing: the fallback lives on and reads back what was written into it.
    fallback->seekg(0, std::ios_base::end);
    const std::streamoff end = fallback->tellg();
    fallback->seekg(end - 7);
    std::string text;
    *fallback >> text;
    EXPECT_EQ(text, "written");
    EXPECT_EQ(fallback->pword(ResponseStream::xindex), nullptr);
}

TEST(KivResponseStream, TwoOwnersOfOneStreamLeaveTheBackPointerWithTheLatest)
{
    auto* stream = Kiv::New<std::stringstream>("Test");
    int calls = 0;
    auto factory = [&]
    {
        ++calls;
        return stream;
    };
    // Both would release the stream; the first is built in storage that is never destroyed, so the second alone
    // releases it.
    alignas(ResponseStream) unsigned char storage[sizeof(ResponseStream)];
    new (storage) ResponseStream(factory);
    ResponseStream second(factory);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(stream->pword(ResponseStream::xindex), &second);
    EXPECT_EQ(&second.GetUnderlyingStream(), stream);
}

TEST(KivResponseStream, MovingKeepsTheBackPointerRight)
{
    ResponseStream first(DefaultResponseStreamFactoryMethod);
    std::iostream* stream = &first.GetUnderlyingStream();
    ResponseStream second(std::move(first));
    EXPECT_EQ(stream->pword(ResponseStream::xindex), &second);
    EXPECT_EQ(&second.GetUnderlyingStream(), stream);
    *stream << "written through the new owner";
}
} // namespace
