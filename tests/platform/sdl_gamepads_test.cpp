// SDL's game controllers as the pads: an SDL virtual joystick attached at run
// time shows as slot 0, connected, with its asynchronous event.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "data/ds_map.h"
#include "data/event_maps.h"
#include "platform/gamepad.h"
#include "platform/http_requests.h"
#include "platform/sdl/sdl_shell.h"

namespace {

// The event type of the oldest queued connection event of a slot ("" none);
// every queued record is taken off the list.
std::string TakeEvent(int32_t* padOut) {
    std::string type;
    while (HTTP_REQ_CONTEXT* r = g_pHttpRequestHead) {
        g_pHttpRequestHead = r->m_pNext;
        int32_t map = -1;
        if (r->m_pProcess(r, nullptr, &map) == kGamePadAsyncEvent && type.empty()) {
            if (CDS_Map* m = DS_GetMap(map)) {
                RValue key = RValue_MakeUndefined();
                RValue_SetString(&key, "event_type");
                if (CDS_MapEntry* e = m->Find(&key)) type = RValue_GetString(&e->m_value);
                RValue_SetString(&key, "pad_index");
                if (CDS_MapEntry* e = m->Find(&key)) *padOut = static_cast<int32_t>(e->m_value.val);
                RValue_Release(&key);
            }
        }
        DS_DestroyMapById(map);
        delete r;
    }
    return type;
}

TEST(SDLGamepads, VirtualJoystickIsSlotZeroConnectedWithItsEvent) {
    ShellSDL_InstallGamepads();
    LoadGamepadLibrary();
    int32_t pad = -1;
    TakeEvent(&pad);
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 1);
    ASSERT_GE(device, 0) << SDL_GetError();
    GamePadUpdate();
    LWGamePad* p = GamePad_Get(0);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->connected);
    EXPECT_FALSE(GamePad_Get(1)->connected);
    EXPECT_EQ(TakeEvent(&pad), "gamepad discovered");
    EXPECT_EQ(pad, 0);
    // The description is SDL's name of the controller.
    EXPECT_STREQ(p->description, SDL_GameControllerNameForIndex(device));

    // The device's A button (raw button 0) reaches the pad's button 0 and 11.
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(joystick, nullptr);
    ASSERT_EQ(GamePad_Profile(0), kGamePadProfileExtended) << "SDL maps a virtual game controller";
    SDL_JoystickSetVirtualButton(joystick, 0, SDL_PRESSED);
    GamePadUpdate();
    EXPECT_TRUE(p->ButtonDown(0));
    EXPECT_TRUE(p->ButtonPressed(GamePadTranslateButton(0, 32769)));

    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0);
    GamePadUpdate();
    EXPECT_FALSE(p->connected);
    EXPECT_EQ(TakeEvent(&pad), "gamepad lost");
    EXPECT_EQ(pad, 0);
    GamePadQuit();
    g_GamepadFeed = GamepadFeed{};
}

}  // namespace
