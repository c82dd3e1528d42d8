// SDL's game controllers as the pads: an SDL virtual joystick attached at run
// time shows as slot 0, connected, with its asynchronous event.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "data/ds_map.h"
#include "data/event_maps.h"
#include "platform/gamepad.h"
#include "platform/gamepad_mapping.h"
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

// A controller SDL knows nothing of, described only by a mapping string added
// to the engine's database: SDL recognises it with that mapping, the pad reads
// its roles (select and the stick clicks included), and the pad's motor
// speeds reach the device's rumble.
Uint16 g_rumbleLow = 0, g_rumbleHigh = 0;
TEST(SDLGamepads, AControllerDescribedOnlyByAnAddedMappingIsRecognised) {
    ShellSDL_InstallGamepads();
    LoadGamepadLibrary();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
    desc.naxes = 4;
    desc.nbuttons = 8;
    desc.vendor_id = 0x1234;
    desc.product_id = 0x5678;
    desc.name = "Zivuzo Test Stick";
    desc.Rumble = [](void*, Uint16 low, Uint16 high) {
        g_rumbleLow = low, g_rumbleHigh = high;
        return 0;
    };
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    ASSERT_EQ(SDL_IsGameController(device), SDL_FALSE) << "SDL already maps the test device";
    GamePadUpdate();
    ASSERT_TRUE(GamePad_Get(0)->connected);
    EXPECT_EQ(GamePad_Profile(0), kGamePadProfileNone);

    char guid[33];
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(device), guid, sizeof guid);
    const std::string mapping = std::string(guid) +
                                ",Mapped Test Pad,a:b3,b:b2,x:b1,y:b0,back:b5,leftstick:b6,rightstick:b7,start:b4,"
                                "leftx:a0,lefty:a1,rightx:a2,righty:a3,platform:Linux";
    ASSERT_NE(SGamepadMapping::CreateFromString(mapping.c_str()), nullptr);
    EXPECT_EQ(SDL_IsGameController(device), SDL_TRUE);
    EXPECT_STREQ(SDL_GameControllerNameForIndex(device), "Mapped Test Pad");

    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(joystick, nullptr);
    SDL_JoystickSetVirtualButton(joystick, 3, SDL_PRESSED);   // a
    SDL_JoystickSetVirtualButton(joystick, 5, SDL_PRESSED);   // back: select
    SDL_JoystickSetVirtualButton(joystick, 7, SDL_PRESSED);   // right stick click
    GamePadUpdate();
    LWGamePad* p = GamePad_Get(0);
    ASSERT_EQ(GamePad_Profile(0), kGamePadProfileExtended);
    EXPECT_TRUE(p->ButtonDown(GamePadTranslateButton(0, 32769)));   // gp_face1
    EXPECT_TRUE(p->ButtonDown(GamePadTranslateButton(0, 32777)));   // gp_select
    EXPECT_FALSE(p->ButtonDown(GamePadTranslateButton(0, 32779)));  // gp_stickl
    EXPECT_TRUE(p->ButtonDown(GamePadTranslateButton(0, 32780)));   // gp_stickr

    p->SetMotorSpeeds(1.0f, 0.5f);
    GamePadUpdate();
    EXPECT_EQ(g_rumbleLow, 0xFFFF);
    EXPECT_NEAR(g_rumbleHigh, 0x7FFF, 2);

    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0);
    GamePadUpdate();
    GamePadQuit();
    g_GamepadFeed = GamepadFeed{};
    SGamepadMapping::FreeAll();
}

}  // namespace
