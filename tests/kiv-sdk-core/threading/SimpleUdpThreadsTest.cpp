// The UDP sender's first connect when several threads send at once: every datagram arrives and the sender connects
// once (under ThreadSanitizer too).
#include "kiv-sdk-core/net/SimpleUDP.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>
#include <vector>

TEST(SimpleUdpThreads, ConcurrentFirstSendsAllArrive)
{
    int listener = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    socklen_t length = sizeof(address);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);

    constexpr int kThreads = 8;
    for (int round = 0; round < 5; ++round)
    {
        Kiv::Net::SimpleUDP udp("127.0.0.1", ntohs(address.sin_port), 8192, 8192, false);
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i)
            threads.emplace_back(
                [&udp, i]
                {
                    const uint8_t byte = static_cast<uint8_t>(i);
                    udp.SendData(&byte, 1);
                });
        for (auto& thread : threads)
            thread.join();
        EXPECT_TRUE(udp.IsConnected());
        int received = 0;
        pollfd poller{listener, POLLIN, 0};
        while (received < kThreads && poll(&poller, 1, 1000) > 0)
        {
            char buffer[16];
            if (recv(listener, buffer, sizeof(buffer), 0) == 1)
                ++received;
        }
        EXPECT_EQ(received, kThreads) << "round " << round;
    }
    close(listener);
}
