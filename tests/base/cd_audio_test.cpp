/*
 * Checks that the CD calls report a present but idle drive with zero lengths and positions; the
 * second round repeats the queries after every control call, proving that none of them changed the
 * state.
 */
#include "base/cd_audio.h"

#include <gtest/gtest.h>

TEST(CdAudio, DriveIsPresentAndIdleEvenAfterPlay) {
    CD_Init();
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(CD_Present());
        EXPECT_EQ(CD_Number(), 0);
        EXPECT_FALSE(CD_Playing());
        EXPECT_FALSE(CD_Paused());
        EXPECT_EQ(CD_Track(), 0);
        EXPECT_EQ(CD_Length(), 0);
        EXPECT_EQ(CD_TrackLength(1), 0);
        EXPECT_EQ(CD_Position(), 0);
        EXPECT_EQ(CD_TrackPosition(), 0);
        CD_Play(1, 3);
        CD_Pause();
        CD_Resume();
        CD_SetPosition(100);
        CD_SetTrackPosition(10);
        CD_OpenDoor();
        CD_CloseDoor();
        CD_Stop();
    }
}
