// A fixture with the real window face opened on SDL's dummy video and audio
// drivers: no display needed, the window's own code all the same.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sdl/sdl_window.h"

class DummyWindow : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(window.init());
    }
    void TearDown() override {
        window.shutdown();
        unsetenv("SDL_AUDIODRIVER");
    }

    platform::SdlWindow window;
};
