// The fixture of the loopback tests: events captured, short time-outs, every
// slot freed afterwards.
#pragma once
#include <gtest/gtest.h>

#include "net/network_builtins.h"
#include "net/reliable_udp.h"
#include "net_test_support.h"

class NetLoopback : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = g_NetworkEventHooks;
        g_NetworkEventHooks.raise = net_test::Capture;
        net_test::g_events.clear();
        net_test::g_onEvent = nullptr;
        Network_SetConfig(0, 2000);
        Network_SetConfig(1, 0);
    }
    void TearDown() override {
        Network_Shutdown();
        g_NetLayer.loginTimeoutMs = 5000;
        net_test::g_onEvent = nullptr;
        g_NetworkEventHooks = m_saved;
    }
    NetworkEventHooks m_saved;
};
