/*
 * Checks how raw SDL events turn into game input. Each test of the pump builds events, pushes them
 * onto SDL's own queue, lets the pump carry them into the input module and steps a frame before it
 * reads the result. Both the pump and the frame are needed for an event to show. Pixel positions
 * follow from the 540 by 960 screen set up for each test.
 */
#include "InputFixture.h"

#include "engine/core/Screen.h"
#include "engine/platform/SdlEvents.h"

#include <SDL.h>

namespace tf::test {
namespace {

class SdlPumpTest : public InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    Screen::SetSize(540, 960);
  }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

  // SDL_PushEvent returns 1 on success, 0 when a filter drops the event and a negative value on
  // error, so only 1 will do.
  void Send(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    // A touch id of SDL_MOUSE_TOUCHID would mark the finger as made from the mouse, and the pump
    // would drop it.
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  static SDL_Event Key(Uint32 type, SDL_Keycode k, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    e.key.repeat = repeat ? 1 : 0;
    return e;
  }
  static SDL_Event WindowEvent(Uint8 what, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
  }

  SdlEventPump pump{script.module(), nullptr};
};

TEST_F(SdlPumpTest, FingersBecomePixelTouchesWithOriginBottomLeft) {
  Send(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
  pump.Pump();
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  // SDL gives fingers as fractions from the top left: 0.5 * 540 = 270 and (1 - 0.25) * 960 = 720.
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(270, 720));
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  Send(Finger(SDL_FINGERMOTION, 77, 0.0f, 1.0f));
  Send(Finger(SDL_FINGERUP, 77, 0.0f, 1.0f));
  pump.Pump();
  Frame();
  EXPECT_EQ(Summary(), "0:Ended");
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(0, 0));
}

TEST_F(SdlPumpTest, MouseIsFlippedAndSynthesizedEventsAreIgnored) {
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 10;
  down.button.y = 60;
  Send(down);
  // SDL can make mouse events from touches and touches from the mouse, marked by these ids. Let
  // through, one press would count twice. The fake uses the right button so that it can be told
  // from the real press.
  SDL_Event fake = down;
  fake.button.which = SDL_TOUCH_MOUSEID;
  fake.button.button = SDL_BUTTON_RIGHT;
  Send(fake);
  SDL_Event fakeFinger = Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
  fakeFinger.tfinger.touchId = SDL_MOUSE_TOUCHID;
  Send(fakeFinger);
  pump.Pump();
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButton(1));
  EXPECT_EQ(Where(), "0P@10,900") << "only the left button's own touch, no finger from the fakes";
  EXPECT_EQ(Input::mousePosition(), Vector3(10, 900, 0));
}

TEST_F(SdlPumpTest, BackButtonIsEscapeAndKeyRepeatsAreDropped) {
  Send(Key(SDL_KEYDOWN, SDLK_AC_BACK));
  pump.Pump();
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  Send(Key(SDL_KEYUP, SDLK_AC_BACK));
  // This repeat comes after the key up in the same frame. If it were taken as a press, Escape
  // would be held again.
  Send(Key(SDL_KEYDOWN, SDLK_AC_BACK, true));
  pump.Pump();
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));

  // F1 has no counterpart in this mapping and gives None.
  const std::pair<SDL_Keycode, KeyCode> keys[] = {
      {SDLK_ESCAPE, KeyCode::Escape}, {SDLK_LEFT, KeyCode::LeftArrow}, {SDLK_RETURN, KeyCode::Return},
      {SDLK_q, KeyCode::Q},           {SDLK_7, KeyCode::Alpha7},       {SDLK_F1, KeyCode::None},
      {SDLK_LSHIFT, KeyCode::LeftShift}, {SDLK_RSHIFT, KeyCode::RightShift}};
  for (auto [sdl, key] : keys) EXPECT_EQ(KeyFromSdl(sdl), key) << sdl;
}

TEST_F(SdlPumpTest, WindowEventsBecomeAppEvents) {
  Send(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
  pump.Pump();
  Frame();
  EXPECT_TRUE(script.module().paused());
  Send(WindowEvent(SDL_WINDOWEVENT_RESTORED));
  Send(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 720, 1280));
  pump.Pump();
  Frame();
  EXPECT_FALSE(script.module().paused());
  EXPECT_EQ(Screen::width(), 720);
  EXPECT_EQ(Screen::height(), 1280);
  Send(WindowEvent(SDL_WINDOWEVENT_CLOSE));
  pump.Pump();
  Frame();
  EXPECT_TRUE(world.quitRequested());
  // The screen size is static and outlives the test's world, so the usual size is put back.
  Screen::SetSize(540, 960);
}

}  // namespace
}  // namespace tf::test
